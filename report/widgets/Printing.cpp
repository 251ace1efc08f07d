// TReportForm's printing: the range and its dialog, one page to a sheet with progress and Cancel, two
// or four pages to a sheet, enlarged pages stretched over the paper, and the whole report printed
// without the window being shown.
//
// Every run goes through a PrintRun, which ends it on every way out: an open job is aborted, the
// progress panel hidden, the controls given back. While it lasts only Cancel acts and the window does
// not close: the event pump between pages would otherwise let a view switch abort the open job, or a
// close free the window under the running loop. A run that was not stopped by an error ends with its
// closing message, which names the PDF files its jobs became.
#include "PagewrightP.h"

#include "Codec.h"
#include "WindowsPath.h"
#include "EventPump.h"
#include "GridFileReader.h"
#include "MessageService.h"
#include "PdfPrinter.h"
#include "SheetLayout.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char PrinterErrorText[] = "Printer Error..";
const char PrintingText[] = "Printing....";

const std::string& CancelledText()
{
    static const std::string text = Utf8ToCp949("  출력이 취소되었습니다.  ");
    return text;
}

const std::string& CompletedText()
{
    static const std::string text = Utf8ToCp949("  출력이 완료되었습니다.  ");
    return text;
}

// The printer's state is checked at every step of a job: a printer that lost its job raises.
void BeginJob(Printer& printer)
{
    printer.BeginDoc();
    if (!printer.Printing())
        throw EPrinter("The print job could not be started.");
}

void NewSheet(Printer& printer)
{
    if (!printer.Printing())
        throw EPrinter("The print job ended before its last page.");
    printer.NewPage();
}

TPrinterOrientation Turned(TPrinterOrientation orientation)
{
    return orientation == TPrinterOrientation::poPortrait ? TPrinterOrientation::poLandscape
                                                          : TPrinterOrientation::poPortrait;
}

// How a run ended, and the files its jobs became: the file, or the first and the last of several.
std::string ClosingText(bool cancelled, const std::vector<std::filesystem::path>& files)
{
    std::string text = cancelled ? CancelledText() : CompletedText();
    const auto line = [&text](const std::filesystem::path& file) { text += "\n" + FileNameText(file); };
    if (!files.empty())
        line(files.front());
    if (files.size() > 2)
        text += "\n...";
    if (files.size() > 1)
        line(files.back());
    return text;
}

// What the layout of the pages reads from the printer: its page in the pages' orientation, its
// resolution, and the orientation chosen for the pages. The printer is left in the pages' orientation,
// which the print dialog then shows.
struct PaperInForce {
    int Width = 0;
    int Height = 0;
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    std::optional<TPrinterOrientation> Chosen;
    bool operator==(const PaperInForce&) const = default;
};

PaperInForce PaperOfPages(Printer& printer, TPrinterOrientation pages)
{
    PaperInForce paper;
    paper.Chosen = printer.ChosenOrientation();
    try {
        printer.SetOrientation(pages);
        paper.Width = printer.PageWidth();
        paper.Height = printer.PageHeight();
        paper.PixelsPerInchX = printer.PixelsPerInchX();
        paper.PixelsPerInchY = printer.PixelsPerInchY();
    } catch (const EPrinter&) {
        paper.Width = paper.Height = 0; // a page that cannot be read is a paper of its own
    }
    return paper;
}

// The job is named after the report's first title; a report without one after its grid file.
std::string JobTitle(const Report& report, const std::filesystem::path& gridFile)
{
    if (!report.Titles.empty() && report.Titles.front().find_first_not_of(' ') != std::string::npos)
        return report.Titles.front();
    return FileNameText(gridFile.filename());
}

} // namespace

