// The program: Sheetfeeder GRIDFILE in batch mode, where its messages go to stderr.
#include "QtTestApplication.h"
#include "SheetTestSupport.h"
#include "TempFolder.h"
#include "WrittenArguments.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A core application is enough here: the tests only start the program with QProcess.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

struct ProgramRun {
    // Stays -1 unless the run sets it.
    int status = -1;
    std::string messages;
};

class SheetfeederTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = MakeTempFolder("sheetfeeder");
        fs::create_directory(Out());
        grid_ = folder_ / "report.grd";
        fs::copy_file(kMonthlySales, grid_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Out() const { return folder_ / "out"; }

    // Unset variables are left out; "-" removes one from the test's own environment.
    ProgramRun Start(const QStringList& arguments, const std::map<QString, QString>& settings)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every run is in batch mode, offscreen, writes into this test's "out" folder and opens
        // nothing. The case's settings are applied afterwards, so they override these.
        environment.insert("LEDGERLENS_BATCH", "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SHEETFEEDER_OUTPUT_DIR", QString::fromStdString(Out().string()));
        environment.insert("SHEETFEEDER_OPEN", "none");
        for (const auto& [name, value] : settings) {
            if (value == "-")
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(SHEETFEEDER, arguments);
        // Waits up to 120 seconds. If the program runs longer, the expectation fails but the exit
        // code and the messages are still returned.
        EXPECT_TRUE(program.waitForFinished(120000));
        // Only stderr is kept, since batch mode writes the program's messages there.
        return {program.exitCode(), program.readAllStandardError().toStdString()};
    }

    QString Grid() const { return QString::fromStdString(grid_.string()); }

    fs::path folder_;
    fs::path grid_;
};

