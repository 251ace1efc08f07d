// The entry points end to end: which files a call leaves behind (the shown file consumed only when it
// was read and shown, links never followed, the grouping file's views), the settings file and the logo,
// the pictures of ZuReportN2, the print-only entry, and the library's exports.
#include "Pagewright.h"

#include "Codec.h"
#include "ImageBytes.h"
#include "ScriptedPrintDialogs.h"
#include "ShownReport.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>


#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two rows are declared and two are given, so this report loads cleanly; the failed-load test
// below uses the same shape with one row declared.
const std::string Report = "<TITLES>^SALES\r\n<BEGINGRID>^2\r\nCODE^20\r\nA01^18\r\n<END>\r\n";
// A list report whose bytes differ from Report, so a grouping file that still holds exactly these
// bytes after a call shows that nothing was added to it.
const std::string OtherReport = "<TITLES>^COSTS\r\n<BEGINLISTBOX>\r\nline\r\n<END>\r\n";

// Binary mode keeps the "\r\n" endings byte for byte, and an existing file is overwritten.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Each test gets a fresh temporary folder, and TearDown removes it with everything the calls left
// behind.
class ReportCallTest : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTempFolder("report-call"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// Among the clicks: the caller's file is removed by someone else.
constexpr const char* RemoveReport = "remove report.grd";

// One call: the files before it, the clicks on its window, the files after it.
struct Lifecycle {
    // The name shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Whether LEDGERLENS.ADDED exists, holding OtherReport, before the call.
    bool groupFileBefore;
    // Control names clicked in order after LedgerlensImage; RemoveReport deletes report.grd at
    // that point instead of clicking.
    std::vector<const char*> clicks;
    // Whether report.grd still exists after the window closes, that is, whether the call left the
    // caller's file in place.
    bool reportAfter;
    bool groupFileAfter;
    // What HasReport returns just before the window is rejected.
    bool showsReportAtClose;
};

TEST_F(ReportCallTest, FilesLeftBehindByACall)
{
    // For example, "group view, then the original" starts with a grouping file and expects
    // report.grd gone while the grouping file stays.
    const std::vector<Lifecycle> cases = {
        {"closed in the normal view", false, {}, false, false, true},
        {"closed in the group view", true, {"GroupViewButton"}, true, false, true},
        {"group view, then the original", true, {"GroupViewButton", "OriginalButton"}, false, true, true},
        {"group view without a grouping file", false, {"GroupViewButton"}, true, false, false},
        {"added, then shown and closed", false, {"GroupAddButton", "GroupViewButton"}, true, false, true},
        {"added in the group view", true, {"GroupViewButton", "GroupAddButton", "OriginalButton"}, false, true, true},
        {"deleted", true, {"GroupDelButton"}, false, false, true},
        {"original after the caller's file went", true, {"GroupViewButton", RemoveReport, "OriginalButton"}, false, true, false},
    };
    // All cases share one folder, so each case rebuilds its files first.
    for (const Lifecycle& c : cases) {
        SCOPED_TRACE(c.name);
        // The call names the file relatively, so it runs with folder_ as the current folder.
        InFolder in(folder_);
        const fs::path report = folder_ / "report.grd";
        const fs::path group = folder_ / "LEDGERLENS.ADDED";
        // Rewritten because an earlier case may have removed it.
        WriteFile(report, Report);
        // Clears a grouping file left by the previous case before this case decides whether to
        // write one.
        fs::remove(group);
        if (c.groupFileBefore)
            WriteFile(group, OtherReport);
        bool showsReport = false;
        RunReportCall([] { ZuReportN1("report.grd"); },
                      [&](TReportForm& form) {
                          // Every case clicks this picture first; because it is not a button,
                          // ClickNamed sends it a mouse click.
                          ClickNamed(form, "LedgerlensImage");
                          for (const char* click : c.clicks) {
                              // This compares pointers, not text, so it matches only the
                              // RemoveReport constant used in the table; an equal literal written
                              // elsewhere would be treated as a control name.
                              if (click == RemoveReport)
                                  fs::remove(report);
                              else
                                  ClickNamed(form, click);
                          }
                          // Read inside act, because RunReportCall rejects the window as soon as
                          // act returns.
                          showsReport = form.HasReport();
                      });
        EXPECT_EQ(fs::exists(report), c.reportAfter);
        EXPECT_EQ(fs::exists(group), c.groupFileAfter);
        EXPECT_EQ(showsReport, c.showsReportAtClose);
        // Contents are compared only when the file existed both before and after, since only then
        // is OtherReport expected.
        if (c.groupFileAfter && c.groupFileBefore) {
            EXPECT_EQ(ReadFileBytes(group), OtherReport); // an add in the group view adds nothing
        }
    }
}

TEST_F(ReportCallTest, FailedLoadShowsItsMessageAndKeepsTheFile)
{
    InFolder in(folder_);
    struct Case {
        const char* name;
        std::string report;
        bool printer;
    };
    const std::vector<Case> cases = {
        {"a data row beyond the declared rows", "<BEGINGRID>^1\r\nA^20\r\nB^20\r\n<END>\r\n", true},
        {"no default printer", Report, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder_ / "bad.grd", c.report);
        // In the no-printer case, a selector that makes no printer replaces the fake one until the
        // call returns; in the other case, previous stays empty and is never used.
        const PrinterSelector previous =
            c.printer ? PrinterSelector() : SetPrinterSelector([] { return std::unique_ptr<Printer>(); });
        RecordedMessages messages;
        // Starts opposite to the expected value, so the check passes only if act ran.
        bool showsReport = true;
        bool progressShown = false;
        RunReportCall([] { ZuReportN1("bad.grd"); },
                      [&](TReportForm& form) {
                          showsReport = form.HasReport();
                          progressShown = form.ProgressPanel->isVisible();
                      });
        if (!c.printer)
            SetPrinterSelector(previous);
        EXPECT_FALSE(showsReport);
        // After a failed load, the progress panel is still showing, unlike the shown windows that
        // wait for it to hide.
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(fs::exists(folder_ / "bad.grd"));
        ASSERT_EQ(messages.errors.size(), 1u);
        // The one error must name the file that failed.
        EXPECT_NE(messages.errors[0].find("bad.grd"), std::string::npos) << messages.errors[0];
    }
}

TEST_F(ReportCallTest, AddThatCannotWriteTheGroupingFileShowsItsMessage)
{
    InFolder in(folder_);
    WriteFile(folder_ / "report.grd", Report);
    // A folder with the grouping file's name makes writing that file fail.
    fs::create_directory(folder_ / "LEDGERLENS.ADDED");
    RecordedMessages messages;
    RunReportCall([] { ZuReportN1("report.grd"); }, [](TReportForm& form) { ClickNamed(form, "GroupAddButton"); });
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("LEDGERLENS.ADDED"), std::string::npos) << messages.errors[0];
    // The failed add writes nothing into that folder, and report.grd is still consumed.
    EXPECT_TRUE(fs::is_empty(folder_ / "LEDGERLENS.ADDED"));
    EXPECT_FALSE(fs::exists(folder_ / "report.grd"));
}

