// The browse window offscreen: activation, Esc and Quit, the resize rule, the no-inquiry box, the about
// panel and the key hook.
#include "LedgerlensP.h"

#include "GridWidget.h"
#include "TempFolder.h"
#include "WindowTestSupport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string Data = LL_TEST_DATA;

// A data file written for one test and removed after it.
class TempFile {
public:
    // The file name is built from the temporary folder, "browse_form_" and the process id, so test
    // processes running side by side do not share a file. Inside one process only one TempFile may
    // exist at a time, because every instance gets the same name.
    explicit TempFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() / ("browse_form_" + std::to_string(::getpid()) + ".txt"))
    {
        // The file exists before the constructor returns, so a script can name it at once.
        Write(bytes);
    }
    // The file is removed when the object goes out of scope at the end of the test.
    ~TempFile() { std::filesystem::remove(path_); }
    // The write is binary and truncating, so "\r\n" line ends stay exactly as given. A later call
    // replaces the whole contents, which the load-once test relies on.
    void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes; }
    std::string Name() const { return path_.string(); }

private:
    // Fixed for the object's lifetime; Write and the destructor both use it.
    std::filesystem::path path_;
};

// Reads columns 0 to ColCount()-1 of one row, so the vector is as long as the grid's current
// column count. After a two-column header, row 2 gives {"b", "2"}.
std::vector<std::string> RowTexts(const TZuBrowseForm& form, int row)
{
    std::vector<std::string> texts;
    for (int col = 0; col < form.ZuStringGrid1.ColCount(); ++col)
        texts.emplace_back(form.ZuStringGrid1.Cells(col, row));
    return texts;
}

// A fresh form that is neither shown nor given a script must carry the designed values: position
// 195,145, size 695 x 370, a 300 x 150 minimum, and a grid of 50 columns with one fixed header row
// and no fixed column.
TEST(BrowseForm, StartsAsDesigned)
{
    TZuBrowseForm form;
    EXPECT_EQ(form.Left(), 195);
    EXPECT_EQ(form.Top(), 145);
    EXPECT_EQ(form.Width(), 695);
    EXPECT_EQ(form.Height(), 370);
    EXPECT_EQ(form.minimumSize(), QSize(300, 150));
    // find(...) == 0 checks that the caption starts with the title, whatever follows it.
    EXPECT_EQ(form.Caption().find("Ledgerlens V1.0"), 0u);
    EXPECT_EQ(form.ZuStringGrid1.ColCount(), 50);
    EXPECT_EQ(form.ZuStringGrid1.FixedCols(), 0);
    EXPECT_EQ(form.ZuStringGrid1.FixedRows(), 1);
    EXPECT_EQ(form.ZuStringGrid1.DefaultRowHeight(), 20);
    EXPECT_EQ(form.ZuStringGrid1.ColWidths(0), 64);
    EXPECT_EQ(form.ZuStringGrid1.Font().Name, "\xB1\xBC\xB8\xB2\xC3\xBC");
    EXPECT_EQ(form.BitBtn1->text(), "Quit");
    EXPECT_EQ(form.BitBtn2->text(), "Print");
    EXPECT_EQ(form.BitBtn3->text(), "Excel");
    // Nothing has run yet: the about panel is hidden, the 100 ms timer is idle and the form is not
    // marked as coming from a query.
    EXPECT_FALSE(form.AboutPanel->isVisible());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_FALSE(form.FromQuery);
}

TEST(BrowseForm, LoadsItsDataOnceWhenShown)
{
    // Two data lines, "^"-separated and ending in CRLF, become data rows 1 and 2 under the header
    // row.
    TempFile data("a^1\r\nb^2\r\n");
    TZuBrowseForm form;
    form.RunScript(Lines{"<HEADER>,Name,Qty", "<MASK>,X(4),X(4)", "<FILE>," + data.Name() + ",^"});
    // RunScript only records the file; until the window is activated the grid keeps its starting
    // two rows.
    EXPECT_EQ(form.ZuStringGrid1.RowCount(), 2) << "nothing is loaded before the window shows";
    AfterActivation(form, [&] {
        // Activation loads the file once: the header row plus the lines "a^1" and "b^2" make three
        // rows.
        EXPECT_EQ(form.ZuStringGrid1.RowCount(), 3);
        EXPECT_EQ(RowTexts(form, 2), (std::vector<std::string>{"b", "2"}));
        // The focus coming back (from another window, a message box) loads nothing again.
        data.Write("x^9\r\n");
        QMessageBox box(QMessageBox::Information, "other", "other", QMessageBox::Ok, &form);
        box.show();
        ProcessEventsFor(20);
        box.close();
        form.activateWindow();
        // Activation is also sent by hand, so the activation handler runs again even where an
        // offscreen platform delivers no such event.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &activate);
        ProcessEventsFor(20);
        // Row 1 still holds the first contents, which shows the repeated activation did not
        // reload.
        EXPECT_EQ(RowTexts(form, 1), (std::vector<std::string>{"a", "1"}));
        form.close();
    });
    // ShowModal only returns once the callback has closed the window.
    form.ShowModal();
    // The loaded rows outlive the modal loop.
    EXPECT_EQ(RowTexts(form, 1), (std::vector<std::string>{"a", "1"}));
}

