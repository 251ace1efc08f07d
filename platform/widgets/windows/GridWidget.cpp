/*
 * Draws a TStringGrid inside a scroll area and drives it by keyboard and mouse. The widget
 * registers as the grid's observer. Each change notice either marks the layout dirty for one
 * queued rebuild or rebuilds at once, and every query and paint first calls EnsureLayout. Layouts
 * are recomputed from the grid's extents on each use: fixed cells from pixel 0, then scrolling
 * cells from leftCol_ and topRow_ up to the viewport's edge. The scroll bars count cells, not
 * pixels, so their values are leftCol_ and topRow_ themselves, and syncingScrollBars_ stops the
 * echo when the code sets them.
 */
#include "GridWidget.h"

#include "PainterCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// The sizing zone around a line: a few pixels either side, as the class library's grid had it.
constexpr int kSizingZone = 7;

// The grid's data lines are silver, or grey on a silver grid.
TColor DataLineColour(TColor gridColour) { return ColorToRGB(gridColour) == clSilver ? clGray : clSilver; }

} // namespace

// Starts scrolled to the first scrolling column and row, with the grid's current cell as both ends
// of the selection.
GridWidget::GridWidget(TStringGrid& grid, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid), topRow_(grid.FixedRows()), leftCol_(grid.FixedCols()),
      current_{grid.Col(), grid.Row()}, anchor_(current_)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips clearing the viewport before painting; PaintCells fills every pixel itself,
    // including the space past the last cell.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, which mouseMoveEvent uses to switch to the
    // sizing cursor.
    viewport()->setMouseTracking(true);
    grid_.SetObserver(this);
    UpdateLayout();
}

GridWidget::~GridWidget()
{
    // Unregisters, so the grid stops calling a widget that is being destroyed.
    grid_.SetObserver(nullptr);
}

// ---- Following the grid --------------------------------------------------------------------------

void GridWidget::GridChanged(TStringGrid&)
{
    // Only marks the layout, so a run of changes costs a single rebuild.
    ScheduleLayout();
    viewport()->update();
}

void GridWidget::GridRefresh(TStringGrid&)
{
    // While redraw is off the refresh is dropped; GridRedrawSwitched rebuilds when redraw comes
    // back on.
    if (!grid_.RedrawOn())
        return;
    UpdateLayout();
    // repaint paints at once, unlike update, which queues the paint.
    viewport()->repaint();
}

void GridWidget::GridRedrawSwitched(TStringGrid&, bool redrawOn)
{
    // Disabling updates on the viewport suppresses painting while redraw is off.
    viewport()->setUpdatesEnabled(redrawOn);
    if (redrawOn) {
        UpdateLayout();
        viewport()->update();
    }
}

// Rows arrive one change at a time; the scroll bars follow once the changes have settled.
void GridWidget::ScheduleLayout()
{
    layoutDirty_ = true;
    // A rebuild is already queued; the dirty flag set above is all it needs.
    if (layoutScheduled_)
        return;
    layoutScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a change made during the rebuild queues another one.
            layoutScheduled_ = false;
            EnsureLayout();
        },
        Qt::QueuedConnection);
}

void GridWidget::EnsureLayout()
{
    if (layoutDirty_)
        UpdateLayout();
}

void GridWidget::UpdateLayout()
{
    layoutDirty_ = false;
    // setRange can clamp a bar's value, which calls scrollContentsBy; the flag keeps that from
    // moving the grid while the ranges are half set.
    syncingScrollBars_ = true;
    // The maximum is the first column that still shows the last column whole at the right edge, so
    // the grid never scrolls past its end.
    horizontalScrollBar()->setRange(grid_.FixedCols(), MaxLeftCol(grid_.ColCount() - 1));
    verticalScrollBar()->setRange(grid_.FixedRows(), MaxTopRow(grid_.RowCount() - 1));
    syncingScrollBars_ = false;
    // Re-applies the current position so leftCol_ and topRow_ fall inside the new ranges, for
    // example after rows were removed.
    MoveTopLeft(leftCol_, topRow_);
    const Layout layout = CurrentLayout();
    // Page step is the count of whole scrolling cells after the first, at least 1. With top row 5
    // and row 12 the last whole one, a page moves 7 rows.
    horizontalScrollBar()->setPageStep(std::max(1, layout.Cols.LastFullVisible - leftCol_));
    verticalScrollBar()->setPageStep(std::max(1, layout.Rows.LastFullVisible - topRow_));
}