TEST_F(SheetfeederTest, WritesTheWorkbookDeletesTheGridFileAndHandsTheWorkbookToTheOpener)
{
    const fs::path arguments = folder_ / "arguments";
    // The opener is a helper program that writes the arguments it was given to the file named in
    // ARGUMENT_WRITER_OUTPUT.
    const ProgramRun run = Start({Grid()}, {{"SHEETFEEDER_OPEN", ARGUMENT_WRITER},
                                     {"ARGUMENT_WRITER_OUTPUT", QString::fromStdString(arguments.string())}});
    EXPECT_EQ(run.status, 0) << run.messages;
    const fs::path book = Out() / "MONTHLY SALES.xlsx";
    EXPECT_TRUE(fs::is_regular_file(book));
    EXPECT_FALSE(fs::exists(grid_));
    EXPECT_EQ(run.messages.find("The workbook is"), std::string::npos) << "an opened workbook needs no word";
    // The opener may finish after Sheetfeeder itself, so this polls for its file up to 3000 times
    // at 10 ms, 30 seconds in all.
    for (int i = 0; i < 3000 && !fs::exists(arguments); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_THAT(ReadWrittenArguments(arguments), ElementsAre(book.string()));

    // The same title again takes a new name; the first workbook stays as it was.
    const auto firstSize = fs::file_size(book);
    // The first run deleted the grid file, so it is copied again before the second run.
    fs::copy_file(kMonthlySales, grid_);
    EXPECT_EQ(Start({Grid()}, {}).status, 0);
    EXPECT_TRUE(fs::is_regular_file(Out() / "MONTHLY SALES-2.xlsx"));
    EXPECT_EQ(fs::file_size(book), firstSize);
}

TEST_F(SheetfeederTest, WithNothingToOpenItTheClosingMessageNamesTheWorkbookAndTheCutTexts)
{
    // One row of 40000 characters, more than a cell holds. Without a title the sheet is "1." and
    // the data is sheet row 2.
    WriteGridFile(grid_, {"<BEGINGRID>^2", "<COLWIDTHS>^10", "head^1", std::string(40000, 'y') + "^1", "<END>"});
    // With no output folder set, the program chooses a folder of its own and names the workbook in
    // its closing message.
    const ProgramRun run = Start({Grid()}, {{"SHEETFEEDER_OUTPUT_DIR", "-"}});
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_THAT(run.messages, HasSubstr("1 text(s) longer than a cell holds (32,767 characters) were cut, the first in 1., row 2, column 1."));
    const std::size_t at = run.messages.find("The workbook is ");
    ASSERT_NE(at, std::string::npos) << run.messages;
    // 16 is the length of "The workbook is ", so what follows up to the line end is the workbook's
    // path.
    std::string written = run.messages.substr(at + 16);
    written = written.substr(0, written.find('\n'));
    const fs::path book(written);
    EXPECT_EQ(book.filename(), "Sheetfeeder.xlsx") << "no title";
    EXPECT_THAT(book.parent_path().filename().string(), HasSubstr("Sheetfeeder-"));
    // The folder the program made for itself must be open to its owner alone: read, write and
    // execute for the owner, nothing for anyone else.
    EXPECT_EQ(fs::status(book.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(book));
    // That folder lies outside this test's folder, so TearDown would not remove it.
    fs::remove_all(book.parent_path());
}

TEST_F(SheetfeederTest, FailuresEndWithAMessageAndAFailureStatusAndKeepTheGridFile)
{
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<std::string_view> gridLines; // empty: the worked example
        std::map<QString, QString> settings;
        const char* says;
    };
    const QString folder = QString::fromStdString(folder_.string());
    const Case cases[] = {
        {"no argument", {}, {}, {}, "File not exist"},
        {"missing file", {folder + "/missing.grd"}, {}, {}, "File not exist"},
        {"a folder", {folder}, {}, {}, "File not exist"},
        {"read error", {Grid()}, {"<BEGINGRID>^1", "a^1", "b^1"}, {}, "report.grd, line 3: a data row past"},
        {"no output folder", {Grid()}, {}, {{"SHEETFEEDER_OUTPUT_DIR", folder + "/nowhere"}},
         "SHEETFEEDER_OUTPUT_DIR names no folder"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the worked example, which is overwritten when the
        // case gives lines of its own.
        fs::copy_file(kMonthlySales, grid_, fs::copy_options::overwrite_existing);
        if (!c.gridLines.empty()) {
            std::ofstream out(grid_, std::ios::binary | std::ios::trunc);
            for (const std::string_view line : c.gridLines)
                out << line << "\r\n";
        }
        const ProgramRun run = Start(c.arguments, c.settings);
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_THAT(run.messages, HasSubstr(c.says)) << c.name;
        EXPECT_TRUE(fs::exists(grid_)) << c.name;
        // A failed run must leave the output folder empty as well as keep the grid file.
        EXPECT_TRUE(fs::is_empty(Out())) << c.name << ": no workbook is left behind";
    }
}

// Each row: what the program is given, what it must say, and what must be on disk afterwards. Nothing
// but the grid file it read is ever deleted, and nothing but its own workbook written.
TEST_F(SheetfeederTest, HostileInputsSayWhatHappenedAndTouchNothingElse)
{
    struct Case {
        const char* name;
        std::function<fs::path()> argument; // makes what the program is given
        std::map<QString, QString> settings;
        bool written;                       // a workbook was written and the grid file deleted
        std::vector<std::string> says;
        std::set<std::string> onDisk;       // the folder's names afterwards, besides "out" and "witness"
        std::set<std::string> workbooks;    // the names in the output folder
    };
    // The witness lies outside "out" and must keep its contents in every case.
    const fs::path witness = folder_ / "witness";
    const std::string sheet = "MONTHLY SALES.xlsx";
    // Returns a maker, so the bytes are written to the grid file when the case runs, not when the
    // table is built.
    auto grid = [&](std::string bytes) {
        return [this, bytes] {
            std::ofstream(grid_, std::ios::binary | std::ios::trunc) << bytes;
            return grid_;
        };
    };
    auto example = [this] {
        fs::copy_file(kMonthlySales, grid_, fs::copy_options::overwrite_existing);
        return grid_;
    };
    const std::string wideLine = "<BEGINGRID>^2\r\n<COLWIDTHS>" + std::string(16385, '^') + "\r\n";
    const QString notAProgram = QString::fromStdString((folder_ / "not-a-program").string());
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(folder_ / "folder"); return folder_ / "folder"; }, {}, false,
         {"File not exist"}, {"folder"}, {}},
        {"a FIFO, never waited on", [&] { ::mkfifo((folder_ / "fifo").c_str(), 0600); return folder_ / "fifo"; }, {},
         false, {"File not exist"}, {"fifo"}, {}},
        {"a link loop",
         [&] {
             // Two links that point at each other, so resolving either one never ends.
             fs::create_symlink(folder_ / "loop-b", folder_ / "loop-a");
             fs::create_symlink(folder_ / "loop-a", folder_ / "loop-b");
             return folder_ / "loop-a";
         },
         {}, false, {"File not exist"}, {"loop-a", "loop-b"}, {}},
        {"a link to a grid file: the link is read and deleted, the file stays",
         [&] {
             example();
             // In the expected results the link is gone and report.grd remains: the program
             // deletes what it was given, not the file the link points to.
             fs::create_symlink(grid_, folder_ / "link.grd");
             return folder_ / "link.grd";
         },
         {}, true, {"The workbook is"}, {"report.grd"}, {sheet}},
        {"lone CRs", grid(std::string(100000, '\r')), {}, true, {"The workbook is"}, {}, {"Sheetfeeder.xlsx"}},
        {"a line wider than a sheet", grid(wideLine), {}, false,
         {"report.grd, line 2: the line has 16386 fields, more than 16385"}, {"report.grd"}, {}},
        {"more cells than the loader writes", grid("<BEGINGRID>^1048575\r\n<FIXED>^0^1^16383\r\n"), {}, false,
         {"report.grd, line 2: 1048575 rows of 16384 columns are more than the 50000000 cells"}, {"report.grd"}, {}},
        {"the workbook's name is a link",
         [&] {
             // A link to the witness already holds the workbook's name, so the program must write
             // MONTHLY SALES-2.xlsx and leave both the link and the witness as they were.
             fs::create_symlink(witness, Out() / sheet);
             return example();
         },
         {}, true, {"The workbook is " + (Out() / "MONTHLY SALES-2.xlsx").string()}, {}, {sheet, "MONTHLY SALES-2.xlsx"}},
        {"an opening program that cannot be started",
         [&] {
             // The file is written by ofstream and never given execute permission, so starting it
             // fails. The workbook is still written and its path is reported.
             std::ofstream(folder_ / "not-a-program") << "#!/bin/sh\n";
             return example();
         },
         {{"SHEETFEEDER_OPEN", notAProgram}}, true,
         {"The program in SHEETFEEDER_OPEN could not be started: " + notAProgram.toStdString(),
          "The workbook is " + (Out() / sheet).string()},
         {"not-a-program"}, {sheet}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything from the previous case is removed, including the grid file, links and the
        // FIFO, before "out" and the witness are made again.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
        fs::create_directory(Out());
        std::ofstream(witness) << "someone else's";
        const fs::path argument = c.argument();
        const ProgramRun run = Start({QString::fromStdString(argument.string())}, c.settings);
        // A zero status must come exactly with the cases that write a workbook.
        EXPECT_EQ(run.status == 0, c.written) << run.messages;
        for (const std::string& said : c.says)
            EXPECT_THAT(run.messages, HasSubstr(said));
        std::set<std::string> onDisk, workbooks;
        // Names in the test folder other than "out" and the witness are compared with what the
        // case expects to remain.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            if (entry.path() != Out() && entry.path() != witness)
                onDisk.insert(entry.path().filename().string());
        for (const fs::directory_entry& entry : fs::directory_iterator(Out()))
            workbooks.insert(entry.path().filename().string());
        EXPECT_EQ(onDisk, c.onDisk);
        EXPECT_EQ(workbooks, c.workbooks);
        std::ifstream in(witness);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    }
}

