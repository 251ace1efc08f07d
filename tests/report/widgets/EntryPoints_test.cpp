// The entry points end to end: which files a call leaves behind (the shown file consumed only when it
// was read and shown, links never followed, the grouping file's views), the settings file and the logo,
// the pictures of ZuReportN2, the print-only entry, and the library's exports.
#include "Pagewright.h"

#include "Codec.h"
#include "GridFileReader.h"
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
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A minimal report file: one title, then a grid section that declares two rows and gives exactly
// two, closed by <END>, every line ended by \r\n.
const std::string Report = "<TITLES>^SALES\r\n<BEGINGRID>^2\r\nCODE^20\r\nA01^18\r\n<END>\r\n";
// A different title and a list section; its bytes are compared after a call to show that the
// grouping file was not rewritten.
const std::string OtherReport = "<TITLES>^COSTS\r\n<BEGINLISTBOX>\r\nline\r\n<END>\r\n";

// Binary mode keeps the \r\n line ends byte for byte, and an existing file is truncated before the
// bytes are written.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Each test gets a fresh temporary folder, which is removed with everything in it afterwards, so
// leftover files cannot leak into the next test.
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
    const char* name;
    // Whether LEDGERLENS.ADDED exists, holding OtherReport, before the call.
    bool groupFileBefore;
    // Control names clicked in order after the logo; the RemoveReport entry instead deletes
    // report.grd from disk at that point.
    std::vector<const char*> clicks;
    // Whether report.grd still exists once the call has returned, that is, whether the call
    // consumed it.
    bool reportAfter;
    bool groupFileAfter;
    // Whether the window still held a report after the last click.
    bool showsReportAtClose;
};

