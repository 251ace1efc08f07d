// TZuStringGrid: the query that fills the grid on a worker thread, and the default columns of its result.
#include "ZuStringGrid.h"

#include "ZuLib.h"

#include <algorithm>
#include <iostream>

namespace {

// Maps the alignment to the grid's codes: 3 for right, 2 for centre, and 1 for left or any other
// value.
int AlignCode(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify: return 3;
    case TAlignment::taCenter: return 2;
    case TAlignment::taLeftJustify: break;
    }
    return 1;
}

// Integer kinds get NumberMask(9, 0), the listed decimal and picture kinds HashMask(12), and memos
// HashMask(60). Any other right-aligned field is shaped from its sample. The rest are as wide as
// the larger of display width and name length; for example, width 8 with a 13-letter name gives
// HashMask(13).
std::string DefaultMask(const FieldDescription& field, int alignCode, const std::string& sample)
{
    using enum TFieldType;
    switch (field.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return NumberMask(9, 0);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftGraphic: return HashMask(12);
    case ftMemo:
    case ftFmtMemo: return HashMask(60);
    default: break;
    }
    if (alignCode == 3)
        return MaskFromSample(Variant(sample));
    return HashMask(std::max(field.DisplayWidth, static_cast<int>(field.FieldName.size())));
}

} // namespace

bool TZuStringGrid::StartQuery(std::string_view SQL, std::string_view DatabaseName)
{
    // A second start while this grid's query runs changes nothing.
    if (QueryRunning)
        return false;
    // The pictures of an earlier load leave; the fixed rows have none.
    Images.resize(FixedRows());
    // The busy cursor stays until QueryThreadDone resets it.
    SavedCursor.emplace();
    // The worker writes into this grid, starting at the first row below the fixed rows.
    QueryThread = std::make_unique<TThreadQuery>(std::string(SQL), std::string(DatabaseName), *this, FixedRows(),
                                                 QueryOpener);
    // Attached before the worker runs, so that no end of it passes unnoticed.
    QueryThread->OnTerminate = [this](TThreadQuery& Sender) { QueryThreadDone(Sender); };
    // Set before Start; QueryThreadDone clears it.
    QueryRunning = true;
    QueryThread->Start();
    return true;
}

bool TZuStringGrid::QueryFinished(bool Stop)
{
    if (!QueryRunning)
        return true;
    if (!Stop)
        return false;
    // Terminate only asks the worker to stop; WaitForQuery then waits for it and releases it,
    // reporting any error.
    QueryThread->Terminate();
    WaitForQuery();
    return true;
}

void TZuStringGrid::WaitForQuery()
{
    // No worker means nothing to wait for; this also covers a worker already released.
    if (!QueryThread)
        return;
    QueryThread->WaitFor();
    ReleaseQueryThread();
}

void TZuStringGrid::RunQueryHandOvers()
{
    // A true result from RunHandOvers means the termination notice has run, so the worker can be
    // released.
    if (QueryThread && QueryThread->RunHandOvers())
        ReleaseQueryThread();
}

void TZuStringGrid::QueryThreadDone(TThreadQuery&)
{
    QueryRunning = false;
    SavedCursor.reset();
    Refresh();
}

// After the notice the worker has nothing left to do but end, so joining it does not block.
void TZuStringGrid::ReleaseQueryThread()
{
    // The error is taken before reset destroys the worker that holds it.
    const std::exception_ptr error = QueryThread->FatalException();
    QueryThread.reset();
    if (!error)
        return;
    if (OnQueryError) {
        OnQueryError(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& shown) {
        std::cerr << shown.what() << '\n';
    } catch (...) {
        std::cerr << "The query ended with an unknown error\n";
    }
}

void TZuStringGrid::SetupDefaultColumns(std::span<const FieldDescription> Fields, std::span<const FieldValue> FirstRecord)
{
    // SetupColumns drops the total levels; the ones the script set up stay in force.
    const bool keepTotals = TotalsOn;
    const int levelCount = LevelCount;
    // Copies are taken because SetupColumns calls DropLevels, which clears these lists.
    auto levelKeys = LevelKeys;
    auto levelNameCol = LevelNameCol;
    auto levelNames = LevelNames;

    SetCenterHeader(true);
    // The column count is set first, so SetupColumns and SetColumnAligns see one column per field.
    SetColCount(static_cast<int>(Fields.size()));
    std::vector<std::string> headers;
    std::vector<std::string> masks;
    std::vector<int> cols;
    std::vector<int> aligns;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const int alignCode = AlignCode(Fields[i].Alignment);
        // A field without a sample gets an empty text; only right-aligned fields of other kinds
        // read it.
        const std::string sample = i < FirstRecord.size() ? FirstRecord[i].Text : std::string();
        headers.push_back(Fields[i].FieldName);
        masks.push_back(DefaultMask(Fields[i], alignCode, sample));
        cols.push_back(static_cast<int>(i));
        aligns.push_back(alignCode);
    }
    SetupColumns(headers, masks);
    // Columns 0 to n-1 are listed explicitly, so every field's column gets its own code.
    SetColumnAligns(cols, aligns);

    if (keepTotals) {
        LevelCount = levelCount;
        LevelKeys = std::move(levelKeys);
        LevelNameCol = std::move(levelNameCol);
        LevelNames = std::move(levelNames);
        // The sums restart at zero, with ColCount() + 1 entries per level because the last entry
        // holds the group's row count.
        LevelSums.assign(levelCount, std::vector<double>(ColCount() + 1, 0.0));
        TotalsOn = true;
        TotalsStarted = false;
    }
    // Empty lists set every column to one line and clear HasMultiLines; columns hidden earlier
    // keep their hidden widths.
    SetColumnLines({}, {});
}
