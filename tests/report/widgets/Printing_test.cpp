// Printing from the report window against the fake printer and a scripted print dialog: which pages
// reach which sheets of which jobs, when the dialog shows, the closing messages, Cancel, printer
// failures, and the window held still during a run. One run into real PDF files, read back with poppler.
#include "ShownReport.h"

#include "Codec.h"
#include "PdfOutput.h"
#include "PdfPrinter.h"
#include "PdfTools.h"
#include "ScriptedPrintDialogs.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <variant>
#include <string>
#include <vector>

namespace {

using Answer = ScriptedPrintDialogs::Answer;
using Sheets = std::vector<std::vector<int>>;
constexpr auto Portrait = TPrinterOrientation::poPortrait;
constexpr auto Landscape = TPrinterOrientation::poLandscape;

// The closing messages as the window records them: CP949 bytes with their padding spaces kept,
// since the recorded messages are compared to these as exact std::string values.
const std::string Completed = Utf8ToCp949("  출력이 완료되었습니다.  ");
const std::string Cancelled = Utf8ToCp949("  출력이 취소되었습니다.  ");

// Reduces each printed job to the page numbers drawn on each of its sheets. Three pages one to a
// sheet give {{1},{2},{3}}, and five pages two to a sheet give {{1,2},{3,4},{5}}. Only jobs in
// PrintedJobs() count, so an aborted job adds nothing here.
std::vector<Sheets> PrintedSheets(const FakePrinter& printer)
{
    std::vector<Sheets> jobs;
    for (const FakePrinter::Job* job : printer.PrintedJobs()) {
        Sheets sheets;
        for (const Recording& sheet : job->Pages)
            sheets.push_back(PageNumbersOn(sheet));
        jobs.push_back(sheets);
    }
    return jobs;
}

// One orientation per printed job, in the same job order as PrintedSheets, so the two vectors line
// up index by index.
std::vector<TPrinterOrientation> PrintedOrientations(const FakePrinter& printer)
{
    std::vector<TPrinterOrientation> orientations;
    for (const FakePrinter::Job* job : printer.PrintedJobs())
        orientations.push_back(job->Orientation);
    return orientations;
}

// One scripted scenario with its inputs and expectations. The inputs are the report's page count,
// the dialog answers in the order the dialogs appear, and the controls clicked in order. The
// expectations are the dialogs shown, the sheets of each job, each job's orientation and the
// closing messages.
struct PrintCase {
    const char* name;
    int pages;
    std::vector<Answer> answers;
    std::vector<const char*> clicks;
    // Counts every dialog shown during the case, set-up and print dialogs alike, so a cancelled
    // set-up followed by a print counts two.
    std::size_t dialogsShown;
    std::vector<Sheets> printed;
    std::vector<TPrinterOrientation> orientations;
    std::vector<std::string> messages;
};

TEST(ReportPrinting, PagesReachTheSheetsTheRangeAndViewSay)
{
    const Answer all{true, TPrintRange::prAllPages};
    const Answer selection{true, TPrintRange::prSelection};
    // An answer whose first field is false stands for the dialog's Cancel.
    const Answer cancel{false};
    // A page range from..to as typed. The window is expected to clamp it to the report and order
    // it, so pages(7, 2) on three pages prints pages 2 and 3.
    const auto pages = [](int from, int to) { return Answer{true, TPrintRange::prPageNums, from, to}; };
    // Two pages print without asking, and from three pages on each print asks, unless a set-up
    // already chose the range. RadioButton2 and RadioButton3 put two and four pages on a sheet,
    // and two to a sheet prints landscape. A four-to-a-sheet sheet starts at the range's first
    // page and fills up to the last page: pages(5, 5) gives {5,6} on six pages but {5} on five.
    const std::vector<PrintCase> cases = {
        {"two pages print without a dialog", 2, {}, {"PrintOutButton"}, 0, {{{1}, {2}}}, {Portrait}, {Completed}},
        {"three pages ask for the range", 3, {all}, {"PrintOutButton"}, 1, {{{1}, {2}, {3}}}, {Portrait}, {Completed}},
        {"the selection is the page in view", 3, {selection}, {"NextPageButton", "PrintOutButton"}, 1, {{{2}}},
         {Portrait}, {Completed}},
        {"a range set up holds for later prints", 4, {pages(2, 3)},
         {"PrinterSetupButton", "PrintOutButton", "PrintOutButton"}, 1, {{{2}, {3}}, {{2}, {3}}},
         {Portrait, Portrait}, {Completed, Completed}},
        {"set-up cancelled makes the whole report the range", 3, {cancel, all},
         {"PrinterSetupButton", "PrintOutButton"}, 2, {{{1}, {2}, {3}}}, {Portrait}, {Completed}},
        {"the range cancelled prints nothing", 3, {cancel}, {"PrintOutButton"}, 1, {}, {}, {}},
        {"a range beyond the pages is held to them and ordered", 3, {pages(7, 2)}, {"PrintOutButton"}, 1,
         {{{2}, {3}}}, {Portrait}, {Completed}},
        {"two to a sheet, twice alike", 5, {all, all}, {"RadioButton2", "PrintOutButton", "PrintOutButton"}, 2,
         {{{1, 2}, {3, 4}, {5}}, {{1, 2}, {3, 4}, {5}}}, {Landscape, Landscape}, {Completed, Completed}},
        {"a range shorter than a sheet fills it", 6, {pages(5, 5)}, {"RadioButton3", "PrintOutButton"}, 1,
         {{{5, 6}}}, {Portrait}, {Completed}},
        {"four to a sheet of the last page alone", 5, {pages(5, 5)}, {"RadioButton3", "PrintOutButton"}, 1,
         {{{5}}}, {Portrait}, {Completed}},
        {"one to a sheet after two is upright", 2, {}, {"RadioButton2", "PrintOutButton", "RadioButton1", "PrintOutButton"},
         0, {{{1, 2}}, {{1}, {2}}}, {Landscape, Portrait}, {Completed, Completed}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh recorders for each case, so each case's expectations see only its own messages and
        // dialogs.
        RecordedMessages messages;
        ScriptedPrintDialogs dialogs;
        dialogs.Answers.assign(c.answers.begin(), c.answers.end());
        ShownReport shown(c.pages);
        // An ASSERT failure ends the whole test, not only this case, because the expected page
        // numbers below rest on this count.
        ASSERT_EQ(shown.form().PageTotal(), c.pages);
        for (const char* control : c.clicks)
            ClickNamed(shown.form(), control);
        EXPECT_EQ(dialogs.ShownDialogs.size(), c.dialogsShown);
        EXPECT_EQ(PrintedSheets(shown.printer()), c.printed);
        EXPECT_EQ(PrintedOrientations(shown.printer()), c.orientations);
        EXPECT_EQ(messages.messages, c.messages);
        // A case passes only if no error is shown and, after the last click returns, no printer
        // job is left open.
        EXPECT_TRUE(messages.errors.empty());
        EXPECT_FALSE(shown.printer().Printing());
    }
}

TEST(ReportPrinting, TwoToASheetPrintsTheSameSheetsEachTime)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    // One answer for each of the two prints, since three pages ask for the range every time.
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}, Answer{true, TPrintRange::prAllPages}};
    ShownReport shown(3);
    ClickNamed(shown.form(), "RadioButton2");
    ClickNamed(shown.form(), "PrintOutButton");
    ClickNamed(shown.form(), "PrintOutButton");
    const auto jobs = shown.printer().PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    // Three pages two to a sheet make two sheets, {1,2} and {3}, which the loop below relies on.
    ASSERT_EQ(jobs[0]->Pages.size(), 2u);
    for (std::size_t sheet = 0; sheet < 2; ++sheet) {
        // The drawing recorded on each sheet must be identical in both runs, not just the page
        // numbers on it.
        EXPECT_EQ(jobs[0]->Pages[sheet].Dump(), jobs[1]->Pages[sheet].Dump());
        // Portrait pages side by side on a landscape sheet.
        EXPECT_GT(jobs[0]->Pages[sheet].Width(), jobs[0]->Pages[sheet].Height());
    }
}

