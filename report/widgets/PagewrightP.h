#pragma once
// Module PagewrightP: the report window TReportForm. One call of an entry point makes one window,
// shows it modally and frees it. The window reads its grid file once, when its modal showing begins,
// and holds the report library's engines: the report read from the file, the printer probed for it and
// the pages laid out from it. It deletes the file it shows when it is destroyed, but only a file that
// was read and shown.
#include "Form.h"
#include "Font.h"
#include "Picture.h"
#include "PrintDialog.h"
#include "Printer.h"
#include "Recording.h"
#include "ReportModel.h"
#include "ReportPageSource.h"

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

// Says when a display that a long pass keeps changing is due to be painted: at the pass's first step
// and then at most every 50 ms. Painting the panel at every row or page would cost as much as the pass.
class PaintPacer {
public:
    // The next step begins a pass: it is painted.
    void Restart() { painted_ = false; }
    bool Due();

private:
    bool painted_ = false;
    std::chrono::steady_clock::time_point paintedAt_;
};

class TReportForm : public TForm {
public:
    explicit TReportForm(QWidget* owner = nullptr);
    ~TReportForm() override;

    // ---- Controls, in their designed order; each control's object name is its own name ----------
    QPushButton* NextPageButton;     // "Next PG"
    QPushButton* EnLargeButton;      // "EnLarge"
    QPushButton* ShrinkButton;       // "Shrink"
    QPushButton* PrintOutButton;     // "Print OUT"
    QPushButton* PrinterSetupButton; // "SetUp"
    QLabel* Image1;                  // the page at screen scale, never shown
    QWidget* ReportGrid;             // never shown; its font is the printer canvas's
    QLabel* Label2;                  // "PAGES"
    QLabel* Label3;                  // "of"
    QLabel* TotalPagePanel;          // the page total
    QLabel* CurrentPagePanel;        // the number of the page shown
    QListWidget* ListBox1;           // never shown
    QScrollArea* ScrollBox1;         // the preview area
    QLabel* TitleLabel;              // never shown; the title font
    QLabel* SubTitleLabel;           // never shown; the subtitle and footer font
    QLabel* Image2;                  // the page shown, in the preview area
    QPushButton* GoodSizeButtobn;    // "Normal"
    QLabel* LogoImage;               // never shown; the footer logo
    QFrame* ProgressPanel;
    QLabel* ProgressLabel;           // "Preparing...." / "Printing...."
    QLabel* PrintingPageLabel;
    QProgressBar* ProgressBar1;
    QPushButton* PrevPageButton;     // "Prev PG"
    QPushButton* PrintCancelButton;  // "Cancel"
    QFrame* GroupingBox;             // starts hidden
    QPushButton* GroupAddButton;     // "  Add  "
    QPushButton* GroupDelButton;     // "Delete"
    QPushButton* GroupViewButton;    // "GroupView"
    QPushButton* GroupHideButton;    // "Hide"
    QPushButton* OriginalButton;     // "Original"
    QPushButton* Images2Button;      // "2 Sheets"
    QPushButton* Images4Button;      // "4 Sheets"
    QFrame* Panel2;
    QRadioButton* RadioButton1;      // "1S"
    QRadioButton* RadioButton2;      // "2S"
    QRadioButton* RadioButton3;      // "4S"
    QLabel* Label4;                  // contact text at the foot of the grouping box
    QLabel* LedgerlensImage;         // the product picture; a click shows or hides the grouping box
    QFrame* MergePanel;              // never shown
    QLabel* Image3;                  // never shown; the base sheet of merge mode

    // ---- Fields ------------------------------------------------------------------------------------
    // The pictures of ZuReportN2 by grid row (copies of the caller's bytes).
    std::vector<Picture> Pictures;
    // The grid file shown: the caller's file, or the grouping file while the group view shows it.
    std::filesystem::path FileName;
    // The caller's grid file.
    std::filesystem::path OriginalFileName;
    // The settings file and the grouping file, fixed when the window is made.
    std::filesystem::path SettingsFileName;
    std::filesystem::path GroupFileName;

    // What the last load read; empty when nothing was read.
    Report CurrentReport;
    PrinterProbe Probe;
    // The footer logo: the default picture or the settings file's bitmap.
    Picture Logo;
    TFont TitleFont;    // "궁서체" bold, the report's title
    TFont SubTitleFont; // "굴림체", subtitles and the footer

    int SheetMode = 1;   // pages per view and printed sheet now in force: 1, 2 or 4
    bool PrintCancelled = false;
    int PageCount = 0;   // pages laid out
    int PageIndex = 0;   // 0-based index of the page shown
    int FromPage = 1;
    int ToPage = 1;
    double Zoom = 0;     // 0: fit on the first showing

    // Lays out and draws the pages of CurrentReport: its grid and list objects, or in merge mode its
    // merge pages. Null while the window shows no report.
    std::unique_ptr<PageSource> Pages;
    // Image3's picture: the base sheet, kept from one load to the next.
    Picture BaseSheet;

    // True when a report was read and laid out: paging, zoom, view and print act only then.
    bool HasReport() const { return Pages != nullptr; }
    bool HasPages() const { return HasReport() && PageTotal() > 0; }
    // A page is in the preview: the zoom buttons have something to work on.
    bool ShowsPage() const { return HasPages() && !PreviewImage.isNull(); }

