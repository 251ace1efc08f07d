// The query worker: records handed to the main thread in order, the repaint after the 50th record, the
// row-count steps, stops and waits, failures, the busy cursor and the default columns; with fake record
// sources where they show a fault best, and against the sample database on SQLite and PostgreSQL.
#include "Codec.h"
#include "DatabaseError.h"
#include "GridTestSupport.h"
#include "ZuStringGrid.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include "QtTestApplication.h"
#include "ScopedChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using enum TFieldType;
// Short names for the two alignments the field tables below use most; the one centred field spells
// its alignment out.
constexpr auto L = TAlignment::taLeftJustify;
constexpr auto R = TAlignment::taRightJustify;

// The browser library always runs with an application object: it carries the worker's announcements
// to the main thread, and the busy cursor shows through it.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

// Strips spaces only, not tabs, from both ends; for example "  12 " has its first non-space at 2
// and its last at 3, giving "12", and an empty or all-space text gives "".
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? "" : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Runs the event loop, as the browse window's modal loop does, until Done gives true.
bool RunEventsUntil(const std::function<bool()>& Done)
{
    QTimer tick; // wakes the loop now and then, so that a wait that never ends fails instead of hanging
    tick.start(20);
    // Sixty seconds bounds the whole wait, and the 20 ms timer makes sure the loop wakes to check
    // it even when no event arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Done is asked once more after the loop, so a condition that turns true right at the deadline
    // still counts as met.
    return Done();
}

// QueryFinished(false) only asks whether the query has ended; the stop tests pass true instead. An
// ASSERT here returns only from this helper, so the calling test's later checks still run and
// report the state.
void RunEventsUntilEnded(TZuStringGrid& grid)
{
    ASSERT_TRUE(RunEventsUntil([&grid] { return grid.QueryFinished(false); })) << "the query did not end";
}

// Only the top of the override-cursor stack counts; with no override cursor at all the answer is
// false.
bool BusyCursorShows()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BusyCursor;
}

// A query result made up by a test, and how reading it misbehaves. The worker's record source reads
// it; the test watches what the worker did with it.
struct FakeQuery {
    // One left-aligned string field of display width 10; default columns built from it get a mask
    // of ten '#', as the stop test expects.
    std::vector<FieldDescription> fields{{"N", ftString, L, 10}};
    // Next reports records 1 to this count; zero gives an empty result.
    int records = 0;
    // The text of field f of record n (from 1).
    std::function<std::string(int n, int f)> text = [](int n, int) { return std::to_string(n); };
    // Makes the opener throw a DatabaseError instead of returning a record source.
    bool refuseToOpen = false;
    // 0 never matches, because the first Next already counts 1.
    int failReadingAt = 0; // moving to this record throws
    // -1 never matches any record, and the opener handles 0 itself.
    int holdAt = -1;       // moving to this record waits until Release (0: opening waits)

    // Written by the worker in Hold and read by the main thread in WaitUntilHeld, hence atomic.
    std::atomic<bool> held{false};
    // Set if Next ever runs on the thread that built this object; the tests expect the worker
    // alone to read.
    std::atomic<bool> readOnMainThread{false};
    // Set by the record source's destructor, together with the thread it ran on.
    std::atomic<bool> freed{false};
    std::atomic<bool> freedOnMainThread{false};
    // Taken when the object is built, which every test does on the main thread.
    const std::thread::id mainThread = std::this_thread::get_id();