// ---- Layout --------------------------------------------------------------------------------------

int GridWidget::ColExtent(int col) const { return grid_.ColWidths(col); }
int GridWidget::RowExtent(int row) const { return grid_.RowHeights(row); }

// An axis has lines between its cells when either of its line options is on.
int GridWidget::ColLineWidth() const
{
    // One width serves both the fixed and data areas; the space is reserved when either option is
    // set, even if only one area draws its lines.
    return grid_.Options() & (goFixedVertLine | goVertLine) ? grid_.GridLineWidth() : 0;
}

int GridWidget::RowLineWidth() const
{
    return grid_.Options() & (goFixedHorzLine | goHorzLine) ? grid_.GridLineWidth() : 0;
}

namespace {

// Positions are summed in 64 bits, as any number of cells of any size may come before the viewport's
// end; a cell's ends are held within half the int range, so that drawing arithmetic on them cannot
// overflow. Only what shows is laid out, so this changes nothing on the screen.
int HeldPosition(long long position)
{
    // Example: a position of 3,000,000,000 is held at INT_MAX / 2, which is 1,073,741,823.
    return static_cast<int>(std::clamp<long long>(position, std::numeric_limits<int>::min() / 2,
                                                  std::numeric_limits<int>::max() / 2));
}

// Expects an empty layout. Appends the fixed cells, then scrolling cells from first onward, each
// followed by lineWidth pixels of line. FixedBoundary is where scrolling cells begin; GridBoundary
// is where drawn cells end, capped at the viewport's extent once a cell runs past it.
template <typename ExtentOf>
void LayOut(auto& layout, int count, int fixedCount, int first, int viewportExtent, int lineWidth, ExtentOf extentOf)
{
    layout.LineWidth = lineWidth;
    long long position = 0;
    for (int i = 0; i < fixedCount; ++i) {
        const long long extent = extentOf(i);
        layout.Cells.push_back({i, HeldPosition(position), HeldPosition(position + extent)});
        position += extent + lineWidth;
    }
    layout.FixedCount = layout.Cells.size();
    layout.FixedBoundary = HeldPosition(position);
    layout.GridBoundary = HeldPosition(position);
    // If no scrolling cell shows whole, LastFullVisible stays first, so page steps still move one
    // cell.
    layout.LastFullVisible = first;
    for (int i = first; i < count; ++i) {
        const long long start = position;
        const long long extent = extentOf(i);
        position += extent + lineWidth;
        // The line after a cell may hang off the edge. With a viewport of 100 and lines of 1, a
        // cell from 60 to 100 has position 101, which is not above 101, so it counts as whole.
        if (position > viewportExtent + lineWidth) {
            // Partly shown.
            if (start < viewportExtent)
                layout.Cells.push_back({i, HeldPosition(start), HeldPosition(start + extent)});
            layout.GridBoundary = viewportExtent;
            return;
        }
        layout.Cells.push_back({i, HeldPosition(start), HeldPosition(start + extent)});
        layout.GridBoundary = HeldPosition(position);
        layout.LastFullVisible = i;
    }
}

// The first scrolling cell that shows cell last at the far end of the viewport, by the extents.
template <typename ExtentOf>
int FirstCellShowing(int last, int fixedCount, int viewportExtent, int fixedBoundary, int lineWidth, ExtentOf extentOf)
{
    int result = last;
    long long line = static_cast<long long>(viewportExtent) + lineWidth;
    for (int i = last; i >= fixedCount; --i) {
        const long long extent = extentOf(i);
        // Cells of no size take no room and are passed over, so they become the result only
        // through the case below.
        if (extent <= 0)
            continue;
        line -= extent + lineWidth;
        if (line < fixedBoundary) {
            // When last is hidden and even the nearest shown cell cannot fit, that shown cell is
            // returned instead of the hidden one.
            if (result == last && extentOf(last) <= 0)
                result = i;
            break;
        }
        result = i;
    }
    return result;
}

} // namespace

