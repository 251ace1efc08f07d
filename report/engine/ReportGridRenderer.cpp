// Grid objects on the page: placement, header rows, data and total rows, caption rows, stacked, merged
// and grouped headers, joined repeated values, memo, multi-line and picture cells.
#include "ReportRenderer.h"

#include "Blanks.h"
#include "PictureFit.h"
#include "ReportRendererParts.h"
#include "ZuLib.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

constexpr char kGroupMark = '\x0E';
constexpr char kLineMark = '\x0C';
constexpr std::size_t kMaxCellParts = 101;
constexpr std::size_t kMaxTextLines = 257;
constexpr std::size_t kMaxGroupParts = 6;

// Alignment codes ("<CELLALIGNS>"): below 0 the column is left empty; 2 centres the text, 3 puts it
// right, any other code left; from 10 on the same on the fixed colour.
constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignRight = 3;
constexpr int kAlignShaded = 10;

// Lines types ("<LINESTYPE>"): which rows draw a column of several lines stacked. Any other type
// stacks them in every row.
constexpr int kLinesInHeaderRows = 1;
constexpr int kLinesInDataRows = 2;
constexpr int kLinesByHeaderParts = 3; // header cells as many lines as their text has parts, always

// Repeated-value kinds ("<CELLCLEARS>"): a cell joins the one above when the two are equal, or also
// when it is empty.
constexpr int kJoinNone = 0;
constexpr int kJoinEqual = 1;
constexpr int kJoinEqualOrEmpty = 2;

int DrawnColumns(const TStringGrid& grid)
{
    return std::clamp(grid.ColCount(), 0, ReportColumnSlots);
}

// Total rows: "<STL", "<TTL" or "<GTL", then the number of the column that holds the level's name
// and ">". -1 for any other row.
int NameColumn(std::string_view attr)
{
    const std::string_view head = attr.substr(0, 4);
    if (head != "<STL" && head != "<TTL" && head != "<GTL")
        return -1;
    const std::string_view digits = attr.substr(4, attr.find('>', 4) == std::string_view::npos ? std::string_view::npos
                                                                                               : attr.find('>', 4) - 4);
    int column = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), column);
    if (error != std::errc() || end == digits.data())
        return error == std::errc::result_out_of_range ? ReportColumnSlots + 1 : 0;
    return column;
}

} // namespace

void ReportRenderer::FillBox(Canvas& canvas, int X, int Y, int W, int H)
{
    if (DrawEnabled)
        canvas.FillRect(TRect{X, Y, X + W, Y + H});
}

void ReportRenderer::DrawVertLine(Canvas& canvas, int X, int Y, int length)
{
    if (!DrawEnabled)
        return;
    canvas.MoveTo(X, Y);
    canvas.LineTo(X, Y + length);
}

void ReportRenderer::DrawHorzLine(Canvas& canvas, int X, int Y, int length)
{
    if (!DrawEnabled)
        return;
    canvas.MoveTo(X, Y);
    canvas.LineTo(X + length, Y);
}

void ReportRenderer::DrawGraphicFit(Canvas& canvas, int X, int Y, int W, int H, const Picture& picture)
{
    if (picture.IsEmpty() || W <= 0 || H <= 0)
        return;
    const TPoint fitted = FittedSize(W, H, picture.Width(), picture.Height());
    canvas.FillRect(TRect{X, Y, X + W, Y + H});
    canvas.StretchDraw(TRect{X, Y, X + fitted.X, Y + fitted.Y}, picture);
}