TEST_F(ReportCallTest, ReadReportIsLaidOutAndCounted)
{
    InFolder in(folder_);
    // The "<SHEETS>^2" line ahead of the report selects two pages per sheet, as RadioButton2
    // shows.
    WriteFile(folder_ / "report.grd", "<SHEETS>^2\r\n" + Report);
    int pages = 0;
    std::string total;
    std::string label;
    bool twoSheets = false;
    RunReportCall([] { ZuReportN1("report.grd"); },
                  [&](TReportForm& form) {
                      pages = form.PageCount;
                      total = form.TotalPagePanel->text().toStdString();
                      label = form.PrintingPageLabel->text().toStdString();
                      twoSheets = form.RadioButton2->isChecked();
                  });
    EXPECT_EQ(pages, 1);
    // The count is padded to the width of the "#,###" format: four spaces, then 1.
    EXPECT_EQ(total, "    1"); // "#,###" keeps its places
    EXPECT_EQ(label, "page : 1");
    EXPECT_TRUE(twoSheets);
}

TEST_F(ReportCallTest, MissingFileOpensAnEmptyWindow)
{
    InFolder in(folder_);
    RecordedMessages messages;
    bool showsReport = true;
    // The window still opens for a missing file, since RunReportCall requires it, but it holds no
    // report and says nothing.
    RunReportCall([] { ZuReportN1("missing.grd"); }, [&](TReportForm& form) { showsReport = form.HasReport(); });
    EXPECT_FALSE(showsReport);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(ReportCallTest, LinkGivenKeepsItsTarget)
{
    const fs::path target = folder_ / "target.grd";
    WriteFile(target, Report);
    fs::create_symlink(target, folder_ / "link.grd");
    const std::string link = (folder_ / "link.grd").string();
    // The link is given by full path; afterwards the link is still a link, and the target keeps
    // its bytes.
    RunReportCall([&] { ZuReportN1(link.c_str()); }, [](TReportForm&) {});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), Report);
}