GridWidget::AxisLayout GridWidget::LayoutCols(int leftCol) const
{
    AxisLayout layout;
    LayOut(layout, grid_.ColCount(), grid_.FixedCols(), leftCol, viewport()->width(), ColLineWidth(),
           [this](int col) { return ColExtent(col); });
    return layout;
}

GridWidget::AxisLayout GridWidget::LayoutRows(int topRow) const
{
    AxisLayout layout;
    LayOut(layout, grid_.RowCount(), grid_.FixedRows(), topRow, viewport()->height(), RowLineWidth(),
           [this](int row) { return RowExtent(row); });
    return layout;
}

GridWidget::Layout GridWidget::CurrentLayout() const { return {LayoutCols(leftCol_), LayoutRows(topRow_)}; }

int GridWidget::MaxLeftCol(int lastCol) const
{
    // Laying out from ColCount places no scrolling cells, so only the fixed width is taken from
    // this layout.
    return FirstCellShowing(lastCol, grid_.FixedCols(), viewport()->width(), LayoutCols(grid_.ColCount()).FixedBoundary,
                            ColLineWidth(), [this](int col) { return ColExtent(col); });
}

int GridWidget::MaxTopRow(int lastRow) const
{
    return FirstCellShowing(lastRow, grid_.FixedRows(), viewport()->height(),
                            LayoutRows(grid_.RowCount()).FixedBoundary, RowLineWidth(),
                            [this](int row) { return RowExtent(row); });
}

TRect GridWidget::CellRect(int col, int row)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    // Only laid-out cells are found, so a cell scrolled out of view gives an empty rect.
    const auto colAt = std::ranges::find(layout.Cols.Cells, col, &AxisCell::Index);
    const auto rowAt = std::ranges::find(layout.Rows.Cells, row, &AxisCell::Index);
    if (colAt == layout.Cols.Cells.end() || rowAt == layout.Rows.Cells.end())
        return {};
    const TRect rect{colAt->Start, rowAt->Start, colAt->End, rowAt->End};
    // A cell of zero width or height also gives an empty TRect.
    return rect.IsEmpty() ? TRect{} : rect;
}

std::optional<TPoint> GridWidget::CellAt(QPoint point)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    const auto find = [](const AxisLayout& axis, int position) -> std::optional<int> {
        // Points past GridBoundary, such as the blank space after the last cell, hit no cell.
        if (position < 0 || position >= axis.GridBoundary)
            return std::nullopt;
        // Each cell owns the line after it, so a point on the line between columns 3 and 4 reports
        // column 3; cells of negative extent are skipped.
        for (const AxisCell& cell : axis.Cells)
            if (cell.End >= cell.Start && position >= cell.Start && position < cell.End + axis.LineWidth)
                return cell.Index;
        return std::nullopt;
    };
    const auto col = find(layout.Cols, point.x());
    const auto row = find(layout.Rows, point.y());
    if (!col || !row)
        return std::nullopt;
    return TPoint{*col, *row};
}

// ---- Scrolling and the current cell --------------------------------------------------------------

int GridWidget::TopRow()
{
    EnsureLayout();
    return topRow_;
}

void GridWidget::SetTopRow(int row)
{
    EnsureLayout();
    MoveTopLeft(leftCol_, row);
}

int GridWidget::LeftCol()
{
    EnsureLayout();
    return leftCol_;
}

void GridWidget::SetLeftCol(int col)
{
    EnsureLayout();
    MoveTopLeft(col, topRow_);
}