void ReportRenderer::DrawCellText(Canvas& canvas, int X, int Y, int W, int H, int code, std::string_view text)
{
    if (!DrawEnabled)
        return;
    const int ux = Ux();
    const int uy = Uy();
    canvas.Font.Color = CellTextColor;
    const TColor savedBrush = canvas.Brush.Color;
    std::string unshaded;
    if (Contains(text, "<R>")) {
        unshaded = ReplaceAllText(text, "<R>", "");
        text = unshaded;
        canvas.Brush.Color = CurFixedColor;
        FillBox(canvas, X + ux, Y + ux, W - 2 * uy, H - 2 * ux);
    }
    const bool memo = Contains(text, "[ftMemo]");
    if (memo || Contains(text, std::string_view(&kLineMark, 1))) {
        // Lines one under the other from the top (memo) or as a block centred down the box; neither
        // clipped nor aligned.
        std::vector<std::string_view> lines;
        SplitViews(text, memo ? '`' : kLineMark, kMaxTextLines, lines);
        const int th = canvas.TextHeight("Y");
        int y = memo ? Y + ux : Y + ux + (H - th * static_cast<int>(lines.size())) / 2;
        for (std::size_t k = memo ? 1 : 0; k < lines.size(); ++k) {
            canvas.TextOut(X + 2 * ux, y, TrimRightBlanks(lines[k]));
            y += th;
        }
    } else {
        const int th = canvas.TextHeight("Y");
        const int tw = canvas.TextWidth(text);
        int x = X + 2 * ux;
        if (code == kAlignCentre || code == kAlignCentre + kAlignShaded)
            x = X + (W - tw) / 2;
        else if (code == kAlignRight || code == kAlignRight + kAlignShaded)
            x = X + W - tw - 4 * ux;
        const int y = Y + (H - th) / 2;
        // Kept inside the box's rules: a text wider than its column neither covers its neighbour nor
        // erases the rules with its background.
        const TRect inside{X + ux, Y + uy, X + W - ux, Y + H - uy};
        if (x >= inside.Left && y >= inside.Top && x + tw <= inside.Right && y + th <= inside.Bottom)
            canvas.TextOut(x, y, text);
        else
            canvas.TextOutClipped(inside, x, y, text);
    }
    canvas.Brush.Color = savedBrush;
}

int ReportRenderer::RowRightEdge(const TStringGrid& grid, int x0) const
{
    const int ux = Ux();
    long long x = x0;
    for (int c = 0; c < DrawnColumns(grid); ++c) {
        const int w = ColumnWidth(grid, c);
        if (w > 0)
            x += w - ux;
    }
    return static_cast<int>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
}

int ReportRenderer::RowPrinterWidthFrom(int object) const
{
    const int ux = Ux();
    const auto tableWidth = [&](const TStringGrid& grid) {
        long long w = 0;
        for (int c = 0; c < DrawnColumns(grid); ++c)
            w += std::max(0, ColumnWidth(grid, c));
        return w;
    };
    // The grid and the grids that stand beside it, as the page geometry counted them.
    long long width = tableWidth(*report_.Objects[object].Grid);
    for (int j = object + 1; j < report_.ObjectCount(); ++j) {
        const ReportObject& next = report_.Objects[j];
        if (next.Kind != ReportObjectKind::Grid || !next.Grid)
            continue;
        if (next.Position <= 0)
            break;
        width += static_cast<long long>(ReportLength(next.Position)) * ux + tableWidth(*next.Grid);
    }
    return static_cast<int>(std::min<long long>(width, INT32_MAX));
}

void ReportRenderer::PlaceGrid(const TStringGrid&, bool, int& y, int& x0)
{
    const int i = CurObject;
    if (placements_.size() < report_.Objects.size())
        placements_.resize(report_.Objects.size());
    GridPlacement& place = placements_[i];
    if (Paginating()) {
        // Beside the previous grid only when that grid began on this page; otherwise the table starts
        // at the left margin, or centred when its row of grids is wider than the space between.
        const int position = report_.Objects[i].Position;
        place.Beside = position > 0 && prevObjectTopPage_ == PageCount;
        if (place.Beside) {
            place.X0 = PrevObjectRight + ReportLength(position) * Ux();
        } else {
            const long long centred = (static_cast<long long>(geometry_.PageWidth) - RowPrinterWidthFrom(i)) / 2;
            place.X0 = static_cast<int>(std::min<long long>(std::max<long long>(2, centred), geometry_.LeftMargin));
        }
    }
    besideApplied_ = place.Beside && (Paginating() || i != pageFirstObject_);
    if (besideApplied_)
        y = PrevObjectTop;
    x0 = place.X0;
    PrevObjectTop = y;
    prevObjectTopPage_ = PageCount;
}

