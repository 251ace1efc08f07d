// TZuStringGrid: column set-up and row attributes.
#include "ZuStringGrid.h"

#include "CellMarkers.h"
#include "CellText.h"
#include "ZuLib.h"

#include <algorithm>

namespace {

// list[cols[i]] := values[i] for each pair whose column has an entry; pairs are driven by cols and end
// with the shorter list.
void AssignByColumn(std::vector<int>& list, std::span<const int> cols, std::span<const int> values)
{
    // Pairs beyond the shorter list are dropped and out-of-range columns are skipped. For example,
    // cols {2, 7, 0} and values {5, 6} on a 4-entry list give two pairs: list[2] becomes 5, and
    // column 7 is skipped.
    const std::size_t pairs = std::min(cols.size(), values.size());
    for (std::size_t i = 0; i < pairs; ++i)
        if (cols[i] >= 0 && static_cast<std::size_t>(cols[i]) < list.size())
            list[cols[i]] = values[i];
}

} // namespace

// MaskOf returns this shared object by reference for columns beyond ColMasks; because it is
// static, the reference stays valid after the call.
const std::string TZuStringGrid::NoMask;

void TZuStringGrid::SizeColumnArrays()
{
    // resize keeps existing entries, so codes set for columns that still exist survive a change of
    // ColCount. Shrinking drops the entries past the new count.
    const std::size_t count = ColCount();
    // Columns added later (default columns of a wider query) must not come up merged under column 0.
    CellMerges.resize(count, -1);
    CellClears.resize(count, -1);
    CellLines.resize(count, 0);
    CellAligns.resize(count, 0);
    ColHasFormula.resize(count, 0);
    ColFormulas.resize(count);
    ColColors.resize(count, 0);
}

// Also saves the handler assigned before the first installation, whichever set-up call comes first,
// so that the saved handler is never the grid's own (which would call itself).
void TZuStringGrid::InstallDrawing()
{
    if (DrawHooked != 1 && OnDrawCell())
        SavedDrawCell = OnDrawCell();
    // The lambda captures this, so the grid must outlive the handler. Installing again on each
    // set-up call only replaces one such handler with another.
    SetOnDrawCell([this](TStringGrid& sender, Canvas& canvas, int col, int row, const TRect& rect,
                         TGridDrawState state) { OwnerDrawCell(sender, canvas, col, row, rect, state); });
    DrawHooked = 1;
}

void TZuStringGrid::SetCellClears(std::span<const int> Cols, std::span<const int> Kinds)
{
    SizeColumnArrays();
    // Resetting first makes each call replace the whole set: a column missing from Cols goes back
    // to -1 instead of keeping an earlier kind.
    std::ranges::fill(CellClears, -1);
    AssignByColumn(CellClears, Cols, Kinds);
    InstallDrawing();
    Refresh();
}

void TZuStringGrid::SetHeaderMerges(std::span<const int> Cols, std::span<const int> Owners)
{
    SizeColumnArrays();
    std::ranges::fill(CellMerges, -1);
    AssignByColumn(CellMerges, Cols, Owners);
    InstallDrawing();
    // SetOptions is called only when the option is actually on.
    if (Options() & goFixedVertLine)
        SetOptions(Options() & ~goFixedVertLine);
    Refresh();
}

void TZuStringGrid::SetColumnLines(std::span<const int> Cols, std::span<const int> Lines)
{
    // Reset before the loop, so the flag reflects only this call's counts; a call with no count
    // above 1 turns multi-line drawing off.
    HasMultiLines = false;
    SizeColumnArrays();
    // One line per column unless a count below says otherwise.
    std::ranges::fill(CellLines, 1);
    const std::size_t pairs = std::min(Cols.size(), Lines.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (!IsColumn(Cols[i]))
            continue;
        CellLines[Cols[i]] = Lines[i];
        if (Lines[i] > 1)
            HasMultiLines = true;
    }
    if (HasMultiLines) {
        // Widths of columns hidden by an earlier call are not restored.
        const int walked = static_cast<int>(std::min<std::size_t>(Cols.size(), ColCount()));
        for (int j = 0; j < walked; ++j) {
            if (CellLines[j] <= 1)
                continue;
            // A count n on column j hides columns j+1 to j+n-1, clamped to the last column; long
            // long keeps j + n - 1 from overflowing int. For example, j = 2 and n = 3 on a
            // 4-column grid give min(4, 3), so only column 3 is hidden.
            const long long lastHidden =
                std::min<long long>(static_cast<long long>(j) + CellLines[j] - 1, ColCount() - 1);
            for (int hidden = j + 1; hidden <= lastHidden; ++hidden)
                SetColWidths(hidden, -1);
        }
    }
    InstallDrawing();
    Refresh();
}

void TZuStringGrid::SetColumnAligns(std::span<const int> Cols, std::span<const int> Aligns)
{
    SizeColumnArrays();
    std::ranges::fill(CellAligns, 1);
    AssignByColumn(CellAligns, Cols, Aligns);
    InstallDrawing();
    Refresh();
}

void TZuStringGrid::SetColumnFormula(int Col, std::string Formula)
{
    // Sizing first guarantees that a column passing IsColumn has an entry in ColHasFormula and
    // ColFormulas.
    SizeColumnArrays();
    if (!IsColumn(Col))
        return;
    ColHasFormula[Col] = 1;
    ColFormulas[Col] = std::move(Formula);
    // No call in this file clears the flag.
    HasFormulas = true;
}