    // ---- Operations --------------------------------------------------------------------------------
    // Reads the grid file into the window and lays out its pages; a missing file leaves the window
    // empty. An error ends the load with the window empty and raises it, naming the file.
    void LoadGridFile(const std::filesystem::path& File);
    // Lays out the pages and shows the first view.
    void ReportDrawButtonClick();
    // The grouping file: add the file shown, delete it, show it.
    void AddToGroupFile();
    void DeleteGroupFile();
    void ViewGroupFile();

    // ---- Handlers ----------------------------------------------------------------------------------
    void PgmLabel1Click();
    void PgmLabel2Click();
    void GroupAddButtonClick();
    void GroupDelButtonClick();
    void GroupViewButtonClick();
    void GroupHideButtonClick();
    void OriginalButtonClick();
    // Paging, zoom, views and printing; each does nothing while the window shows no report.
    void NextPageButtonClick();
    void PrevPageButtonClick();
    void EnLargeButtonClick();
    void ShrinkButtonClick();
    void GoodSizeButtobnClick();
    void PrintOutButtonClick();
    void PrinterSetupButtonClick();
    void PrintCancelButtonClick();
    void Images2ButtonClick();
    void Images4ButtonClick();
    void RadioButton1Click();
    // Shows the page PageIndex, zoomed, in the preview area.
    void PaintPageImage();

    // ---- Preview and printing (Preview.cpp, Printing.cpp, PageSource.cpp) --------------------------
    TPrintDialog PrintDialog1;
    // Image1's picture: the view at screen scale, never shown itself; Image2 shows it zoomed.
    QImage PreviewImage;
    // The view PreviewImage shows (its frames and pages), which Image2 draws at its own scale: a zoomed
    // view keeps its rules a pixel wide and its text sharp.
    Recording PreviewView;

    // The pages of the report shown; none and a default geometry while the window shows no report.
    int PageTotal() const;
    const PageGeometry& Geometry() const;
    TPrinterOrientation PagesOrientation() const;
    // Draws page PageNo (0-based): into a recording it returns, or on the printer's canvas inside the
    // job begun by the caller.
    std::optional<Recording> RenderAnyPage(int PageNo, RenderMode Mode);
    // The page the last layout recorded (the first), once.
    std::optional<Recording> TakeLaidOutPage();

    void NewPageImage(int Width, int Height);
    void ApplyZoom();
    void ShowZoomedPage();
    // The view of two or four pages from PageIndex on.
    void ComposeTwoSheets();
    void ComposeFourSheets();
    // The print dialog for the range; false when it was cancelled.
    bool ChoosePrintRange();
    // Enlarged pages, one job each, stretched over the paper.
    void PrintViaMetafile();
    // A print run is going on: only Cancel acts and the window does not close.
    bool PrintRunning() const { return printRun_ != nullptr; }
    // Reads the file as the activation does and prints the whole report, without showing the window.
    // Only a report that printed is consumed: the window then deletes its file as after a showing.
    void PrintWithoutShowing();

protected:
    void FormCreate();
    void FormActivate() override;
    void FormClose() override;
    void FormDestroy();
    // Refused while a print run is going on.
    void done(int result) override;

private:
    class PrintRun;
    void ShowOnePage(int PageNo);
    // Pages a page button moves by in the view checked; the view from pageIndex on.
    int PageStep() const;
    void ShowViewAt(int pageIndex);
    void ShowPageImage(const Recording& page);
    // The view into PreviewView and PreviewImage, zoomed as set.
    void ShowView(Recording view);
    void ComposeView(int sheetMode);
    // False, after "Printer Error..", when the printer was unusable at the load.
    bool PrinterUsable();
    // Prints FromPage to ToPage as the view shows them, then says how the run ended.
    void PrintRangeInForce();
    void PrintSheets(int sheetMode);
    void PrintPagesOneToASheet();
    // The page total while the pages are counted, painted as it grows.
    void ShowCountedPages(int pages);
    // Paints the window on the screen, once the platform has put it there, before a load holds the loop.
    void RepaintOnScreen();
    // Lays the pages out again on the paper the printer now has, keeping the page in view.
    void LayOutAgain();

    void CreateControls();
    void CreateGroupingBox();
    void CreateProgressPanel();
    // Reads LOGO-FILE from the settings file, creating the file when it is missing.
    std::string ReadLogoSetting();
    void LoadLogo(const std::string& logoFile);
    // Releases the report shown: the window is empty until the next load.
    void ReleaseReport();
    // Shows another file in the window: the grouping file or the caller's file again.
    void ShowFile(const std::filesystem::path& file);

    std::unique_ptr<Printer> printer_; // selected at every load

    bool shownFileRead_ = false; // FileName was read and shown: it is deleted with the window
    PrintRun* printRun_ = nullptr;
    PaintPacer countPacer_; // the growing page total's
};

// The report window of the running call, or null.
extern TReportForm* ReportForm;

// The printer every load selects: the system's default printer. Tests put another in its place.
// Returns the selector it replaces (empty: the default).
using PrinterSelector = std::function<std::unique_ptr<Printer>()>;
PrinterSelector SetPrinterSelector(PrinterSelector selector);
std::unique_ptr<Printer> SelectPrinter();

// A file name as the system writes it, made absolute against the current folder now.
std::filesystem::path AbsoluteFileName(std::string_view windowsName);