TEST_F(ReportCallTest, FilesLeftBehindByACall)
{
    // Example: in "group view, then the original" the grouping file exists, the group view and
    // then the original view are shown, so report.grd is consumed, the grouping file is kept and a
    // report is still shown.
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
    for (const Lifecycle& c : cases) {
        SCOPED_TRACE(c.name);
        InFolder in(folder_);
        const fs::path report = folder_ / "report.grd";
        const fs::path group = folder_ / "LEDGERLENS.ADDED";
        WriteFile(report, Report);
        // SetUp runs once for the whole loop, so the grouping file a previous row left behind must
        // be removed before this row decides whether to write one.
        fs::remove(group);
        if (c.groupFileBefore)
            WriteFile(group, OtherReport);
        bool showsReport = false;
        // The second function is handed the window the call opened; what it records is checked
        // only after the call has returned.
        RunReportCall([] { ZuReportN1("report.grd"); },
                      [&](TReportForm& form) {
                          ClickNamed(form, "LedgerlensImage");
                          for (const char* click : c.clicks) {
                              // This compares pointers, not text: it holds only because the cases
                              // use the RemoveReport constant itself.
                              if (click == RemoveReport)
                                  fs::remove(report);
                              else
                                  ClickNamed(form, click);
                          }
                          // Read after the last click, so it reflects the window's final state
                          // rather than the state right after loading.
                          showsReport = form.HasReport();
                      });
        EXPECT_EQ(fs::exists(report), c.reportAfter);
        EXPECT_EQ(fs::exists(group), c.groupFileAfter);
        EXPECT_EQ(showsReport, c.showsReportAtClose);
        // Only where the file existed before and still exists after is there an earlier content to
        // compare against.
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
        // For the "no default printer" row a selector that yields no printer is installed; the
        // previous selector is kept so it can be restored after the call.
        const PrinterSelector previous =
            c.printer ? PrinterSelector() : SetPrinterSelector([] { return std::unique_ptr<Printer>(); });
        RecordedMessages messages;
        // Both start opposite to what the rows expect, so a callback that never runs fails the
        // checks below.
        bool showsReport = true;
        bool progressShown = false;
        RunReportCall([] { ZuReportN1("bad.grd"); },
                      [&](TReportForm& form) {
                          showsReport = form.HasReport();
                          progressShown = form.ProgressPanel->isVisible();
                          // Whatever the load left behind, the window stays usable: every control
                          // does nothing or says why, and the window then closes.
                          for (const char* control : {"NextPageButton", "PrevPageButton", "EnLargeButton", "ShrinkButton",
                                                      "GoodSizeButtobn", "RadioButton2", "RadioButton3", "Images2Button",
                                                      "Images4Button", "RadioButton1", "PrintOutButton", "LedgerlensImage",
                                                      "GroupViewButton"})
                              ClickNamed(form, control);
                          form.repaint();
                      });
        // Restored only when it was replaced; otherwise previous is a default-constructed selector
        // that must not be installed.
        if (!c.printer)
            SetPrinterSelector(previous);
        EXPECT_FALSE(showsReport);
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(fs::exists(folder_ / "bad.grd"));
        // A failed load yields exactly one error, and that error names the file.
        ASSERT_EQ(messages.errors.size(), 1u);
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
    // Nothing was written into the folder that blocked the grouping file.
    EXPECT_TRUE(fs::is_empty(folder_ / "LEDGERLENS.ADDED"));
    // The shown report is consumed even though the add failed.
    EXPECT_FALSE(fs::exists(folder_ / "report.grd"));
}

TEST_F(ReportCallTest, ReadReportIsLaidOutAndCounted)
{
    InFolder in(folder_);
    // The <SHEETS>^2 line in front asks for two pages to a sheet, which should show as
    // RadioButton2 being checked.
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
    // The grid has just two rows, so the whole report fits on one page.
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(total, "    1"); // "#,###" keeps its places
    EXPECT_EQ(label, "page : 1");
    EXPECT_TRUE(twoSheets);
}

TEST_F(ReportCallTest, MissingFileOpensAnEmptyWindow)
{
    InFolder in(folder_);
    RecordedMessages messages;
    bool showsReport = true;
    // A missing file is not an error: the window opens empty and says nothing.
    RunReportCall([] { ZuReportN1("missing.grd"); }, [&](TReportForm& form) { showsReport = form.HasReport(); });
    EXPECT_FALSE(showsReport);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(ReportCallTest, LinkGivenKeepsItsTarget)
{
    InFolder in(folder_); // the settings file goes there
    // The report is reached only through a link given by its absolute path.
    const fs::path target = folder_ / "target.grd";
    WriteFile(target, Report);
    fs::create_symlink(target, folder_ / "link.grd");
    const std::string link = (folder_ / "link.grd").string();
    RunReportCall([&] { ZuReportN1(link.c_str()); }, [](TReportForm&) {});
    // The link itself is not removed and the target keeps its bytes, so consuming the shown file
    // does not reach through the link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), Report);
}

TEST_F(ReportCallTest, RelativeNameHoldsForTheFolderOfTheCall)
{
    fs::create_directory(folder_ / "elsewhere");
    WriteFile(folder_ / "report.grd", Report);
    WriteFile(folder_ / "elsewhere" / "report.grd", Report);
    InFolder in(folder_);
    // The name uses a backslash separator, and the current folder changes while the window is
    // open; the file removed is the one in folder_, so the name is resolved against the folder at
    // the time of the call.
    RunReportCall([] { ZuReportN1(".\\report.grd"); }, [&](TReportForm&) { fs::current_path(folder_ / "elsewhere"); });
    EXPECT_FALSE(fs::exists(folder_ / "report.grd"));
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "report.grd"));
}

