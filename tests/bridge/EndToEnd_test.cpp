// Print and Excel of the demonstration's examples through the deliverables themselves: the browser
// library loads the bridge lying beside it, and the bridge hands the grid file to the report library,
// whose window prints it, or to the spreadsheet loader, which writes a workbook. Run in the programs'
// folder, where the browser library's file makes Print show the about panel first.
#include "DemodeckForm.h"
#include "EventLoop.h"
#include "Ledgerlens.h"
#include "PagewrightFunc.h"
#include "PdfTools.h"
#include "ScopedChanges.h"
#include "SharedLibrary.h"
#include "TempFolder.h"
#include "WindowTesting.h"
#include "WorkbookCells.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path RunFolder = RUN_FOLDER;

QPushButton* ShownButton(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible())
            return button;
    return nullptr;
}

// The shown top-level window that shows a button of this caption, or null.
QWidget* WindowWithButton(const QString& caption)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && ShownButton(window, caption))
            return window;
    return nullptr;
}

QWidget* ShownWindowNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

// The page total that the shown report window shows; empty while there is none.
QString PageTotal()
{
    QWidget* report = ShownWindowNamed("ReportForm");
    const QLabel* total = report ? report->findChild<QLabel*>("TotalPagePanel") : nullptr;
    return total ? total->text().trimmed() : QString();
}

// Steps run in turn from the event loop, each once its condition holds. Each action runs from a call
// of its own, so that the steps go on inside the modal loops it opens.
class Steps {
public:
    void Add(std::function<bool()> ready, std::function<void()> action)
    {
        steps_.push_back({std::move(ready), std::move(action)});
    }
    void Start()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ < steps_.size() && steps_[next_].ready())
                QMetaObject::invokeMethod(&timer_, steps_[next_++].action, Qt::QueuedConnection);
        });
        timer_.start(20);
    }
    bool AllRun() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class EndToEnd : public testing::Test {
protected:
    // One folder for the whole program: the report library's printer keeps the folder it was first
    // given. Each test starts with it empty.
    EndToEnd()
    {
        static const struct Folder {
            fs::path path = MakeTempFolder("bridge_end_to_end");
            ~Folder()
            {
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        } folder;
        output_ = folder.path;
        std::error_code ignored; // a loader of the test before may still be ending
        for (const auto& entry : fs::directory_iterator(output_))
            fs::remove_all(entry.path(), ignored);
        // The bridge's temporary folders go here, where the test sees them.
        fs::create_directory(Temporary());
        ::setenv("TMPDIR", Temporary().c_str(), 1);
        ::setenv("LEDGERLENS_PRINT_TO", output_.c_str(), 1);
        ::setenv("SHEETFEEDER_OUTPUT_DIR", output_.c_str(), 1);
        ::setenv("SHEETFEEDER_OPEN", "none", 1);
        // The loader, started by the bridge, tells of its workbook on stderr instead of in a message box.
        ::setenv("LEDGERLENS_BATCH", "1", 1);
        form.show();
    }

    fs::path Temporary() const { return output_ / "temporary"; }

    // What the bridge keeps in the temporary folder: each entry's name, the random part of a made-up name
    // as "*", and its permissions in octal; a folder's entries after it. (Qt's programs put a runtime
    // folder of their own there.)
    std::vector<std::string> TemporaryFiles() const
    {
        static const std::regex randomPart("-[A-Za-z0-9]{6}");
        std::vector<std::string> files;
        std::error_code error;
        for (auto entry = fs::recursive_directory_iterator(Temporary(), error); !error && entry != fs::end(entry);
             entry.increment(error)) {
            if (!fs::relative(entry->path(), Temporary()).string().starts_with("Ledgerlens-"))
                continue;
            char mode[8];
            std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(entry->symlink_status().permissions()) & 0777u);
            files.push_back(std::regex_replace(fs::relative(entry->path(), Temporary()).string(), randomPart, "-*") + " " +
                            mode);
        }
        std::ranges::sort(files);
        return files;
    }

    // The workbook the loader writes, read back once it is whole; the loader runs on by itself.
    WorkbookDump WrittenWorkbook() const
    {
        WorkbookDump dump;
        EXPECT_TRUE(WaitFor([&] { return !Written(".xlsx").empty(); }, 60000));
        const std::vector<fs::path> books = Written(".xlsx");
        if (books.empty())
            return dump;
        EXPECT_TRUE(WaitFor([&] {
            try {
                dump = ReadWorkbook(books.front());
                return true;
            } catch (const std::exception&) {
                return false; // not yet whole
            }
        }, 10000));
        return dump;
    }

    std::vector<fs::path> Written(const std::string& extension) const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(output_))
            if (entry.path().extension() == extension)
                files.push_back(entry.path());
        return files;
    }

    // Clicks the example's button, then in its browse window Button, and once that click has returned,
    // Quit. Between them, Inside steps act on the windows the click opens.
    void RunButton(QPushButton* example, const QString& button, const std::function<void(Steps&)>& inside = {})
    {
        const InFolder in(RunFolder);
        QWidget* browse = nullptr;
        bool returned = false;
        Steps steps;
        steps.Add([&] { return (browse = WindowWithButton(button)) != nullptr; },
                  [&] {
                      ShownButton(browse, button)->click();
                      returned = true;
                  });
        if (inside)
            inside(steps);
        steps.Add([&] { return returned; }, [&] { ShownButton(browse, "Quit")->click(); });
        steps.Start();
        example->click();
        EXPECT_TRUE(steps.AllRun());
    }

    // Print (in batch mode the about panel does not wait): once the report window shows its page total,
    // its "Print OUT", and the report window closed. The page total shown.
    std::string PrintExample(QPushButton* example)
    {
        std::string pages;
        RunButton(example, "Print", [&pages](Steps& steps) {
            steps.Add([] { return !PageTotal().isEmpty(); },
                      [&pages] {
                          pages = PageTotal().toStdString();
                          QWidget* report = ShownWindowNamed("ReportForm");
                          report->findChild<QPushButton*>("PrintOutButton")->click();
                          report->close();
                      });
        });
        return pages;
    }

    // The one PDF printed.
    fs::path PrintedFile() const
    {
        const std::vector<fs::path> files = Written(".pdf");
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }

    Demodeck::TForm1 form;

