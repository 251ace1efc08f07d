/*
 * Tests a printer that writes each job as a PDF, together with the output target that decides
 * where jobs go. It covers page geometry at 600 per inch and orientation. It also covers how file
 * names are chosen so that no existing file is replaced, that a job is drawn in a private place
 * with only the finished file published, and that aborted or failed jobs leave nothing. A fixture
 * gives each test a temporary folder and a helper that prints text pages through the Printer
 * interface.
 */
#include "PdfPrinter.h"

#include "EventPump.h"
#include "FakePrinter.h"
#include "PdfOutput.h"
#include "PdfTools.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QMetaObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A Qt GUI application must exist before fonts and PDF writing can be used.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Files lists the folder's entry names sorted, so the expectations do not depend on directory
// order. The destructor removes the folder and all it holds.
class PdfPrinterTest : public testing::Test {
protected:
    ~PdfPrinterTest() override { fs::remove_all(folder_); }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A job of the given pages, each with its text near the top-left corner.
    static void PrintJob(Printer& printer, const std::string& title, const std::vector<std::string>& pages)
    {
        // The title is set before BeginDoc, since it names the job's file. NewPage is called only
        // between pages, so n texts make n pages.
        printer.SetTitle(title);
        printer.BeginDoc();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                printer.NewPage();
            printer.Canvas().Font.Size = 14;
            printer.Canvas().TextOut(300, 300, pages[i]);
        }
        printer.EndDoc();
    }

    fs::path folder_ = MakeTempFolder("pdf-printer");
};

TEST_F(PdfPrinterTest, PrintsPagesOfTextOnA4)
{
    // A path ending in a separator makes the output a folder, and each job in it is named from its
    // title.
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    // A4 (595 x 842 points) less 1/6 inch on each side, at 600 pixels per inch.
    EXPECT_EQ(printer.PageWidth(), 4958 - 200);
    // A4 is 595 by 842 points, which at 600/72 is 4958 by 7017 pixels, rounded. One sixth of an
    // inch is 100 pixels on each side, so 200 comes off each dimension and the offset is 100.
    EXPECT_EQ(printer.PageHeight(), 7017 - 200);
    EXPECT_EQ(printer.PixelsPerInchX(), 600);
    EXPECT_EQ(printer.PixelsPerInchY(), 600);
    EXPECT_EQ(printer.PhysicalOffsetX(), 100);
    // The fake printer of the tests has the same page.
    FakePrinter fake;
    EXPECT_EQ(fake.PageWidth(), printer.PageWidth());
    EXPECT_EQ(fake.PageHeight(), printer.PageHeight());
    EXPECT_EQ(fake.PhysicalOffsetX(), printer.PhysicalOffsetX());

    PrintJob(printer, "Sales", {"First page", "Second page \xB0\xA1\xB3\xAA"}); // "가나"
    EXPECT_FALSE(printer.Printing());

    // The first Sales job in an empty folder takes the number 1.
    const fs::path file = folder_ / "Sales-1.pdf";
    EXPECT_EQ(printer.LastFile(), file);
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_THAT(PdfPageSize(file), HasSubstr("(A4)"));
    const std::string text = PdfText(file);
    EXPECT_THAT(text, HasSubstr("First page"));
    EXPECT_THAT(text, HasSubstr("Second page 가나"));
    // The extracted text separates pages with a form feed.
    EXPECT_LT(text.find("First page"), text.find('\f')); // one text a page
    EXPECT_THAT(Files(), testing::ElementsAre("Sales-1.pdf"));
}

TEST_F(PdfPrinterTest, LandscapeTurnsThePageAndTheNextJob)
{
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    const int width = printer.PageWidth();
    const int height = printer.PageHeight();
    // Landscape swaps the page width and height before a job. During a job, only the orientation
    // already in force may be set; any other raises EPrinter.
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.PageWidth(), height);
    EXPECT_EQ(printer.PageHeight(), width);

    printer.SetTitle("Wide");
    printer.BeginDoc();
    EXPECT_NO_THROW(printer.SetOrientation(TPrinterOrientation::poLandscape)); // the orientation in force
    EXPECT_THROW(printer.SetOrientation(TPrinterOrientation::poPortrait), EPrinter);
    printer.EndDoc();
    // The file's page then reads 842 by 595 points, which is A4 turned.
    EXPECT_THAT(PdfPageSize(folder_ / "Wide-1.pdf"), HasSubstr("842 x 595 pts"));
}

