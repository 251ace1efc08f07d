// The entry points end to end: a script given as lines or as a file, shown modally and closed, with a
// data file and with a query on the sample database; errors, refused calls and a host without display.
#include "Ledgerlens.h"
#include "LedgerlensP.h"

#include "GridWidget.h"
#include "WindowTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string Data = LL_TEST_DATA;
// Set in the child process of the no-display test, which must not make an application first.
constexpr char NoDisplayChild[] = "LL_TEST_NO_DISPLAY_CHILD";

// Turns owned strings into the char-pointer array the C entry point takes; the pointers borrow
// from lines, which outlives the call.
void CallZuBrowse02(const Lines& lines)
{
    std::vector<const char*> texts;
    for (const std::string& line : lines)
        texts.push_back(line.c_str());
    // The second argument is the highest index, not the count: four lines give 3, and an empty
    // vector gives -1.
    ZuBrowse02(texts.data(), static_cast<int>(texts.size()) - 1);
}

// Ready once the grid's query reports finished and RowCount exceeds 2; row 0 holds the headers
// (rows are read from 1 below), so at least two data rows have arrived.
bool Loaded(TZuBrowseForm& form) { return form.ZuStringGrid1.QueryFinished(false) && form.ZuStringGrid1.RowCount() > 2; }
// Accepts any window, so the action runs on the first browse window that appears, whatever its
// contents.
bool Shown(TZuBrowseForm&) { return true; }

TEST(EntryPoints, ScriptLinesWithADataFile)
{
    std::vector<std::string> firstRow;
    std::string caption;
    OnBrowseWindow quit(Loaded, [&](TZuBrowseForm& form) {
        caption = form.Caption();
        for (int col = 0; col < 3; ++col)
            firstRow.emplace_back(form.ZuStringGrid1.Cells(col, 1));
        // Closing from inside the action lets the modal call return, so the checks below run after
        // ZuBrowse02 is done.
        form.BitBtn1->click();
    });
    CallZuBrowse02({"<TITLE>,Rows", "<HEADER>,Date,No,City", "<MASK>,X(10),X(4),X(8)",
                    "<FILE>," + Data + "/browse_rows.txt,^"});
    EXPECT_TRUE(quit.Done());
    EXPECT_EQ(caption, "Rows");
    EXPECT_EQ(firstRow, (std::vector<std::string>{"2003/01/05", "1221", "\xBC\xAD\xBF\xEF"}));
    // After the call returns, the global BrowseForm must no longer point at the closed window.
    EXPECT_EQ(BrowseForm, nullptr);
}

TEST(EntryPoints, ScriptFileNamesItsDataRelativeToTheCurrentFolder)
{
    // Runs the call from the data folder, so the script's relative data name resolves there.
    InFolder folder(Data);
    int rows = 0;
    std::string caption;
    OnBrowseWindow quit(Loaded, [&](TZuBrowseForm& form) {
        caption = form.Caption();
        rows = form.ZuStringGrid1.RowCount();
        PressKey(form.ZuStringGrid1View, Qt::Key_Escape);
    });
    // The script name uses a backslash separator with a leading dot, and it must still resolve
    // against the current folder.
    ZuBrowse01(".\\browse_orders.txt");
    EXPECT_TRUE(quit.Done());
    EXPECT_EQ(caption, "Orders by day");
    EXPECT_EQ(rows, 3);
}

TEST(EntryPoints, MissingScriptFileShowsAnEmptyGrid)
{
    RecordedMessages shown;
    std::optional<bool> fromQuery;
    std::string dataFile;
    int columns = 0;
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        fromQuery = form.FromQuery;
        dataFile = form.DataFileName;
        columns = form.ZuStringGrid1.ColCount();
        form.BitBtn1->click();
    });
    // A missing script is not an error: the window opens with nothing read, keeps the name as
    // DataFileName and shows 50 columns, with no message or error box.
    ZuBrowse01("no_such_script.txt");
    EXPECT_EQ(fromQuery, false);
    EXPECT_EQ(dataFile, "no_such_script.txt");
    EXPECT_EQ(columns, 50);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_TRUE(shown.errors.empty());
}

TEST(EntryPoints, ScriptFileThatIsNoRegularFileIsNeverOpened)
{
    // The process id keeps the FIFO name apart from other test processes running at once.
    const auto fifo = std::filesystem::temp_directory_path() / ("browse_fifo_" + std::to_string(::getpid()));
    // Opening a FIFO for reading blocks until a writer appears, so the call would hang if it
    // opened this path instead of rejecting it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::optional<bool> fromQuery;
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        fromQuery = form.FromQuery;
        form.BitBtn1->click();
    });
    ZuBrowse01(fifo.c_str());
    // Removed right after the call, so the expectation below cannot leave the FIFO behind.
    std::filesystem::remove(fifo);
    EXPECT_EQ(fromQuery, false) << "no script ran";
}

