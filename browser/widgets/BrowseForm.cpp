// TZuBrowseForm: the browse window, its controls, activation, closing, resizing, the no-inquiry timer,
// the about panel and the key hook.
#include "LedgerlensP.h"

#include "Application.h"
#include "ClickHandler.h"
#include "Codec.h"
#include "FormControls.h"
#include "GridWidget.h"
#include "KeyHook.h"
#include "QtMapping.h"
#include "ScriptGridOnZuStringGrid.h"
#include "ScriptInterpreter.h"
#include "TextFile.h"
#include "WindowLookup.h"
#include "WindowsPath.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

// Points to the window of the entry-point call now running. BrowseCall sets it for the length of
// the call and then puts back the caller's window, so nested calls each see their own.
TZuBrowseForm* BrowseForm = nullptr;
// Set by BrowseCall from the application's title before each script runs, and passed to
// RunCommandScript.
std::string HostTitle;

namespace {

// The product, as its window and about panel name it.
constexpr char ProductCaption[] = "Ledgerlens V1.0  (C) the Ledgerlens authors";
constexpr char AuthorCredit[] = "Ledgerlens, written by the Ledgerlens authors";
constexpr char MakerWebPage[] = "https://www.ledgerlens.example/";
constexpr char ProcessingText[] = " Processing......";
constexpr char SpreadsheetLoader[] = ".\\Sheetfeeder.exe";

// Shared by AlignControls, which pins the panel to the window's bottom edge, and CreateControls,
// which centres the buttons in it: (31 - 24) / 2 = 3 pixels from the panel's top.
constexpr int PanelHeight = 31;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 24;
constexpr int NoInquiryWidth = 300;
constexpr int NoInquiryHeight = 110;
// How often the no-inquiry timer checks whether the load is done. It only runs in no-inquiry mode.
constexpr int TimerInterval = 100; // ms

// Points of the designed character heights in screen pixels: -11 is 8, -12 is 9, -15 is 11, -16 is 12.
const TFont FormFont{.Name = "MS Sans Serif", .Size = 8};
const TFont ButtonFont{.Name = "MS Sans Serif", .Size = 11, .Bold = true, .Color = clNavy};
const TFont Label8Font{.Name = "MS Sans Serif", .Size = 12, .Color = clNavy};
const TFont GridFont{.Name = GulimChe, .Size = 9};

// Sets only the button's size. FormResize gives it its x position and CreateControls its y
// position.
QPushButton* MakePanelButton(QWidget* parent, const char* caption)
{
    auto* button = MakeButton(parent, caption, ButtonFont);
    button->resize(ButtonWidth, ButtonHeight);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top, const TFont& font)
{
    // adjustSize runs after the font is set, so the label's size fits the text in that font.
    auto* label = new QLabel(ToQString(text), parent);
    label->setFont(ScreenFont(font));
    SetTextColour(label, font.Color);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The product's logo: its name on a band of blue.
QPixmap ProductLogo()
{
    // Matches LogoImage's 141 x 24 geometry, so the picture is drawn at its own size in the panel.
    QPixmap logo(141, 24);
    QPainter painter(&logo);
    QLinearGradient band(0, 0, 141, 0);
    band.setColorAt(0, QColor(0, 32, 96));
    band.setColorAt(1, QColor(64, 128, 208));
    painter.fillRect(logo.rect(), band);
    QFont font = ScreenFont({.Name = "MS Sans Serif", .Size = 11, .Bold = true, .Italic = true});
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, "Ledgerlens");
    return logo;
}

// The maker's mark on the about panel: a lens over ruled lines.
QPixmap MakerMark()
{
    QPixmap mark(56, 56);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 1));
    // Five ruled lines, at y = 14, 21, 28, 35 and 42.
    for (int y = 14; y <= 42; y += 7)
        painter.drawLine(6, y, 50, y);
    painter.setPen(QPen(QColor(0, 64, 160), 4));
    painter.setBrush(QColor(160, 200, 255, 120));
    painter.drawEllipse(QRectF(10, 8, 30, 30));
    painter.drawLine(36, 34, 50, 48);
    return mark;
}

} // namespace