// A run cancelled while it prints: the job in hand is aborted and nothing of it is printed.
TEST(ReportPrinting, CancelBetweenPagesAbortsTheJob)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    ShownReport four(4);
    // OnNewPage fires as the printer starts a page. The job's page count of 1 picks the moment
    // page 2 begins, so the click happens only once.
    four.printer().OnNewPage = [&] {
        // Clicked while page 2 is being printed; the run sees it before page 3.
        if (four.printer().Jobs().back().Pages.size() == 1)
            QMetaObject::invokeMethod(four.form().PrintCancelButton, "click", Qt::QueuedConnection);
    };
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
    ClickNamed(four.form(), "PrintOutButton");
    ASSERT_EQ(four.printer().Jobs().size(), 1u);
    // Jobs() still lists the aborted job, while PrintedJobs() below leaves it out.
    EXPECT_EQ(four.printer().Jobs()[0].State, FakePrinter::Job::TState::Aborted);
    EXPECT_TRUE(four.printer().PrintedJobs().empty());
    EXPECT_EQ(messages.messages, std::vector<std::string>{Cancelled});
    // After the cancel the progress panel is hidden and printing can be started again.
    EXPECT_TRUE(four.form().ProgressPanel->isHidden());
    EXPECT_TRUE(four.form().PrintOutButton->isEnabled());
}

