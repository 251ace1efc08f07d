// TZuStringGrid: the grid's own cell drawing, and fitting a row's picture into a box.
#include "ZuStringGrid.h"

#include "Canvas.h"
#include "CellMarkers.h"
#include "CellText.h"
#include "PictureFit.h"
#include "ZuLib.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kGraphicMarker = CellMarkers::Graphic;
constexpr std::string_view kMemoMarker = CellMarkers::Memo;
constexpr std::string_view kShadeMarker = CellMarkers::Shade;
constexpr std::string_view kMemoBreak{&CellMarkers::LineBreak, 1};
constexpr std::string_view kMultiLineBreak{&CellMarkers::MultiLineBreak, 1};
constexpr std::string_view kGroupMark{&CellMarkers::GroupMark, 1};

constexpr int kMaxCellTexts = 257;
constexpr int kMaxHeaderParts = 6;

constexpr TColor kGrandTotalShade = 0xE7E7E7;
constexpr TColor kTotalShade = 0xF0F0F0;
constexpr TColor kSubTotalShade = 0xF5F5F5;
constexpr TColor kAlternateRowShade = 0xFAFAFA;
constexpr TColor kTextOnHighlight = 0xFFFFFF;
constexpr TColor kMultiLineRule = 0x808080;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string WithoutShadeMarker(std::string_view text) { return ReplaceAllText(text, kShadeMarker, ""); }

// The facts of the cell being drawn that every step reads.
struct DrawnCell {
    int Col = 0;
    int Row = 0;
    TRect Rect;
    bool Fixed = false;     // the draw state says fixed
    bool HeaderRow = false; // above the first data row
    bool DataCell = false;  // a data row outside the fixed columns
    std::string_view Text;
    bool Memo = false;
    bool MultiLine = false;
    int TH = 0; // height of "Yy" in the font handed over
    int Lines = 1;
    int Align = 1;
    bool GroupHeader = false;
    std::string Caption;    // group caption, trimmed
    std::string ColumnName; // of a group header cell
};

