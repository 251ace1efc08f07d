// The report window as designed: its controls found by their names with their captions, the tool row's
// order, the preview area, the hidden holders, and the grouping box shown and hidden.
#include "ShownReport.h"

#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

TEST(ReportForm, ControlsCarryTheirNamesAndCaptions)
{
    TReportForm form;
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"NextPageButton", "Next PG"},     {"PrevPageButton", "Prev PG"},     {"EnLargeButton", "EnLarge"},
        {"ShrinkButton", "Shrink"},        {"GoodSizeButtobn", "Normal"},     {"PrintOutButton", "Print OUT"},
        {"PrinterSetupButton", "SetUp"},   {"PrintCancelButton", "Cancel"},   {"GroupAddButton", "  Add  "},
        {"GroupDelButton", "Delete"},      {"GroupViewButton", "GroupView"}, {"GroupHideButton", "Hide"},
        {"OriginalButton", "Original"},    {"Images2Button", "2 Sheets"},     {"Images4Button", "4 Sheets"},
        {"RadioButton1", "1S"},            {"RadioButton2", "2S"},            {"RadioButton3", "4S"},
        {"Label2", "PAGES"},               {"Label3", "of"},
    };
    // Controls that are neither buttons nor labels, such as panels, are only looked up by Find,
    // and their captions are not checked.
    for (const auto& [name, caption] : captions) {
        QWidget* const control = Find(form, name);
        // QAbstractButton covers both the push buttons and the radio buttons in the list.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text().toStdString(), caption) << name;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text().toStdString(), caption) << name;
        }
    }
    EXPECT_EQ(form.Caption(), "Ledgerlens 2002 (V1.0)");
    EXPECT_EQ(form.size(), QSize(1022, 738));

    auto* const preview = Find<QScrollArea>(form, "ScrollBox1");
    EXPECT_EQ(preview->size(), QSize(1000, 672));
    EXPECT_EQ(preview->viewport()->palette().color(QPalette::Window), QColor(0xD9, 0xCE, 0xB9)); // 12177113
}

TEST(ReportForm, ToolRowReadsFromTheLeftAsDesigned)
{
    TReportForm form;
    const char* const row[] = {"NextPageButton",   "PrevPageButton", "EnLargeButton", "ShrinkButton",   "GoodSizeButtobn",
                               "PrintOutButton",   "PrinterSetupButton", "CurrentPagePanel", "Label3", "TotalPagePanel",
                               "Label2",           "Panel2",         "LedgerlensImage"};
    // Each control must start at or after the previous control's right edge. QRect::right() is the
    // last pixel column, so neighbours may share at most that one column.
    int right = 0;
    for (const char* name : row) {
        const QRect place = Find(form, name)->geometry();
        EXPECT_GE(place.left(), right) << name;
        // Every control of the row must end above the top of the preview area.
        EXPECT_LT(place.bottom(), Find(form, "ScrollBox1")->y()) << name;
        right = place.right();
    }
    auto* const radios = Find(form, "Panel2");
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3"})
        EXPECT_EQ(Find(form, name)->parentWidget(), radios) << name;
}

TEST(ReportForm, HoldersStayHiddenAndTheProductPictureTogglesTheGroupingBox)
{
    TReportForm form;
    // Shown first, because isVisible() on a child is true only while its window is shown.
    form.show();
    for (const char* name : {"Image1", "ReportGrid", "ListBox1", "TitleLabel", "SubTitleLabel", "LogoImage", "MergePanel",
                             "Image3", "GroupingBox"})
        EXPECT_FALSE(Find(form, name)->isVisible()) << name;
    // The progress panel, unlike the holders, is visible when the window opens.
    EXPECT_TRUE(Find(form, "ProgressPanel")->isVisible());
    for (const char* name : {"GroupAddButton", "Images4Button", "Label4"})
        EXPECT_EQ(Find(form, name)->parentWidget(), Find(form, "GroupingBox")) << name;

    // Each click on the product picture toggles the grouping box, and GroupHideButton hides it
    // whatever the toggle state.
    ClickNamed(form, "LedgerlensImage");
    EXPECT_TRUE(form.GroupingBox->isVisible());
    ClickNamed(form, "LedgerlensImage");
    EXPECT_FALSE(form.GroupingBox->isVisible());
    ClickNamed(form, "LedgerlensImage");
    ClickNamed(form, "GroupHideButton");
    EXPECT_FALSE(form.GroupingBox->isVisible());
    form.hide();
}