    // The returned opener keeps a pointer to this object, so the FakeQuery must outlive every
    // worker that can still call it or read through its records.
    TQueryOpener Opener();
    // Main thread: runs the event loop (the worker's steps) until the worker waits at holdAt.
    void WaitUntilHeld() { ASSERT_TRUE(RunEventsUntil([this] { return held.load(); })) << "the worker never got there"; }
    // The flag is set under the mutex before notifying, so a Hold that has not begun waiting yet
    // still sees it through the wait's predicate and does not block.
    void Release()
    {
        const std::scoped_lock lock(mutex_);
        released_ = true;
        releasedChanged_.notify_all();
    }
    // Worker: waits for Release, or gives up after a while so that a failing test does not hang.
    void Hold()
    {
        // Set before the lock is taken, so the main thread may release while the worker is still
        // on its way into the wait; the predicate covers that order.
        held = true;
        std::unique_lock lock(mutex_);
        // With the predicate, the wait ends on release or after 30 seconds, and the worker then
        // goes on reading either way.
        releasedChanged_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
};

// The record source the worker gets from a FakeQuery: it counts records in current_ and reads
// texts and failure settings from the shared FakeQuery.
class FakeRecords : public RecordSource {
public:
    explicit FakeRecords(FakeQuery& query) : query_(query) {}
    ~FakeRecords() override
    {
        // The tests expect false here: the worker, not the main thread, frees its record source.
        query_.freedOnMainThread = std::this_thread::get_id() == query_.mainThread;
        query_.freed = true;
    }
    const std::vector<FieldDescription>& Fields() const override { return query_.fields; }
    // The order is count, hold, fail, then report, so a hold or failure at record k comes before k
    // is delivered. With failReadingAt 60, records 1 to 59 reach the grid and the 60th never does.
    bool Next() override
    {
        if (std::this_thread::get_id() == query_.mainThread)
            query_.readOnMainThread = true;
        ++current_;
        if (current_ == query_.holdAt)
            query_.Hold();
        if (current_ == query_.failReadingAt)
            throw DatabaseError("Cannot read the query's records: disk gone");
        // With records 3, calls one to three return true and the fourth returns false.
        return current_ <= query_.records;
    }
    std::vector<FieldValue> CurrentRecord() const override
    {
        // One value per field, each text built by query_.text for the current record; the other
        // members of each FieldValue keep their defaults.
        std::vector<FieldValue> values(query_.fields.size());
        for (std::size_t f = 0; f < values.size(); ++f)
            values[f].Text = query_.text(current_, static_cast<int>(f));
        return values;
    }

private:
    FakeQuery& query_;
    // 0 before the first Next, so record numbers start from 1.
    int current_ = 0;
};

// The hold is checked before the refusal, so a test can hold the worker while it opens even when
// opening is set to fail.
TQueryOpener FakeQuery::Opener()
{
    // The SQL and alias arguments are ignored; every query gets the same fake result.
    return [this](const std::string&, const std::string&) -> std::unique_ptr<RecordSource> {
        if (holdAt == 0)
            Hold();
        if (refuseToOpen)
            throw DatabaseError("Cannot open the query: no such table");
        return std::make_unique<FakeRecords>(*this);
    };
}

// What the grid went through while its query ran.
class FetchWatcher : public StringGridObserver {
public:
    // Records whether any change notice arrived off the main thread, and the largest row count
    // seen, which exposes how the grid grows during a fetch.
    void GridChanged(TStringGrid& grid) override
    {
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
        largestRowCount = std::max(largestRowCount, grid.RowCount());
    }
    // Notes how many data rows in a row are filled when the grid is repainted.
    void GridRefresh(TStringGrid& grid) override
    {
        // Counts data rows from the first row below the fixed ones up to the first empty cell in
        // column 0. The fake records always fill column 0, so this is the number of records shown:
        // 51 after a 51-record fetch.
        int row = grid.FixedRows();
        while (row < grid.RowCount() && !grid.Cells(0, row).empty())
            ++row;
        filledRowsAtRefresh.push_back(row - grid.FixedRows());
        // A repaint while redraw is off would not show, so the tests expect this to stay false.
        refreshedWithRedrawOff = refreshedWithRedrawOff || !grid.RedrawOn();
    }
    // Every switch in the order it happened, so the tests can check the first and the last.
    void GridRedrawSwitched(TStringGrid&, bool redrawOn) override { redrawSwitches.push_back(redrawOn); }

    const std::thread::id mainThread = std::this_thread::get_id();
    bool offMainThread = false;
    int largestRowCount = 0;
    std::vector<int> filledRowsAtRefresh;
    bool refreshedWithRedrawOff = false;
    std::vector<bool> redrawSwitches;
};

// A browse grid with a fake query; errors that end a fetch are collected.
struct FakeQueryGrid {
    // By default the script leaves one column masked "#####" and no headers. Given headers, the
    // grid keeps the script's columns and builds no default ones.
    explicit FakeQueryGrid(const std::vector<std::string>& masks = {"#####"}, const std::vector<std::string>& headers = {})
        : browse(masks, headers)
    {
        grid().QueryOpener = query.Opener();
        // The handler rethrows the exception pointer only to read the message of a std::exception.
        grid().OnQueryError = [this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& shown) {
                errors.push_back(shown.what());
            }
            // The record source should already be destroyed by the time the error is reported.
            queryFreedBeforeError = query.freed;
        };
        // The observer is attached before any query starts, so it sees the first redraw switch and
        // every repaint.
        grid().SetObserver(&watcher);
    }
    TZuStringGrid& grid() { return browse.grid; }
    // Cell texts may be padded by their masks, so comparisons use the trimmed text.
    std::string Cell(int col, int row) { return Trimmed(grid().Cells(col, row)); }

    // Declared before browse so that it is destroyed after the grid, while a worker could still
    // use it.
    FakeQuery query;
    BrowseGrid browse;
    FetchWatcher watcher;
    std::vector<std::string> errors;
    bool queryFreedBeforeError = false;
};

// ---- Records and repaints --------------------------------------------------------------------

