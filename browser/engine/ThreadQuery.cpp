#include "ThreadQuery.h"

#include "MainThreadHandOver.h"
#include "PlacedError.h"
#include "ZuStringGrid.h"

#include <algorithm>

namespace {

// The row count grows in steps so that the grid is not resized for every record.
constexpr int FirstRowStep = 10000;
constexpr int NextRowStep = 1000;
// The grid is repainted once during the fetch, after this record, so that the first rows show early.
constexpr int FirstRepaintRecord = 50;
// Records travel to the main thread in batches, large enough that handing one over costs little beside
// taking it in, and bounded in bytes too, so that a result of large pictures does not pile up. The first
// batch ends with the record of the repaint.
constexpr std::size_t BatchRecords = 16384;
constexpr std::size_t BatchBytes = 8 * 1024 * 1024;
constexpr int BatchesInFlight = 4;

} // namespace

TThreadQuery::TThreadQuery(std::string SQL, std::string DatabaseName, TZuStringGrid& Grid, int FirstRow,
                           TQueryOpener Opener)
    : SQL(std::move(SQL))
    , DatabaseName(std::move(DatabaseName))
    , Grid(Grid)
    , FirstRow(FirstRow)
    , opener_(std::move(Opener))
    , handOver_(std::make_shared<MainThreadHandOver>([&Grid] { Grid.RunQueryHandOvers(); }))
{
}

