#pragma once
// Module ZuStringGrid: the query worker. TThreadQuery runs one SQL text on a thread of its own and fills
// a grid with the result: it opens the query there (the connection belongs to that thread), builds the
// grid's default columns when the script gave no headers, and hands each record, copied into plain
// values, to the main thread, which takes it into the grid. Every step that touches the grid runs on
// the main thread (MainThreadHandOver); the worker never touches the grid itself.
#include "RecordSource.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class MainThreadHandOver;
class TZuStringGrid;
class TThreadQuery;

// Opens a query on the calling thread (the worker's) for a database alias and an SQL text; throws when
// it cannot connect or open. The system's is OpenAliasQuery; tests give record sources of their own.
using TQueryOpener = std::function<std::unique_ptr<RecordSource>(const std::string& DatabaseName, const std::string& SQL)>;
using TThreadNotifyEvent = std::function<void(TThreadQuery& Sender)>;

class TThreadQuery {
public:
    // Sets the worker up on the calling thread, which becomes its main thread; it runs from Start on.
    TThreadQuery(std::string SQL, std::string DatabaseName, TZuStringGrid& Grid, int FirstRow, TQueryOpener Opener);
    // A worker still running is abandoned: its steps are dropped, it ends after the record it is reading,
    // and its termination notice does not run.
    ~TThreadQuery();
    TThreadQuery(const TThreadQuery&) = delete;
    TThreadQuery& operator=(const TThreadQuery&) = delete;

    // The termination notice, run on the main thread as the worker's last step; attach it before Start.
    TThreadNotifyEvent OnTerminate;

    void Start();
    // Asks the worker to stop: before its fetch begins it ends without rows; during the fetch it ends
    // after the record it is reading, the rows taken in staying, without final totals.
    void Terminate() { terminated_ = true; }

    // Main thread: runs the worker's step that waits, if any; true once the termination notice has run.
    bool RunHandOvers();
    // Main thread: runs the worker's steps until its termination notice has run.
    void WaitFor();
    // The error that ended the query: the alias not connected, the query not opened, a failing read, or a
    // value the grid could not take in (a PlacedError naming the record and column); null when none.
    std::exception_ptr FatalException() const;

    const std::string SQL;
    const std::string DatabaseName;
    TZuStringGrid& Grid;
    const int FirstRow;

private:
    using Record = std::vector<FieldValue>;

    // Worker thread.
    void Execute();
    void FillGrid(Record first);
    bool Pass(std::function<void()> step, bool waitForIt);
    // A batch to fill: one taken in and handed back, or a new one while few are in flight; none once
    // the query is abandoned or a batch could not be taken in.
    std::optional<RecordBatch> EmptyBatch();
    // Queues a filled batch; a step that takes the queued batches in is handed over unless one is due.
    bool Deliver(RecordBatch batch);

    // Main thread.
    void TakeInQueued();
    void TakeIn(const RecordBatch& records);
    void EndFetchAtFailure();

    // What the worker reads at every record (terminated_, query_) and what the main thread writes at every
    // record (row_, taken_, takenRecord_) lie on cache lines of their own, the batches' hand-over on a
    // third: on one line the two cores would pass it back and forth at every record.
    static constexpr std::size_t CacheLine = 64;

    const TQueryOpener opener_;
    std::shared_ptr<MainThreadHandOver> handOver_;
    std::vector<FieldDescription> fields_;
    alignas(CacheLine) std::atomic<bool> terminated_{false};
    std::unique_ptr<RecordSource> query_; // worker thread only
    alignas(CacheLine) int row_ = 0; // main thread: the next grid row to fill
    int taken_ = 0;                  // main thread: records taken in
    BatchRecord takenRecord_;        // main thread: the record taken in
    // Batches filled and waiting to be taken in, and those taken in, back for the worker to fill again.
    // The worker runs ahead of the main thread by a few batches, so that neither waits for the other
    // at every batch when other work takes their cores for a while.
    alignas(CacheLine) std::mutex batchesMutex_;
    std::condition_variable batchReturned_;
    std::deque<RecordBatch> filledBatches_;
    std::vector<RecordBatch> emptyBatches_;
    int batchesMade_ = 0;
    bool takeInDue_ = false;     // a step that takes the filled batches in has been handed over
    bool takeInFailed_ = false;  // a batch could not be taken in: the worker stops
    bool abandoned_ = false;     // the query object goes: the worker stops
    std::thread thread_;
};