// A printer that fails: the error is shown, never the completed message, and no job stays open.
TEST(ReportPrinting, PrinterFailuresEndTheRunWithTheirError)
{
    struct Failure {
        const char* name;
        std::function<void(FakePrinter::Failures&)> set;
        const char* view;
    };
    // Each failure is set after the view is chosen and before the print on a five-page report.
    // Together they cover the begin, new-page and end steps across the three views.
    const std::vector<Failure> failures = {
        {"begin, one to a sheet", [](FakePrinter::Failures& f) { f.BeginDoc = true; }, "RadioButton1"},
        {"new page, one to a sheet", [](FakePrinter::Failures& f) { f.NewPage = true; }, "RadioButton1"},
        {"end, one to a sheet", [](FakePrinter::Failures& f) { f.EndDoc = true; }, "RadioButton1"},
        {"begin, two to a sheet", [](FakePrinter::Failures& f) { f.BeginDoc = true; }, "RadioButton2"},
        {"new page, four to a sheet", [](FakePrinter::Failures& f) { f.NewPage = true; }, "RadioButton3"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        RecordedMessages messages;
        ShownReport shown(5);
        ScriptedPrintDialogs dialogs;
        dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
        ClickNamed(shown.form(), failure.view);
        failure.set(shown.printer().Fail);
        ClickNamed(shown.form(), "PrintOutButton");
        // Exactly one error for the failed run, whatever step failed.
        EXPECT_EQ(messages.errors.size(), 1u);
        EXPECT_EQ(std::count(messages.messages.begin(), messages.messages.end(), Completed), 0);
        EXPECT_TRUE(shown.printer().PrintedJobs().empty());
        EXPECT_FALSE(shown.printer().Printing());
        // Neither the printer nor the window may think a run is still going after the failure.
        EXPECT_FALSE(shown.form().PrintRunning());
        EXPECT_TRUE(shown.form().ProgressPanel->isHidden());
        // The window prints again once the printer works.
        shown.printer().Fail = {};
        // A single-page range gives one job whatever view is chosen, because the one sheet holds
        // only page 1 or is filled from it.
        dialogs.Answers = {Answer{true, TPrintRange::prPageNums, 1, 1}};
        ClickNamed(shown.form(), "PrintOutButton");
        EXPECT_EQ(shown.printer().PrintedJobs().size(), 1u);
    }
}

// Between pages the queue is handled; what it holds must not disturb the run.
TEST(ReportPrinting, DuringARunOnlyCancelActsAndTheWindowStaysOpen)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
    ShownReport shown(3);
    TReportForm& form = shown.form();
    bool checked = false;
    // Checks the window's state from inside the run, while the printer is starting a page.
    shown.printer().OnNewPage = [&] {
        // Runs only on the first call, so the clicks below are queued once.
        if (checked)
            return;
        // Queued while page 2 is printed, handled between pages 2 and 3.
        checked = true;
        EXPECT_TRUE(form.PrintRunning());
        EXPECT_TRUE(form.PrintCancelButton->isEnabled());
        EXPECT_TRUE(form.PrintCancelButton->isVisible());
        // The paging, printing, view and grouping controls must all be disabled while the run goes
        // on.
        for (QWidget* control : {static_cast<QWidget*>(form.PrintOutButton), static_cast<QWidget*>(form.NextPageButton),
                                 static_cast<QWidget*>(form.RadioButton2), static_cast<QWidget*>(form.GroupingBox)})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        // A view change and a close of the window are queued together. Lines after the run show
        // that both were ignored: RadioButton1 stays checked and the window stays visible.
        QMetaObject::invokeMethod(form.RadioButton2, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&form, "reject", Qt::QueuedConnection);
    };
    ClickNamed(form, "PrintOutButton");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.RadioButton1->isChecked());
    // The queued events did not cut the run short, and all three pages printed.
    EXPECT_EQ(PrintedSheets(shown.printer()), std::vector<Sheets>({{{1}, {2}, {3}}}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{Completed});
    // Paging is enabled again once the run has ended.
    EXPECT_TRUE(form.NextPageButton->isEnabled());
}