void GridWidget::MoveTopLeft(int col, int row)
{
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    // Clamping to the bars' ranges keeps the view out of the fixed cells and short of scrolling
    // past the last place that shows the end.
    col = std::clamp(col, across->minimum(), across->maximum());
    row = std::clamp(row, down->minimum(), down->maximum());
    const bool moved = col != leftCol_ || row != topRow_;
    leftCol_ = col;
    topRow_ = row;
    // Setting the values would otherwise come back through scrollContentsBy and re-enter this
    // method.
    syncingScrollBars_ = true;
    across->setValue(col);
    down->setValue(row);
    syncingScrollBars_ = false;
    // Neither the repaint nor OnTopLeftChanged happens when the position is unchanged.
    if (!moved)
        return;
    viewport()->update();
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void GridWidget::scrollContentsBy(int, int)
{
    // Reached when the user moves a scroll bar. The pixel deltas are ignored because the bar
    // values are cell indexes.
    if (!syncingScrollBars_)
        MoveTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

TGridRect GridWidget::Selection() const
{
    const TPoint current{grid_.Col(), grid_.Row()};
    // If the grid's current cell was changed outside this widget, the stored anchor no longer
    // applies and the selection is that one cell.
    const TPoint anchor = current == current_ ? anchor_ : current;
    return {std::min(anchor.X, current.X), std::min(anchor.Y, current.Y), std::max(anchor.X, current.X),
            std::max(anchor.Y, current.Y)};
}

void GridWidget::MoveCurrent(int col, int row, bool moveAnchor)
{
    // Same test as Selection: a current cell moved elsewhere becomes the anchor, so a Shift move
    // extends from there.
    if (TPoint{grid_.Col(), grid_.Row()} != current_)
        anchor_ = {grid_.Col(), grid_.Row()};
    current_ = {col, row};
    // Without goRangeSelect the selection is always the single current cell.
    if (moveAnchor || !(grid_.Options() & goRangeSelect))
        anchor_ = current_;
    grid_.SetCol(col);
    grid_.SetRow(row);
    ClampInView(col, row);
    viewport()->update();
}

// Scrolls just far enough for the cell to show whole.
void GridWidget::ClampInView(int col, int row)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    int left = leftCol_;
    int top = topRow_;
    // Moving back puts the cell first in view; moving forward uses MaxLeftCol or MaxTopRow, so the
    // cell lands as the last whole one.
    if (col < leftCol_)
        left = col;
    else if (col > layout.Cols.LastFullVisible)
        left = MaxLeftCol(col);
    if (row < topRow_)
        top = row;
    else if (row > layout.Rows.LastFullVisible)
        top = MaxTopRow(row);
    MoveTopLeft(left, top);
}

// The next column from col in direction step that has room on screen; col itself when there is none.
int GridWidget::ShownColFrom(int col, int step) const
{
    // Columns of no width are stepped over. If none with width is found before the grid's edge,
    // the current column is returned, so the key moves nothing across.
    for (int c = col; c >= grid_.FixedCols() && c < grid_.ColCount(); c += step)
        if (ColExtent(c) > 0)
            return c;
    return grid_.Col();
}

// ---- Keyboard and mouse --------------------------------------------------------------------------

void GridWidget::keyPressEvent(QKeyEvent* event)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    const bool control = event->modifiers() & Qt::ControlModifier;
    // The same page size that UpdateLayout gives the scroll bar's page step.
    const int pageHeight = std::max(1, layout.Rows.LastFullVisible - topRow_);
    int col = grid_.Col();
    int row = grid_.Row();
    int top = topRow_;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        col = ShownColFrom(col - 1, -1);
        break;
    case Qt::Key_Right:
        col = ShownColFrom(col + 1, 1);
        break;
    case Qt::Key_PageDown:
        row += pageHeight;
        // Page keys scroll the view by the same amount as the cursor, so the cursor keeps its
        // place on screen where the clamps allow.
        top += pageHeight;
        break;
    case Qt::Key_PageUp:
        row -= pageHeight;
        top -= pageHeight;
        break;
    case Qt::Key_Home:
        col = ShownColFrom(grid_.FixedCols(), 1);
        if (control)
            row = grid_.FixedRows();
        break;
    case Qt::Key_End:
        col = ShownColFrom(grid_.ColCount() - 1, -1);
        if (control)
            row = grid_.RowCount() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The top row is clamped by MoveTopLeft to the scroll bar's range before the cursor is clamped
    // below.
    MoveTopLeft(leftCol_, top);
    // The clamps keep the cursor out of the fixed cells: Up on the first scrolling row leaves it
    // there.
    col = std::clamp(col, grid_.FixedCols(), grid_.ColCount() - 1);
    row = std::clamp(row, grid_.FixedRows(), grid_.RowCount() - 1);
    // Shift keeps the anchor and extends the selection; MoveCurrent drops the anchor anyway when
    // goRangeSelect is off.
    if (col != grid_.Col() || row != grid_.Row())
        MoveCurrent(col, row, !(event->modifiers() & Qt::ShiftModifier));
}