TEST(ReportForm, EmptyWindowIgnoresPagingZoomViewsAndPrinting)
{
    TReportForm form;
    form.show();
    EXPECT_FALSE(form.HasReport());
    // With no report loaded, every one of these clicks must leave the window without pages and the
    // preview image hidden.
    for (const char* name : {"NextPageButton", "PrevPageButton", "EnLargeButton", "ShrinkButton", "GoodSizeButtobn",
                             "PrintOutButton", "PrinterSetupButton", "Images2Button", "Images4Button", "RadioButton2"})
        ClickNamed(form, name);
    EXPECT_EQ(form.PageCount, 0);
    EXPECT_FALSE(form.Image2->isVisible());
    form.hide();
}

// The page total shows on the screen while the pages are counted, from the first page on, not only once
// the count has ended.
TEST(ReportForm, PageTotalGrowsWhileThePagesAreCounted)
{
    struct PaintedTotals : QObject {
        // Installed on the application, so it sees the events of every object, the page total
        // panel included.
        PaintedTotals() { QCoreApplication::instance()->installEventFilter(this); }
        ~PaintedTotals() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Records the trimmed text of TotalPagePanel each time it paints with a non-empty
            // text.
            auto* panel = qobject_cast<QLabel*>(watched);
            if (event->type() == QEvent::Paint && panel && panel->objectName() == "TotalPagePanel" &&
                !panel->text().trimmed().isEmpty())
                texts.push_back(panel->text().trimmed().toStdString());
            // Returning false lets every event go on to its widget, so the painting itself is not
            // disturbed.
            return false;
        }
        std::vector<std::string> texts;
    } painted;
    ShownReport shown(6);
    ASSERT_EQ(shown.form().PageTotal(), 6);
    WaitFor([&] { return !painted.texts.empty() && painted.texts.back() == "6"; }, 5000);
    ASSERT_FALSE(painted.texts.empty());
    // The first painted total being "1" shows the total was on screen from the first page counted
    // on.
    EXPECT_EQ(painted.texts.front(), "1");
    EXPECT_EQ(painted.texts.back(), "6");
}

// The load's bar is painted at a bounded rate, not at every row or hundredth of a long grid, and it ends
// full for the last grid read.
TEST(ReportForm, LoadBarPaintsAtABoundedRateAndEndsFull)
{
    struct BarPaints : QObject {
        BarPaints() { QCoreApplication::instance()->installEventFilter(this); }
        ~BarPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Counts only the paints of ProgressBar1.
            if (event->type() == QEvent::Paint && watched->objectName() == "ProgressBar1")
                ++count;
            return false;
        }
        int count = 0;
    } paints;
    const auto grid = [](int rows) {
        // A grid section with the given number of rows, each row written as R<n>^16.
        std::string text = "<BEGINGRID>^" + std::to_string(rows) + "\r\n<COLWIDTHS>^80\r\n";
        for (int row = 0; row < rows; ++row)
            text += "R" + std::to_string(row) + "^16\r\n";
        return text;
    };
    const auto start = std::chrono::steady_clock::now();
    // A long grid of 20000 rows followed by a short one of 5, so the bar's final range and value
    // come from the last grid read.
    ShownReport shown("<TITLES>^ROWS\r\n" + grid(20000) + grid(5) + "<END>\r\n");
    // The number of 50 ms intervals the load took. A load of 1230 ms gives 24 intervals, so the
    // bound below is 2 * (24 + 4) + 6 = 62 paints.
    const long long intervals =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 50;
    QProgressBar* const bar = Find<QProgressBar>(shown.form(), "ProgressBar1");
    ASSERT_NE(bar, nullptr);
    // Maximum and value both 5 mean the bar ends full for the five-row grid.
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 5);
    // Each showing paints the bar at most twice (its value, then the repaint asked), the window a few times.
    EXPECT_LE(paints.count, 2 * (intervals + 4) + 6) << "over " << intervals << " intervals of 50 ms";
}

} // namespace