TEST(BrowseForm, EscClosesFromAnyControlOfTheWindow)
{
    // Each control gets a new form and a script whose file does not exist, so nothing loads. Only
    // the key's target changes between runs.
    for (const char* control : {"grid", "quit", "about O.K"}) {
        SCOPED_TRACE(control);
        TZuBrowseForm form;
        form.RunScript(Lines{"<FILE>,missing.txt,^"});
        AfterActivation(form, [&] {
            // Opening the about panel first makes its O.K button (Button1) a visible target for
            // the third run.
            form.LogoImageClick();
            QWidget* target = std::string(control) == "grid"   ? static_cast<QWidget*>(form.ZuStringGrid1View)
                              : std::string(control) == "quit" ? static_cast<QWidget*>(form.BitBtn1)
                                                               : static_cast<QWidget*>(form.Button1);
            PressKey(target, Qt::Key_Escape);
        });
        form.ShowModal();
        // ShowModal returned, so Esc from that control ended the window.
        EXPECT_FALSE(form.isVisible());
    }
}

// While a bridge call runs the hook is off; Esc must not close the window under the bridge then.
TEST(BrowseForm, EscWithoutTheHookLeavesTheWindowOpen)
{
    // The same setup as the Esc tests, except that the hook is switched off before the key is
    // pressed.
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,missing.txt,^"});
    bool stillOpen = false;
    AfterActivation(form, [&] {
        form.RemoveAppMessage();
        PressKey(form.ZuStringGrid1View, Qt::Key_Escape);
        ProcessEventsFor(20);
        // Visibility is read before the Quit click, which is only there to end the modal loop.
        stillOpen = form.isVisible();
        form.BitBtn1->click();
    });
    form.ShowModal();
    EXPECT_TRUE(stillOpen);
}

TEST(BrowseForm, KeysOfOtherWindowsAreLeftAlone)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,missing.txt,^"});
    bool stillOpen = false;
    AfterActivation(form, [&] {
        // A message box over the window, and a window of its own: Esc and Enter act on them, not here.
        QMessageBox box(QMessageBox::Information, "box", "box", QMessageBox::Ok, &form);
        box.show();
        PressKey(&box, Qt::Key_Escape);
        // A parentless widget, so it is a top-level window separate from the form.
        QWidget other;
        other.show();
        PressKey(&other, Qt::Key_Escape);
        ProcessEventsFor(20);
        stillOpen = form.isVisible();
        // The Quit click ends the modal loop whatever the Esc presses did.
        form.BitBtn1->click();
    });
    form.ShowModal();
    EXPECT_TRUE(stillOpen);
    // stillOpen was true during the callback, and after the Quit click the form is hidden.
    EXPECT_FALSE(form.isVisible());
}

TEST(BrowseForm, EnterOnTheOkButtonDoesNotPressIt)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,missing.txt,^"});
    AfterActivation(form, [&] {
        form.LogoImageClick();
        form.Button1->setFocus();
        // Return on the focused O.K button leaves the panel open.
        PressKey(form.Button1, Qt::Key_Return);
        EXPECT_TRUE(form.AboutPanel->isVisible());
        // Space activates a focused Qt push button and closes the panel.
        PressKey(form.Button1, Qt::Key_Space);
        EXPECT_FALSE(form.AboutPanel->isVisible());
        form.close();
    });
    form.ShowModal();
}

TEST(BrowseForm, QuitButtonClosesTheWindow)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,missing.txt,^"});
    // Click is used rather than BitBtn1->click() or a key press, so the button is pressed by a
    // mouse click.
    AfterActivation(form, [&] { Click(form.BitBtn1); });
    form.ShowModal();
    EXPECT_FALSE(form.isVisible());
}