TEST(QueryFetch, RecordsArriveInOrderOnTheMainThreadWithOneRepaintAfterThe50th)
{
    // Each case gives the record count, the filled-row counts at the repaints that follow the two
    // set-up ones, and the largest row count seen during the fetch.
    struct Case {
        int records;
        // After the two of the default columns' set-up: the repaint after the 50th record, the end of
        // the fetch, the final totals, the notice.
        std::vector<int> filledRowsAtRefresh;
        int largestRowCount;
    };
    // With 1 or 49 records there is no repaint after the 50th, so three repaints follow the set-up
    // ones. From 50 on there are four, and the first shows 50. With 10001 records, every row of
    // the first 10002 is used, and the grid grows once by 1000 to 11002.
    const Case cases[] = {
        {1, {1, 1, 1}, 10002},
        {49, {49, 49, 49}, 10002},
        {50, {50, 50, 50, 50}, 10002},
        {51, {50, 51, 51, 51}, 10002},
        {1100, {50, 1100, 1100, 1100}, 10002},     // several batches
        {10001, {50, 10001, 10001, 10001}, 11002}, // the row count grows by 1000 when full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        FakeQueryGrid fake;
        fake.query.records = c.records;
        ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
        RunEventsUntilEnded(fake.grid());

        // The two set-up repaints come before any record arrives, so they show zero filled rows.
        std::vector<int> expectedRefreshes{0, 0};
        expectedRefreshes.insert(expectedRefreshes.end(), c.filledRowsAtRefresh.begin(), c.filledRowsAtRefresh.end());
        EXPECT_EQ(fake.watcher.filledRowsAtRefresh, expectedRefreshes);
        EXPECT_FALSE(fake.watcher.refreshedWithRedrawOff);
        ASSERT_FALSE(fake.watcher.redrawSwitches.empty());
        EXPECT_FALSE(fake.watcher.redrawSwitches.front()); // off for the whole fetch ...
        EXPECT_TRUE(fake.watcher.redrawSwitches.back());   // ... and on at its end
        EXPECT_EQ(fake.watcher.largestRowCount, c.largestRowCount);
        // Whatever the grid grew to, it ends with the header row plus exactly one row per record.
        EXPECT_EQ(fake.grid().RowCount(), 1 + c.records); // cut to the rows used
        for (int n = 1; n <= c.records; ++n)
            ASSERT_EQ(fake.Cell(0, n), std::to_string(n)) << "row " << n;
        // Records reach the grid on the main thread, while reading and freeing the record source
        // happen only on the worker.
        EXPECT_FALSE(fake.watcher.offMainThread);
        EXPECT_FALSE(fake.query.readOnMainThread);
        EXPECT_TRUE(fake.query.freed);
        EXPECT_FALSE(fake.query.freedOnMainThread);
        // Once a query has ended, the grid's worker pointer is null again.
        EXPECT_EQ(fake.grid().QueryThread, nullptr);
        EXPECT_TRUE(fake.errors.empty());
    }
}

// ---- Default columns -------------------------------------------------------------------------

TEST(DefaultColumns, OneColumnPerFieldMaskedAndAlignedByItsKind)
{
    // Field is what the result reports, sample is the first record's value, and mask and align are
    // what the default column should get. In this table, left gives align 1, centre 2 and right 3.
    struct Case {
        struct {
            const char* name;
            TFieldType type;
            TAlignment alignment;
            int width;
        } field;
        std::string sample;
        std::string mask;
        int align;
    };
    // Each integer kind shares one number mask, the large integer gets a longer one, the floating
    // kinds 22 '#', a graphic 12 and a memo 60.
    const std::string hashes12(12, '#');
    const std::string int32 = "9#,###,###,###";
    const std::string floats(22, '#');
    // Plain strings take the larger of the display width and the name length. "Centred" has 7
    // letters against width 4, so it gets seven '#'. A right-aligned string instead takes a number
    // mask shaped by its first value, and "1234.5" gives "9,###.#".
    const Case cases[] = {
        {{"S", ftSmallint, R, 6}, "1", int32, 3},
        {{"I", ftInteger, R, 11}, "1", int32, 3},
        {{"W", ftWord, R, 5}, "1", int32, 3},
        {{"A", ftAutoInc, R, 11}, "1", int32, 3},
        {{"B", ftLargeint, R, 20}, "1", "9#,###,###,###,###,###,###", 3},
        {{"F", ftFloat, R, 10}, "1.5", floats, 3},
        {{"C", ftCurrency, R, 10}, "1.5", floats, 3},
        {{"D", ftBCD, R, 10}, "1.5", floats, 3},
        {{"G", ftGraphic, L, 10}, "", hashes12, 1},
        {{"M", ftMemo, L, 10}, "memo", std::string(60, '#'), 1},
        {{"FM", ftFmtMemo, L, 10}, "memo", std::string(60, '#'), 1},
        {{"Amount", ftString, R, 10}, "1234.5", "9,###.#", 3},  // right-aligned: shaped by the first value
        {{"Centred", ftString, TAlignment::taCenter, 4}, "x", "#######", 2},
        {{"Name", ftString, L, 20}, "x", std::string(20, '#'), 1},            // the display width ...
        {{"A_Long_Field_Name", ftDate, L, 10}, "2002-03-04", std::string(17, '#'), 1}, // ... or the name, if longer
    };
    std::vector<FieldDescription> fields;
    std::vector<FieldValue> first;
    for (const Case& c : cases) {
        fields.push_back({c.field.name, c.field.type, c.field.alignment, c.field.width});
        first.push_back({c.sample, {}});
    }
    // The grid starts from a script's three columns with stacked lines, so the test can show that
    // the default columns replace both.
    BrowseGrid browse(std::vector<std::string>(3, "###"));
    TZuStringGrid& grid = browse.grid;
    const std::vector<int> stacked{0, 1};
    grid.SetColumnLines(stacked, std::vector<int>{2, 1});

    // Called directly with the fields and the first record's values, as the worker's set-up would
    // pass them.
    grid.SetupDefaultColumns(fields, first);

    ASSERT_EQ(grid.ColCount(), static_cast<int>(std::size(cases)));
    // Each column gets its own header, centred, and one line.
    EXPECT_EQ(grid.HeaderCount, grid.ColCount());
    EXPECT_TRUE(grid.CenterHeader);
    EXPECT_FALSE(grid.HasMultiLines);
    for (int i = 0; i < grid.ColCount(); ++i) {
        SCOPED_TRACE(cases[i].field.name);
        EXPECT_EQ(grid.Cells(i, 0), cases[i].field.name);
        EXPECT_EQ(grid.ColMasks[i], cases[i].mask);
        EXPECT_EQ(grid.CellAligns[i], cases[i].align);
        EXPECT_EQ(grid.CellLines[i], 1);
    }
}