// A report wider than the landscape paper: its pages are enlarged, and each prints as a job of its own,
// stretched over the paper in the pages' orientation.
TEST(ReportPrinting, EnlargedPagesPrintOneJobEach)
{
    RecordedMessages messages;
    // A grid section whose single column is 2400 wide, meant to be wider than the landscape paper.
    const std::string wide = "<BEGINGRID>^1\r\n<COLWIDTHS>^2400\r\nWIDE^20\r\n<END>\r\n";
    // Keeps PagedReport's text from its <BEGINLISTBOX> on, so the wide grid replaces whatever the
    // paged report had before its list box.
    ShownReport shown(wide + PagedReport(2).substr(PagedReport(2).find("<BEGINLISTBOX>")));
    ASSERT_EQ(shown.form().PageTotal(), 2);
    ASSERT_TRUE(shown.form().Geometry().PageEnlarged);
    // Landscape pages two to a sheet turn the printer to portrait; the enlarged pages print landscape after it.
    ClickNamed(shown.form(), "RadioButton2");
    ClickNamed(shown.form(), "PrintOutButton");
    ClickNamed(shown.form(), "RadioButton1");
    ClickNamed(shown.form(), "PrintOutButton");
    // The first job is one sheet with pages 1 and 2 side by side. After it, one job each for the
    // two enlarged pages printed one to a sheet.
    EXPECT_EQ(PrintedSheets(shown.printer()), std::vector<Sheets>({{{1, 2}}, {{1}}, {{2}}}));
    EXPECT_EQ(PrintedOrientations(shown.printer()), std::vector<TPrinterOrientation>({Portrait, Landscape, Landscape}));
    const Recording& sheet = shown.printer().PrintedJobs()[1]->Pages[0];
    // An enlarged page's sheet holds one stretched recording that covers the printer's whole page,
    // from 0,0 to its width and height.
    ASSERT_EQ(sheet.Ops().size(), 1u);
    const auto& stretched = std::get<Recording::StretchedRecording>(sheet.Ops()[0]);
    EXPECT_EQ(stretched.Rect, (TRect{0, 0, shown.printer().PageWidth(), shown.printer().PageHeight()}));
    EXPECT_EQ(messages.messages, std::vector<std::string>({Completed, Completed}));
}