bool ReportRenderer::NextVisibleRowStartsPage(const TStringGrid& grid, int r, int yAfter) const
{
    for (int next = r + 1; next < grid.RowCount(); ++next) {
        const int height = grid.RowHeights(next);
        if (height <= 0)
            continue;
        if (!Paginating())
            return IsPageStart(PageCount, CurObject, next);
        return yAfter + ReportLength(height) * Uy() >= PageBodyLimit(kGridRowFooterOverlap);
    }
    return false;
}

void ReportRenderer::DrawCaptionRow(const TStringGrid& grid, int r, int x0, int& y, int h)
{
    Canvas& canvas = *gridCanvas_;
    const int ux = Ux();
    const int uy = Uy();
    const std::string_view attr = RowAttr(r);
    canvas.Brush.Color = clWhite;
    CellTextColor = CurTextColor;
    std::string text = ReplaceAllText(attr, "<CLEAR&TOPLINE>", "");
    text = ReplaceAllText(text, "<CLEAR&BOTTOMLINE>", "");
    text = ReplaceAllText(text, "<CLEAR>", "");
    DrawCellText(canvas, x0, y, geometry_.PageWidth, h, kAlignLeft, text);
    y += h - uy;
    int ruleY = 0;
    if (Contains(attr, "<CLEAR&TOPLINE>"))
        ruleY = y - h + 2 * uy;
    else if (Contains(attr, "<CLEAR&BOTTOMLINE>"))
        ruleY = y;
    else
        return;
    // One rule per visible column, along the table's columns.
    int x = x0;
    for (int c = 0; c < DrawnColumns(grid); ++c) {
        const int w = ColumnWidth(grid, c);
        if (w <= 0)
            continue;
        DrawHorzLine(canvas, x, ruleY, w + ux);
        x += w - ux;
    }
}

// What the cells of one row share, and what passes from cell to cell.
struct ReportRenderer::GridRow {
    const TStringGrid& grid;
    int r = 0;
    int y = 0;
    int h = 0;
    bool fixed = false;
    bool lastRow = false;
    int nameCol = -1;       // a total row's name column: no rule between it and the column before
    int lastVisible = -1;   // the last column with a width: its right rule lies on its edge
    TColor brush = clWhite; // the row's background
    const TFont& textFont;
    bool mayJoinAbove = false;
    bool mayJoinBelow = false;
    int drawnCells = 0;  // the row's first drawn cell gets a rule at its left
    int mergedWidth = 0; // merged header members waiting for their owner to draw the text over them
};

// One cell's box and what fills it.
struct ReportRenderer::GridCell {
    int c = 0;
    int x = 0;
    int w = 0;
    int rightX = 0; // where its right rule lies
    TColor brush = clWhite;
    int textCode = kAlignLeft;
    bool picture = false;       // the row's picture in place of text
    std::size_t groupCount = 1; // the text's #14 parts
};

int ReportRenderer::ColumnWidth(const TStringGrid& grid, int c) const
{
    return ReportLength(grid.ColWidths(c)) * Ux();
}