class TReportForm::PrintRun {
public:
    explicit PrintRun(TReportForm& form) : form_(form)
    {
        form_.printRun_ = this;
        for (QWidget* control : form_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == form_.ProgressPanel || !control->isEnabled())
                continue;
            control->setEnabled(false);
            disabled_.emplace_back(control);
        }
    }
    ~PrintRun()
    {
        if (form_.printer_ && form_.printer_->Printing())
            form_.printer_->Abort();
        form_.ProgressPanel->hide();
        for (const QPointer<QWidget>& control : disabled_)
            if (control)
                control->setEnabled(true);
        form_.printRun_ = nullptr;
    }
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // Ends the job in hand and notes the file it became, when it went to a PDF file.
    void EndJob()
    {
        Printer& printer = *form_.printer_;
        if (!printer.Printing())
            throw EPrinter("The print job ended before its last page.");
        printer.EndDoc();
        if (const auto* pdf = dynamic_cast<const PdfPrinter*>(&printer); pdf && !pdf->LastFile().empty())
            files_.push_back(pdf->LastFile());
    }
    std::string ClosingMessage() const { return ClosingText(form_.PrintCancelled, files_); }

    // Page Page is in hand: the bar one step on and the page's number, shown as the pacer allows (the
    // steps between are added at the next showing).
    void ShowPage(int page)
    {
        ++unshownSteps_;
        if (!pacer_.Due())
            return;
        QProgressBar& bar = *form_.ProgressBar1;
        bar.setValue(std::min(bar.value() + std::exchange(unshownSteps_, 0), bar.maximum()));
        form_.PrintingPageLabel->setText(QString("PAGE : %1").arg(page + 1));
        form_.PrintingPageLabel->repaint();
        bar.repaint();
    }

private:
    TReportForm& form_;
    std::vector<QPointer<QWidget>> disabled_;
    std::vector<std::filesystem::path> files_;
    PaintPacer pacer_;
    int unshownSteps_ = 0; // pages in hand since the bar was last set
};

void TReportForm::done(int result)
{
    if (PrintRunning())
        return;
    TForm::done(result);
}

bool TReportForm::ChoosePrintRange()
{
    const int total = PageTotal();
    PrintDialog1.MinPage = 1;
    PrintDialog1.MaxPage = total;
    PrintDialog1.FromPage = 1;
    PrintDialog1.ToPage = total;
    FromPage = 1;
    ToPage = total;
    if (total == 0 || !printer_)
        return true; // nothing to choose from
    const PaperInForce paper = PaperOfPages(*printer_, PagesOrientation());
    if (!PrintDialog1.Execute(*printer_))
        return false;
    if (PaperOfPages(*printer_, PagesOrientation()) != paper)
        LayOutAgain();
    switch (PrintDialog1.PrintRange) {
    case TPrintRange::prAllPages:
        FromPage = PrintDialog1.MinPage;
        ToPage = PrintDialog1.MaxPage;
        break;
    case TPrintRange::prSelection:
        FromPage = ToPage = PageIndex + 1;
        break;
    case TPrintRange::prPageNums:
        FromPage = PrintDialog1.FromPage;
        ToPage = PrintDialog1.ToPage;
        break;
    }
    ClampPrintRange(FromPage, ToPage, PageTotal());
    return true;
}

void TReportForm::LayOutAgain()
{
    const int shown = PageIndex;
    // The merge file's offsets stay as the load read them; only the page and the ratios are read again.
    MergeSheet merge = CurrentReport.Merge;
    Probe = ProbePrinter(printer_.get(), merge, [](const std::string& text) { Messages().ShowMessage(text); });
    ReportDrawButtonClick();
    if (HasPages() && shown > 0)
        ShowViewAt(std::min(shown, PageTotal() - 1));
}

void TReportForm::PrinterSetupButtonClick()
{
    if (!HasReport() || PrintRunning())
        return;
    ChoosePrintRange();
}

void TReportForm::PrintCancelButtonClick()
{
    if (!HasReport())
        return;
    PrintCancelled = true;
    ProgressPanel->hide();
}

void TReportForm::PrintOutButtonClick()
{
    if (!HasReport() || PrintRunning() || !PrinterUsable())
        return;
    // The whole report of more than two pages asks for the range first; a range chosen before holds.
    if (PrintDialog1.MinPage == FromPage && PrintDialog1.MaxPage == ToPage && PrintDialog1.MaxPage > 2 &&
        !ChoosePrintRange())
        return;
    PrintRangeInForce();
}

bool TReportForm::PrinterUsable()
{
    if (!Probe.PrinterError && printer_)
        return true;
    Messages().ShowMessage(PrinterErrorText);
    return false;
}

void TReportForm::PrintRangeInForce()
{
    std::string closing;
    {
        PrintRun run(*this);
        printer_->SetTitle(JobTitle(CurrentReport, FileName));
        PrintCancelled = false;
        if (SheetMode == 2 || SheetMode == 4)
            PrintSheets(SheetMode);
        else if (Geometry().PageEnlarged)
            PrintViaMetafile();
        else
            PrintPagesOneToASheet();
        closing = run.ClosingMessage();
    }
    // Shown once the window is its own again.
    Messages().ShowMessage(closing);
}