// Columns are sized on the lines between the fixed rows, rows on those between the fixed columns;
// only scrolling columns and rows are sized.
std::optional<GridWidget::Sizing> GridWidget::SizingAt(QPoint point)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    const auto onLine = [](const AxisLayout& axis, int position, bool columns) -> std::optional<Sizing> {
        // The zone is 7 pixels, or the line width if wider, placed around the cell's end. With a
        // 1-pixel line it runs from 3 pixels before the end to 4 after.
        const int back = axis.LineWidth < kSizingZone ? (kSizingZone - axis.LineWidth) / 2 : 0;
        const int range = std::max(axis.LineWidth, kSizingZone);
        for (std::size_t i = axis.FixedCount; i < axis.Cells.size(); ++i) {
            const int line = axis.Cells[i].End;
            // A cell that ends past GridBoundary is cut off by the viewport, so its end cannot be
            // grabbed.
            if (line > axis.GridBoundary)
                break;
            // Offset remembers how far from the line the press landed, so the dragged line keeps
            // that distance from the pointer.
            if (position >= line - back && position <= line - back + range)
                return Sizing{columns, axis.Cells[i].Index, line, line - position};
        }
        return std::nullopt;
    };
    const TGridOptions options = grid_.Options();
    // Columns are sized only in the fixed rows beside the scrolling columns, not in the corner;
    // rows the other way round.
    if (point.x() > layout.Cols.FixedBoundary && (options & goColSizing)) {
        if (point.y() >= layout.Rows.FixedBoundary)
            return std::nullopt;
        return onLine(layout.Cols, point.x(), true);
    }
    if (point.y() > layout.Rows.FixedBoundary && (options & goRowSizing)) {
        if (point.x() >= layout.Cols.FixedBoundary)
            return std::nullopt;
        return onLine(layout.Rows, point.y(), false);
    }
    return std::nullopt;
}

void GridWidget::FinishSizing()
{
    const Sizing sizing = *sizing_;
    sizing_.reset();
    const Layout layout = CurrentLayout();
    const AxisLayout& axis = sizing.Columns ? layout.Cols : layout.Rows;
    const auto cell = std::ranges::find(axis.Cells, sizing.Index, &AxisCell::Index);
    if (cell != axis.Cells.end()) {
        // Position is where the line was dropped: a drop at pixel 80 on a cell starting at 30
        // gives a width of 50.
        const int size = sizing.Position - cell->Start;
        // A line dragged onto or before the cell's start leaves it as it was.
        if (size > 1) {
            if (sizing.Columns)
                grid_.SetColWidths(sizing.Index, size);
            else
                grid_.SetRowHeights(sizing.Index, size);
        }
    }
    viewport()->update();
}

void GridWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    sizing_ = SizingAt(point);
    // A press on a sizing line starts a drag and leaves the current cell alone.
    if (sizing_)
        return;
    const auto cell = CellAt(point);
    // Presses on fixed cells or outside every cell select nothing.
    if (!cell || cell->X < grid_.FixedCols() || cell->Y < grid_.FixedRows())
        return;
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && (grid_.Options() & goRangeSelect);
    MoveCurrent(cell->X, cell->Y, !extend);
    // Moves with the button held extend the selection until the release clears this.
    selecting_ = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (sizing_) {
        // During a drag only the drawn line follows the pointer; the grid's size changes on
        // release, in FinishSizing.
        sizing_->Position = (sizing_->Columns ? point.x() : point.y()) + sizing_->Offset;
        viewport()->update();
        return;
    }
    if (selecting_) {
        const auto cell = CellAt(point);
        // The anchor is kept, so dragging grows the selection from where the press landed, given
        // goRangeSelect.
        if (cell && cell->X >= grid_.FixedCols() && cell->Y >= grid_.FixedRows()
            && (cell->X != grid_.Col() || cell->Y != grid_.Row()))
            MoveCurrent(cell->X, cell->Y, false);
        return;
    }
    const auto sizing = SizingAt(point);
    // With no button held, the cursor shows whether a press here would start sizing a column or a
    // row.
    viewport()->setCursor(!sizing ? Qt::ArrowCursor : sizing->Columns ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    if (sizing_)
        FinishSizing();
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void GridWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so the focus rectangle, which DrawCellArea draws only while focused, appears or
    // disappears.
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GridWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Scroll ranges and page steps depend on the viewport's size, so they are rebuilt at once.
    UpdateLayout();
    viewport()->update();
}