TEST(DefaultColumns, EmptyResultStillBuildsThemAndAddsNoRow)
{
    // The fields' kinds decide the masks even though no record arrives.
    FakeQueryGrid fake;
    fake.query.fields = {{"N", ftInteger, R, 11}, {"Price", ftString, R, 8}};
    ASSERT_TRUE(fake.grid().StartQuery("SELECT N, Price FROM T WHERE 1 = 0", "FAKE"));
    // WaitForQuery ends the fetch without the test running the event loop; the grid still gets its
    // columns.
    fake.grid().WaitForQuery();
    EXPECT_EQ(fake.grid().ColCount(), 2);
    // The integer field gets the number mask, but the right-aligned string gets an empty mask
    // because there is no first value to shape it by.
    EXPECT_EQ(fake.grid().ColMasks, (std::vector<std::string>{"9#,###,###,###", ""})); // no first value to shape by
    // An empty result leaves one blank data row below the header.
    EXPECT_EQ(fake.grid().RowCount(), 2);
    EXPECT_EQ(fake.Cell(0, 1), "");
    EXPECT_TRUE(fake.errors.empty());
}

TEST(DefaultColumns, AreNotBuiltWhenTheScriptGaveHeaders)
{
    // Two script columns with their own headers and masks; the single field of the result must not
    // replace them.
    FakeQueryGrid fake({"#####", "##"}, {"Script", "Headers"});
    fake.query.fields = {{"N", ftInteger, R, 11}};
    fake.query.records = 1;
    ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
    fake.grid().WaitForQuery();
    EXPECT_EQ(fake.grid().ColCount(), 2);
    EXPECT_EQ(fake.grid().Cells(0, 0), "Script");
    EXPECT_EQ(fake.grid().ColMasks[1], "##");
}

TEST(DefaultColumns, KeepTheTotalLevelsTheScriptSetUp)
{
    // The script's grid has five columns, the result two: the levels' sums follow the new column count.
    FakeQueryGrid fake(std::vector<std::string>(5, "#####"));
    TZuStringGrid& grid = fake.grid();
    // Column 1 is summed, subtotals break when column 0 changes, and the last level, with -1, is
    // the grand total. The '#' in a label becomes the group's record count.
    grid.SetTotalColumns(std::vector<int>{1});
    grid.AddTotalLevel(std::vector<int>{0}, 0, "S #");
    grid.AddTotalLevel(std::vector<int>{-1}, 0, "G #");
    fake.query.fields = {{"Key", ftString, L, 3}, {"Amount", ftInteger, R, 11}};
    fake.query.records = 3;
    // Records 1 and 2 have key "a" and record 3 key "b", and the amount is the record number.
    fake.query.text = [](int n, int f) { return f == 0 ? std::string(n < 3 ? "a" : "b") : std::to_string(n); };

    ASSERT_TRUE(grid.StartQuery("SELECT Key, Amount FROM T", "FAKE"));
    RunEventsUntilEnded(grid);

    // Group "a" is two rows summing 1+2=3, labelled "S 2". Group "b" is one row of 3, labelled "S
    // 1". The grand total "G 3" adds up to 6. Total rows carry the markers <STL0> and <GTL0>.
    const std::vector<std::vector<std::string>> expected{
        {"a", "1", ""}, {"a", "2", ""}, {"S 2", "3", "<STL0>"}, {"b", "3", ""}, {"S 1", "3", "<STL0>"}, {"G 3", "6", "<GTL0>"},
    };
    ASSERT_EQ(grid.RowCount(), 1 + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ((std::vector<std::string>{fake.Cell(0, row), fake.Cell(1, row), grid.GetRowAttr(row)}), expected[i])
            << "row " << row;
    }
}

// ---- Stopping and waiting --------------------------------------------------------------------

TEST(QueryWait, StopBeforeTheFetchEndsWithoutRowsWhileWaitingDeliversThemAll)
{
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "QueryFinished(true)" : "WaitForQuery");
        FakeQueryGrid fake;
        fake.query.records = 120;
        // The worker waits inside the opener, before any column or record exists.
        fake.query.holdAt = 0; // the worker is still opening its query
        ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
        fake.query.WaitUntilHeld();
        if (stop)
            fake.grid().QueryThread->Terminate();
        fake.query.Release();
        // QueryFinished(true) stops the query and waits for its end; the stop loop expects true
        // back.
        if (stop)
            EXPECT_TRUE(fake.grid().QueryFinished(true));
        else
            fake.grid().WaitForQuery();

        EXPECT_TRUE(fake.grid().QueryFinished(false));
        EXPECT_EQ(fake.grid().QueryThread, nullptr);
        // Default columns are built even when the fetch is stopped.
        EXPECT_EQ(fake.grid().ColMasks[0], std::string(10, '#')); // the columns came before the stop was seen
        // Stopped, only the header and one blank row remain; waited for, all 120 records are
        // there.
        EXPECT_EQ(fake.grid().RowCount(), stop ? 2 : 121);
        EXPECT_EQ(fake.Cell(0, 120), stop ? "" : "120");
        EXPECT_TRUE(fake.query.freed);
    }
}