bool ReportRenderer::CellJoins(const TStringGrid& grid, int c, int upper, int lower) const
{
    const int kind = CurCellClears[c];
    if (kind <= kJoinNone)
        return false;
    const std::string_view lowerText = grid.Cells(c, lower);
    if (lowerText != grid.Cells(c, upper) && !(kind == kJoinEqualOrEmpty && lowerText.empty()))
        return false;
    // A repeated value joins only within the same values of the joining columns to its left.
    for (int k = 0; k < c; ++k) {
        const std::string_view a = grid.Cells(k, upper);
        const std::string_view b = grid.Cells(k, lower);
        if (CurCellClears[k] == kJoinEqual && a != b)
            return false;
        if (CurCellClears[k] == kJoinEqualOrEmpty && a != b && !b.empty())
            return false;
    }
    return true;
}

bool ReportRenderer::DrawnStacked(bool fixed, int c) const
{
    if (fixed)
        return CurLinesType == kLinesByHeaderParts || (CurLinesType != kLinesInDataRows && CurCellLines[c] > 1);
    return CurLinesType != kLinesInHeaderRows && CurCellLines[c] > 1;
}

void ReportRenderer::DrawCellContent(Canvas& canvas, const GridRow& row, const GridCell& cell, int boxY, int boxH,
                                     std::string_view text)
{
    const int ux = Ux();
    if (cell.picture) {
        const Picture* rowPicture =
            row.r < static_cast<int>(pictures_.size()) && !pictures_[row.r].IsEmpty() ? &pictures_[row.r] : nullptr;
        if (DrawEnabled && rowPicture)
            DrawGraphicFit(canvas, cell.x + ux, boxY + 2 * ux, cell.w - 2 * ux, boxH - 3 * ux, *rowPicture);
    } else {
        canvas.Font = row.textFont;
        DrawCellText(canvas, cell.x, boxY, cell.w, boxH, cell.textCode, text);
    }
}

void ReportRenderer::DrawEmptyColumn(Canvas& canvas, const GridRow& row, int x, int w)
{
    const int ux = Ux();
    DrawVertLine(canvas, x + ux, row.y, row.h);
    DrawVertLine(canvas, x + w - ux, row.y, row.h);
}

// The group caption over the run of group header cells up to this one, the column's own caption
// under it.
void ReportRenderer::DrawGroupHeaderCell(Canvas& canvas, const GridRow& row, const GridCell& cell)
{
    const int ux = Ux();
    const int uy = Uy();
    int runWidth = 0;
    for (int k = cell.c - 1; k >= 0; --k) {
        const int wk = ColumnWidth(row.grid, k);
        if (wk <= 0)
            continue;
        if (!Contains(row.grid.Cells(k, row.r), std::string_view(&kGroupMark, 1)))
            break;
        runWidth += wk - ux;
    }
    const int half = row.h / 2;
    FillBox(canvas, cell.x - runWidth, row.y, cell.w + runWidth, half);
    DrawHorzLine(canvas, cell.x - runWidth, row.y, cell.w + runWidth);
    DrawHorzLine(canvas, cell.x - runWidth, row.y + half - uy, cell.w + runWidth);
    DrawVertLine(canvas, cell.x - runWidth, row.y, half);
    DrawVertLine(canvas, cell.rightX, row.y, half);
    canvas.Font = CurHeaderFont;
    DrawCellText(canvas, cell.x - runWidth, row.y, cell.w + runWidth, half, kAlignCentre, groupParts_[0]);
    const int y2 = row.y + half - uy;
    canvas.Brush.Color = cell.brush;
    FillBox(canvas, cell.x, y2, cell.w, half);
    DrawHorzLine(canvas, cell.x - 2, y2, cell.w);
    DrawHorzLine(canvas, cell.x, row.y + row.h - uy, cell.w);
    DrawVertLine(canvas, cell.x, y2, half);
    DrawVertLine(canvas, cell.rightX, y2, half);
    DrawCellText(canvas, cell.x, y2, cell.w, half, kAlignCentre, groupParts_[1]);
}