TEST_F(ReportCallTest, RelativeNameHoldsForTheFolderOfTheCall)
{
    fs::create_directory(folder_ / "elsewhere");
    WriteFile(folder_ / "report.grd", Report);
    WriteFile(folder_ / "elsewhere" / "report.grd", Report);
    InFolder in(folder_);
    // act moves the current folder during the window's life; the file consumed at close is still
    // the one in the folder of the call, not elsewhere's copy.
    RunReportCall([] { ZuReportN1(".\\report.grd"); }, [&](TReportForm&) { fs::current_path(folder_ / "elsewhere"); });
    EXPECT_FALSE(fs::exists(folder_ / "report.grd"));
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "report.grd"));
}

TEST_F(ReportCallTest, SettingsFileAndLogo)
{
    InFolder in(folder_);
    // Two 8 by 4 logos; of the cases below, only the BMP named without a folder prefix gets
    // loaded.
    WriteFile(folder_ / "logo.bmp", ImageFile("BMP", 8, 4));
    WriteFile(folder_ / "logo.png", ImageFile("PNG", 8, 4));
    struct Case {
        // Cases: no settings file gives the default logo and creates the settings file; a missing
        // logo also gives the default; a lower-case section and key still load logo.bmp;
        // ".\\logo.png" gives the default logo and one message.
        const char* settings; // null: no settings file before the call
        int logoWidth;        // 0: the default logo
        bool message;
    };
    const std::vector<Case> cases = {
        {nullptr, 0, false},
        {"[USER]\r\nLOGO-FILE=missing.bmp\r\n", 0, false},
        {"[user]\r\nlogo-file=logo.bmp\r\n", 8, false},
        {"[USER]\r\nLOGO-FILE=.\\logo.png\r\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "none");
        // Each case starts with only its own settings file, or none.
        fs::remove(folder_ / "Pagewright.ini");
        if (c.settings)
            WriteFile(folder_ / "Pagewright.ini", c.settings);
        WriteFile(folder_ / "report.grd", Report);
        RecordedMessages messages;
        // -1 never matches an expected width, so act has to set it.
        int logoWidth = -1;
        bool showsReport = false;
        int defaultWidth = 0;
        RunReportCall([] { ZuReportN1("report.grd"); },
                      [&](TReportForm& form) {
                          logoWidth = form.Logo.Width();
                          showsReport = form.HasReport();
                          // A second, freshly built form gives the default logo's width to compare
                          // with.
                          defaultWidth = TReportForm().Logo.Width();
                      });
        EXPECT_EQ(logoWidth, c.logoWidth ? c.logoWidth : defaultWidth);
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
        EXPECT_TRUE(showsReport);
        if (!c.settings) {
            // Without a settings file, the call creates one with an empty LOGO-FILE entry.
            EXPECT_EQ(ReadFileBytes(folder_ / "Pagewright.ini"), "[USER]\r\nLOGO-FILE=\r\n");
        }
    }
}

TEST_F(ReportCallTest, PicturesOfTheCallerByRow)
{
    InFolder in(folder_);
    WriteFile(folder_ / "report.grd", Report);
    const std::string png = ImageFile("PNG", 8, 4);
    const std::string junk = "not a picture";
    // Only the first picture, real PNG bytes, is expected to show; a null pointer with a size, and
    // bytes that are not a picture, give empty pictures.
    const std::vector<PagewrightPicture> images = {
        {reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size())},
        {nullptr, 10},
        {reinterpret_cast<const unsigned char*>(junk.data()), static_cast<int>(junk.size())},
        {reinterpret_cast<const unsigned char*>(png.data()), 0},
    };
    std::vector<bool> shown;
    RunReportCall([&] { ZuReportN2("report.grd", images.data(), 3); },
                  [&](TReportForm& form) {
                      for (const Picture& picture : form.Pictures)
                          shown.push_back(!picture.IsEmpty());
                  });
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));

    // Rewritten because the first call consumed it.
    WriteFile(folder_ / "report.grd", Report);
    // Starts at 1 so the check fails unless act set it; a null array with a count of -1 must give
    // no pictures.
    std::size_t count = 1;
    RunReportCall([&] { ZuReportN2("report.grd", nullptr, -1); }, [&](TReportForm& form) { count = form.Pictures.size(); });
    EXPECT_EQ(count, 0u);
}