private:
    fs::path output_;
};

TEST_F(EndToEnd, ExcelOfTheOrdersExampleWritesItsRowsIntoAWorkbook)
{
    RunButton(form.Ex2, "Excel");
    // The title rows ("O r d e r s", the range, an empty one), the header row, then the rows.
    const WorkbookDump dump = WrittenWorkbook();
    EXPECT_EQ(dump.Value("A1"), "s:\"O r d e r s\"");
    EXPECT_EQ(dump.Value("A4"), "s:\"SALE DATE\"");
    EXPECT_EQ(dump.Value("B8"), "s:\"SUB TOTAL\"");
    EXPECT_EQ(dump.Value("A19"), "s:\"G.TTL\"");
    // "CITY N STAT" stands in the company's cell, under it, and has no column of its own.
    EXPECT_EQ(dump.Value("C4"), "s:\"COMPANY\\nCITY N STAT\"");
    EXPECT_EQ(dump.Value("D19"), "s:\"        97,902.78US$\"");
}

// The workbook shows what the browse window shows: the address under the city in one cell, the group
// caption over its column's name, a stacked column's values in its own cell and no column beside it
// repeating them; no cell holds a control character. Once the loader has ended, the bridge's grid file
// and its folder are gone.
TEST_F(EndToEnd, ExcelOfTheCustomersAndManualExamplesShowsNoMarkerAndNoRepeatedColumn)
{
    struct Case {
        QPushButton* example;
        std::vector<std::string> headers;
        int multiLineColumn; // a column whose data cells show two lines, or -1
    };
    const Case cases[] = {
        {form.Ex1, {"STATE", "CITY", "ACCOUNT NO", "FIRST NAME\nLAST NAME", "ZIP", "ADDRESS"}, 5},
        {form.Ex5, {"Function", "Parameter", "usage", "T-STYLE TEST\nexample"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers.front());
        for (const fs::path& book : Written(".xlsx"))
            fs::remove(book);
        RunButton(c.example, "Excel");
        const WorkbookDump book = WrittenWorkbook();
        int headerRow = 1;
        while (headerRow < 10 && WorkbookText(book, "A" + std::to_string(headerRow)) != c.headers.front())
            ++headerRow;
        std::vector<std::string> headers;
        for (int col = 0; col <= static_cast<int>(c.headers.size()); ++col)
            headers.push_back(WorkbookText(book, ColumnLetter(col) + std::to_string(headerRow)));
        std::vector<std::string> expected = c.headers;
        expected.emplace_back(); // nothing after the last column
        EXPECT_EQ(headers, expected);
        int multiLineCells = 0;
        for (const auto& [address, cell] : book.Cells) {
            const std::string text = WorkbookText(book, address);
            EXPECT_FALSE(HoldsControlCharacter(text)) << address << ": " << cell;
            if (c.multiLineColumn >= 0 && address.starts_with(ColumnLetter(c.multiLineColumn)) &&
                address != ColumnLetter(c.multiLineColumn) + std::to_string(headerRow))
                multiLineCells += text.find('\n') != std::string::npos ? 1 : 0;
        }
        if (c.multiLineColumn >= 0) {
            EXPECT_GT(multiLineCells, 0);
        }
        EXPECT_TRUE(WaitFor([&] { return TemporaryFiles().empty(); }, 30000)) << TemporaryFiles().front();
    }
}

TEST_F(EndToEnd, PrintOfTheOrdersExampleShowsTheReportAndPrintsItsTotals)
{
    EXPECT_EQ(PrintExample(form.Ex2), "1");
    const fs::path pdf = PrintedFile();
    ASSERT_FALSE(pdf.empty());
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("SUB TOTAL"), std::string::npos) << text;
    EXPECT_NE(text.find("G.TTL"), std::string::npos) << text;
}