// A cell in one line. A data cell that repeats the value above joins it: no rule between them and
// the value shown once.
void ReportRenderer::DrawOneLineCell(Canvas& canvas, const GridRow& row, const GridCell& cell)
{
    const int ux = Ux();
    const int uy = Uy();
    const bool joinAbove = row.mayJoinAbove && CellJoins(row.grid, cell.c, row.r - 1, row.r);
    const bool joinBelow = row.mayJoinBelow && CellJoins(row.grid, cell.c, row.r, row.r + 1);
    if (row.fixed) {
        FillBox(canvas, cell.x, row.y, cell.w, row.h);
        DrawHorzLine(canvas, cell.x, row.y, cell.w);
        DrawHorzLine(canvas, cell.x, row.y + row.h - uy, cell.w);
        DrawVertLine(canvas, cell.x, row.y, row.h);
        DrawVertLine(canvas, cell.rightX, row.y, row.h);
    } else {
        FillBox(canvas, cell.x + ux, row.y + uy, cell.w, row.h);
        if (TopRuleNeeded)
            DrawHorzLine(canvas, cell.x, row.y, cell.w);
        if (!joinBelow)
            DrawHorzLine(canvas, cell.x, row.y + row.h - uy, cell.w);
        if (row.drawnCells == 1)
            DrawVertLine(canvas, cell.x, row.y, row.h);
        if (row.nameCol < 0 || cell.c != row.nameCol - 1)
            DrawVertLine(canvas, cell.rightX, row.y, row.h);
    }
    if (!joinAbove && cell.groupCount < 2)
        DrawCellContent(canvas, row, cell, row.y, row.h, lineParts_.front());
}

// A cell in stacked lines, each keeping more than two rules' height, so the count is held by the box.
// In a header, members of a merge leave their text to the owner, which writes it across them.
void ReportRenderer::DrawStackedCell(Canvas& canvas, GridRow& row, const GridCell& cell)
{
    const int ux = Ux();
    const int uy = Uy();
    const int x = cell.x;
    const int w = cell.w;
    const int y = row.y;
    const int h = row.h;
    const int c = cell.c;
    long long lines = row.fixed && CurLinesType == kLinesByHeaderParts ? static_cast<long long>(lineParts_.size())
                                                                        : CurCellLines[c];
    lines = std::clamp<long long>(lines, 1, std::max(1, h / (2 * uy + 1)));
    const int n = static_cast<int>(lines);
    int y1 = y;
    int lh = h / n;
    const int owner = CurCellMerges[c];
    // A member whose owner is left of it, hidden or outside the grid would lose its text.
    const bool member = row.fixed && owner >= 0 && owner != c && owner > c && owner < DrawnColumns(row.grid) &&
                        ColumnWidth(row.grid, owner) > 0;
    for (int k = 0; k < n; ++k) {
        const std::string_view lineText = k < static_cast<int>(lineParts_.size()) ? lineParts_[k] : std::string_view();
        canvas.Brush.Color = cell.brush;
        if (k == 0 && member) {
            FillBox(canvas, x + ux, y1, w, lh - 2 * uy);
            DrawHorzLine(canvas, x, y1, w);
            if (row.drawnCells == 1)
                DrawVertLine(canvas, x, y1, lh);
            row.mergedWidth += w;
            DrawHorzLine(canvas, x, y1 + lh - uy, w);
        } else if (k == 0 && row.fixed && owner == c) {
            FillBox(canvas, x, y1, w, lh);
            if (row.mergedWidth == 0)
                DrawVertLine(canvas, x, y1, lh);
            DrawHorzLine(canvas, x, y1, w);
            DrawHorzLine(canvas, x, y1 + lh - uy, w);
            DrawVertLine(canvas, cell.rightX, y, lh);
            canvas.Font = row.textFont;
            DrawCellText(canvas, x - row.mergedWidth, y1, w + row.mergedWidth, lh, cell.textCode, lineText);
            row.mergedWidth = 0;
        } else {
            if (k == n - 1)
                lh = y + h - y1;
            FillBox(canvas, x, y1, w, lh);
            DrawHorzLine(canvas, x, y1, w);
            DrawHorzLine(canvas, x, y1 + lh - uy, w);
            DrawVertLine(canvas, x, y1, lh);
            DrawVertLine(canvas, cell.rightX, y1, lh);
            DrawCellContent(canvas, row, cell, y1, lh, lineText);
        }
        y1 += lh - 2 * uy;
    }
}

