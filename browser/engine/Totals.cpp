// TZuStringGrid: the totals engine, which inserts sub-total, total and grand-total rows as rows arrive.
#include "ZuStringGrid.h"

#include "CellMarkers.h"
#include "CellText.h"
#include "ZuLib.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A script value given as a name column: a number, or a text holding one. A number beyond the integers
// names no column either way.
int IntegerOf(const Variant& value)
{
    const double number = value.isNumber() ? value.number() : TextToFloat(value.toText());
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::nearbyint(number), lowest, highest));
}

} // namespace

void TZuStringGrid::SetTotalColumns(std::span<const int> Cols)
{
    TotalCols.clear();
    TotalColIsCount.assign(ColCount(), 0);
    for (const int given : Cols) {
        const long long col = given < 0 ? -static_cast<long long>(given) : given;
        // Taken twice, a column would also be summed twice.
        if (col > std::numeric_limits<int>::max() || std::ranges::find(TotalCols, col) != TotalCols.end())
            continue;
        TotalCols.push_back(static_cast<int>(col));
        if (IsColumn(static_cast<int>(col)))
            TotalColIsCount[col] = given < 0 ? 1 : 0;
    }
}

void TZuStringGrid::AddTotalLevel(std::span<const int> Keys, int NameCol, std::string Name)
{
    ++LevelCount;
    LevelSums.emplace_back(ColCount() + 1, 0.0);
    if (!Keys.empty() && Keys.front() == -1)
        LevelKeys.emplace_back();
    else
        LevelKeys.emplace_back(Keys.begin(), Keys.end());
    LevelNameCol.push_back(NameCol);
    LevelNames.push_back(std::move(Name));
    TotalsOn = true;
    TotalsStarted = false;
}

void TZuStringGrid::SetupTotals(std::span<const int> Cols, std::span<const int> SubKeys, std::span<const int> TotalKeys,
                                std::span<const Variant> SubName, std::span<const Variant> TotalName,
                                std::span<const Variant> GrandName)
{
    DropLevels();
    SetTotalColumns(Cols);
    const auto addLevel = [this](std::span<const Variant> name, std::span<const int> keys) {
        if (name.size() == 2)
            AddTotalLevel(keys, IntegerOf(name[0]), name[1].toText());
    };
    addLevel(SubName, SubKeys);
    addLevel(TotalName, TotalKeys);
    addLevel(GrandName, {});
}

// The value a data row adds to a summed column: 1 for a count column, else the number its display text
// shows, read without the mask's prefix and suffix.
double TZuStringGrid::TotalValue(int col, int row) const
{
    IntakeCol = col;
    if (static_cast<std::size_t>(col) < TotalColIsCount.size() && TotalColIsCount[col] == 1)
        return 1;
    return FilteredNumber(StripMaskAffixes(Cells(col, row), MaskOf(col)));
}

int TZuStringGrid::AccumulateRow(int Row)
{
    // Each level's sums run over its columns and end with the group's row count.
    const auto addToLevels = [this](int row, bool restart) {
        for (const int col : TotalCols) {
            if (!IsColumn(col))
                continue;
            const double value = TotalValue(col, row);
            for (auto& sums : LevelSums)
                if (static_cast<std::size_t>(col) + 1 < sums.size())
                    sums[col] = restart ? value : sums[col] + value;
        }
        for (auto& sums : LevelSums)
            sums.back() = restart ? 1 : sums.back() + 1;
    };

    if (!TotalsStarted) {
        for (auto& sums : LevelSums)
            std::ranges::fill(sums, 0.0);
        addToLevels(Row, true);
        TotalsStarted = true;
        return Row;
    }

    // Most rows break no level, and then need no list of breaks.
    std::vector<bool> breaks;
    for (int level = 0; level < LevelCount; ++level) {
        if (LevelNameCol[level] < 0)
            continue;
        for (const int key : LevelKeys[level])
            if (IsColumn(key) && Cells(key, Row) != Cells(key, Row - 1)) {
                breaks.resize(LevelCount, false);
                breaks[level] = true;
                break;
            }
    }
    for (int level = 0; level < static_cast<int>(breaks.size()); ++level) {
        if (!breaks[level])
            continue;
        if (SkipSingleTotals && LevelSums[level].back() == 1) {
            std::ranges::fill(LevelSums[level], 0.0);
            continue;
        }
        SetRowCount(RowCount() + 1);
        WriteTotalRow(level, Row);
        ++Row;
    }
    addToLevels(Row, false);
    return Row;
}