// A merge report without records (its grid file holds no grid section, the source of the records) has no
// pages: nothing moves or zooms, the set-up opens no dialog, and a print opens no job and says it completed.
TEST(ReportPrinting, ReportWithoutPagesPrintsNothing)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    const std::filesystem::path mergeFolder = MakeTempFolder("report-merge");
    // An empty merge file, so the report has no grid section to take records from.
    std::ofstream(mergeFolder / "FORM.MRG", std::ios::binary) << "";
    ShownReport shown("<MERGEFILE>^" + (mergeFolder / "FORM.MRG").string() + "\r\n<BEGINLISTBOX>\r\nline\r\n<END>\r\n");
    TReportForm& form = shown.form();
    ASSERT_TRUE(form.HasReport());
    ASSERT_EQ(form.PageTotal(), 0);
    const double zoom = form.Zoom;
    // Every paging, zoom, set-up and view control is clicked. The checks after the loop show that
    // none of these clicks moved the page, changed the zoom, showed the preview image or opened a
    // dialog.
    for (const char* control : {"NextPageButton", "PrevPageButton", "EnLargeButton", "ShrinkButton", "GoodSizeButtobn",
                                "PrinterSetupButton", "RadioButton2", "RadioButton1"})
        ClickNamed(form, control);
    EXPECT_EQ(form.PageIndex, 0);
    EXPECT_EQ(form.Zoom, zoom);
    EXPECT_FALSE(form.Image2->isVisible());
    EXPECT_TRUE(dialogs.ShownDialogs.empty());
    // With no pages the print opens no job, yet it still ends with the completed message.
    ClickNamed(form, "PrintOutButton");
    EXPECT_TRUE(shown.printer().Jobs().empty());
    EXPECT_EQ(messages.messages, std::vector<std::string>{Completed});
    std::filesystem::remove_all(mergeFolder);
}

// In batch mode nobody could answer a dialog: "Print OUT" and "SetUp" show none and take the whole report.
TEST(ReportPrinting, BatchModePrintsEveryPageWithoutADialog)
{
    // Sets LEDGERLENS_BATCH to 1 for the scope of this test only.
    const ScopedEnv batch("LEDGERLENS_BATCH", "1");
    for (const std::vector<const char*>& clicks :
         {std::vector<const char*>{"PrintOutButton"}, std::vector<const char*>{"PrinterSetupButton", "PrintOutButton"}}) {
        // The two click scripts differ in length, so their sizes tell them apart in a failure.
        SCOPED_TRACE(clicks.size());
        RecordedMessages messages;
        // No dialog answers are scripted here, since neither script is expected to show a dialog.
        ShownReport shown(4);
        for (const char* control : clicks)
            ClickNamed(shown.form(), control);
        EXPECT_EQ(PrintedSheets(shown.printer()), std::vector<Sheets>({{{1}, {2}, {3}, {4}}}));
        EXPECT_EQ(messages.messages, std::vector<std::string>{Completed});
    }
}