// While the report window shows it, the grid file lies alone in a folder of its own that only its owner
// can read; both are gone once the window has closed.
TEST_F(EndToEnd, PrintKeepsItsGridFilePrivateWhileShownAndRemovesIt)
{
    std::vector<std::string> whileShown;
    RunButton(form.Ex2, "Print", [&](Steps& steps) {
        steps.Add([] { return !PageTotal().isEmpty(); },
                  [&] {
                      whileShown = TemporaryFiles();
                      ShownWindowNamed("ReportForm")->close();
                  });
    });
    EXPECT_EQ(whileShown, (std::vector<std::string>{"Ledgerlens-* 700", "Ledgerlens-*/REPORT.GRD 600"}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(EndToEnd, PrintOfTheBiolifeExampleHoldsItsPictures)
{
    EXPECT_FALSE(PrintExample(form.Ex0).empty());
    const fs::path pdf = PrintedFile();
    ASSERT_FALSE(pdf.empty());
    // pdfimages lists two header lines, then one line per picture: the eight fish at least.
    const std::string list = PdfToolOutput("pdfimages -list", pdf);
    EXPECT_GE(std::count(list.begin(), list.end(), '\n'), 2 + 8) << list;
}

// The no-inquiry mode through the browser library's entry point in batch mode: the browse window prints
// every page by itself, without the report window or any dialog, says where the PDF went, and returns.
TEST_F(EndToEnd, NoInquiryScriptPrintsEveryPageByItselfAndReturns)
{
    const TempFolder data("no_inquiry_rows");
    {
        std::ofstream rows(data / "rows.txt", std::ios::binary);
        for (int row = 1; row <= 300; ++row)
            rows << "R" << row << "^" << row * 10 << "\r\n";
    }
    const std::vector<std::string> script = {"<TITLE>,NO INQUIRY,<SKIPINQUIRY>", "<HEADER>,KEY,AMOUNT", "<MASK>,X(6),N(6)",
                                             "<FILE>," + (data / "rows.txt").string() + ",^"};
    std::vector<const char*> lines;
    for (const std::string& line : script)
        lines.push_back(line.c_str());
    bool reportWindowShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { reportWindowShown = reportWindowShown || ShownWindowNamed("ReportForm"); });
    watch.start(5);
    const InFolder in(RunFolder);
    testing::internal::CaptureStderr();
    ZuBrowse02(lines.data(), static_cast<int>(lines.size()) - 1);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(reportWindowShown);
    const fs::path pdf = PrintedFile();
    ASSERT_FALSE(pdf.empty()) << said;
    EXPECT_EQ(pdf.filename(), "NO INQUIRY-1.pdf");
    EXPECT_GE(PdfPageCount(pdf), 3);
    const std::string text = PdfText(pdf);
    for (const char* expected : {"R1", "R300", "3,000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The closing message names the file.
    EXPECT_NE(said.find(pdf.string()), std::string::npos) << said;
}

// A grid file that cannot be written is an error that the browse window shows; nothing is called.
TEST(BridgeFailures, FileThatCannotBeWrittenRaisesAndCallsNothing)
{
    const SharedLibrary bridge(BRIDGE_LIBRARY);
    auto* const print = bridge.Procedure<PagewrightFuncProcedure>("ZuReportGRIDByName");
    auto* const excel = bridge.Procedure<PagewrightFuncProcedure>("SheetfeederByName");
    ASSERT_TRUE(print && excel);
    const InFolder in(RunFolder);
    const fs::path missing = RunFolder / "no such folder";
    const ScopedEnv temporary("TMPDIR", missing.string());
    for (auto* const procedure : {print, excel}) {
        try {
            procedure(nullptr, nullptr, -1, nullptr, -1, nullptr, -1, 0);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("no such folder"), std::string::npos) << error.what();
        }
    }
    EXPECT_FALSE(ShownWindowNamed("ReportForm"));
    EXPECT_FALSE(fs::exists(missing));
}

// A loader that fails, or cannot be started at all, leaves no grid file behind: the bridge's watcher
// removes it and its folder once the loader has ended. The loader found the file private.
TEST(BridgeFailures, ExcelRemovesItsGridFileHoweverTheLoaderEnds)
{
    const SharedLibrary bridge(BRIDGE_LIBRARY);
    auto* const excel = bridge.Procedure<PagewrightFuncProcedure>("SheetfeederByName");
    ASSERT_TRUE(excel);
    struct Case {
        const char* name;
        fs::perms mode;
        bool started;
    };
    const Case cases[] = {
        {"a loader that fails", fs::perms::owner_all, true},
        {"a loader that cannot be started", fs::perms::owner_read | fs::perms::owner_write, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("bridge_loader");
        const fs::path temporary = folder / "temporary";
        fs::create_directory(temporary);
        const ScopedEnv tmpdir("TMPDIR", temporary.string());
        // It tells the permissions of the file's folder and of the file, and fails.
        std::ofstream(folder / "Sheetfeeder") << "#!/bin/sh\nstat -c %a \"$(dirname \"$1\")\" \"$1\" > \"$0.seen\"\nexit 3\n";
        fs::permissions(folder / "Sheetfeeder", c.mode);
        const InFolder in(folder);
        std::string error;
        try {
            excel(nullptr, nullptr, -1, nullptr, -1, nullptr, -1, 0);
        } catch (const std::exception& raised) {
            error = raised.what();
        }
        EXPECT_EQ(error.empty(), c.started) << error;
        if (!c.started) {
            EXPECT_NE(error.find("Cannot start"), std::string::npos) << error;
        }
        EXPECT_TRUE(WaitFor([&] { return fs::is_empty(temporary); }, 30000));
        std::ifstream seen(folder / "Sheetfeeder.seen");
        std::string modes((std::istreambuf_iterator<char>(seen)), std::istreambuf_iterator<char>());
        EXPECT_EQ(modes, c.started ? "700\n600\n" : "");
    }
}

} // namespace