// Moves the row at Row one row down with its height, pictures and attribute; the row it replaces
// comes up to Row.
void TZuStringGrid::MoveRowDown(int Row)
{
    if (Row + 1 >= RowCount())
        return;
    MoveRow(Row, Row + 1);
    // The two rows' attributes trade places; no other attribute lies between them.
    const auto upper = rowAttrs_.begin() + static_cast<std::ptrdiff_t>(RowAttrIndex(Row));
    if (upper != rowAttrs_.end() && upper->Row <= Row + 1) {
        const auto lower = upper->Row == Row ? std::next(upper) : upper;
        if (upper->Row == Row && lower != rowAttrs_.end() && lower->Row == Row + 1)
            std::swap(upper->Text, lower->Text);
        else
            upper->Row = upper->Row == Row ? Row + 1 : Row;
    }
    if (static_cast<std::size_t>(Row) < Images.size()) {
        Images.resize(std::max<std::size_t>(Images.size(), Row + 2));
        std::swap(Images[Row], Images[Row + 1]);
    }
}

void TZuStringGrid::WriteTotalRow(int Level, int Row)
{
    const std::string_view kind = Level == LevelCount - 1 ? CellMarkers::GrandTotalRow
                                  : Level == 0            ? CellMarkers::SubTotalRow
                                                          : CellMarkers::TotalRow;
    auto& sums = LevelSums.at(Level);
    const int nameCol = LevelNameCol[Level];

    MoveRowDown(Row);
    if (static_cast<std::size_t>(Row) < Images.size())
        Images[Row].clear();

    std::vector<std::string> cells(ColCount());
    for (const int col : TotalCols) {
        if (!IsColumn(col) || static_cast<std::size_t>(col) + 1 >= sums.size())
            continue;
        const std::string& mask = MaskOf(col);
        if (static_cast<std::size_t>(col) < TotalColIsCount.size() && TotalColIsCount[col] == 1)
            cells[col] = AlignCenter(TrimBlanks(FormatNumber(sums[col], NumberMask(9, 0))),
                                     static_cast<int>(mask.size()));
        else
            cells[col] = std::string(TrimRightBlanks(FormatByMask(sums[col], mask)));
    }
    std::fill(sums.begin(), sums.end() - 1, 0.0);
    // Keys repeat the row above: the last data row, or the total row just written. A header row above
    // is no group's key.
    if (Row - 1 >= FixedRows())
        for (const int key : LevelKeys[Level])
            if (IsColumn(key))
                cells[key] = Cells(key, Row - 1);
    if (IsColumn(nameCol)) {
        const std::string count(TrimBlanks(FormatNumber(sums.back(), "#,###,###")));
        cells[nameCol] = ReplaceAllText(LevelNames[Level], "#", count);
    }
    sums.back() = 0;
    // Computed columns are evaluated from the total row's own cells.
    EvaluateFormulas(cells);
    WriteRow(Row, cells);
    SetRowAttr(Row, std::string(kind) + std::to_string(nameCol) + ">");
}

int TZuStringGrid::WriteFinalTotals(int Row)
{
    if (!TotalsOn)
        return Row;
    for (int level = 0; level < LevelCount; ++level) {
        if ((SkipSingleTotals && LevelSums[level].back() == 1) || LevelNameCol[level] < 0)
            continue;
        SetRowCount(std::max(RowCount(), Row + 1));
        WriteTotalRow(level, Row);
        ++Row;
    }
    return Row;
}