int ReportRenderer::DrawGridRowCells(const TStringGrid& grid, int r, int x0, int y, int h, bool nextRowStartsPage)
{
    Canvas& canvas = *gridCanvas_;
    const int ux = Ux();
    const int uy = Uy();
    const int columns = DrawnColumns(grid);
    const bool fixed = r < grid.FixedRows();
    const std::string_view attr = RowAttr(r);
    if (!fixed && pageFirstDataRow_ < 0)
        pageFirstDataRow_ = r;
    CellTextColor = fixed ? CurHeaderFont.Color : CurTextColor;

    GridRow row{.grid = grid, .r = r, .y = y, .h = h, .fixed = fixed, .lastRow = r == grid.RowCount() - 1,
                .nameCol = NameColumn(attr), .brush = fixed || Contains(attr, "<R>") ? grid.FixedColor() : clWhite,
                .textFont = fixed ? CurHeaderFont : grid.Font()};
    for (int c = 0; c < columns; ++c)
        if (ColumnWidth(grid, c) > 0)
            row.lastVisible = c;
    // Joining stops at the page's first data row and never reaches a grand total.
    row.mayJoinAbove = !fixed && attr.substr(0, 4) != "<GTL" && r > grid.FixedRows() && pageFirstDataRow_ < r;
    row.mayJoinBelow = !fixed && !row.lastRow && !nextRowStartsPage && RowAttr(r + 1).substr(0, 4) != "<GTL";

    int x = x0;
    for (int c = 0; c < columns; ++c) {
        const int w = ColumnWidth(grid, c);
        if (w <= 0)
            continue;
        const int code = CurCellAligns[c];
        if (code < 0) {
            DrawEmptyColumn(canvas, row, x, w);
            x += w - ux;
            continue;
        }
        const std::string_view text = grid.Cells(c, r);
        GridCell cell{.c = c, .x = x, .w = w, .rightX = c < row.lastVisible ? x + w - ux : x + w, .brush = row.brush};
        groupParts_.clear();
        if (!fixed && CurColColors[c] > 0)
            cell.brush = CurColColors[c];
        else
            SplitViews(text, kGroupMark, kMaxGroupParts, groupParts_);
        cell.groupCount = std::max<std::size_t>(1, groupParts_.size());
        if (code >= kAlignShaded)
            cell.brush = grid.FixedColor();
        ++row.drawnCells;
        canvas.Brush.Color = cell.brush;

        if (Contains(text, std::string_view(&kLineMark, 1))) {
            lineParts_.assign(1, text);
        } else {
            SplitViews(text, '`', kMaxCellParts, lineParts_);
            if (lineParts_.front() == "[ftMemo]")
                lineParts_.assign(1, text);
        }
        cell.picture = !fixed && lineParts_.front() == "[ftGraphic]";
        cell.textCode = fixed && CurCenterHeader == 1 ? kAlignCentre : code;

        // Only a run of stacked members reaches its owner: a cell drawn in one line ends it.
        if (fixed && cell.groupCount >= 2) {
            row.mergedWidth = 0;
            DrawGroupHeaderCell(canvas, row, cell);
        } else if (DrawnStacked(fixed, c)) {
            DrawStackedCell(canvas, row, cell);
        } else {
            row.mergedWidth = 0;
            DrawOneLineCell(canvas, row, cell);
        }
        canvas.Brush.Color = row.brush;
        // The table's last row is underlined twice.
        if (row.lastRow)
            DrawHorzLine(canvas, x, y + h + uy, w + ux);
        x += w - ux;
    }
    return x;
}