TEST(EntryPoints, EmptyArraysAreEmptyScripts)
{
    // Covers both an array holding one null pointer and a null array, each with high index -1.
    for (const bool nullAddress : {false, true}) {
        SCOPED_TRACE(nullAddress);
        RecordedMessages shown; // the query without alias or text is refused
        std::optional<bool> fromQuery;
        OnBrowseWindow quit(
            [](TZuBrowseForm& form) { return form.ZuStringGrid1.QueryFinished(false); },
            [&](TZuBrowseForm& form) {
                fromQuery = form.FromQuery;
                form.BitBtn1->click();
            });
        const char* none = nullptr;
        ZuBrowse02(nullAddress ? nullptr : &none, -1);
        // An empty script is handled as a query with no alias or text, which is refused; that
        // refusal is why RecordedMessages is in scope.
        EXPECT_EQ(fromQuery, true);
    }
}

TEST(EntryPoints, NullLinesAreEmptyLines)
{
    std::vector<std::string> titles;
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        titles = form.Titles;
        form.BitBtn1->click();
    });
    const char* lines[] = {"<TITLE>,A", nullptr, "<FILE>,missing.txt,^"};
    // Three entries, so the high index is 2; the null middle entry is read as an empty line and
    // adds no title.
    ZuBrowse02(lines, 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"A"}));
}

TEST(EntryPoints, ScriptErrorIsShownAndTheCallReturnsWithoutAWindow)
{
    RecordedMessages shown;
    bool windowShown = false;
    OnBrowseWindow never(Shown, [&](TZuBrowseForm& form) {
        windowShown = true;
        form.close();
    });
    CallZuBrowse02({"<TITLE>,T", "<FIXEDCOLOR>,1.2.3"});
    // The temporary vector lives until the end of this full expression, so its data stays valid
    // for the whole call.
    ZuBrowse02(std::vector<const char*>{"<CALCTO>,x,%1"}.data(), 0);
    // Gives any stray window 50 ms of event processing to appear before checking that none did.
    ProcessEventsFor(50);
    EXPECT_FALSE(windowShown);
    ASSERT_EQ(shown.errors.size(), 2u);
    EXPECT_EQ(shown.errors[0], "'1.2.3' is not a valid floating point value\n<FIXEDCOLOR>, script line 2");
    EXPECT_EQ(shown.errors[1], "'x' is not a valid integer value\n<CALCTO>, script line 1");
    EXPECT_EQ(BrowseForm, nullptr);
}

TEST(EntryPoints, CallFromAnotherThreadIsRefused)
{
    RecordedMessages shown;
    // A call from a thread other than the application's is answered with a message mentioning
    // threads, and no window is made.
    std::thread caller([] { CallZuBrowse02({"<FILE>,missing.txt,^"}); });
    caller.join();
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_NE(shown.messages[0].find("thread"), std::string::npos);
    EXPECT_EQ(BrowseForm, nullptr);
}

TEST(EntryPoints, NestedCallNamesItsOwnWindowAndGivesTheOuterOneBack)
{
    TZuBrowseForm* outer = nullptr;
    TZuBrowseForm* inner = nullptr;
    TZuBrowseForm* afterInner = nullptr;
    std::unique_ptr<OnBrowseWindow> innerQuit;
    OnBrowseWindow outerDriver(Shown, [&](TZuBrowseForm& form) {
        outer = &form;
        // Set up inside the outer action; its predicate skips the outer window, so it acts only on
        // the window of the nested call.
        innerQuit = std::make_unique<OnBrowseWindow>([&](TZuBrowseForm& shown) { return &shown != outer; },
                                                     [&](TZuBrowseForm& shown) {
                                                         inner = &shown;
                                                         shown.BitBtn1->click();
                                                     });
        CallZuBrowse02({"<TITLE>,Inner", "<FILE>,missing.txt,^"});
        // Read after the nested call returns, to check that BrowseForm points at the outer window
        // again.
        afterInner = BrowseForm;
        form.BitBtn1->click();
    });
    CallZuBrowse02({"<TITLE>,Outer", "<FILE>,missing.txt,^"});
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(afterInner, outer);
    EXPECT_EQ(BrowseForm, nullptr);
}

TEST(EntryPoints, HostTitleIsTheApplicationsTitle)
{
    QGuiApplication::setApplicationDisplayName("Ledger host");
    std::string title;
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        title = HostTitle;
        form.BitBtn1->click();
    });
    CallZuBrowse02({"<FILE>,missing.txt,^"});
    EXPECT_EQ(title, "Ledger host");
    // Clears the display name so later tests see the default title.
    QGuiApplication::setApplicationDisplayName(QString());
}

TEST(EntryPoints, AutoSizePlacesTheWindowUnderTheHostWindow)
{
    QWidget host;
    host.setWindowTitle("Ledger host window");
    host.setGeometry(40, 30, 500, 200);
    host.show();
    ASSERT_TRUE(WaitFor([&] { return host.isVisible(); }, 1000));
    const QRect frame = host.frameGeometry();
    QRect placed;
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        placed = QRect(form.Left(), form.Top(), form.Width(), form.Height());
        form.BitBtn1->click();
    });
    CallZuBrowse02({"<AUTOSIZE>,Ledger host window", "<FILE>,missing.txt,^"});
    // The window takes the host frame's left edge and width and starts just below it, since
    // QRect::bottom is top plus height minus 1; for a frame bottom of 229 the top is 230 and the
    // height is ScreenHeight minus 260.
    EXPECT_EQ(placed, QRect(frame.left(), frame.bottom() + 1, frame.width(), ScreenHeight() - (frame.bottom() + 1) - 30));
}