// ---- Painting ------------------------------------------------------------------------------------

void GridWidget::paintEvent(QPaintEvent*)
{
    EnsureLayout();
    QPainter painter(viewport());
    PainterCanvas canvas(painter, kScreenPixelsPerInch);
    PaintCells(canvas);
}

namespace {

// How one area's lines are drawn: both directions are always drawn, in On when their option is
// set, else in Off so they blend into the area.
struct AreaLines {
    bool Horizontal = false; // shown in the on colour, else in the area's own colour
    bool Vertical = false;
    TColor On = clBlack;
    TColor Off = clBlack;
};

void DrawLine(Canvas& canvas, TPoint from, TPoint to)
{
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

} // namespace

void GridWidget::PaintCells(Canvas& canvas)
{
    EnsureLayout();
    const Layout layout = CurrentLayout();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const TGridOptions options = grid_.Options();
    // FixedCount, set by LayOut, splits each axis's cells into the fixed ones and the scrolling
    // ones.
    const auto split = [](const AxisLayout& axis) {
        const auto middle = axis.Cells.begin() + static_cast<std::ptrdiff_t>(axis.FixedCount);
        return std::pair{std::vector<AxisCell>(axis.Cells.begin(), middle), std::vector<AxisCell>(middle, axis.Cells.end())};
    };
    const auto [fixedCols, scrollingCols] = split(layout.Cols);
    const auto [fixedRows, scrollingRows] = split(layout.Rows);
    const int fixedRight = layout.Cols.FixedBoundary;
    const int fixedBottom = layout.Rows.FixedBoundary;
    const int gridRight = layout.Cols.GridBoundary;
    const int gridBottom = layout.Rows.GridBoundary;

    // The lines lie after each cell, across the whole area; an option that is off leaves them in the
    // area's colour. The lines shown go last.
    const auto drawLines = [&](const std::vector<AxisCell>& cols, const std::vector<AxisCell>& rows, const TRect& area,
                               const AreaLines& lines) {
        if (area.IsEmpty())
            return;
        const auto vertical = [&] {
            // A line wider than one pixel is drawn as that many 1-pixel lines, one per k.
            canvas.Pen = {lines.Vertical ? lines.On : lines.Off, 1};
            for (const AxisCell& col : cols)
                for (int k = 0; col.End >= col.Start && k < layout.Cols.LineWidth; ++k)
                    DrawLine(canvas, {col.End + k, area.Top}, {col.End + k, area.Bottom});
        };
        const auto horizontal = [&] {
            canvas.Pen = {lines.Horizontal ? lines.On : lines.Off, 1};
            for (const AxisCell& row : rows)
                for (int k = 0; row.End >= row.Start && k < layout.Rows.LineWidth; ++k)
                    DrawLine(canvas, {area.Left, row.End + k}, {area.Right, row.End + k});
        };
        // When horizontal lines are on they go last; otherwise vertical ones do, so at crossings a
        // shown colour covers a hidden one.
        if (lines.Horizontal) {
            vertical();
            horizontal();
        } else {
            horizontal();
            vertical();
        }
    };
    const AreaLines fixedLines{(options & goFixedHorzLine) != 0, (options & goFixedVertLine) != 0, clBlack,
                               grid_.FixedColor()};
    const AreaLines dataLines{(options & goHorzLine) != 0, (options & goVertLine) != 0, DataLineColour(grid_.Color()),
                              grid_.Color()};
    // Three areas use the fixed options and colours: the corner, the fixed rows over the scrolling
    // columns, and the fixed columns beside the scrolling rows.
    drawLines(fixedCols, fixedRows, {0, 0, fixedRight, fixedBottom}, fixedLines);
    drawLines(scrollingCols, fixedRows, {fixedRight, 0, gridRight, fixedBottom}, fixedLines);
    drawLines(fixedCols, scrollingRows, {0, fixedBottom, fixedRight, gridBottom}, fixedLines);
    drawLines(scrollingCols, scrollingRows, {fixedRight, fixedBottom, gridRight, gridBottom}, dataLines);

    // Cells fill only their Start to End span after the lines are drawn, so they never cover a
    // line.
    DrawCellArea(canvas, fixedCols, fixedRows, grid_.FixedColor(), gdFixed, layout);
    DrawCellArea(canvas, scrollingCols, fixedRows, grid_.FixedColor(), gdFixed, layout);
    DrawCellArea(canvas, fixedCols, scrollingRows, grid_.FixedColor(), gdFixed, layout);
    DrawCellArea(canvas, scrollingCols, scrollingRows, grid_.Color(), 0, layout);

    // The blank space past the last cell is filled in the grid's colour, since the viewport is
    // opaque and nothing else clears it.
    canvas.Brush.Color = grid_.Color();
    if (gridRight < width)
        canvas.FillRect({gridRight, 0, width, gridBottom});
    if (gridBottom < height)
        canvas.FillRect({0, gridBottom, width, height});

    // The drag line is drawn last, over the cells, at the position mouseMoveEvent set.
    if (sizing_) {
        canvas.Pen = {clBlack, 1};
        if (sizing_->Columns)
            DrawLine(canvas, {sizing_->Position, 0}, {sizing_->Position, height});
        else
            DrawLine(canvas, {0, sizing_->Position}, {width, sizing_->Position});
    }
}

void GridWidget::DrawCellArea(Canvas& canvas, const std::vector<AxisCell>& cols, const std::vector<AxisCell>& rows,
                              TColor areaColour, TGridDrawState fixedState, const Layout& layout)
{
    const TGridOptions options = grid_.Options();
    const TGridRect selection = Selection();
    const bool focused = hasFocus();
    const TPen dataLinePen{DataLineColour(grid_.Color()), 1};
    // Fixed cells get a raised edge on the sides whose fixed lines show: first right and bottom, then
    // left and top over them; without the right one the edge runs on over the line after the cell.
    const unsigned shadowSides = (options & goFixedVertLine ? EdgeRight : 0u) | (options & goFixedHorzLine ? EdgeBottom : 0u);
    const unsigned lightSides = (options & goFixedVertLine ? EdgeLeft : 0u) | (options & goFixedHorzLine ? EdgeTop : 0u);
    for (const AxisCell& row : rows) {
        for (const AxisCell& col : cols) {
            const TRect where{col.Start, row.Start, col.End, row.End};
            if (where.IsEmpty())
                continue;
            TGridDrawState state = fixedState;
            // Focus marking needs keyboard focus; selection marking does not.
            if (focused && col.Index == grid_.Col() && row.Index == grid_.Row())
                state |= gdFocused;
            if (selection.Contains(col.Index, row.Index))
                state |= gdSelected;

            canvas.Font = grid_.Font();
            // The current cell lies inside the selection but keeps the area's colour, and gets a
            // focus rectangle instead.
            if ((state & gdSelected) && !(state & gdFocused)) {
                canvas.Brush.Color = clHighlight;
                canvas.Font.Color = clHighlightText;
            } else {
                canvas.Brush.Color = areaColour;
            }
            canvas.FillRect(where);
            canvas.Pen = dataLinePen;
            // Text starts 2 pixels in and is clipped to the cell; OnDrawCell, when set, then draws
            // over it with the same state.
            canvas.TextOutClipped(where, where.Left + 2, where.Top + 2, grid_.Cells(col.Index, row.Index));
            if (grid_.OnDrawCell())
                grid_.OnDrawCell()(grid_, canvas, col.Index, row.Index, where, state);

            if ((state & gdFixed) && grid_.Ctl3D() && (shadowSides | lightSides) != 0) {
                TRect edges = where;
                // Example of the rule above: with only goFixedHorzLine, the edge rectangle widens
                // by the column line width, so its bottom edge spans the line after the cell.
                if (!(shadowSides & EdgeRight))
                    edges.Right += layout.Cols.LineWidth;
                else if (!(shadowSides & EdgeBottom))
                    edges.Bottom += layout.Rows.LineWidth;
                canvas.DrawEdge(edges, shadowSides);
                canvas.DrawEdge(edges, lightSides);
            }
            if (state & gdFocused)
                canvas.DrawFocusRect(where);
        }
    }
}