// A negative count gives an empty list instead of a failing resize.
void TZuStringGrid::SetMaskCount(int Count) { ColMasks.resize(std::max(Count, 0)); }

void TZuStringGrid::SetColumnColor(int Col, TColor Color)
{
    if (!IsColumn(Col))
        return;
    // Columns may have been added since the last SizeColumnArrays, so ColColors is grown before it
    // is indexed.
    ColColors.resize(ColCount(), 0);
    ColColors[Col] = Color;
}

void TZuStringGrid::SetHeaderFont(const TFont& Font)
{
    HeaderFont = Font;
    HasHeaderFont = true;
}

std::size_t TZuStringGrid::RowAttrIndex(int Row) const
{
    // A binary search on RowAttr::Row. It depends on rowAttrs_ staying sorted, which SetRowAttr
    // keeps by inserting at this same position. The result is size() when every entry lies before
    // Row.
    return static_cast<std::size_t>(std::ranges::lower_bound(rowAttrs_, Row, {}, &RowAttr::Row) - rowAttrs_.begin());
}

void TZuStringGrid::SetRowAttr(int Row, std::string_view Text)
{
    if (Row < 0 || Row >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
    // Rows arrive below every total row so far: most have no attribute to drop and none to look for.
    if (Text.empty() && (rowAttrs_.empty() || rowAttrs_.back().Row < Row))
        return;
    // at is the lower bound, so it is a match only when its row equals Row; otherwise it is where
    // Row belongs.
    const auto at = rowAttrs_.begin() + static_cast<std::ptrdiff_t>(RowAttrIndex(Row));
    const bool found = at != rowAttrs_.end() && at->Row == Row;
    if (Text.empty()) {
        if (found)
            rowAttrs_.erase(at);
    } else if (found) {
        at->Text = Text;
    } else {
        // Inserting at the lower bound keeps the entries sorted and holds at most one entry per
        // row.
        rowAttrs_.insert(at, {Row, std::string(Text)});
    }
}

std::string TZuStringGrid::GetRowAttr(int Row) const
{
    const std::size_t at = RowAttrIndex(Row);
    // A row without an entry, including one past every entry, gives an empty string.
    return at < rowAttrs_.size() && rowAttrs_[at].Row == Row ? std::string(TrimBlanks(rowAttrs_[at].Text)) : std::string();
}

std::vector<std::string> TZuStringGrid::RowTexts(int row) const
{
    std::vector<std::string> texts(ColCount());
    for (int c = 0; c < ColCount(); ++c)
        texts[c] = Cells(c, row);
    return texts;
}

void TZuStringGrid::SetColumnMasks(std::span<const std::string> Masks)
{
    // Masks for columns past ColCount are dropped, and list entries past ColCount are ignored.
    // Columns beyond Masks.size() keep whatever mask they already had.
    SetMaskCount(ColCount());
    const std::size_t given = std::min<std::size_t>(Masks.size(), ColCount());
    std::copy_n(Masks.begin(), given, ColMasks.begin());
}

void TZuStringGrid::SizeColumnsByMasks()
{
    TFont font = CanvasFont();
    // Fixed pitch makes a mask's width depend only on its length.
    font.Pitch = TFontPitch::Fixed;
    SetCanvasFont(font);
    ColColors.resize(ColCount(), 0);
    // This is the mean width of three wide letters; half of it becomes each column's margin. For
    // example, if "WXZ" measures 30, the average is 10 and each column gets 5 extra.
    const int average = CanvasTextWidth("WXZ") / 3;
    for (int c = 0; c < ColCount(); ++c) {
        std::string text = MaskOf(c);
        // The shade marker colours the column only when it has no colour yet (0). It is removed
        // before measuring so that it adds no width.
        if (text.find(CellMarkers::Shade) != std::string::npos) {
            if (ColColors[c] == 0)
                ColColors[c] = FixedColor();
            text = ReplaceAllText(text, CellMarkers::Shade, "");
        }
        // An empty mask leaves the column's width as it was.
        if (!text.empty())
            SetColWidths(c, CanvasTextWidth(text) + average / 2);
    }
}

void TZuStringGrid::DropLevels()
{
    LevelCount = 0;
    LevelKeys.clear();
    LevelNameCol.clear();
    LevelNames.clear();
    LevelSums.clear();
}

void TZuStringGrid::SetupColumns(std::span<const std::string> Headers, std::span<const std::string> Masks)
{
    // The order matters: masks must be stored before SizeColumnsByMasks measures them. HeaderCount
    // counts every header given, even those beyond ColCount.
    DropLevels();
    TFont font = Font();
    font.Pitch = TFontPitch::Fixed;
    SetFont(font);
    SetCanvasFont(font);
    HeaderCount = static_cast<int>(Headers.size());
    TotalsOn = false;
    TotalsStarted = false;
    SetColumnMasks(Masks);
    SizeColumnArrays();
    SizeColumnsByMasks();
    // Headers go into the last fixed row; with no fixed rows none are written. "^" becomes a
    // carriage return, so a header can span lines.
    const int headerRow = FixedRows() - 1;
    if (headerRow >= 0) {
        const int given = static_cast<int>(std::min<std::size_t>(Headers.size(), ColCount()));
        for (int i = 0; i < given; ++i)
            SetCells(i, headerRow, ReplaceAllText(Headers[i], "^", "\r"));
    }
    InstallDrawing();
}

void TZuStringGrid::ClearRow(int Row)
{
    // ColCount empty texts, one per column.
    const std::vector<std::string> empty(ColCount());
    WriteRow(Row, empty);
}