void Line(Canvas& canvas, TPoint from, TPoint to)
{
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

// Draws one line or frame in a pen colour, then puts the colour before it back.
template <typename Draw>
void InPenColour(Canvas& canvas, TColor colour, Draw draw)
{
    const TColor saved = canvas.Pen.Color;
    canvas.Pen.Color = colour;
    draw();
    canvas.Pen.Color = saved;
}

void LineIn(Canvas& canvas, TColor colour, TPoint from, TPoint to)
{
    InPenColour(canvas, colour, [&] { Line(canvas, from, to); });
}

void BlackLine(Canvas& canvas, TPoint from, TPoint to) { LineIn(canvas, clBlack, from, to); }

// A black rectangle, its inside filled with the brush.
void BlackRectangle(Canvas& canvas, const TRect& rect)
{
    InPenColour(canvas, clBlack, [&] { canvas.Rectangle(rect); });
}

// The frame of a box lies on the grid lines around it.
TRect FrameOf(const TRect& box) { return {box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1}; }

TRect Union(const TRect& a, const TRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

int AlignedX(int code, int left, int right, int width)
{
    switch (code) {
    case 2:
    case 12:
        return left + (right - left - width) / 2;
    case 3:
    case 13:
        return right - width - 1;
    default:
        return left + 1;
    }
}

// A text centred both ways in a box, by the height of "Y" in the font in use; clipped to the cell and
// the box, which may lie outside the cell.
void DrawCentred(Canvas& canvas, const TRect& box, const TRect& cell, std::string_view text)
{
    const int x = box.Left + (box.Width() - canvas.TextWidth(text)) / 2;
    const int y = box.Top + (box.Height() - canvas.TextHeight("Y")) / 2;
    canvas.TextOutClipped(Union(cell, box), x, y, text);
}

DrawnCell DescribeCell(const TZuStringGrid& grid, const Canvas& canvas, int col, int row, const TRect& rect,
                       TGridDrawState state)
{
    DrawnCell cell;
    cell.Col = col;
    cell.Row = row;
    cell.Rect = rect;
    cell.Fixed = (state & gdFixed) != 0;
    cell.HeaderRow = row < grid.FixedRows();
    cell.DataCell = !cell.HeaderRow && col >= grid.FixedCols();
    cell.Text = grid.Cells(col, row);
    if (!cell.HeaderRow) {
        cell.Memo = Contains(cell.Text, kMemoMarker);
        cell.MultiLine = !cell.Memo && Contains(cell.Text, kMultiLineBreak);
    }
    cell.TH = canvas.TextHeight("Yy");
    cell.Lines = grid.ColumnLines(col);
    cell.Align = grid.ColumnAlign(col);
    if (cell.HeaderRow) {
        std::array<std::string, kMaxHeaderParts> parts;
        cell.GroupHeader = SplitBySeparator(cell.Text, kGroupMark, parts) > 1;
        if (cell.GroupHeader) {
            cell.Caption = WithoutShadeMarker(TrimBlanks(parts[0]));
            cell.ColumnName = WithoutShadeMarker(parts[1]);
        }
    }
    return cell;
}

// The shade of a data cell while cell colours are on; none leaves the brush as handed over.
std::optional<TColor> CellShade(const TZuStringGrid& grid, const DrawnCell& cell)
{
    const TColor columnColour = grid.ColumnColor(cell.Col);
    if (columnColour > 0)
        return columnColour;
    if (Contains(cell.Text, kShadeMarker))
        return grid.FixedColor();
    const std::string attribute = grid.GetRowAttr(cell.Row);
    if (attribute.starts_with("<GT"))
        return kGrandTotalShade;
    if (attribute.starts_with("<TT"))
        return kTotalShade;
    if (attribute.starts_with("<ST"))
        return kSubTotalShade;
    if ((cell.Row - grid.FixedRows()) % 2 != 0)
        return kAlternateRowShade;
    return std::nullopt;
}

void DrawFrame(const TZuStringGrid& grid, Canvas& canvas, const DrawnCell& cell)
{
    const TRect& r = cell.Rect;
    if (!cell.Fixed) {
        if (cell.Align >= 10) {
            canvas.Brush.Color = grid.FixedColor();
            canvas.FillRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
        }
        return;
    }
    if (!grid.Ctl3D()) {
        // A group header cell gets its boxes with its content.
        if (!cell.GroupHeader)
            BlackRectangle(canvas, FrameOf(r));
        return;
    }
    if (!cell.GroupHeader) {
        canvas.DrawEdge(r, EdgeAll);
        BlackLine(canvas, {r.Right, r.Top}, {r.Right, r.Bottom});
        return;
    }
    if (cell.Col == 0 || !Contains(grid.Cells(cell.Col - 1, cell.Row), kGroupMark))
        canvas.DrawEdge(r, EdgeLeft);
    const int middle = r.Top + r.Height() / 2;
    canvas.DrawEdge({r.Left, r.Top, r.Right, middle}, EdgeTop | EdgeBottom);
    canvas.DrawEdge(r, EdgeBottom);
    canvas.DrawEdge({r.Left, middle + 1, r.Right, r.Bottom}, EdgeLeft);
    BlackLine(canvas, {r.Right, middle + 1}, {r.Right, r.Bottom});
}

// The texts of columns Col, Col + 1, ... in the cell's row; empty beyond the last column.
std::vector<std::string_view> GatherTexts(const TZuStringGrid& grid, const DrawnCell& cell, int count)
{
    std::vector<std::string_view> texts(count);
    for (int k = 0; k < count; ++k)
        texts[k] = grid.Cells(cell.Col + k, cell.Row);
    return texts;
}

// A memo cell's lines after the first from the top, or a multi-line cell's block centred vertically.
void DrawCellLines(Canvas& canvas, const DrawnCell& cell)
{
    const std::string text = WithoutShadeMarker(cell.Text);
    const TRect& r = cell.Rect;
    std::vector<std::string> lines(kMaxCellTexts);
    if (cell.Memo) {
        const int count = SplitBySeparator(text, kMemoBreak, lines);
        for (int j = 1; j < count; ++j)
            canvas.TextOutClipped(r, r.Left + 1, r.Top + 1 + (j - 1) * cell.TH, lines[j]);
        return;
    }
    const int count = SplitBySeparator(text, kMultiLineBreak, lines);
    const int blockTop = std::max(r.Top, r.Top - 1 + (r.Height() - canvas.TextHeight("Y") * count) / 2);
    for (int j = 0; j < count; ++j)
        canvas.TextOutClipped(r, r.Left + 1, blockTop + 1 + j * cell.TH, lines[j]);
}

// The cell's picture fitted into a box; a cell whose row has no picture stays filled.
void DrawCellPicture(const TZuStringGrid& grid, Canvas& canvas, int col, int row, int x, int y, int width, int height)
{
    if (const Picture* picture = grid.CellPicture(col, row))
        DrawGraphicFit(canvas, x, y, width, height, *picture);
}

// A merged header's owner spans the columns that name it: to the left of it and to the right.
TRect WidenedByMergedColumns(const TZuStringGrid& grid, int owner, TRect box)
{
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (c == owner || grid.ColumnMerge(c) != owner)
            continue;
        const int extent = grid.ColWidths(c) + grid.GridLineWidth();
        if (c < owner)
            box.Left -= extent;
        else
            box.Right += extent;
    }
    return box;
}

// The caption over the run of group header cells ending here and the column name below it; returns
// the lower box.
TRect DrawGroupCaption(const TZuStringGrid& grid, Canvas& canvas, const DrawnCell& cell)
{
    const TRect& r = cell.Rect;
    int run = 0;
    for (int c = cell.Col - 1; c >= 0 && Contains(grid.Cells(c, cell.Row), kGroupMark); --c)
        run += grid.ColWidths(c) + grid.GridLineWidth();
    const TRect captionBox{r.Left - run, r.Top, r.Right, r.Top + r.Height() / 2};
    TRect lower;
    if (grid.Ctl3D()) {
        if (!cell.Caption.empty()) {
            canvas.DrawEdge(captionBox, EdgeLeft | EdgeRight);
            BlackLine(canvas, {captionBox.Right, captionBox.Top}, {captionBox.Right, captionBox.Bottom});
        }
        canvas.DrawEdge(captionBox, EdgeTop);
        DrawCentred(canvas, captionBox, r, cell.Caption);
        canvas.DrawEdge(captionBox, EdgeBottom);
        BlackLine(canvas, {captionBox.Left, captionBox.Bottom - 1}, {captionBox.Right - 1, captionBox.Bottom - 1});
        lower = {r.Left, captionBox.Bottom, r.Right, r.Bottom};
        canvas.DrawEdge(lower, EdgeTop);
        BlackLine(canvas, {lower.Left, lower.Top}, {lower.Right - 1, lower.Top});
        canvas.DrawEdge(lower, EdgeLeft | EdgeRight);
    } else {
        if (!cell.Caption.empty()) {
            const TRect captionFrame{captionBox.Left - 1, r.Top - 1, captionBox.Right + 1, captionBox.Bottom};
            BlackRectangle(canvas, captionFrame);
            DrawCentred(canvas, captionFrame, r, cell.Caption);
        }
        lower = {r.Left - 1, captionBox.Bottom - 1, r.Right + 1, r.Bottom + 1};
        BlackRectangle(canvas, lower);
    }
    DrawCentred(canvas, lower, r, cell.ColumnName);
    return lower;
}

// Several columns stacked in one cell, a header's merged box or a group header's caption.
void DrawStackedLines(const TZuStringGrid& grid, Canvas& canvas, const DrawnCell& cell)
{
    const TRect& r = cell.Rect;
    // A group header needs its one line also where the column asks for none.
    const int n = std::min(cell.GroupHeader ? std::max(cell.Lines, 1) : cell.Lines, kMaxCellTexts);
    const std::vector<std::string_view> texts = GatherTexts(grid, cell, n);
    const int lineH = r.Height() / n;
    const bool ctl3D = grid.Ctl3D();
    const bool ownsMergedHeader = grid.ColumnMerge(cell.Col) == cell.Col;
    int top = r.Top;
    for (int i = 1; i <= n; ++i, top += lineH) {
        TRect box{r.Left, top, r.Right, top + lineH};
        TRect textBox = box;
        if (cell.Fixed || cell.HeaderRow) {
            bool framed = false;
            if (i == 1 && cell.HeaderRow && ownsMergedHeader) {
                box = WidenedByMergedColumns(grid, cell.Col, box);
                canvas.FillRect(box);
                if (ctl3D) {
                    canvas.DrawEdge(box, EdgeLeft | EdgeRight);
                } else {
                    BlackRectangle(canvas, FrameOf(box));
                    framed = true;
                }
            } else if (i == 1 && cell.GroupHeader) {
                box = DrawGroupCaption(grid, canvas, cell);
            }
            if (ctl3D) {
                canvas.DrawEdge(box, EdgeTop);
                BlackLine(canvas, {box.Left, box.Top - 1}, {box.Right, box.Top - 1});
                if (i < n)
                    canvas.DrawEdge(box, EdgeBottom);
                if (cell.GroupHeader && !cell.Caption.empty()) {
                    canvas.DrawEdge(r, EdgeRight);
                    BlackLine(canvas, {r.Right, r.Top}, {r.Right, r.Bottom});
                }
            } else if (!cell.GroupHeader && !ownsMergedHeader) {
                BlackRectangle(canvas, FrameOf(box));
                framed = true;
            }
            textBox = framed ? FrameOf(box) : box;
        }
        if (!cell.HeaderRow && i < n)
            Line(canvas, {r.Left, top + lineH}, {r.Right, top + lineH});
        // A group header shows only its first line: the caption and the column name drawn with it.
        if (cell.GroupHeader)
            return;
        const std::string text = WithoutShadeMarker(texts[i - 1]);
        if (text == kGraphicMarker) {
            DrawCellPicture(grid, canvas, cell.Col + i - 1, cell.Row, box.Left, top, box.Width(), lineH);
        } else if (cell.Memo || cell.MultiLine) {
            DrawCellLines(canvas, cell);
        } else {
            const int width = canvas.TextWidth(text);
            const int x = cell.HeaderRow && grid.CenterHeader ? textBox.Left + (textBox.Width() - width) / 2
                                                              : AlignedX(cell.Align, textBox.Left, textBox.Right, width);
            canvas.TextOutClipped(Union(r, textBox), x, top + (lineH - cell.TH) / 2, text);
        }
    }
}

void DrawSideBySide(const TZuStringGrid& grid, Canvas& canvas, const DrawnCell& cell)
{
    const TRect& r = cell.Rect;
    const int m = std::min(-cell.Lines, kMaxCellTexts);
    const std::vector<std::string_view> texts = GatherTexts(grid, cell, m);
    const int w = r.Width() / m;
    int x = r.Left;
    for (int i = 1; i <= m; ++i, x += w) {
        if (cell.Fixed && grid.Ctl3D())
            canvas.DrawEdge({x, r.Top, x + w, r.Bottom}, i < m ? EdgeLeft | EdgeRight : EdgeLeft);
        else if (i < m)
            Line(canvas, {x + w, r.Top}, {x + w, r.Bottom});
        canvas.TextOutClipped(r, x, r.Top + (r.Height() - cell.TH) / 2, WithoutShadeMarker(texts[i - 1]));
    }
}

// Whether a clear column left of col has different texts in row and otherRow, among those that
// compared(kind, text in row, text in otherRow) lets count.
template <typename Compared>
bool EarlierClearColumnDiffers(const TZuStringGrid& grid, int col, int row, int otherRow, Compared compared)
{
    for (int j = 0; j < col; ++j) {
        const int kind = grid.ColumnClear(j);
        if (kind <= 0)
            continue;
        const std::string_view here = grid.Cells(j, row);
        const std::string_view there = grid.Cells(j, otherRow);
        if (compared(kind, here, there) && here != there)
            return true;
    }
    return false;
}

// A repeated value below the first data row is not shown while the earlier clear columns agree.
bool SuppressedAsRepeated(const TZuStringGrid& grid, const DrawnCell& cell)
{
    const int kind = grid.ColumnClear(cell.Col);
    if (cell.Row <= grid.FixedRows() || (kind != 1 && kind != 2))
        return false;
    const bool repeats = cell.Text == grid.Cells(cell.Col, cell.Row - 1) || (kind == 2 && cell.Text.empty());
    return repeats && !EarlierClearColumnDiffers(grid, cell.Col, cell.Row, cell.Row - 1,
                                                 [](int kind, std::string_view here, std::string_view) {
                                                     return !(kind == 2 && here.empty());
                                                 });
}

void DrawOneText(const TZuStringGrid& grid, Canvas& canvas, const DrawnCell& cell)
{
    const TRect& r = cell.Rect;
    const std::string text = WithoutShadeMarker(cell.Text);
    if (text == kGraphicMarker) {
        DrawCellPicture(grid, canvas, cell.Col, cell.Row, r.Left, r.Top, r.Width(), r.Height());
        return;
    }
    if (cell.HeaderRow && grid.CenterHeader) {
        const int x = r.Left + (r.Width() - canvas.TextWidth(text)) / 2;
        canvas.TextOutClipped(r, x, r.Top + (r.Height() - cell.TH) / 2, text);
        return;
    }
    if (SuppressedAsRepeated(grid, cell))
        return;
    if (cell.Memo || cell.MultiLine) {
        DrawCellLines(canvas, cell);
        return;
    }
    const int x = AlignedX(cell.Align, r.Left, r.Right, canvas.TextWidth(text));
    canvas.TextOutClipped(r, x, r.Top + (r.Height() - cell.TH) / 2, text);
}

// The line under a cell whose value runs on into the next row is hidden, unless the next row is a
// grand total or an earlier clear column changes there.
bool BottomLineHidden(const TZuStringGrid& grid, const DrawnCell& cell)
{
    const int kind = grid.ColumnClear(cell.Col);
    const int next = cell.Row + 1;
    if (kind <= 0 || next >= grid.RowCount() || grid.GetRowAttr(next).starts_with("<GT"))
        return false;
    const std::string_view below = grid.Cells(cell.Col, next);
    if (cell.Text == below)
        return !EarlierClearColumnDiffers(grid, cell.Col, cell.Row, next,
                                          [](int kind, std::string_view here, std::string_view there) {
                                              return !(kind == 2 && (here.empty() || there.empty()));
                                          });
    if (kind == 2 && below.empty())
        return !EarlierClearColumnDiffers(grid, cell.Col, cell.Row, next,
                                          [](int, std::string_view here, std::string_view) { return !here.empty(); });
    return false;
}

} // namespace