int ReportRenderer::DrawGridObject(const TStringGrid& grid, int FirstRow, bool HeaderMode, Canvas& canvas, int y)
{
    const int uy = Uy();
    Canvas* const outerCanvas = std::exchange(gridCanvas_, &canvas);
    CellTextColor = CurTextColor;
    const TFont savedFont = canvas.Font;
    canvas.Font = FirstRow < grid.FixedRows() ? CurHeaderFont : grid.Font();
    const TColor savedPen = canvas.Pen.Color;
    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = clBlack;

    const bool knownObject = CurObject >= 0 && CurObject < report_.ObjectCount();
    int x0 = geometry_.LeftMargin;
    if (HeaderMode) {
        if (knownObject && CurObject < static_cast<int>(placements_.size()))
            x0 = placements_[CurObject].X0;
    } else if (knownObject) {
        PlaceGrid(grid, HeaderMode, y, x0);
        pageFirstDataRow_ = -1;
    }

    const int limit = PageBodyLimit(kGridRowFooterOverlap);
    const int rowCells = std::clamp(grid.ColCount(), 1, ReportColumnSlots);
    const int rowRight = RowRightEdge(grid, x0);
    const int last = HeaderMode ? std::min(FirstRow, grid.RowCount() - 1) : grid.RowCount() - 1;
    bool placedAny = false;
    for (int r = std::max(FirstRow, 0); r <= last; ++r) {
        if (!HeaderMode)
            CurRow = r;
        else
            canvas.Font = CurHeaderFont;
        const int height = grid.RowHeights(r);
        if (height <= 0)
            continue;
        const int h = ReportLength(height) * uy;
        if (!HeaderMode && !Paginating()) {
            if (IsPageStart(PageCount, CurObject, r)) {
                canvas.Font = r < grid.FixedRows() ? CurHeaderFont : grid.Font();
                StartReportPage(true);
                break; // the page has ended: nothing further of this grid is on it
            }
        } else if (!HeaderMode && (y + h >= limit || pageCells_ + rowCells > MaxPageCells)) {
            canvas.Font = r < grid.FixedRows() ? CurHeaderFont : grid.Font();
            StartReportPage(true);
            TopRuleNeeded = true;
            canvas.Font = grid.Font();
            y = CurY + 20 * uy;
            pageFirstDataRow_ = -1;
            if (!placedAny) {
                PrevObjectTop = y;
                prevObjectTopPage_ = PageCount;
            }
            // The new page shows the fixed rows already: go on with the first data row.
            if (r < grid.FixedRows() && FixedRowsRepeated()) {
                r = grid.FixedRows() - 1;
                continue;
            }
        }
        placedAny = true;
        pageCells_ += rowCells;
        canvas.Font = grid.Font();
        const std::string_view attr = RowAttr(r);
        const bool caption = !Contains(attr, "<R>") && Contains(attr, "<CLEAR");
        if (!DrawEnabled) {
            // Measuring: the cells would draw nothing and leave only the row's right end behind.
            if (!caption) {
                if (!HeaderMode)
                    PrevObjectRight = rowRight;
                TopRuleNeeded = false;
            }
            y += h - uy;
            continue;
        }
        if (caption) {
            DrawCaptionRow(grid, r, x0, y, h);
            continue;
        }
        const bool nextStartsPage = !HeaderMode && r >= grid.FixedRows() && NextVisibleRowStartsPage(grid, r, y + h - uy);
        const int right = DrawGridRowCells(grid, r, x0, y, h, nextStartsPage);
        if (!HeaderMode)
            PrevObjectRight = right;
        TopRuleNeeded = false;
        y += h - uy;
    }

    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = savedPen;
    canvas.Font = savedFont;
    gridCanvas_ = outerCanvas;
    return y;
}
