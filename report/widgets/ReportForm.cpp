// TReportForm: the window's controls, their places, captions, fonts and handlers.
#include "PagewrightP.h"

#include "Application.h"
#include "ClickHandler.h"
#include "Codec.h"
#include "FormControls.h"
#include "QtMapping.h"
#include "TextMetrics.h"
#include "ZuLib.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

// Starts null; the constructor below does not set it.
TReportForm* ReportForm = nullptr;

namespace {

// Passed to TForm::SetCaption in the constructor as the window's title.
constexpr char FormCaption[] = "Ledgerlens 2002 (V1.0)";
// Shown by Label4 in the grouping box; the newline splits it over two lines, and MakeLabel's
// adjustSize fits the label to both.
constexpr char ContactText[] = "Ledgerlens authors\nledgerlens.example";

// Used with setFixedSize, so the window can be neither enlarged nor shrunk.
constexpr int FormWidth = 1022;
constexpr int FormHeight = 738;
// Converted with ToQColor wherever used; the form colour also fills the product picture's
// background, so that picture blends into the tool row.
constexpr TColor FormColour = 13031391;
constexpr TColor PreviewColour = 12177113;
// The preview area starts below the tool row: ToolTop 4 plus ToolHeight 26 ends the row at 30,
// four pixels above PreviewTop 34. Its bottom, 34 + 672 = 706, stays inside the 738-pixel window.
constexpr int PreviewLeft = 5;
constexpr int PreviewTop = 34;
constexpr int PreviewWidth = 1000;
constexpr int PreviewHeight = 672;
// Every control placed with the at() helper in CreateControls takes this top and height: the tool
// buttons, both page panels and Panel2.
constexpr int ToolTop = 4;
constexpr int ToolHeight = 26;
// How often a pacer lets its display be painted.
constexpr std::chrono::milliseconds PaintInterval{50};
// How long a window just shown may take to reach the screen before the load goes on regardless.
constexpr std::chrono::milliseconds ExposeWait{2000};

// Points of the designed character heights in screen pixels: -11 is 8, -13 is 10, -15 is 11, -19 is 14.
const TFont FormFont{.Name = GulimChe, .Size = 8};
// Also the progress label's font and colour in CreateProgressPanel.
const TFont ButtonFont{.Name = "MS Sans Serif", .Size = 8, .Bold = true, .Color = clNavy};
const TFont PagePanelFont{.Name = GulimChe, .Size = 11, .Bold = true, .Color = clBlue};

// QWidget::palette returns a copy, so the colour is set on that copy and the whole palette is set
// back.
void SetColour(QWidget* control, QPalette::ColorRole role, TColor colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, ToQColor(colour));
    control->setPalette(palette);
}

// Returns the same pointer with its own type, so construction and naming fit in one expression.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

// SP_CustomBase is the default and means no glyph; any other value takes its icon from the
// parent's style.
QPushButton* MakeToolButton(QWidget* parent, const char* name, const char* caption, QRect place,
                            QStyle::StandardPixmap glyph = QStyle::SP_CustomBase)
{
    auto* button = Named(MakeButton(parent, caption, ButtonFont), name);
    button->setGeometry(place);
    if (glyph != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(glyph));
    return button;
}

// adjustSize fits the label to its text. Labels made with empty text are sized by their callers
// afterwards, as ProgressLabel and PrintingPageLabel are.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QPoint at)
{
    auto* label = Named(new QLabel(ToQString(text), parent), name);
    label->move(at);
    label->adjustSize();
    return label;
}

// A sunken frame with centred text in PagePanelFont; ShowViewAt and ShowCountedPages later write
// the numbers into it.
QLabel* MakePagePanel(QWidget* parent, const char* name, QRect place)
{
    auto* panel = Named(new QLabel(parent), name);
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(ScreenFont(PagePanelFont));
    SetTextColour(panel, PagePanelFont.Color);
    return panel;
}

// Background filling is turned on so that a Window colour given by SetColour is painted;
// MergePanel depends on this for its yellow.
QFrame* MakePanel(QWidget* parent, const char* name, QRect place)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    return panel;
}