// The controls are made before the about panel, so AboutPanel is the later sibling. LogoImageClick
// also raises it before showing it.
TZuBrowseForm::TZuBrowseForm(QWidget* owner) : TForm(owner)
{
    move(195, 145);
    resize(695, 370);
    setMinimumSize(300, 150);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(palette);
    setFont(ScreenFont(FormFont));
    TForm::SetCaption(ProductCaption);
    setToolTip(ProductCaption);
    CreateControls();
    CreateAboutPanel();
}

TZuBrowseForm::~TZuBrowseForm()
{
    // The view follows the grid component, which goes before the window's children do.
    delete ZuStringGrid1View;
}

void TZuBrowseForm::CreateControls()
{
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setToolTip(AuthorCredit);

    // The grid measures text with the window's own metrics_ object, which must outlive the grid's
    // use of it.
    ZuStringGrid1.SetTextMetrics(&metrics_);
    ZuStringGrid1.SetColor(clWhite);
    ZuStringGrid1.SetColCount(50);
    ZuStringGrid1.SetFixedCols(0);
    ZuStringGrid1.SetFixedRows(1);
    ZuStringGrid1.SetDefaultColWidth(64);
    ZuStringGrid1.SetDefaultRowHeight(20);
    ZuStringGrid1.SetFont(GridFont);
    ZuStringGrid1.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing |
                             goColSizing);
    // A query error raised later, while rows arrive, marks the load as failed, just as
    // FormActivate does for a failed start. Timer1Timer then quits without printing. Rethrowing it
    // inside RunGuarded hands the error to the same handler as the other events.
    ZuStringGrid1.OnQueryError = [this](std::exception_ptr error) {
        loadFailed_ = true;
        RunGuarded([&] { std::rethrow_exception(error); });
    };
    // The view is made for the grid value member and is deleted by hand in the destructor.
    ZuStringGrid1View = new GridWidget(ZuStringGrid1, this);
    ZuStringGrid1View->OnDblClick = [this] { RunGuarded([this] { ZuStringGrid1DblClick(); }); };
    ZuStringGrid1View->OnTopLeftChanged = [this] { RunGuarded([this] { ZuStringGrid1TopLeftChanged(); }); };

    LogoImage = new QLabel(Panel1);
    LogoImage->setGeometry(6, 3, 141, 24);
    LogoImage->setScaledContents(true);
    LogoImage->setPixmap(ProductLogo());
    LogoImage->setToolTip("About Ledgerlens");
    ClickHandler::Attach(LogoImage, [this] { LogoImageClick(); });

    BitBtn1 = MakePanelButton(Panel1, "Quit");
    BitBtn2 = MakePanelButton(Panel1, "Print");
    BitBtn3 = MakePanelButton(Panel1, "Excel");
    // Only y is set here: each button is centred in the panel's height. FormResize later moves x.
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        button->move(button->x(), (PanelHeight - ButtonHeight) / 2);
    // Each click runs through RunGuarded, so an error a handler raises goes to the error handler
    // instead of out of the Qt slot. An example is the runtime_error CallBridge throws after a
    // bridge failure.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn3Click(); }); });

    // Hidden until ShrinkToProcessingBox puts the processing text in it for the no-inquiry mode.
    Label8 = new QLabel(this);
    Label8->setFont(ScreenFont(Label8Font));
    SetTextColour(Label8, Label8Font.Color);
    Label8->hide();

    // Made stopped. Only FormActivate starts it, and only in the no-inquiry mode. Timer1Timer and
    // BitBtn2Click stop it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }); });

    // Created but not active. InstallAppMessage at the end of FormActivate turns it on, and
    // CallBridge turns it off while a bridge runs.
    appMessageHook_ = new KeyHook(this, [this](int virtualKey, bool& handled) { AppMessage(virtualKey, handled); });
}