// Hangul in the grid file's folder and name, the output folder and the title comes through every message
// whole: names go to the file system and back into the messages' code page 949 through one conversion.
TEST_F(SheetfeederTest, HangulNamesAndTitlesReadWholeInTheMessages)
{
    const fs::path korean = folder_ / "보고서";
    fs::create_directory(korean);
    fs::create_directory(korean / "출력");
    const fs::path grid = korean / "매출.grd";
    const QString koreanOut = QString::fromStdString((korean / "출력").string());
    const struct {
        const char* name;
        std::vector<std::string> gridLines;
        std::map<QString, QString> settings;
        int status;
        std::vector<std::string> says; // UTF-8, as batch mode writes them
        bool gridKept;
    } cases[] = {
        {"a cut text in a sheet of a Hangul title",
         {"<TITLES>^\xB8\xC5\xC3\xE2", "<BEGINGRID>^2", "<COLWIDTHS>^10", "head^1", std::string(40000, 'y') + "^1", "<END>"},
         {{"SHEETFEEDER_OUTPUT_DIR", koreanOut}},
         0,
         {"were cut, the first in 1.매출, row 4, column 1.", "The workbook is " + (korean / "출력" / "매출.xlsx").string()},
         false},
        {"no output folder", {"<TITLES>^X", "<BEGINGRID>^1", "<END>"},
         {{"SHEETFEEDER_OUTPUT_DIR", QString::fromStdString((korean / "없음").string())}},
         1,
         {"SHEETFEEDER_OUTPUT_DIR names no folder: " + (korean / "없음").string(), "The grid file is kept: " + grid.string()},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(grid, std::ios::binary | std::ios::trunc);
            for (const std::string& line : c.gridLines)
                out << line << "\r\n";
        }
        const ProgramRun run = Start({QString::fromStdString(grid.string())}, c.settings);
        // Only success against failure is compared, not the exact exit code.
        EXPECT_EQ(run.status != 0, c.status != 0) << run.messages;
        for (const std::string& said : c.says)
            EXPECT_THAT(run.messages, HasSubstr(said));
        // The grid file is deleted after a written workbook and kept after a failure.
        EXPECT_EQ(fs::exists(grid), c.gridKept);
    }
}

} // namespace