// An endless result (a recursive query that never ends) must not keep Esc or Quit from closing.
TEST(QueryWait, StopDuringTheFetchEndsItThereKeepingTheRowsTakenIn)
{
    FakeQueryGrid fake;
    // The source never runs out on its own, so only a stop can end this fetch.
    fake.query.records = std::numeric_limits<int>::max();
    // Holding the worker on a record mid-fetch shows that a stop also ends a fetch already
    // delivering batches.
    fake.query.holdAt = 700; // the fetch is under way, a batch or two wait for the main thread
    // A grand total level is set, so the test can check that a stopped fetch adds no total row.
    fake.grid().AddTotalLevel(std::vector<int>{-1}, 0, "G #");
    ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
    fake.query.WaitUntilHeld();
    fake.query.Release();
    EXPECT_TRUE(fake.grid().QueryFinished(true));

    const int rows = fake.grid().RowCount();
    EXPECT_GE(rows, 1 + 512);
    // The last row holds its own record number, so it is a whole record and not a total or a
    // partly filled row.
    EXPECT_EQ(fake.Cell(0, rows - 1), std::to_string(rows - 1)); // no half row, no total row
    EXPECT_EQ(fake.grid().GetRowAttr(rows - 1), "");
    // Redraw is switched back on even though the fetch was cut short.
    EXPECT_TRUE(fake.watcher.redrawSwitches.back());
    EXPECT_EQ(fake.grid().QueryThread, nullptr);
    EXPECT_TRUE(fake.query.freed);
}

TEST(QueryWait, StartWhileRunningChangesNothingAndTheCursorComesBackOnce)
{
    // A cursor pushed before the query, to check that the grid takes away only the busy cursor it
    // pushed itself.
    QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor)); // the cursor before the query
    {
        FakeQueryGrid fake;
        fake.query.records = 10;
        fake.query.holdAt = 0;
        ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
        fake.query.WaitUntilHeld();
        EXPECT_TRUE(BusyCursorShows());
        // Marks state the second start must leave alone; with one fixed row the size is 2.
        fake.grid().Images.resize(fake.grid().FixedRows() + 1); // stands for a picture taken in meanwhile

        // A start while the worker runs returns false, leaves Images as they were and pushes no
        // second busy cursor.
        EXPECT_FALSE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
        EXPECT_EQ(fake.grid().Images.size(), 2u);
        EXPECT_TRUE(BusyCursorShows());
        EXPECT_FALSE(fake.grid().QueryFinished(false));

        fake.query.Release();
        RunEventsUntilEnded(fake.grid());
        EXPECT_EQ(fake.grid().RowCount(), 11);
    }
    // After the grid is gone, the top cursor is the test's I-beam again, so the busy cursor was
    // taken off exactly once; the test then removes its own.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QueryWait, GridDestroyedMidFetchEndsTheWorkerWithoutHangingOrTouchingTheGrid)
{
    // Declared before the grid, so the opener's pointer stays good while the grid is destroyed.
    FakeQuery query;
    query.records = 100000;
    query.holdAt = 600;
    auto browse = std::make_unique<BrowseGrid>(std::vector<std::string>{"#####"});
    browse->grid.QueryOpener = query.Opener();
    ASSERT_TRUE(browse->grid.StartQuery("SELECT N FROM T", "FAKE"));
    query.WaitUntilHeld();
    query.Release();

    // Destroying the grid mid-fetch must end the worker and free the record source on it, and take
    // the busy cursor away.
    browse.reset(); // nobody runs the worker's steps any more
    EXPECT_TRUE(query.freed);
    EXPECT_FALSE(query.freedOnMainThread);
    EXPECT_FALSE(BusyCursorShows());
    // Runs any notice the dead worker left queued, to show that it touches nothing.
    QCoreApplication::processEvents(); // announcements of the worker that is gone do nothing
}

// ---- Failures --------------------------------------------------------------------------------