TEST_F(ReportCallTest, SettingsFileAndLogo)
{
    InFolder in(folder_);
    WriteFile(folder_ / "logo.bmp", ImageFile("BMP", 8, 4));
    WriteFile(folder_ / "logo.png", ImageFile("PNG", 8, 4));
    struct Case {
        const char* settings; // null: no settings file before the call
        int logoWidth;        // 0: the default logo
        bool message;
    };
    // A lower-case section and key still pick up logo.bmp (8 pixels wide); a missing logo silently
    // leaves the default; the .\logo.png row expects the default logo and one message.
    const std::vector<Case> cases = {
        {nullptr, 0, false},
        {"[USER]\r\nLOGO-FILE=missing.bmp\r\n", 0, false},
        {"[user]\r\nlogo-file=logo.bmp\r\n", 8, false},
        {"[USER]\r\nLOGO-FILE=.\\logo.png\r\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "none");
        // Removed on every row so that the null row really starts without a settings file.
        fs::remove(folder_ / "Pagewright.ini");
        if (c.settings)
            WriteFile(folder_ / "Pagewright.ini", c.settings);
        WriteFile(folder_ / "report.grd", Report);
        RecordedMessages messages;
        int logoWidth = -1;
        bool showsReport = false;
        int defaultWidth = 0;
        RunReportCall([] { ZuReportN1("report.grd"); },
                      [&](TReportForm& form) {
                          logoWidth = form.Logo.Width();
                          showsReport = form.HasReport();
                          // A new window is built only to learn the default logo width, so the
                          // test does not fix that number itself.
                          defaultWidth = TReportForm().Logo.Width();
                      });
        EXPECT_EQ(logoWidth, c.logoWidth ? c.logoWidth : defaultWidth);
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
        EXPECT_TRUE(showsReport);
        if (!c.settings) {
            // Without a settings file, the call writes one that holds an empty LOGO-FILE key.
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
    // Entries: a valid PNG, a null pointer with a length, bytes that are no picture, and a valid
    // pointer with length zero.
    const std::vector<PagewrightPicture> images = {
        {reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size())},
        {nullptr, 10},
        {reinterpret_cast<const unsigned char*>(junk.data()), static_cast<int>(junk.size())},
        {reinterpret_cast<const unsigned char*>(png.data()), 0},
    };
    std::vector<bool> shown;
    // Only the first three entries are passed; the fourth lies beyond the count.
    RunReportCall([&] { ZuReportN2("report.grd", images.data(), 3); },
                  [&](TReportForm& form) {
                      for (const Picture& picture : form.Pictures)
                          shown.push_back(!picture.IsEmpty());
                  });
    // Of the pictures the window holds, only the first is non-empty: a null pointer and bytes that
    // do not decode both leave their entry empty.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));

    // The previous call consumed report.grd, so it is written again.
    WriteFile(folder_ / "report.grd", Report);
    std::size_t count = 1;
    // count starts at 1 so that a callback which never runs fails; a null array with a negative
    // count yields no pictures.
    RunReportCall([&] { ZuReportN2("report.grd", nullptr, -1); }, [&](TReportForm& form) { count = form.Pictures.size(); });
    EXPECT_EQ(count, 0u);
}

// A fake printer that keeps its jobs when the window frees it, and notes whether the window showed
// while a job began.
class KeepingPrinter : public FakePrinter {
public:
    // Kept lives outside the printer so that the jobs survive when the window frees it.
    struct Kept {
        std::vector<FakePrinter::Job> jobs;
        bool windowShown = false;
    };
    explicit KeepingPrinter(Kept& kept) : kept_(kept) {}
    // Copies the jobs out while the printer is still alive; they can be checked after the call
    // only because of this copy.
    ~KeepingPrinter() override { kept_.jobs = Jobs(); }
    void BeginDoc() override
    {
        // The OR keeps a true once it has been seen over several BeginDoc calls, and ReportForm is
        // tested for null before being asked whether it is visible.
        kept_.windowShown = kept_.windowShown || (ReportForm && ReportForm->isVisible());
        FakePrinter::BeginDoc();
    }

private:
    // Kept must outlive every printer made from it; in the test it is declared before the selector
    // that uses it.
    Kept& kept_;
};

// ZuReportPrint prints the whole report, as its file lays it out, without the window or a dialog; only a
// report that printed is consumed.
TEST_F(ReportCallTest, PrintOnlyEntryPrintsTheWholeReportWithoutTheWindow)
{
    InFolder in(folder_);
    // The completion message in code page 949, since messages are compared as bytes.
    const std::string completed = Utf8ToCp949("  출력이 완료되었습니다.  ");
    struct Case {
        const char* name;
        std::string report; // empty: no file
        std::function<void(FakePrinter::Failures&)> fail;
        std::vector<std::vector<int>> sheets; // the one printed job's sheets, by the page numbers on them
        bool fileAfter;
        std::vector<std::string> messages;
        std::size_t errors;
    };
    // Arms no failure.
    const auto none = [](FakePrinter::Failures&) {};
    // Example: with <SHEETS>^2 and three pages, the one job holds two sheets, {1, 2} and {3}.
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
        // Cleared first so that the row with an empty report really has no file.
        fs::remove(folder_ / "report.grd");
        if (!c.report.empty())
            WriteFile(folder_ / "report.grd", c.report);
        KeepingPrinter::Kept kept;
        // Each printer the selector makes shares kept and has the row's failures armed before it
        // is returned.
        const PrinterSelector previous = SetPrinterSelector([&] {
            auto printer = std::make_unique<KeepingPrinter>(kept);
            c.fail(printer->Fail);
            return printer;
        });
        RecordedMessages messages;
        ScriptedPrintDialogs dialogs;
        // The print-only entry is given no pictures, with a count of -1.
        ZuReportPrint("report.grd", nullptr, -1);
        SetPrinterSelector(previous);

        // Only jobs that ended count; each page of such a job is one sheet, reduced to the page
        // numbers printed on it.
        std::vector<std::vector<int>> sheets;
        for (const FakePrinter::Job& job : kept.jobs)
            if (job.State == FakePrinter::Job::TState::Ended)
                for (const Recording& sheet : job.Pages)
                    sheets.push_back(PageNumbersOn(sheet));
        EXPECT_EQ(sheets, c.sheets);
        // Never more than one job, even in rows that fail.
        EXPECT_LE(kept.jobs.size(), 1u);
        EXPECT_FALSE(kept.windowShown);
        EXPECT_TRUE(dialogs.ShownDialogs.empty());
        EXPECT_EQ(fs::exists(folder_ / "report.grd"), c.fileAfter);
        EXPECT_EQ(messages.messages, c.messages);
        EXPECT_EQ(messages.errors.size(), c.errors);
        // The global window pointer is null afterwards, so the print-only entry left no window
        // behind.
        EXPECT_EQ(ReportForm, nullptr);
    }
}

// What lies in a folder, recursively and without following links: each name with its kind and, for a
// regular file, its size and bytes (the first few of a large one).
std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    // Without follow_directory_symlink the iterator does not descend into linked folders.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        // symlink_status describes the link itself, so a link is listed as a link and a dangling
        // or looping link does not throw.
        const fs::file_status status = it->symlink_status();
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link to " + fs::read_symlink(path).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(path, std::ios::binary);
            // At most 4096 bytes are read; the resize trims the string to the bytes actually read,
            // so shorter files compare exactly.
            std::string head(4096, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            head.resize(static_cast<std::size_t>(in.gcount()));
            what = "file of " + std::to_string(fs::file_size(path)) + " bytes: " + head;
        } else {
            // Folders, FIFOs and devices are listed by kind alone; a FIFO is never opened, since
            // opening one for reading could wait for a writer.
            what = "kind " + std::to_string(static_cast<int>(status.type()));
        }
        // Keys are relative to the folder, so maps taken before and after a call compare directly.
        contents[path.lexically_relative(folder).string()] = what;
    }
    return contents;
}