void TZuBrowseForm::CreateAboutPanel()
{
    // Hidden until LogoImageClick. BitBtn2Click's wait loop runs as long as it stays visible.
    AboutPanel = new QFrame(this);
    AboutPanel->resize(321, 241);
    AboutPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    AboutPanel->setLineWidth(2);
    AboutPanel->setAutoFillBackground(true);
    AboutPanel->hide();
    // A click on the panel itself hides it and so ends the wait of a Print started with the about
    // panel.
    ClickHandler::Attach(AboutPanel, [this] { AboutPanelClick(); });

    AboutImage1 = new QLabel(AboutPanel);
    AboutImage1->setGeometry(12, 12, 145, 33);
    AboutImage1->setScaledContents(true);

    MakerLogo = new QLabel(AboutPanel);
    MakerLogo->setGeometry(250, 12, 56, 56);
    MakerLogo->setPixmap(MakerMark());

    const TFont navyBold{.Name = "MS Sans Serif", .Size = 8, .Bold = true, .Color = clNavy};
    TFont contact = navyBold;
    contact.Underline = true;
    Label1 = MakeLabel(AboutPanel, "Contact to us .......", 12, 60, contact);
    Label6 = MakeLabel(AboutPanel, "Version 1.0", 170, 30, navyBold);
    Label2 = MakeLabel(AboutPanel, "www.ledgerlens.example", 24, 84, navyBold);
    Label3 = MakeLabel(AboutPanel, "Tel. +1 555 0100", 24, 104, navyBold);
    Label4 = MakeLabel(AboutPanel, "Fax. +1 555 0199", 24, 124, navyBold);
    Label5 = MakeLabel(AboutPanel, "Director: the Ledgerlens maintainers", 24, 144, navyBold);
    Label7 = MakeLabel(AboutPanel, "Copyright (C) the Ledgerlens authors. All rights reserved.", 12, 176, navyBold);
    // Every picture and label on the panel, not only Label1, opens the maker's web page through
    // Label1Click.
    for (QLabel* control : {AboutImage1, MakerLogo, Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        ClickHandler::Attach(control, [this] { Label1Click(); });

    Button1 = new QPushButton("O.K", AboutPanel);
    Button1->setGeometry(123, 204, 75, 25);
    // Keeps O.K from becoming the default button when it has focus, so Enter does not press it.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { AboutPanelClick(); }); });
}

// ---- Script ----------------------------------------------------------------------------------------

void TZuBrowseForm::LoadScriptFile(std::string_view FileName)
{
    // A missing script file runs no script at all: the window keeps the settings made in the
    // constructor.
    if (!FileExists(FileName))
        return;
    const std::vector<std::string> lines = ReadTextLines(ResolvePath(FileName));
    RunScript(lines);
}

void TZuBrowseForm::RunScript(std::span<const std::string> Lines)
{
    // The adapter wraps ZuStringGrid1 only while the script runs. The script's grid commands reach
    // the grid through it.
    ScriptGridOnZuStringGrid grid(ZuStringGrid1);
    RunCommandScript(Lines, *this, grid, HostTitle);
}

void TZuBrowseForm::SetDatabaseName(std::string_view alias)
{
    // The one alias serves as both the alias and the database name. Query1 copies the name, and
    // FormActivate passes it to StartQuery.
    Database1.AliasName = alias;
    Database1.DatabaseName = alias;
    Query1.DatabaseName = Database1.DatabaseName;
}

void TZuBrowseForm::SetCaption(std::string_view caption) { TForm::SetCaption(caption); }
void TZuBrowseForm::SetBorderNone() { TForm::SetBorderNone(); }
bool TZuBrowseForm::HasBorder() const { return TForm::HasBorder(); }
void TZuBrowseForm::SetTop(int top) { TForm::SetTop(top); }
void TZuBrowseForm::SetLeft(int left) { TForm::SetLeft(left); }
void TZuBrowseForm::SetHeight(int height) { TForm::SetHeight(height); }
void TZuBrowseForm::SetWidth(int width) { TForm::SetWidth(width); }
int TZuBrowseForm::ScreenWidth() const { return ::ScreenWidth(); }
int TZuBrowseForm::ScreenHeight() const { return ::ScreenHeight(); }

// Searches by title, with this window passed to the lookup along with the title.
std::optional<TRect> TZuBrowseForm::FindHostWindow(std::string_view title) const { return FindWindowByTitle(title, this); }

// ---- Showing, closing, resizing ----------------------------------------------------------------------

void TZuBrowseForm::FormActivate()
{
    // Shrinks before the load starts, so the no-inquiry mode shows only the processing box while
    // rows arrive.
    if (SkipInquiry)
        ShrinkToProcessingBox();
    // Excel shows only outside the no-inquiry mode and only when the spreadsheet loader's file
    // exists.
    BitBtn3->setVisible(!SkipInquiry && ProgramFileExists(SpreadsheetLoader));
    ZuStringGrid1.SetCanvasFont(ZuStringGrid1.Font());
    // A load that fails is shown; the window still gets its timer and its keys.
    RunGuarded([this] {
        try {
            // Either source may raise. loadFailed_ is set before the error goes on to RunGuarded,
            // so the timer started below quits instead of printing.
            if (FromQuery)
                ZuStringGrid1.StartQuery(QueryText, Query1.DatabaseName);
            else
                ZuStringGrid1.LoadFromTextFile(DataFileName, DataSeparator);
        } catch (...) {
            loadFailed_ = true;
            throw;
        }
    });
    // The timer does the printing in the no-inquiry mode. Otherwise the grid takes the focus.
    if (SkipInquiry)
        Timer1->start();
    else
        ZuStringGrid1View->setFocus();
    // Installed last, after a load that may have failed, so Enter, Esc and F8 work in every case.
    InstallAppMessage();
}

void TZuBrowseForm::ShrinkToProcessingBox()
{
    // For example, on a 1920 x 1080 screen the 300 x 110 box moves to (810, 485).
    TForm::SetWidth(NoInquiryWidth);
    TForm::SetHeight(NoInquiryHeight);
    move((::ScreenWidth() - Width()) / 2, (::ScreenHeight() - Height()) / 2);
    // Clearing gridAligned_ makes AlignControls stop resizing the view. The view shrinks to a
    // one-pixel strip just above the panel, with painting off while it moves.
    ZuStringGrid1View->setUpdatesEnabled(false);
    gridAligned_ = false;
    ZuStringGrid1View->setGeometry(0, Panel1->y() - 1, Panel1->width(), 1);
    ZuStringGrid1View->setUpdatesEnabled(true);
    BitBtn3->hide();
    BitBtn2->hide();
    Label8->setText(ProcessingText);
    Label8->adjustSize();
    // Centres the text in the area above the panel.
    Label8->move((Width() - Label8->width()) / 2, (Height() - Panel1->height() - Label8->height()) / 2);
    Label8->show();
}

void TZuBrowseForm::BitBtn1Click()
{
    // While a Print runs, Quit waits for it: closing now would end the about panel's wait and leave the
    // report without the window behind it.
    if (printing_) {
        // BitBtn2Click reads this after the bridge returns and quits then.
        quitAfterPrint_ = true;
        return;
    }
    // Passes true before closing, as FormClose does. The checks elsewhere pass false.
    if (FromQuery)
        ZuStringGrid1.QueryFinished(true);
    close();
}

void TZuBrowseForm::FormClose()
{
    if (FromQuery)
        ZuStringGrid1.QueryFinished(true);
}

void TZuBrowseForm::resizeEvent(QResizeEvent* event)
{
    // The controls are placed before TForm handles the event.
    AlignControls();
    TForm::resizeEvent(event);
}

void TZuBrowseForm::AlignControls()
{
    // For example, a 695 x 370 window puts the panel at y 339, 695 wide, and gives the grid 695 x
    // 339 above it, but only while gridAligned_ holds.
    Panel1->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    if (gridAligned_)
        ZuStringGrid1View->setGeometry(0, 0, width(), height() - PanelHeight);
}

// The buttons keep to the right end of the panel, shown or not.
void TZuBrowseForm::FormResize()
{
    // With a 695-pixel panel, Quit lands at x 616, Print at 539 and Excel at 462. Hidden buttons
    // are placed too.
    BitBtn1->move(Panel1->width() - BitBtn1->width() - 4, BitBtn1->y());
    BitBtn2->move(BitBtn1->x() - BitBtn2->width() - 2, BitBtn2->y());
    BitBtn3->move(BitBtn2->x() - BitBtn3->width() - 2, BitBtn3->y());
    ZuStringGrid1.Refresh();
}

// Prints once, when no query runs any more and the load did not fail; the flag is set first, so that a tick while Print waits
// starts no second print.
void TZuBrowseForm::Timer1Timer()
{
    // A load that failed prints nothing: a cut-off report would pass for a complete one.
    if (loadFailed_ && ZuStringGrid1.QueryFinished(false)) {
        // Waits until no query runs any more, then stops the timer and quits without a report.
        Timer1->stop();
        BitBtn1Click();
        return;
    }
    if (!AutoPrinted && ZuStringGrid1.QueryFinished(false)) {
        // BitBtn2Click stops the timer itself. With SkipInquiry set, it ends by calling
        // BitBtn1Click.
        AutoPrinted = true;
        BitBtn2Click();
    }
    // Also stops a timer that keeps ticking after the print.
    if (AutoPrinted)
        Timer1->stop();
}

// ---- About panel -------------------------------------------------------------------------------------

void TZuBrowseForm::LogoImageClick()
{
    // The panel is a child of the window, so screen-centred coordinates are turned into window
    // coordinates. On a 1920-wide screen with the window at Left 195, the panel's x is (1920 -
    // 321) / 2 - 195 = 604.
    AboutPanel->move((::ScreenWidth() - AboutPanel->width()) / 2 - Left(), (::ScreenHeight() - AboutPanel->height()) / 2 - Top());
    // The about picture reuses the panel logo's pixmap, scaled to 145 x 33.
    AboutImage1->setPixmap(LogoImage->pixmap());
    AboutPanel->raise();
    AboutPanel->show();
}

// Hides the panel, which ends the wait in BitBtn2Click.
void TZuBrowseForm::AboutPanelClick() { AboutPanel->hide(); }

void TZuBrowseForm::Label1Click() { OpenUrl(MakerWebPage); }

// ---- Grid and keys -----------------------------------------------------------------------------------

void TZuBrowseForm::ZuStringGrid1DblClick() { RunCallProgram(); }

// The grid repaints after each scroll.
void TZuBrowseForm::ZuStringGrid1TopLeftChanged() { ZuStringGrid1.Refresh(); }

// Only Enter, Esc and F8 are marked handled. Every other key is left as it came.
void TZuBrowseForm::AppMessage(int VirtualKey, bool& Handled)
{
    switch (VirtualKey) {
    case VK_RETURN:
        Handled = true;
        RunCallProgram();
        break;
    case VK_ESCAPE:
        Handled = true;
        BitBtn1Click();
        break;
    case VK_F8:
        Handled = true;
        BitBtn2Click();
        break;
    default:
        break;
    }
}

// InstallAppMessage and RemoveAppMessage come in pairs around each bridge call, and
// InstallAppMessage also runs once at activation.
void TZuBrowseForm::InstallAppMessage() { appMessageHook_->Install(); }

void TZuBrowseForm::RemoveAppMessage() { appMessageHook_->Remove(); }