TEST(QueryFailure, ConnectOrOpenFailureIsShownAndTheGridKeepsItsRows)
{
    struct Case {
        const char* name;
        bool refuseToOpen;
        int failReadingAt;
    };
    // One case fails inside the opener, the other on the first Next, so no record arrives in
    // either.
    for (const Case& c : {Case{"connect or open", true, 0}, Case{"first record", false, 1}}) {
        SCOPED_TRACE(c.name);
        FakeQueryGrid fake;
        // Three rows with a marked cell, so the test can show that a failed start leaves them
        // untouched.
        fake.grid().SetRowCount(3);
        fake.grid().SetCells(0, 1, "kept");
        fake.query.records = 5;
        fake.query.refuseToOpen = c.refuseToOpen;
        fake.query.failReadingAt = c.failReadingAt;
        ASSERT_TRUE(fake.grid().StartQuery("SELECT N FROM T", "FAKE"));
        // The busy cursor shows from the start, even when the query fails at once.
        EXPECT_TRUE(BusyCursorShows());
        RunEventsUntilEnded(fake.grid());

        EXPECT_EQ(fake.grid().RowCount(), 3);
        EXPECT_EQ(fake.Cell(0, 1), "kept");
        EXPECT_EQ(fake.grid().ColMasks[0], "#####"); // no default columns either
        EXPECT_EQ(fake.errors.size(), 1u);
        EXPECT_FALSE(BusyCursorShows());
        EXPECT_EQ(fake.grid().QueryThread, nullptr);
    }
}

TEST(QueryFailure, AFailingRecordEndsTheFetchThereWithoutHalfARowAndTheErrorIsShown)
{
    struct Case {
        const char* name;
        // The column's mask "9#,###" is a number mask, and "1.2.3" is no number.
        int badValueAt;    // a value the column's number mask cannot read
        int failReadingAt; // the engine fails moving to this record
        int rowsKept;
        std::string error;
    };
    // The intake failure names the record and the column counting from 1. Both intake and reading
    // failures at record 60 keep records 1 to 59; a failure at record 1 keeps none.
    const Case cases[] = {
        {"intake", 60, 0, 59, "'1.2.3' is not a valid floating point value\nrecord 60, column 1"},
        {"intake of the first record", 1, 0, 0, "'1.2.3' is not a valid floating point value\nrecord 1, column 1"},
        {"reading", 0, 60, 59, "Cannot read the query's records: disk gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeQueryGrid fake({"9#,###", "###"}, {"N", "Text"});
        // A grand total on column 1, to show that a failed fetch adds no total rows.
        fake.grid().AddTotalLevel(std::vector<int>{-1}, 1, "G #");
        fake.query.fields = {{"N", ftString, L, 5}, {"Text", ftString, L, 3}};
        fake.query.records = 100;
        fake.query.failReadingAt = c.failReadingAt;
        fake.query.text = [&c](int n, int f) { return f == 1 ? "t" : n == c.badValueAt ? "1.2.3" : std::to_string(n); };
        ASSERT_TRUE(fake.grid().StartQuery("SELECT N, Text FROM T", "FAKE"));
        RunEventsUntilEnded(fake.grid());

        EXPECT_EQ(fake.errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(fake.queryFreedBeforeError);
        // With no record kept, one blank data row stays below the header.
        EXPECT_EQ(fake.grid().RowCount(), 1 + std::max(c.rowsKept, 1));
        for (int row = 1; row <= c.rowsKept; ++row)
            ASSERT_EQ(fake.Cell(0, row), std::to_string(row)) << "row " << row;
        if (c.rowsKept == 0) {
            EXPECT_EQ(fake.Cell(0, 1), "");
            EXPECT_EQ(fake.Cell(1, 1), "");
        }
        for (int row = 0; row < fake.grid().RowCount(); ++row)
            EXPECT_EQ(fake.grid().GetRowAttr(row), "") << "no final totals, row " << row;
        EXPECT_TRUE(fake.watcher.redrawSwitches.back());
        // The last repaint shows exactly the rows kept.
        EXPECT_EQ(fake.watcher.filledRowsAtRefresh.back(), c.rowsKept);
        EXPECT_FALSE(BusyCursorShows());
        EXPECT_EQ(fake.grid().QueryThread, nullptr);
    }
}

// ---- The sample database on both engines -----------------------------------------------------

// Points the aliases lookup at a file for the life of a test.
struct AliasesFileInForce : ScopedEnv {
    // Sets the variable for as long as the object lives, through ScopedEnv.
    explicit AliasesFileInForce(const std::string& file) : ScopedEnv("LEDGERLENS_ALIASES", file) {}
};

enum class Engine { Sqlite, Postgresql };

// The aliases file naming DBDEMOS on an engine; none when the PostgreSQL fixture is not running.
std::optional<std::string> SampleAliases(Engine engine)
{
    // The SQLite sample's aliases file is built in; the PostgreSQL one comes from the environment,
    // and if it is unset or empty the tests that need it are skipped.
    if (engine == Engine::Sqlite)
        return std::string(LL_SAMPLE_ALIASES);
    const char* file = std::getenv("LEDGERLENS_TEST_PG_ALIASES");
    if (file == nullptr || *file == '\0')
        return std::nullopt;
    return std::string(file);
}

constexpr char kNoServer[] = "LEDGERLENS_TEST_PG_ALIASES is not set: start scripts/pg-fixture and export its env";

// A browse grid as a script without "<HEADER>" leaves it, filled by a query on DBDEMOS.
struct SampleGrid {
    // A grid of 50 columns with empty masks, as a script leaves it. The script callback runs
    // before the query starts, and the constructor returns only after the query has ended, so
    // tests read a finished grid.
    explicit SampleGrid(const std::string& sql, const std::function<void(TZuStringGrid&)>& script = {})
        : browse(std::vector<std::string>(50, ""))
    {
        TZuStringGrid& grid = browse.grid;
        // Only counts errors; the tests on good queries expect none.
        grid.OnQueryError = [this](std::exception_ptr) { ++errors; };
        if (script)
            script(grid);
        EXPECT_TRUE(grid.StartQuery(sql, "DBDEMOS"));
        RunEventsUntilEnded(grid);
    }
    std::string Cell(int col, int row) const { return Trimmed(browse.grid.Cells(col, row)); }

    BrowseGrid browse;
    int errors = 0;
};

class QueryOnEngine : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Skipped in SetUp, the test body does not run, and the aliases file is set only when
        // there is one.
        const auto file = SampleAliases(GetParam());
        if (!file)
            GTEST_SKIP() << kNoServer;
        aliases_.emplace(*file);
    }

private:
    std::optional<AliasesFileInForce> aliases_;
};