// The product picture of the tool row: a ruled sheet beside the product's name.
QPixmap ProductPicture()
{
    // 130 by ToolHeight, the same size as the LedgerlensImage label that shows it.
    QPixmap picture(130, ToolHeight);
    picture.fill(ToQColor(FormColour));
    QPainter painter(&picture);
    painter.setPen(QColor(0, 0, 128));
    painter.setBrush(Qt::white);
    painter.drawRect(3, 2, 16, 21);
    // Rules at y 7, 11, 15 and 19, all inside the sheet rectangle, which spans y 2 to 23.
    for (int y = 7; y <= 19; y += 4)
        painter.drawLine(6, y, 16, y);
    painter.setFont(ScreenFont({.Name = "MS Sans Serif", .Size = 10, .Bold = true, .Italic = true, .Color = clNavy}));
    painter.drawText(QRect(24, 0, 106, ToolHeight), Qt::AlignVCenter | Qt::AlignLeft, "Ledgerlens");
    return picture;
}

// The default footer logo, as a bitmap like the one a settings file can name.
Picture DefaultLogo()
{
    // A one-pixel pen drawing rect (0,0,95,23) covers pixels 0 to 95 and 0 to 23, which is the
    // image's 96 by 24 border.
    QImage image(96, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(0, 0, 128));
    painter.drawRect(0, 0, 95, 23);
    painter.setFont(ScreenFont({.Name = "MS Sans Serif", .Size = 9, .Bold = true, .Color = clNavy}));
    painter.drawText(image.rect(), Qt::AlignCenter, "Ledgerlens");
    // The painter must end before the image is saved, or the save could run while the image is
    // still being painted.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Picture(bytes.toStdString());
}

} // namespace

TReportForm::TReportForm(QWidget* owner) : TForm(owner)
{
    setObjectName("ReportForm");
    move(1, 0);
    // Designed for a screen 1024 pixels wide; the window keeps its size on every screen.
    setFixedSize(FormWidth, FormHeight);
    // A dialog-style window with system menu, minimise/maximise, context-help and close buttons;
    // setFixedSize above still holds its size.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowCloseButtonHint);
    SetColour(this, QPalette::Window, FormColour);
    setFont(ScreenFont(FormFont));
    TForm::SetCaption(FormCaption);
    // The fonts and the logo are set before CreateControls, because the title labels take their
    // fonts from TitleFont and SubTitleFont; FormCreate runs last, once every control exists.
    TitleFont = {.Name = GungsuhChe, .Size = 14, .Bold = true};
    SubTitleFont = {.Name = GulimChe, .Size = 10};
    Logo = DefaultLogo();
    CreateControls();
    FormCreate();
}

TReportForm::~TReportForm() { FormDestroy(); }