TEST_F(PdfPrinterTest, FolderJobsTakeNewNumbersAndNeverReplaceAFile)
{
    // Sales-2.pdf exists beforehand, so the three jobs take 1, 3 and 4, and the title with
    // separators becomes a_b_c-1. A second output on the folder, given without a trailing
    // separator, continues at 5.
    std::ofstream(folder_ / "Sales-2.pdf") << "kept";
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    for (int i = 0; i < 3; ++i)
        PrintJob(printer, "Sales", {"page"});
    PrintJob(printer, "a/b:c", {"page"});
    // Another run on the same folder goes on after the files that are there.
    PdfOutput laterRun(folder_);
    PdfPrinter later(PdfPrinter::DefaultLayout(), 600, &laterRun);
    PrintJob(later, "Sales", {"page"});

    EXPECT_THAT(Files(), testing::ElementsAre("Sales-1.pdf", "Sales-2.pdf", "Sales-3.pdf", "Sales-4.pdf",
                                              "Sales-5.pdf", "a_b_c-1.pdf"));
    std::ifstream kept(folder_ / "Sales-2.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_EQ(PdfPageCount(folder_ / "Sales-5.pdf"), 1);
}

// A named file takes the first free name of its sequence for each job: no file the run finds is replaced,
// and a link counts as a file, even one that leads nowhere.
TEST_F(PdfPrinterTest, AFileTakesItsFirstFreeNameForEachJob)
{
    // Each case lists the files present first, where a leading @ makes a link to a missing target
    // instead, and the names the three jobs must take. With out.pdf and out-3.pdf present, the
    // jobs fill the gap at out-2 before going on to out-4 and out-5.
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> jobFiles;
    } cases[] = {
        {"nothing there", {}, {"out.pdf", "out-2.pdf", "out-3.pdf"}},
        {"files of an earlier run", {"out.pdf", "out-3.pdf"}, {"out-2.pdf", "out-4.pdf", "out-5.pdf"}},
        {"a link that leads nowhere", {"@out.pdf"}, {"out-2.pdf", "out-3.pdf", "out-4.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder.
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        for (const std::string& name : c.before) {
            if (name.front() == '@')
                fs::create_symlink(folder_ / "nowhere" / "target.pdf", folder_ / name.substr(1));
            else
                std::ofstream(folder_ / name) << "from an earlier run";
        }
        // A target that names a file makes the output not a folder. The job's title plays no part
        // in the name, as NextFile called with any title shows.
        PdfOutput output(folder_ / "out.pdf");
        EXPECT_FALSE(output.IsFolder());
        PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
        for (std::size_t job = 0; job < c.jobFiles.size(); ++job) {
            // The name the dialog offers is the one the job writes.
            EXPECT_EQ(output.NextFile("any title"), folder_ / c.jobFiles[job]);
            PrintJob(printer, "Job", {"job " + std::to_string(job + 1)});
            EXPECT_EQ(printer.LastFile(), folder_ / c.jobFiles[job]);
            EXPECT_THAT(PdfText(printer.LastFile()), HasSubstr("job " + std::to_string(job + 1)));
        }
        for (const std::string& name : c.before) {
            if (name.front() != '@') {
                std::ifstream kept(folder_ / name);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "from an earlier run") << name;
            }
        }
        // The dangling link is skipped, not written through, so its target never appears.
        EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
    }
}

// While a job is drawn its file lies in a folder that only the user may enter; once it ended, was
// aborted or failed, nothing of it is left but the published file.
TEST_F(PdfPrinterTest, AJobIsDrawnWhereNoOneElseCanReadIt)
{
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    for (const char* ending : {"ended", "aborted"}) {
        SCOPED_TRACE(ending);
        printer.SetTitle("Private");
        printer.BeginDoc();
        printer.Canvas().TextOut(10, 10, "not for others");
        std::vector<fs::path> drawn;
        // A PDF that lies below the folder rather than directly in it is the job being drawn.
        // Exactly one must exist, readable and writable only by its owner, inside a folder that
        // only the owner may enter.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.is_regular_file() && entry.path().extension() == ".pdf" && entry.path().parent_path() != folder_)
                drawn.push_back(entry.path());
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(fs::status(drawn[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::status(drawn[0].parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
        // The first pass ends the job and the second aborts one with the same title. Only
        // Private-1.pdf from the ended job remains.
        if (std::string(ending) == "ended")
            printer.EndDoc();
        else
            printer.Abort();
    }
    EXPECT_THAT(Files(), testing::ElementsAre("Private-1.pdf"));
    // Published, it is an ordinary file of the user, as any new one.
    const TempFolder other("pdf-printer-mode");
    std::ofstream(other / "new.pdf") << "new";
    // The published file's permissions equal those of a file newly created by the process, so the
    // private mode does not stay on it.
    EXPECT_EQ(fs::status(folder_ / "Private-1.pdf").permissions(), fs::status(other / "new.pdf").permissions());
}

TEST_F(PdfPrinterTest, AnAbortedOrFailedJobLeavesNoFile)
{
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    printer.SetTitle("Gone");
    printer.BeginDoc();
    printer.Canvas().TextOut(10, 10, "never printed");
    // Abort after drawing pages discards the job. From then on no job is open, so NewPage and
    // EndDoc raise EPrinter while a second Abort does nothing.
    printer.NewPage();
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_NO_THROW(printer.Abort()); // nothing open: nothing to do
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    {
        PdfPrinter dropped(PdfPrinter::DefaultLayout(), 600, &output);
        dropped.BeginDoc(); // a printer that goes away aborts its job
    }
    {
        struct RefusingPrinter : PdfPrinter {
            using PdfPrinter::PdfPrinter;
            // Deliver is overridden to throw, so EndDoc raises and the finished job leaves no file
            // behind.
            fs::path Deliver(const fs::path&) override { throw EPrinter("refused"); }
        } refusing(PdfPrinter::DefaultLayout(), 600, &output);
        refusing.BeginDoc();
        EXPECT_THROW(refusing.EndDoc(), EPrinter); // a job that cannot be handed over
    }
    EXPECT_TRUE(Files().empty());

    // A folder target that does not exist makes BeginDoc raise, and no job is left open.
    PdfOutput missing(folder_ / "no such folder/");
    PdfPrinter nowhere(PdfPrinter::DefaultLayout(), 600, &missing);
    EXPECT_THROW(nowhere.BeginDoc(), EPrinter);
    EXPECT_FALSE(nowhere.Printing());
}

TEST_F(PdfPrinterTest, CanvasMeasuresOutsideAJobAtThePrintersResolution)
{
    PdfOutput output(folder_ / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    ::Canvas& canvas = printer.Canvas();
    canvas.Font.Size = 12;
    const int height = canvas.TextHeight("Y");
    const int width = canvas.TextWidth("Page 1");
    // 12 points at 600 per inch is 100 pixels, so a height above 90 shows the font is measured at
    // the printer's resolution; at 96 per inch the same 12 points would be 16 pixels.
    EXPECT_GT(height, 12 * 600 / 72 * 9 / 10); // points at 600 per inch, not at the screen's 96
    // Drawing outside a job writes no file.
    canvas.TextOut(0, 0, "nowhere");
    EXPECT_TRUE(Files().empty());
    // The same canvas, with its font, is the page during a job.
    printer.BeginDoc();
    EXPECT_EQ(&printer.Canvas(), &canvas);
    EXPECT_EQ(canvas.TextHeight("Y"), height);
    EXPECT_EQ(canvas.TextWidth("Page 1"), width);
    printer.Abort();
}

TEST_F(PdfPrinterTest, PaperThatCannotBeReadRaises)
{
    PdfOutput output(folder_ / "");
    // A default QPageLayout has no valid page, so the geometry queries and BeginDoc all raise
    // EPrinter.
    PdfPrinter printer(QPageLayout(), 600, &output);
    EXPECT_THROW(printer.PageWidth(), EPrinter);
    EXPECT_THROW(printer.PhysicalOffsetX(), EPrinter);
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_TRUE(Files().empty());
}

TEST(PdfOutput, TargetIsAFolderWhenItSaysSoOrIsOne)
{
    const fs::path folder = MakeTempFolder("pdf-output");
    // A target counts as a folder when it ends in a separator, even if it is missing, or when it
    // is an existing folder. Otherwise it names a file, with or without a .pdf extension, and its
    // parent becomes the jobs folder.
    const struct {
        fs::path target;
        bool isFolder;
        fs::path jobsFolder;
    } cases[] = {
        {folder, true, folder},
        {folder / "", true, folder},
        {folder / "new/", true, folder / "new"},
        {folder / "report.pdf", false, folder},
        {folder / "report", false, folder},
    };
    for (const auto& c : cases) {
        const PdfOutput output(c.target);
        EXPECT_EQ(output.IsFolder(), c.isFolder) << c.target;
        EXPECT_EQ(output.Folder(), c.jobsFolder) << c.target;
    }

    ::setenv("LEDGERLENS_PRINT_TO", (folder / "x.pdf").c_str(), 1);
    // FromEnvironment takes its target from an environment variable. When that is unset, the jobs
    // folder is the current directory.
    EXPECT_EQ(PdfOutput::FromEnvironment().Target(), folder / "x.pdf");
    ::unsetenv("LEDGERLENS_PRINT_TO");
    EXPECT_EQ(PdfOutput::FromEnvironment().Folder(), fs::current_path());
    fs::remove_all(folder);
}

TEST(ProcessPendingEvents, RunsWhatWaitsBetweenPages)
{
    bool cancelled = false;
    // The queued lambda runs only when pending events are processed, so the flag shows that
    // ProcessPendingEvents dispatched it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { cancelled = true; }, Qt::QueuedConnection);
    ProcessPendingEvents();
    EXPECT_TRUE(cancelled);
}

} // namespace