void TZuStringGrid::OwnerDrawCell(TStringGrid&, Canvas& canvas, int ACol, int ARow, const TRect& Rect,
                                  TGridDrawState State)
{
    const DrawnCell cell = DescribeCell(*this, canvas, ACol, ARow, Rect, State);
    const bool picture = cell.Text == kGraphicMarker;

    if (cell.DataCell && RowColoring) {
        if (!picture)
            if (const auto shade = CellShade(*this, cell))
                canvas.Brush.Color = *shade;
        canvas.Font = Font();
    }
    if (ACol == Col() && ARow == Row() && !picture)
        canvas.Brush.Color = clHighlight;
    if (canvas.Brush.Color == clHighlight)
        canvas.Font.Color = kTextOnHighlight;
    if (cell.HeaderRow && HasHeaderFont)
        canvas.Font = HeaderFont;

    canvas.FillRect(Rect);
    DrawFrame(*this, canvas, cell);
    if (cell.Lines > 1 || cell.GroupHeader)
        DrawStackedLines(*this, canvas, cell);
    else if (cell.Lines < -1)
        DrawSideBySide(*this, canvas, cell);
    else
        DrawOneText(*this, canvas, cell);

    if (cell.DataCell) {
        const TPoint bottomLeft{Rect.Left, Rect.Bottom};
        const TPoint bottomRight{Rect.Right, Rect.Bottom};
        if (BottomLineHidden(*this, cell))
            LineIn(canvas, canvas.Brush.Color, bottomLeft, bottomRight);
        else if (HasMultiLines)
            LineIn(canvas, kMultiLineRule, bottomLeft, bottomRight);
        else
            Line(canvas, bottomLeft, bottomRight);
        if (ACol >= ColCount() - 1) {
            const TPoint top{Rect.Right, Rect.Top};
            const TPoint belowBottom{Rect.Right, Rect.Bottom + 1};
            if (HasMultiLines)
                LineIn(canvas, kMultiLineRule, top, belowBottom);
            else
                Line(canvas, top, belowBottom);
        }
    }

    // The handler assigned before the grid's own drawing still sees every cell, after the grid.
    if (SavedDrawCell)
        SavedDrawCell(*this, canvas, ACol, ARow, Rect, State);
}

void DrawGraphicFit(Canvas& canvas, int X, int Y, int Width, int Height, const Picture& Graphic)
{
    const int gw = Graphic.Width();
    const int gh = Graphic.Height();
    canvas.FillRect({X, Y, X + Width, Y + Height});
    // Nothing to scale without a box or a picture.
    if (Width <= 0 || Height <= 0 || gw <= 0 || gh <= 0)
        return;
    const TPoint drawn = FittedSize(Width, Height, gw, gh);
    canvas.StretchDraw({X, Y, X + drawn.X, Y + drawn.Y}, Graphic);
}