// A print into PDF files names them in its closing message: the file, or the first and the last.
TEST(ReportPrinting, ClosingMessageNamesThePdfFiles)
{
    const std::string wide = "<TITLES>^WIDE\r\n<BEGINGRID>^1\r\n<COLWIDTHS>^2400\r\nWIDE^20\r\n<END>\r\n";
    // Puts a two-column-free wide grid titled WIDE before the list box of a paged report of the
    // given length, so each of its pages prints as a job and a file of its own.
    const auto wideReport = [&wide](int pages) {
        const std::string paged = PagedReport(pages);
        return wide + paged.substr(paged.find("<BEGINLISTBOX>"));
    };
    const struct {
        const char* name;
        std::string report;
        const char* view;
        std::vector<std::string> named;
    } cases[] = {
        {"one page to a sheet", PagedReport(3), "RadioButton1", {"PAGED REPORT-1.pdf"}},
        {"two pages to a sheet", PagedReport(3), "RadioButton2", {"PAGED REPORT-1.pdf"}},
        {"a wide report of two pages", wideReport(2), "RadioButton1", {"WIDE-1.pdf", "WIDE-2.pdf"}},
        {"a wide report of three pages", wideReport(3), "RadioButton1", {"WIDE-1.pdf", "...", "WIDE-3.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedMessages messages;
        ScriptedPrintDialogs dialogs;
        dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
        const TempFolder out("report-pdf-named");
        // Appending an empty element leaves a trailing separator on the folder path.
        UsePdfOutput(out.Path() / "");
        // The factory makes the window print through PdfPrinter instead of the fake printer.
        ShownReport shown(c.report, [] { return std::make_unique<PdfPrinter>(); });
        ClickNamed(shown.form(), c.view);
        ClickNamed(shown.form(), "PrintOutButton");
        // The expected message is Completed followed by one line per file, as a CP949 path. With
        // three or more files it names only the first and the last, with a literal "..." line
        // between them.
        std::string expected = Completed;
        for (const std::string& named : c.named)
            expected += "\n" + (named == "..." ? named : Utf8ToCp949((out / named).string()));
        EXPECT_EQ(messages.messages, std::vector<std::string>{expected});
        for (const std::string& named : c.named)
            EXPECT_TRUE(named == "..." || std::filesystem::exists(out / named)) << named;
    }
}

TEST(ReportPrinting, UnusablePrinterRefusesToPrint)
{
    RecordedMessages messages;
    ShownReport shown(2, [] {
        auto printer = std::make_unique<FakePrinter>();
        // A printer whose page size cannot be read, so the window's probe should mark it unusable
        // when it loads.
        printer->Fail.PageSize = true;
        return printer;
    });
    ASSERT_TRUE(shown.form().Probe.PrinterError);
    ClickNamed(shown.form(), "PrintOutButton");
    // The print is refused, and the last message is the printer error rather than a completed
    // message.
    EXPECT_EQ(messages.messages.back(), "Printer Error..");
}

// Through the platform's PDF printer: one file per job, none for a cancelled one.
TEST(ReportPrinting, PrintsIntoPdfFiles)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    const std::filesystem::path out = MakeTempFolder("report-pdf-out");
    UsePdfOutput(out / "");
    // The printer is handed over through the returned unique_ptr, and this pointer only reads
    // LastFile() after each print.
    PdfPrinter* printer = nullptr;
    ShownReport shown(3, [&printer] {
        auto made = std::make_unique<PdfPrinter>();
        printer = made.get();
        return made;
    });
    // One answer for each print, since three pages ask for the range both times.
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}, Answer{true, TPrintRange::prAllPages}};
    ClickNamed(shown.form(), "PrintOutButton");
    ASSERT_NE(printer, nullptr);
    // The three pages one to a sheet land in one file with three A4 pages.
    const std::filesystem::path single = printer->LastFile();
    ASSERT_TRUE(std::filesystem::exists(single));
    EXPECT_EQ(single.filename(), "PAGED REPORT-1.pdf");
    EXPECT_EQ(PdfPageCount(single), 3);
    EXPECT_NE(PdfPageSize(single).find("A4"), std::string::npos) << PdfPageSize(single);
    const std::string text = PdfText(single);
    for (const char* expected : {"PAGE : 1", "PAGE : 3", "LINE OF PAGE 2", "PAGED REPORT"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    ClickNamed(shown.form(), "RadioButton2");
    ClickNamed(shown.form(), "PrintOutButton");
    const std::filesystem::path sheets = printer->LastFile();
    // The second print writes a new file rather than reusing the first one's name.
    ASSERT_NE(sheets, single);
    EXPECT_EQ(PdfPageCount(sheets), 2);
    const std::string size = PdfPageSize(sheets); // «841.89 x 595.276 pts (A4)»
    // std::stod reads the leading width, and the text after 'x' gives the height. "841.89 x
    // 595.276" means 841.89 > 595.276, a landscape sheet.
    EXPECT_GT(std::stod(size), std::stod(size.substr(size.find('x') + 1))) << size;
    // Page 3 is on the second of the two sheets, so its text shows the whole range reached the
    // file.
    EXPECT_NE(PdfText(sheets).find("LINE OF PAGE 3"), std::string::npos);
    // When REPORT_PRINT_KEEP is set, both files are copied out with suffixes before the folder is
    // removed, so they can be looked at by hand.
    if (const char* keep = std::getenv("REPORT_PRINT_KEEP")) {
        std::filesystem::copy_file(single, std::string(keep) + "-single.pdf", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(sheets, std::string(keep) + "-2s.pdf", std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(out);
}

} // namespace