void TReportForm::PrintWithoutShowing()
{
    FormActivate();
    // Printing is this call's showing: a report that did not print keeps its file.
    if (!std::exchange(shownFileRead_, false) || !HasReport() || !PrinterUsable())
        return;
    PrintRangeInForce();
    shownFileRead_ = true;
}

void TReportForm::PrintPagesOneToASheet()
{
    Printer& printer = *printer_;
    const bool jobPerPage = Pages->JobPerPage();
    // The pages' orientation before anything of the paper is read: a two-page print leaves it turned.
    printer.SetOrientation(PagesOrientation());
    if (!jobPerPage)
        BeginJob(printer); // one job for the whole range

    PrintCancelButton->setEnabled(true);
    ProgressLabel->setText(PrintingText);
    ProgressBar1->setRange(FromPage, std::max(FromPage, ToPage));
    ProgressBar1->setValue(FromPage);
    ProgressPanel->show();
    ProgressPanel->raise();

    const int first = std::max(FromPage, 1) - 1;
    const int last = std::min(ToPage, PageTotal()) - 1;
    for (int i = first; i <= last; ++i) {
        printRun_->ShowPage(i);
        // What waits in the queue, a click on Cancel among it, is handled before each page.
        ProcessPendingEvents();
        if (PrintCancelled)
            break;
        if (jobPerPage) {
            BeginJob(printer);
            RenderAnyPage(i, RenderMode::PrinterCanvas);
            printRun_->EndJob();
        } else {
            if (i > first)
                NewSheet(printer);
            RenderAnyPage(i, RenderMode::PrinterCanvas);
        }
    }
    if (PrintCancelled) {
        if (!jobPerPage)
            printer.Abort(); // nothing of the open job is printed
    } else if (!jobPerPage) {
        printRun_->EndJob();
    }
    ProgressPanel->hide();
}

void TReportForm::PrintViaMetafile()
{
    Printer& printer = *printer_;
    const int first = std::max(FromPage, 1) - 1;
    const int last = std::min(ToPage, PageTotal()) - 1;
    for (int i = first; i <= last; ++i) {
        printRun_->ShowPage(i);
        const std::optional<Recording> page = RenderAnyPage(i, RenderMode::PageMetafile);
        printer.SetOrientation(PagesOrientation());
        const TRect paper{0, 0, printer.PageWidth(), printer.PageHeight()};
        BeginJob(printer); // one job per page
        if (page)
            printer.Canvas().StretchDraw(paper, *page);
        printRun_->EndJob();
    }
}

// Two pages to a turned sheet or four to a sheet of the pages' shape, one job for the range.
void TReportForm::PrintSheets(int sheetMode)
{
    Printer& printer = *printer_;
    const PageSpan pages = SheetPages(FromPage, ToPage, sheetMode, PageTotal());
    if (printer.Printing())
        printer.Abort();
    const PageGeometry& geometry = Geometry();
    const bool portrait = geometry.PageHeightBase > geometry.PageWidthBase;
    int sh = 0;
    int sw = 0;
    for (int i = pages.First; i <= pages.Last; ++i) {
        const int slot = (i - pages.First) % sheetMode + 1;
        printRun_->ShowPage(i);
        const std::optional<Recording> page = RenderAnyPage(i, RenderMode::PageMetafile);
        if (i == pages.First) {
            // The sheet is read in the pages' orientation, whatever an earlier print left.
            printer.SetOrientation(PagesOrientation());
            sh = printer.PageHeight();
            sw = printer.PageWidth();
            if (sheetMode == 2)
                printer.SetOrientation(Turned(PagesOrientation()));
            BeginJob(printer);
        }
        const TRect frame = sheetMode == 2 ? SheetFrame(TwoPageSlot(slot, sh, sw, portrait), geometry.RatioY, 10, 20)
                                           : SheetFrame(FourPageSlot(slot, sh, sw), geometry.RatioY, 10, 10);
        Canvas& canvas = printer.Canvas();
        canvas.Pen = TPen{clBlack, 1};
        canvas.Brush = TBrush{clWhite};
        canvas.Rectangle(frame);
        if (page)
            canvas.StretchDraw(frame, *page);
        if (slot == sheetMode && i < pages.Last)
            NewSheet(printer);
    }
    if (!pages.IsEmpty())
        printRun_->EndJob();
}