// Hostile names and files through ZuReportN1: what the window says, whether it shows a report, and what
// is on disk afterwards. Nothing is created, replaced or deleted but the file shown (consumed once it
// was read and shown); a FIFO or device is never waited on. Each row starts in a folder holding a
// settings file of its own.
TEST_F(ReportCallTest, HostileNamesAndFiles)
{
    const std::string hangul = "\xB8\xC5\xC3\xE2"; // "매출" in code page 949
    // The title line holds two Hangul fields, and the grid is the same as in Report.
    const std::string hangulReport = "<TITLES>^" + hangul + "^\xBA\xB8\xB0\xED\xBC\xAD\r\n<BEGINGRID>^2\r\nCODE^20\r\nA01^18\r\n<END>\r\n";
    // The titles name a merge file whose name is the Hangul text with the .MRG extension.
    const std::string mergeReport = "<TITLES>^FORMS^<MERGEFILE>^" + hangul + ".MRG\r\n<BEGINGRID>^2\r\nCODE^20\r\nA01^18\r\n<END>\r\n";
    // A base sheet followed by 11 shape lines: 11 outlines times 10000 tiles goes past the bound
    // of 100000.
    const std::string outlines = [] {
        std::string lines = "<BASESHEET^^^^100^100^0^0^^WITHOUT\r\n";
        for (int i = 0; i < 11; ++i)
            lines += "<SHP^^1^0^0^10^10^0^RECT\r\n";
        return lines;
    }();
    const std::string manySections = [] {
        std::string lines;
        for (int i = 0; i <= GridFile::MaxSections; ++i)
            lines += "<BEGINLISTBOX>\r";
        return lines;
    }();
    struct Hostile {
        const char* name;
        std::function<void()> make; // in the current folder
        std::string fileName;       // given to ZuReportN1, code page 949
        std::string said;           // part of the one message the call shows; empty: none
        bool showsReport;
        std::vector<std::string> gone; // the only names the call removes (UTF-8)
        std::vector<std::string> made; // the only names the call makes
    };
    // Example: "a program's name naming itself" makes REP.EXE and passes rep.exe, so the name
    // matches regardless of case and the file is shown and consumed; passing REP.EXE when only REP
    // exists shows nothing and says nothing.
    const std::vector<Hostile> cases = {
        {"a folder", [] { fs::create_directory("report.grd"); }, "report.grd", "not a regular file", false, {}, {}},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("report.grd", 0600), 0); }, "report.grd", "not a regular file", false, {}, {}},
        {"a device", [] {}, "/dev/null", "not a regular file", false, {}, {}},
        {"a loop of links", [] { fs::create_symlink("b.grd", "a.grd"); fs::create_symlink("a.grd", "b.grd"); },
         "a.grd", "not a regular file", false, {}, {}},
        {"a program's name is no other file", [] { WriteFile("REP", Report); }, "REP.EXE", "", false, {}, {}},
        {"a library's name is no other file", [] { WriteFile("libPagewright.so", Report); }, "Pagewright.dll", "", false, {}, {}},
        {"a program's name naming itself", [] { WriteFile("REP.EXE", Report); }, "rep.exe", "", true, {"REP.EXE"}, {}},
        {"Hangul names and titles", [&] { fs::create_directory("보고서"); WriteFile("보고서/매출.GRD", hangulReport); },
         "\xBA\xB8\xB0\xED\xBC\xAD\\" + hangul + ".GRD", "", true, {"보고서/매출.GRD"}, {}},
        {"more sections than a file holds", [&] { WriteFile("report.grd", manySections); }, "report.grd",
         "More than 10000 grid and list sections (\"" + (folder_ / "report.grd").string() + "\", line 10001, <BEGINLISTBOX>)",
         false, {}, {}},
        {"fields and shapes times tiles beyond the bound",
         [&] { WriteFile("report.grd", mergeReport); WriteFile("매출.MRG", outlines); }, "report.grd",
         "Too much to draw on one page: 11 fields and shapes times 10000 tiles is more than 100000", false, {}, {}},
        {"a base sheet without a name",
         [&] { WriteFile("report.grd", mergeReport); WriteFile("매출.MRG", "<BASESHEET^^^^1^1\r\n<FLD^####^0\r\n"); },
         "report.grd", "The base sheet names no file (\"" + hangul + ".MRG\", line 1, <BASESHEET)", true, {"report.grd"}, {}},
        {"a dangling link as the settings file",
         [] { fs::remove("Pagewright.ini"); fs::create_directory("elsewhere"); fs::create_symlink("elsewhere/made.ini", "Pagewright.ini"); WriteFile("report.grd", Report); },
         "report.grd", "Pagewright.ini\" is not a regular file; the default settings are used.", true, {"report.grd"}, {}},
        {"a link to a settings file",
         [] { fs::remove("Pagewright.ini"); WriteFile("real.ini", "[USER]\r\nLOGO-FILE=logo.bmp\r\n"); WriteFile("logo.bmp", ImageFile("BMP", 8, 4)); fs::create_symlink("real.ini", "Pagewright.ini"); WriteFile("report.grd", Report); },
         "report.grd", "Pagewright.ini\" is not a regular file", true, {"report.grd"}, {}},
        {"a folder as the settings file",
         [] { fs::remove("Pagewright.ini"); fs::create_directory("Pagewright.ini"); WriteFile("report.grd", Report); },
         "report.grd", "Pagewright.ini\" is not a regular file", true, {"report.grd"}, {}},
        {"no settings file", [] { fs::remove("Pagewright.ini"); WriteFile("report.grd", Report); }, "report.grd", "", true,
         {"report.grd"}, {"Pagewright.ini"}},
        {"a FIFO as the logo",
         [] { WriteFile("Pagewright.ini", "[USER]\r\nLOGO-FILE=logo.bmp\r\n"); ASSERT_EQ(::mkfifo("logo.bmp", 0600), 0); WriteFile("report.grd", Report); },
         "report.grd", "Cannot read \"logo.bmp\": not a regular file; the default logo is used.", true, {"report.grd"}, {}},
        {"a folder as the logo",
         [] { WriteFile("Pagewright.ini", "[USER]\r\nLOGO-FILE=logo.bmp\r\n"); fs::create_directory("logo.bmp"); WriteFile("report.grd", Report); },
         "report.grd", "\"logo.bmp\": not a regular file", true, {"report.grd"}, {}},
        {"a logo beyond 64 MB",
         [] { WriteFile("Pagewright.ini", "[USER]\r\nLOGO-FILE=logo.bmp\r\n"); WriteFile("logo.bmp", ImageFile("BMP", 8, 4)); fs::resize_file("logo.bmp", MaxPictureFileBytes + 1); WriteFile("report.grd", Report); },
         "report.grd", "Cannot read \"logo.bmp\": larger than 64 MB; the default logo is used.", true, {"report.grd"}, {}},
    };
    // Each row rebuilds the folder and writes a settings file with an empty logo key, so rows
    // about the settings file must remove it themselves.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        InFolder in(folder_);
        WriteFile("Pagewright.ini", "[USER]\r\nLOGO-FILE=\r\n");
        c.make();
        // The snapshot is taken after make; erasing each name in gone, with erase returning 1,
        // proves that the name existed beforehand.
        std::map<std::string, std::string> expected = FolderContents(folder_);
        for (const std::string& name : c.gone)
            EXPECT_EQ(expected.erase(name), 1u) << name;

        RecordedMessages messages;
        // Starts opposite to the expectation, so a callback that never runs fails.
        bool showsReport = !c.showsReport;
        RunReportCall([&] { ZuReportN1(c.fileName.c_str()); }, [&](TReportForm& form) { showsReport = form.HasReport(); });
        EXPECT_EQ(showsReport, c.showsReport);
        // Messages and errors are merged, so a row allows exactly one of either kind.
        std::vector<std::string> said = messages.messages;
        said.insert(said.end(), messages.errors.begin(), messages.errors.end());
        if (c.said.empty()) {
            // gtest evaluates the streamed text only on failure, and then said is not empty, so
            // front() is valid.
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        }
        std::map<std::string, std::string> after = FolderContents(folder_);
        // Names in made must be new; once they are erased, the rest must match the snapshot by
        // kind, size and bytes, so nothing else was created, changed or removed.
        for (const std::string& name : c.made)
            EXPECT_EQ(after.erase(name), 1u) << name;
        EXPECT_EQ(after, expected);
    }
}

TEST(ReportLibrary, ExportsTheEntryPointsOnly)
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call.
    void* const library = ::dlopen(LL_PAGEWRIGHT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(library, "ZuReportN1"), nullptr);
    EXPECT_NE(::dlsym(library, "ZuReportN2"), nullptr);
    EXPECT_NE(::dlsym(library, "ZuReportPrint"), nullptr);
    // The global window pointer is not visible from outside the library.
    EXPECT_EQ(::dlsym(library, "ReportForm"), nullptr);
    ::dlclose(library);
}

} // namespace