// ASCII only; headers are compared in lower case so the check holds whichever case an engine
// reports names in.
std::string Lowercase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST_P(QueryOnEngine, FillsDefaultColumnsFromTheResultsFields)
{
    SampleGrid sample("SELECT * FROM biolife ORDER BY Species_No");
    const TZuStringGrid& grid = sample.browse.grid;

    const std::string number = "9#,###,###,###";
    const std::string hashes12(12, '#');
    const std::string floats(22, '#');
    struct Column {
        std::string header;
        std::string mask;
        int align;
    };
    const std::vector<Column> expected{
        {"species_no", number, 3},          {"category", std::string(15, '#'), 1},
        {"common_name", std::string(30, '#'), 1}, {"species_name", std::string(40, '#'), 1},
        {"length_cm", floats, 3},           {"depth_m", number, 3},
        {"weight_kg", floats, 3},           {"market_price", floats, 3},
        {"notes", std::string(60, '#'), 1}, {"graphic", hashes12, 1},
    };
    ASSERT_EQ(grid.ColCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(grid.HeaderCount, grid.ColCount());
    for (int c = 0; c < grid.ColCount(); ++c) {
        SCOPED_TRACE(expected[c].header);
        EXPECT_EQ(Lowercase(std::string(grid.Cells(c, 0))), expected[c].header);
        EXPECT_EQ(grid.ColMasks[c], expected[c].mask);
        EXPECT_EQ(grid.CellAligns[c], expected[c].align);
    }

    // The biolife table has eight species, numbered 1 to 8.
    ASSERT_EQ(grid.RowCount(), 1 + 8);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(sample.Cell(0, row), std::to_string(row));
        // Graphic cells show a tag text and carry a picture of their own; memo cells start with a
        // tag, then a carriage return, then the text.
        EXPECT_EQ(grid.Cells(9, row), "[ftGraphic]");
        ASSERT_NE(grid.CellPicture(9, row), nullptr) << "row " << row;
        EXPECT_EQ(grid.CellPicture(9, row)->IsEmpty(), row == 8) << "row " << row; // the last species has none
        EXPECT_EQ(grid.Cells(8, row).substr(0, 9), "[ftMemo]\r");
    }
    EXPECT_EQ(sample.Cell(2, 4), Utf8ToCp949("조피볼락"));
    EXPECT_EQ(sample.Cell(4, 3), "6.5");
    // A NULL value gives an empty cell.
    EXPECT_EQ(sample.Cell(6, 7), ""); // NULL
    EXPECT_EQ(sample.Cell(7, 3), "65.75");
    EXPECT_EQ(sample.errors, 0);
}

TEST_P(QueryOnEngine, TotalsSetUpByTheScriptRunOverDefaultColumns)
{
    // The script sets the totals before the query: column 2 is summed, subtotals break on column 0
    // (the sale date) with their label in column 1, and the grand total follows.
    SampleGrid sample("SELECT SaleDate, OrderNo, ItemsTotal FROM Orders ORDER BY SaleDate, OrderNo", [](TZuStringGrid& grid) {
        grid.SetTotalColumns(std::vector<int>{2});
        grid.AddTotalLevel(std::vector<int>{0}, 1, "# orders");
        grid.AddTotalLevel(std::vector<int>{-1}, 1, "all #");
    });
    const TZuStringGrid& grid = sample.browse.grid;

    std::vector<std::string> markers;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.GetRowAttr(row).empty())
            markers.push_back(grid.GetRowAttr(row));
    // Nine sale dates, then the grand total: 16 orders and 10 total rows.
    std::vector<std::string> expectedMarkers(9, "<STL1>");
    expectedMarkers.push_back("<GTL1>");
    EXPECT_EQ(markers, expectedMarkers);
    ASSERT_EQ(grid.RowCount(), 1 + 16 + 10);
    // The grand total row: the count of all orders and the sum of all their totals.
    const int last = grid.RowCount() - 1;
    EXPECT_EQ(sample.Cell(1, last), "all 16");
    EXPECT_EQ(sample.Cell(2, last), "116128.38");
    EXPECT_EQ(sample.Cell(1, 4), "3 orders"); // 2002-03-04 had three
    EXPECT_EQ(sample.errors, 0);
}