// Points the aliases lookup at the sample database for the life of a test.
struct SampleAliases : ScopedEnv {
    // Sets LEDGERLENS_ALIASES for the lifetime of the object, so the DBDEMOS alias resolves to the
    // sample database.
    SampleAliases() : ScopedEnv("LEDGERLENS_ALIASES", LL_SAMPLE_ALIASES) {}
};

TEST(EntryPoints, QueryOnTheSampleDatabase)
{
    SampleAliases aliases;
    std::vector<std::vector<std::string>> rows;
    OnBrowseWindow quit(Loaded, [&](TZuBrowseForm& form) {
        for (int row = 1; row < form.ZuStringGrid1.RowCount(); ++row)
            rows.push_back({std::string(form.ZuStringGrid1.Cells(0, row)), std::string(form.ZuStringGrid1.Cells(1, row))});
        form.BitBtn1->click();
    });
    CallZuBrowse02({"<DATABASE>,DBDEMOS",
                    "<QUERY>,Select CustNo, Company From Customer Where CustNo <= 1003 Order By CustNo",
                    "<HEADER>,No,Company", "<MASK>,X(4),X(30)"});
    // The filter CustNo <= 1003 yields exactly three customers, ordered by number.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1001", "\xC7\xD1\xBA\xFB \xC7\xD8\xBE\xE7\xB7\xB9\xC0\xFA"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1002", "Coral Reef Supply, Ltd."}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"1003", "O'Malley's Dive Centre"}));
}

TEST(EntryPoints, QuitWaitsForTheQueryAndDefaultColumnsComeFromTheResult)
{
    SampleAliases aliases;
    std::optional<bool> finishedAfterQuit;
    int columns = 0;
    // Quit as soon as the window shows: the query is still running or about to.
    OnBrowseWindow quit(Shown, [&](TZuBrowseForm& form) {
        // The click comes first, so the query must already be finished when it returns.
        form.BitBtn1->click();
        finishedAfterQuit = form.ZuStringGrid1.QueryFinished(false);
        columns = form.ZuStringGrid1.ColCount();
    });
    CallZuBrowse02({"<DATABASE>,DBDEMOS", "<QUERY>,Select CustNo, Company, City From Customer"});
    EXPECT_EQ(finishedAfterQuit, true);
    // With no HEADER line, the columns come from the three selected fields.
    EXPECT_EQ(columns, 3);
}

TEST(EntryPoints, OnlyTheEntryPointsAreExported)
{
#ifndef LL_LEDGERLENS_LIBRARY
    GTEST_SKIP() << "LL_LEDGERLENS_LIBRARY (the path of libLedgerlens.so) is not defined for this test";
#else
    QProcess nm;
    // With --format=posix the symbol name is the first space-separated field, and --defined-only
    // leaves out imports.
    nm.start("nm", {"-D", "--defined-only", "--format=posix", LL_LEDGERLENS_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(20000));
    std::vector<std::string> exported;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            exported.push_back(line.split(' ').front().toStdString());
    // The entry points, and the form interface that bridge libraries read the window through.
    EXPECT_EQ(exported, (std::vector<std::string>{"LedgerlensFormGrid", "LedgerlensFormListCount",
                                                  "LedgerlensFormListItem", "LedgerlensFormText", "LedgerlensFormValue",
                                                  "LedgerlensGridCell", "LedgerlensGridColumnValue", "LedgerlensGridFont",
                                                  "LedgerlensGridMask", "LedgerlensGridPicture", "LedgerlensGridRowAttr",
                                                  "LedgerlensGridRowHeight", "LedgerlensGridValue", "ZuBrowse01",
                                                  "ZuBrowse02"}));
#endif
}

// Without any display the library says so on stderr and the call returns; the child process below does
// the call with no application made before.
TEST(EntryPoints, NoDisplayIsReportedAndTheCallReturns)
{
    // Only the child process started below takes this branch, and it makes the call with no
    // application created first.
    if (std::getenv(NoDisplayChild)) {
        CallZuBrowse02({"<FILE>,missing.txt,^"});
        // Exits at once so the child runs no further tests and gives exit code 0 when the call
        // returned.
        std::exit(0);
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves Qt with no display or platform to connect to.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert(NoDisplayChild, "1");
    child.setProcessEnvironment(environment);
    // /proc/self/exe reruns this same test binary, filtered to this one test.
    child.start("/proc/self/exe", {"--gtest_filter=EntryPoints.NoDisplayIsReportedAndTheCallReturns"});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    // The child must have said on stderr that no display was found.
    EXPECT_TRUE(child.readAllStandardError().contains("no display")) << "stderr of the child";
}

} // namespace