TEST(BrowseForm, ButtonsKeepToThePanelsRightEnd)
{
    TZuBrowseForm form;
    form.show();
    // 695 is the designed width, 300 the minimum, 250 lies below the minimum and 1000 is wider.
    // The panel width is max(width, 300), so 250 gives 300.
    for (const int width : {695, 300, 250, 1000}) {
        SCOPED_TRACE(width);
        form.SetWidth(width);
        // Processing events lets the resize and the layout it triggers take effect before the
        // geometry is read.
        ProcessEventsFor(0);
        const int panelWidth = form.Panel1->width();
        EXPECT_EQ(panelWidth, std::max(width, 300));
        // Buttons are 75 wide: Quit sits 4 pixels from the right end and each further button 2
        // pixels left of the one before. At 695 that gives 616, 539 and 462.
        EXPECT_EQ(form.BitBtn1->x(), panelWidth - 75 - 4);
        EXPECT_EQ(form.BitBtn2->x(), form.BitBtn1->x() - 75 - 2);
        EXPECT_EQ(form.BitBtn3->x(), form.BitBtn2->x() - 75 - 2);
        // The grid fills the panel's width and the form's height less 31 pixels.
        EXPECT_EQ(form.ZuStringGrid1View->geometry(), QRect(0, 0, panelWidth, form.Height() - 31));
    }
    form.close();
}

TEST(BrowseForm, NoInquiryModeShrinksToTheProcessingBoxAndPrintsOnce)
{
    TZuBrowseForm form;
    // <SKIPINQUIRY> puts the window into no-inquiry mode. The <POSITION> values 10,20,400,500 are
    // overridden, as the checks below show.
    form.RunScript(Lines{"<TITLE>,Report,<SKIPINQUIRY>", "<POSITION>,10,20,400,500", "<FILE>," + Data + "/orders.txt,^"});
    AfterActivation(form, [&] {
        // The window shrinks to its 300 x 150 minimum and is centred on the screen. On a screen
        // 1920 wide, Left is (1920-300)/2 = 810.
        EXPECT_EQ(form.Width(), 300);
        EXPECT_EQ(form.Height(), 150);
        EXPECT_EQ(form.Left(), (ScreenWidth() - 300) / 2);
        EXPECT_EQ(form.Top(), (ScreenHeight() - 150) / 2);
        // The grid shrinks to a one-pixel strip just above Panel1, so only the processing label
        // and Quit remain in sight.
        EXPECT_EQ(form.ZuStringGrid1View->geometry(), QRect(0, form.Panel1->y() - 1, form.Panel1->width(), 1));
        EXPECT_FALSE(form.BitBtn2->isVisible());
        EXPECT_FALSE(form.BitBtn3->isVisible());
        EXPECT_TRUE(form.Label8->isVisible());
        EXPECT_EQ(form.Label8->text(), " Processing......");
        EXPECT_TRUE(form.Timer1->isActive());
        // The data still loads (more than the starting two rows) even though the grid is hidden.
        EXPECT_GT(form.ZuStringGrid1.RowCount(), 2);
        // No query runs, so the first tick starts the print and the timer stops.
        EXPECT_TRUE(WaitFor([&] { return form.AutoPrinted; }, 2000));
        EXPECT_FALSE(form.Timer1->isActive());
        form.close();
    });
    form.ShowModal();
}

TEST(BrowseForm, FailingDataFileIsShownAndTheWindowStillWorks)
{
    // Collects the error messages shown while it exists, so the test can count them.
    RecordedMessages shown;
    TZuBrowseForm form;
    // The Amount mask "9##" meets a line in bad_amount.txt that does not fit it.
    form.RunScript(Lines{"<TITLE>,T,<SKIPINQUIRY>", "<HEADER>,Key,Amount", "<MASK>,#,9##", "<TOTALCOLS>,1",
                         "<TOTALCOMPS>,0,Sum", "<FILE>," + Data + "/bad_amount.txt,^"});
    AfterActivation(form, [&] {
        // Exactly one error is shown, and its text must contain the string the test looks for.
        ASSERT_EQ(shown.errors.size(), 1u);
        EXPECT_NE(shown.errors[0].find("2003-01-05"), std::string::npos) << shown.errors[0];
        // Either case is accepted, because the timer's first tick may already have printed before
        // the callback runs.
        EXPECT_TRUE(form.Timer1->isActive() || form.AutoPrinted);
        // After the error the window still closes on Esc, so the hook survived the failed load.
        PressKey(form.ZuStringGrid1View, Qt::Key_Escape);
    });
    form.ShowModal();
    EXPECT_FALSE(form.isVisible());
}