TEST_P(QueryOnEngine, UnknownAliasOrWrongSqlIsShownLeavingTheGridAsItWas)
{
    struct Case {
        const char* alias;
        const char* sql;
    };
    // An unknown alias, a missing table, bad SQL and an empty alias. Each still starts, and its
    // failure arrives through OnQueryError exactly once.
    for (const Case& c : {Case{"NO_SUCH_ALIAS", "SELECT * FROM Customer"}, Case{"DBDEMOS", "SELECT * FROM no_such_table"},
                          Case{"DBDEMOS", "SELEKT nonsense"}, Case{"", "SELECT * FROM Customer"}}) {
        SCOPED_TRACE(std::string(c.alias) + ": " + c.sql);
        BrowseGrid browse(std::vector<std::string>(2, "#####"));
        TZuStringGrid& grid = browse.grid;
        int errors = 0;
        grid.OnQueryError = [&errors](std::exception_ptr) { ++errors; };
        grid.SetCells(0, 1, "kept");
        ASSERT_TRUE(grid.StartQuery(c.sql, c.alias));
        RunEventsUntilEnded(grid);
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(0, 1), "kept");
        EXPECT_EQ(grid.ColCount(), 2);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(BusyCursorShows());
    }
}

// The browser only reads: on the server, a change fails with the server's message, also when a first
// statement tries to leave the read-only transaction or session. (SQLite: with the entry point's tests,
// on a copy of the database.)
TEST(ReadOnlyQuery, ServerRefusesEveryChangeWithItsMessage)
{
    // Only run when the PostgreSQL fixture is there.
    const auto file = SampleAliases(Engine::Postgresql);
    if (!file)
        GTEST_SKIP() << kNoServer;
    const AliasesFileInForce aliases(*file);
    // Builds a fresh grid for each count, so the count before and after goes through the same read
    // path as the statements under test.
    const auto customers = [] { return SampleGrid("SELECT count(*) FROM customer").Cell(0, 1); };
    const std::string before = customers();
    ASSERT_NE(before, "");
    struct Case {
        const char* sql;
        const char* message;
    };
    // Each message is a part of the server's error text that the caught message must contain.
    for (const Case& c : {Case{"delete from customer", "read-only transaction"},
                          Case{"set default_transaction_read_only=off; delete from customer", "multiple commands"},
                          Case{"commit; delete from customer", "multiple commands"},
                          Case{"create table created (n int)", "read-only transaction"},
                          Case{"select nextval('no_such_sequence')", "no_such_sequence"}}) {
        SCOPED_TRACE(c.sql);
        BrowseGrid browse(std::vector<std::string>(2, "#####"));
        std::vector<std::string> errors;
        browse.grid.OnQueryError = [&errors](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& shown) {
                errors.emplace_back(shown.what());
            }
        };
        ASSERT_TRUE(browse.grid.StartQuery(c.sql, "DBDEMOS"));
        RunEventsUntilEnded(browse.grid);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    // An unchanged count shows that no delete took effect.
    EXPECT_EQ(customers(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryOnEngine, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         [](const testing::TestParamInfo<Engine>& info) {
                             // Gives the instances readable names instead of index numbers.
                             return info.param == Engine::Sqlite ? "Sqlite" : "Postgresql";
                         });

// Every cell below the headers, as a query on one engine fills it.
std::vector<std::vector<std::string>> GridFromEngine(Engine engine, const std::string& sql)
{
    // Dereferences the aliases file unchecked; the only caller runs it only after checking that
    // PostgreSQL has one, and SQLite always has one.
    const AliasesFileInForce aliases(*SampleAliases(engine));
    const SampleGrid sample(sql);
    const TZuStringGrid& grid = sample.browse.grid;
    std::vector<std::vector<std::string>> cells;
    for (int row = 1; row < grid.RowCount(); ++row) {
        cells.emplace_back();
        for (int col = 0; col < grid.ColCount(); ++col)
            cells.back().emplace_back(grid.Cells(col, row));
    }
    // More than two rows, so an engine that filled almost nothing cannot pass by matching the
    // other.
    EXPECT_GT(cells.size(), 2u) << "the query filled no rows";
    EXPECT_EQ(sample.errors, 0);
    // The masks are appended as a last row, so the comparison also covers the default columns each
    // engine produced.
    cells.push_back(grid.ColMasks);
    return cells;
}

TEST(QueryOnBothEngines, TheSameQueryFillsTheSameGrid)
{
    if (!SampleAliases(Engine::Postgresql))
        GTEST_SKIP() << kNoServer;
    for (const char* sql : {"SELECT o.OrderNo, c.Company, c.Country, o.SaleDate, o.ShipDate, o.ItemsTotal, o.AmountPaid"
                            " FROM Orders o JOIN Customer c ON c.CustNo = o.CustNo ORDER BY o.OrderNo",
                            "SELECT Species_No, Category, Common_Name, Length_Cm, Depth_M, Weight_Kg, Market_Price, Notes"
                            " FROM biolife ORDER BY Species_No",
                            "SELECT * FROM Clients ORDER BY Acct_Nbr"}) {
        SCOPED_TRACE(sql);
        // Each engine's grid is built under its own aliases file, one after the other, and the
        // cells and masks must match.
        EXPECT_EQ(GridFromEngine(Engine::Sqlite, sql), GridFromEngine(Engine::Postgresql, sql));
    }
}

} // namespace