// A fake printer that keeps its jobs when the window frees it, and notes whether the window showed
// while a job began.
class KeepingPrinter : public FakePrinter {
public:
    // Owned by the test, so it outlives the printer the window frees.
    struct Kept {
        std::vector<FakePrinter::Job> jobs;
        bool windowShown = false;
    };
    explicit KeepingPrinter(Kept& kept) : kept_(kept) {}
    // The jobs are copied here because the window destroys the printer before the test reads the
    // results.
    ~KeepingPrinter() override { kept_.jobs = Jobs(); }
    void BeginDoc() override
    {
        // Once a visible window has been seen at the start of a job, the flag stays set; a null
        // ReportForm counts as not shown.
        kept_.windowShown = kept_.windowShown || (ReportForm && ReportForm->isVisible());
        FakePrinter::BeginDoc();
    }

private:
    Kept& kept_;
};

// ZuReportPrint prints the whole report, as its file lays it out, without the window or a dialog; only a
// report that printed is consumed.
TEST_F(ReportCallTest, PrintOnlyEntryPrintsTheWholeReportWithoutTheWindow)
{
    InFolder in(folder_);
    // The completion message, converted with Utf8ToCp949 and keeping its surrounding spaces, as
    // the library's message is compared.
    const std::string completed = Utf8ToCp949("  출력이 완료되었습니다.  ");
    struct Case {
        const char* name;
        std::string report; // empty: no file
        std::function<void(FakePrinter::Failures&)> fail;
        // For example, "<SHEETS>^2" over three pages gives sheets {1, 2} and {3}.
        std::vector<std::vector<int>> sheets; // the one printed job's sheets, by the page numbers on them
        bool fileAfter;
        std::vector<std::string> messages;
        // The number of error messages expected.
        std::size_t errors;
    };
    const auto none = [](FakePrinter::Failures&) {};
    const std::vector<Case> cases = {
        {"four pages, one to a sheet", PagedReport(4), none, {{1}, {2}, {3}, {4}}, false, {completed}, 0},
        {"two to a sheet as the file asks", "<SHEETS>^2\r\n" + PagedReport(3), none, {{1, 2}, {3}}, false,
         {completed}, 0},
        {"a job that cannot begin keeps the file", PagedReport(3),
         [](FakePrinter::Failures& f) { f.BeginDoc = true; }, {}, true, {}, 1},
        {"a printer unusable at the load keeps the file", PagedReport(3),
         [](FakePrinter::Failures& f) { f.PageSize = true; }, {}, true, {"Printer Error", "Printer Error.."}, 0},
        {"a file that does not load stays", "<BEGINGRID>^1\r\nA^20\r\nB^20\r\n<END>\r\n", none, {}, true, {}, 1},
        {"no file, no print, no word", "", none, {}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder_ / "report.grd");
        if (!c.report.empty())
            WriteFile(folder_ / "report.grd", c.report);
        KeepingPrinter::Kept kept;
        // The selector captures kept and c by reference, so every printer made in this call
        // applies this case's failures and reports into this case's kept.
        const PrinterSelector previous = SetPrinterSelector([&] {
            auto printer = std::make_unique<KeepingPrinter>(kept);
            c.fail(printer->Fail);
            return printer;
        });
        RecordedMessages messages;
        ScriptedPrintDialogs dialogs;
        ZuReportPrint("report.grd", nullptr, -1);
        // Restored at once, so later cases and tests get the previous printer.
        SetPrinterSelector(previous);

        std::vector<std::vector<int>> sheets;
        // Only jobs that reached Ended count, so a job that failed to begin adds no sheets.
        for (const FakePrinter::Job& job : kept.jobs)
            if (job.State == FakePrinter::Job::TState::Ended)
                for (const Recording& sheet : job.Pages)
                    sheets.push_back(PageNumbersOn(sheet));
        EXPECT_EQ(sheets, c.sheets);
        // At most one job per call, which also rules out a retried job.
        EXPECT_LE(kept.jobs.size(), 1u);
        EXPECT_FALSE(kept.windowShown);
        EXPECT_TRUE(dialogs.ShownDialogs.empty());
        EXPECT_EQ(fs::exists(folder_ / "report.grd"), c.fileAfter);
        EXPECT_EQ(messages.messages, c.messages);
        EXPECT_EQ(messages.errors.size(), c.errors);
        // No window is left over after the print-only call.
        EXPECT_EQ(ReportForm, nullptr);
    }
}

TEST(ReportLibrary, ExportsTheEntryPointsOnly)
{
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so dlsym finds only what the
    // library itself exports.
    void* const library = ::dlopen(LL_PAGEWRIGHT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(library, "ZuReportN1"), nullptr);
    EXPECT_NE(::dlsym(library, "ZuReportN2"), nullptr);
    EXPECT_NE(::dlsym(library, "ZuReportPrint"), nullptr);
    // The window's global must not be exported.
    EXPECT_EQ(::dlsym(library, "ReportForm"), nullptr);
    ::dlclose(library);
}

} // namespace