TEST(BrowseForm, ExcelButtonOnlyBesideTheSpreadsheetLoader)
{
    // The temporary folder becomes the current folder for the test, and the form looks for the
    // loader beside it there.
    const TempFolder folder("browse_excel");
    const InFolder inFolder(folder.Path());
    for (const bool loaderThere : {false, true}) {
        SCOPED_TRACE(loaderThere);
        // The loader file is only written before the second form, so the first form sees an empty
        // folder.
        if (loaderThere)
            std::ofstream("Sheetfeeder") << "program";
        TZuBrowseForm form;
        form.RunScript(Lines{"<FILE>,missing.txt,^"});
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // runs.
        bool shown = !loaderThere;
        AfterActivation(form, [&] {
            shown = form.BitBtn3->isVisible();
            form.close();
        });
        form.ShowModal();
        EXPECT_EQ(shown, loaderThere);
    }
}

// Keeps the web addresses that the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Each URL handed to the desktop, in order.
    std::vector<QUrl> opened;
public slots:
    // Named "Open" in setUrlHandler, so Qt calls this slot instead of opening a browser.
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(BrowseForm, AboutPanelOpensFromTheLogoAndCloses)
{
    UrlRecorder urls;
    // Every https URL opened through QDesktopServices goes to this recorder until it is unset at
    // the end.
    QDesktopServices::setUrlHandler("https", &urls, "Open");
    TZuBrowseForm form;
    form.show();
    Click(form.LogoImage);
    ASSERT_TRUE(form.AboutPanel->isVisible());
    // The 321 x 241 panel is centred on the screen, then moved into form coordinates by
    // subtracting the form's position.
    EXPECT_EQ(form.AboutPanel->x(), (ScreenWidth() - 321) / 2 - form.Left());
    EXPECT_EQ(form.AboutPanel->y(), (ScreenHeight() - 241) / 2 - form.Top());
    EXPECT_FALSE(form.AboutImage1->pixmap().isNull());

    // Each text and picture of the panel opens the maker's page; none of them closes the panel.
    for (QWidget* control : std::vector<QWidget*>{form.Label1, form.Label2, form.Label7, form.AboutImage1, form.MakerLogo})
        Click(control);
    // Five controls were clicked and five URLs were recorded, one per click.
    EXPECT_EQ(urls.opened.size(), 5u);
    EXPECT_EQ(urls.opened.front().host().toStdString(), "www.ledgerlens.example");
    EXPECT_TRUE(form.AboutPanel->isVisible());

    Click(form.Button1);
    EXPECT_FALSE(form.AboutPanel->isVisible());
    form.LogoImageClick();
    // A click on the panel's own background at (5,5) closes it, just as the O.K button does.
    Click(form.AboutPanel, QPoint(5, 5));
    EXPECT_FALSE(form.AboutPanel->isVisible());
    // Unset because the recorder is a local that is destroyed at the end of the test.
    QDesktopServices::unsetUrlHandler("https");
    form.close();
}

// A form whose events raise.
class FailingForm : public TForm {
protected:
    // Both handlers throw, to check that a failing event is shown as an error and does not end the
    // window.
    void FormActivate() override { throw std::runtime_error("activation failed"); }
    void FormResize() override { throw std::runtime_error("resize failed"); }
};

TEST(BrowseForm, ErrorInAnEventIsShownAndTheWindowStaysOpen)
{
    RecordedMessages shown;
    FailingForm form;
    // Stays false unless the callback runs while the window is showing.
    bool open = false;
    AfterActivation(form, [&] {
        open = form.isVisible();
        form.close();
    });
    form.ShowModal();
    EXPECT_TRUE(open);
    // The resize error comes first and the activation error last, so the resize handler runs
    // before activation.
    EXPECT_EQ(shown.errors.front(), "resize failed");
    EXPECT_EQ(shown.errors.back(), "activation failed");
}

// A window of the host that keeps the keys it gets.
class KeyRecorder : public QWidget {
public:
    // Every key the widget received, in arrival order.
    std::vector<int> keys;

protected:
    // The event is not passed on, so each key is recorded exactly once.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Once the browse window has ended, Esc and F8 in the host's windows are the host's again: no hook
// takes them for a window that is gone.
TEST(BrowseForm, KeyHookEndsWithTheWindow)
{
    RecordedMessages shown;
    KeyRecorder other;
    {
        TZuBrowseForm form;
        form.RunScript(Lines{"<FILE>,missing.txt,^"});
        AfterActivation(form, [&] { form.close(); });
        form.ShowModal();
    }
    other.show();
    PressKey(&other, Qt::Key_Escape);
    PressKey(&other, Qt::Key_F8);
    // Both keys reach the host window in order and neither is swallowed.
    EXPECT_EQ(other.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_F8}));
    EXPECT_TRUE(other.isVisible());
    // A hook left behind without its window would have to surface as a shown error; none appears.
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace

#include "BrowseForm_test.moc"