TThreadQuery::~TThreadQuery()
{
    handOver_->Close();
    {
        const std::scoped_lock lock(batchesMutex_);
        abandoned_ = true;
    }
    batchReturned_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TThreadQuery::Start()
{
    thread_ = std::thread([this] {
        Execute();
        // The query and its connection belong to this thread and go before the notice.
        query_.reset();
        handOver_->PassLast([this] {
            if (OnTerminate)
                OnTerminate(*this);
        });
    });
}

bool TThreadQuery::RunHandOvers() { return handOver_->RunPending(); }

void TThreadQuery::WaitFor() { handOver_->RunUntilLast(); }

std::exception_ptr TThreadQuery::FatalException() const { return handOver_->Error(); }

bool TThreadQuery::Pass(std::function<void()> step, bool waitForIt) { return handOver_->Pass(std::move(step), waitForIt); }

void TThreadQuery::Execute()
{
    Record first;
    bool hasRecord = false;
    try {
        query_ = opener_(DatabaseName, SQL);
        // Engines that fail on the first record fail while opening; reading it belongs to the opening.
        hasRecord = query_->Next();
        if (hasRecord)
            first = query_->CurrentRecord();
    } catch (...) {
        // The alias cannot be connected or the query not opened: the engine's message is shown and the
        // grid keeps the rows it had.
        query_.reset();
        Pass([error = std::current_exception()] { std::rethrow_exception(error); }, true);
        return;
    }
    fields_ = query_->Fields();

    // The worker waits for each of these steps, so they may use its locals.
    const bool columnsBuilt = Pass(
        [this, &first] {
            if (Grid.HeaderCount < 1)
                Grid.SetupDefaultColumns(fields_, first);
        },
        true);
    if (columnsBuilt && hasRecord)
        FillGrid(std::move(first));
}

void TThreadQuery::FillGrid(Record first)
{
    if (terminated_)
        return;
    const bool started = Pass(
        [this] {
            Grid.SetRedraw(false);
            row_ = FirstRow;
            Grid.SetRowCount(Grid.RowCount() + FirstRowStep);
        },
        true);
    if (!started)
        return;

    // While the main thread takes batches in, the worker reads the next ones into batches it handed
    // back before.
    std::optional<RecordBatch> batch = EmptyBatch();
    if (!batch)
        return;
    AppendRecord(*batch, fields_, first);
    int read = 1;
    bool more = true;
    std::exception_ptr readError;
    bool stopped = false;
    while (more) {
        // A stop (Esc, Quit, closing the window) ends the fetch at the record read: an endless result
        // must not keep the window from closing.
        stopped = terminated_;
        try {
            more = !stopped && query_->Next();
            if (more) {
                query_->AppendCurrentRecord(*batch);
                ++read;
            }
        } catch (...) {
            batch->DropUnfinishedRecord();
            readError = std::current_exception();
            more = false;
        }
        if (!more || read == FirstRepaintRecord || batch->Records() == BatchRecords || batch->Bytes() >= BatchBytes) {
            if (!Deliver(std::move(*batch)))
                return;
            if (more && !(batch = EmptyBatch()))
                return;
        }
    }

    if (readError) {
        Pass(
            [this, readError] {
                EndFetchAtFailure();
                std::rethrow_exception(readError);
            },
            true);
        return;
    }
    const bool finished = Pass(
        [this] {
            Grid.SetRowCount(row_);
            Grid.SetRedraw(true);
            Grid.Refresh();
        },
        true);
    if (!finished || stopped)
        return;
    query_.reset();
    Pass(
        [this] {
            if (Grid.TotalsOn)
                Grid.WriteFinalTotals(Grid.RowCount());
            Grid.Refresh();
        },
        true);
}

std::optional<RecordBatch> TThreadQuery::EmptyBatch()
{
    std::unique_lock lock(batchesMutex_);
    batchReturned_.wait(lock, [this] {
        return !emptyBatches_.empty() || batchesMade_ < BatchesInFlight || takeInFailed_ || abandoned_;
    });
    if (takeInFailed_ || abandoned_)
        return std::nullopt;
    if (emptyBatches_.empty()) {
        ++batchesMade_;
        return RecordBatch();
    }
    RecordBatch batch = std::move(emptyBatches_.back());
    emptyBatches_.pop_back();
    return batch;
}

bool TThreadQuery::Deliver(RecordBatch batch)
{
    bool due = false;
    {
        const std::scoped_lock lock(batchesMutex_);
        filledBatches_.push_back(std::move(batch));
        std::swap(due, takeInDue_);
        takeInDue_ = true;
    }
    return due || Pass([this] { TakeInQueued(); }, false);
}

// Takes in the batches filled until none is left; the next one delivered hands a step over again.
void TThreadQuery::TakeInQueued()
{
    for (;;) {
        RecordBatch batch;
        {
            const std::scoped_lock lock(batchesMutex_);
            if (filledBatches_.empty()) {
                takeInDue_ = false;
                return;
            }
            batch = std::move(filledBatches_.front());
            filledBatches_.pop_front();
        }
        try {
            TakeIn(batch);
        } catch (...) {
            {
                const std::scoped_lock lock(batchesMutex_);
                takeInFailed_ = true;
            }
            batchReturned_.notify_all();
            throw;
        }
        batch.Clear();
        {
            const std::scoped_lock lock(batchesMutex_);
            emptyBatches_.push_back(std::move(batch));
        }
        batchReturned_.notify_all();
    }
}

void TThreadQuery::TakeIn(const RecordBatch& records)
{
    try {
        for (std::size_t r = 0; r < records.Records(); ++r) {
            records.ReadRecord(r, takenRecord_);
            Grid.IntakeCol = -1;
            row_ = Grid.AddFieldsRow(row_, fields_, takenRecord_.Values);
            if (row_ > Grid.RowCount() - 1)
                Grid.SetRowCount(Grid.RowCount() + NextRowStep);
            if (++taken_ == FirstRepaintRecord) {
                Grid.SetRedraw(true);
                Grid.Refresh();
                Grid.SetRedraw(false);
            }
        }
    } catch (const std::exception& error) {
        EndFetchAtFailure();
        throw PlacedError(error.what(), "record " + std::to_string(taken_ + 1) + Grid.IntakeColumnPlace());
    } catch (...) {
        EndFetchAtFailure();
        throw;
    }
}

// The fetch ends at the record that failed, leaving no half row: the rows taken in before it stay
// (the grid keeps at least one data row) and are shown; no final totals follow.
void TThreadQuery::EndFetchAtFailure()
{
    Grid.ClearRow(row_);
    Grid.SetRowCount(std::max(row_, FirstRow + 1));
    Grid.SetRedraw(true);
    Grid.Refresh();
}