void TReportForm::CreateControls()
{
    // at(left, width) yields a rectangle on the tool row; for example at(8, 76) is x 8, y 4, 76 by
    // 26.
    const auto at = [](int left, int width) { return QRect(left, ToolTop, width, ToolHeight); };
    NextPageButton = MakeToolButton(this, "NextPageButton", "Next PG", at(8, 76), QStyle::SP_ArrowRight);
    EnLargeButton = MakeToolButton(this, "EnLargeButton", "EnLarge", at(164, 76), QStyle::SP_ArrowUp);
    ShrinkButton = MakeToolButton(this, "ShrinkButton", "Shrink", at(242, 76), QStyle::SP_ArrowDown);
    PrintOutButton = MakeToolButton(this, "PrintOutButton", "Print OUT", at(398, 84), QStyle::SP_DialogSaveButton);
    PrinterSetupButton = MakeToolButton(this, "PrinterSetupButton", "SetUp", at(484, 72), QStyle::SP_FileDialogDetailedView);

    // Image1, ReportGrid, ListBox1, MergePanel and Image3 are created hidden, and nothing in this
    // file shows them.
    Image1 = Named(new QLabel(this), "Image1");
    Image1->hide();
    ReportGrid = Named(new QWidget(this), "ReportGrid");
    ReportGrid->hide();

    Label2 = MakeLabel(this, "Label2", "PAGES", QPoint(676, ToolTop + 7));
    Label3 = MakeLabel(this, "Label3", "of", QPoint(612, ToolTop + 7));
    TotalPagePanel = MakePagePanel(this, "TotalPagePanel", at(628, 44));
    CurrentPagePanel = MakePagePanel(this, "CurrentPagePanel", at(564, 44));
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->hide();

    ScrollBox1 = Named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setGeometry(PreviewLeft, PreviewTop, PreviewWidth, PreviewHeight);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    SetColour(ScrollBox1, QPalette::Window, PreviewColour);
    SetColour(ScrollBox1->viewport(), QPalette::Window, PreviewColour);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    // The title labels are children of the scroll area itself, not of the scrolled sheet, and
    // start hidden.
    TitleLabel = Named(new QLabel(ScrollBox1), "TitleLabel");
    TitleLabel->setFont(ScreenFont(TitleFont));
    TitleLabel->hide();
    SubTitleLabel = Named(new QLabel(ScrollBox1), "SubTitleLabel");
    SubTitleLabel->setFont(ScreenFont(SubTitleFont));
    SubTitleLabel->hide();
    // The zoomed view sits on a sheet that the preview area scrolls; the view places it on the sheet.
    auto* previewSheet = Named(new QWidget, "PreviewSheet");
    SetColour(previewSheet, QPalette::Window, PreviewColour);
    previewSheet->setAutoFillBackground(true);
    // Scaled contents stretch the pixmap to whatever geometry ShowZoomedPage gives the label.
    Image2 = Named(new QLabel(previewSheet), "Image2");
    Image2->setScaledContents(true);
    // The sheet has no parent until here; setWidget gives it to the scroll area, which then owns
    // it.
    ScrollBox1->setWidget(previewSheet);
    Image2->hide(); // until a page is shown

    GoodSizeButtobn = MakeToolButton(this, "GoodSizeButtobn", "Normal", at(320, 76), QStyle::SP_BrowserReload);
    LogoImage = Named(new QLabel(this), "LogoImage");
    LogoImage->setScaledContents(true);
    LogoImage->hide();

    // The progress panel and the grouping box must exist before the bind calls at the end, which
    // connect PrintCancelButton and the grouping buttons; a null button there would break connect.
    CreateProgressPanel();
    PrevPageButton = MakeToolButton(this, "PrevPageButton", "Prev PG", at(86, 76), QStyle::SP_ArrowLeft);
    CreateGroupingBox();

    // Panel2 is 140 wide; the loop places the three 42-pixel radio buttons at x 6, 51 and 96, so
    // the last one ends at 138.
    Panel2 = MakePanel(this, "Panel2", at(724, 140));
    RadioButton1 = Named(new QRadioButton("1S", Panel2), "RadioButton1");
    RadioButton2 = Named(new QRadioButton("2S", Panel2), "RadioButton2");
    RadioButton3 = Named(new QRadioButton("4S", Panel2), "RadioButton3");
    int left = 6;
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
        radio->setGeometry(left, 3, 42, ToolHeight - 6);
        left += 45;
        // Clicks only: checking a radio button from the code runs no handler.
        connect(radio, &QRadioButton::clicked, this, [this] { RunGuarded([this] { RadioButton1Click(); }); });
    }

    // Below the seventh grouping button: place(6) puts it at y 200, ending at 226, and Label4
    // starts at 262.
    Label4 = MakeLabel(GroupingBox, "Label4", ContactText, QPoint(8, 262));
    LedgerlensImage = Named(new QLabel(this), "LedgerlensImage");
    LedgerlensImage->setGeometry(884, ToolTop, 130, ToolHeight);
    LedgerlensImage->setPixmap(ProductPicture());
    LedgerlensImage->setCursor(Qt::PointingHandCursor);
    // Clicking the product picture toggles the grouping box through PgmLabel1Click.
    ClickHandler::Attach(LedgerlensImage, [this] { PgmLabel1Click(); });

    MergePanel = MakePanel(this, "MergePanel", QRect(0, 0, 100, 20));
    SetColour(MergePanel, QPalette::Window, clYellow);
    MergePanel->hide();
    Image3 = Named(new QLabel(this), "Image3");
    Image3->hide();

    // Each button's click runs its handler inside RunGuarded, with the member-function pointer
    // captured by value.
    const auto bind = [this](QPushButton* button, void (TReportForm::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    bind(NextPageButton, &TReportForm::NextPageButtonClick);
    bind(PrevPageButton, &TReportForm::PrevPageButtonClick);
    bind(EnLargeButton, &TReportForm::EnLargeButtonClick);
    bind(ShrinkButton, &TReportForm::ShrinkButtonClick);
    bind(GoodSizeButtobn, &TReportForm::GoodSizeButtobnClick);
    bind(PrintOutButton, &TReportForm::PrintOutButtonClick);
    bind(PrinterSetupButton, &TReportForm::PrinterSetupButtonClick);
    bind(PrintCancelButton, &TReportForm::PrintCancelButtonClick);
    bind(GroupAddButton, &TReportForm::GroupAddButtonClick);
    bind(GroupDelButton, &TReportForm::GroupDelButtonClick);
    bind(GroupViewButton, &TReportForm::GroupViewButtonClick);
    bind(GroupHideButton, &TReportForm::GroupHideButtonClick);
    bind(OriginalButton, &TReportForm::OriginalButtonClick);
    bind(Images2Button, &TReportForm::Images2ButtonClick);
    bind(Images4Button, &TReportForm::Images4ButtonClick);
}

void TReportForm::CreateProgressPanel()
{
    // Centred horizontally: 351 plus half of 320 is 511, half the window's 1022.
    ProgressPanel = MakePanel(this, "ProgressPanel", QRect(351, 300, 320, 110));
    ProgressLabel = MakeLabel(ProgressPanel, "ProgressLabel", "", QPoint(12, 10));
    ProgressLabel->setFont(ScreenFont(ButtonFont));
    SetTextColour(ProgressLabel, ButtonFont.Color);
    ProgressLabel->resize(180, 18);
    PrintingPageLabel = MakeLabel(ProgressPanel, "PrintingPageLabel", "", QPoint(196, 10));
    PrintingPageLabel->resize(112, 18);
    PrintingPageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar1 = Named(new QProgressBar(ProgressPanel), "ProgressBar1");
    ProgressBar1->setGeometry(12, 38, 296, 20);
    // A 0-to-0 range shows Qt's busy indicator until a print run sets the real range.
    ProgressBar1->setRange(0, 0);
    // Centred in the 320-pixel panel: 120 plus half of 80 is 160.
    PrintCancelButton = MakeToolButton(ProgressPanel, "PrintCancelButton", "Cancel", QRect(120, 72, 80, 26));
}

void TReportForm::CreateGroupingBox()
{
    // Hidden until PgmLabel1Click toggles it.
    GroupingBox = MakePanel(this, "GroupingBox", QRect(856, 40, 146, 300));
    GroupingBox->setToolTip("GroupingBox");
    // Rows are 32 apart and buttons 26 high; place(0) is at y 8 and place(6) at y 200.
    const auto place = [](int row) { return QRect(8, 8 + row * 32, 130, 26); };
    GroupAddButton = MakeToolButton(GroupingBox, "GroupAddButton", "  Add  ", place(0));
    GroupDelButton = MakeToolButton(GroupingBox, "GroupDelButton", "Delete", place(1));
    GroupViewButton = MakeToolButton(GroupingBox, "GroupViewButton", "GroupView", place(2));
    GroupHideButton = MakeToolButton(GroupingBox, "GroupHideButton", "Hide", place(3));
    OriginalButton = MakeToolButton(GroupingBox, "OriginalButton", "Original", place(4));
    Images2Button = MakeToolButton(GroupingBox, "Images2Button", "2 Sheets", place(5));
    Images4Button = MakeToolButton(GroupingBox, "Images4Button", "4 Sheets", place(6));
    GroupingBox->hide();
}

// ---- Handlers of the tool row and the grouping box ---------------------------------------------------

void TReportForm::PgmLabel1Click() { GroupingBox->setVisible(GroupingBox->isHidden()); }

// Does nothing.
void TReportForm::PgmLabel2Click() {}

void TReportForm::GroupHideButtonClick() { GroupingBox->hide(); }

// The first call is always due; after that a call is due only once PaintInterval has passed since
// the last due call, which restarts the interval. For example, calls at 0, 20 and 60 ms give true,
// false and true.
bool PaintPacer::Due()
{
    const auto now = std::chrono::steady_clock::now();
    if (painted_ && now - paintedAt_ < PaintInterval)
        return false;
    painted_ = true;
    paintedAt_ = now;
    return true;
}

// The text is always updated, but it is only repainted when the pacer allows. Restarting the pacer
// on the count's first page lets that first number be painted at once.
void TReportForm::ShowCountedPages(int pages)
{
    TotalPagePanel->setText(ToQString(FormatNumber(pages, "#,###")));
    if (pages == 1)
        countPacer_.Restart();
    if (countPacer_.Due())
        TotalPagePanel->repaint();
}

void TReportForm::RepaintOnScreen()
{
    // A window just shown reaches the screen when the platform exposes it, a turn of the event loop
    // later; the load holds the loop, so nothing it paints would show before it ends.
    QTimer limit;
    // Single-shot, so isActive turns false once the timer fires, which ends the loop even if the
    // window is never exposed.
    limit.setSingleShot(true);
    limit.start(ExposeWait);
    // The loop stops once the window is hidden, has no native window, is exposed, or has waited
    // ExposeWait. Excluding user input keeps clicks from running handlers in the middle of the
    // load, and WaitForMoreEvents sleeps rather than spins; the timer also wakes it.
    while (isVisible() && windowHandle() && !windowHandle()->isExposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // Paints at once rather than queuing a paint for an event loop that the load is holding.
    repaint();
}
