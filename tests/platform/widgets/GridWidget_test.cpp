#include "GridWidget.h"

#include "FixedTextMetrics.h"
#include "FontAliases.h"
#include "RecordingCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

struct HandedCell {
    int Col;
    int Row;
    TRect Rect;
    TGridDrawState State;
    bool operator==(const HandedCell&) const = default;
};

// A grid shaped like the browse window's (one fixed row, no fixed column, cells 64 x 20) in a widget
// whose viewport is exactly viewportWidth x viewportHeight; the draw-cell event notes what it is given.
struct ShownGrid {
    explicit ShownGrid(int cols = 5, int rows = 30, int viewportWidth = 200, int viewportHeight = 100)
    {
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        grid.SetFixedCols(0);
        grid.SetDefaultRowHeight(20);
        grid.SetOptions(grid.Options() | goColSizing | goRowSizing);
        grid.SetOnDrawCell([this](TStringGrid&, Canvas& canvas, int col, int row, const TRect& rect, TGridDrawState state) {
            handed.push_back({col, row, rect, state});
            pens.push_back(canvas.Pen.Color);
        });
        widget = std::make_unique<GridWidget>(grid);
        widget->setFrameShape(QFrame::NoFrame);
        widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget->resize(viewportWidth, viewportHeight);
        widget->OnTopLeftChanged = [this] { ++topLeftChanges; };
        widget->OnDblClick = [this] { ++doubleClicks; };
        widget->show();
        QApplication::processEvents();
    }

    std::string Paint()
    {
        handed.clear();
        pens.clear();
        RecordingCanvas canvas(widget->viewport()->width(), widget->viewport()->height(), metrics);
        widget->PaintCells(canvas);
        return canvas.TakeRecording().Dump();
    }

    std::vector<int> HandedRows()
    {
        Paint();
        std::vector<int> rows;
        for (const HandedCell& cell : handed)
            if (cell.Col == 0)
                rows.push_back(cell.Row);
        return rows;
    }

    std::vector<int> HandedCols()
    {
        Paint();
        std::vector<int> cols;
        for (const HandedCell& cell : handed)
            if (cell.Row == 0)
                cols.push_back(cell.Col);
        return cols;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget.get(), &press);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(widget->viewport(), &event);
    }

    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
    }

    TPoint Current() const { return {grid.Col(), grid.Row()}; }

    FixedTextMetrics metrics;
    TStringGrid grid;
    std::unique_ptr<GridWidget> widget;
    std::vector<HandedCell> handed;
    std::vector<TColor> pens;
    int topLeftChanges = 0;
    int doubleClicks = 0;
};

TEST(GridWidget, ScrollingKeepsTheFixedRowOnTop)
{
    ShownGrid shown; // 100 pixels high: the fixed row and three whole data rows, a fourth one cut
    EXPECT_EQ(shown.HandedRows(), (std::vector<int>{0, 1, 2, 3, 4}));

    shown.widget->SetTopRow(10);
    EXPECT_EQ(shown.widget->TopRow(), 10);
    EXPECT_EQ(shown.topLeftChanges, 1);
    EXPECT_EQ(shown.HandedRows(), (std::vector<int>{0, 10, 11, 12, 13}));
    EXPECT_EQ(shown.widget->CellRect(0, 0), (TRect{0, 0, 64, 20}));
    EXPECT_EQ(shown.widget->CellRect(0, 10), (TRect{0, 21, 64, 41}));
    EXPECT_EQ(shown.widget->CellRect(0, 9), TRect{});

    // Scrolling stops when the last row shows whole.
    shown.widget->SetTopRow(1000);
    EXPECT_EQ(shown.widget->TopRow(), 27);
    EXPECT_EQ(shown.widget->verticalScrollBar()->value(), 27);

    // The scroll bar scrolls the grid as well.
    shown.widget->verticalScrollBar()->setValue(3);
    EXPECT_EQ(shown.widget->TopRow(), 3);
    EXPECT_EQ(shown.topLeftChanges, 3);

    // Rows that arrive later widen what can scroll once the changes have settled.
    shown.grid.SetRowCount(100);
    QApplication::processEvents();
    EXPECT_EQ(shown.widget->verticalScrollBar()->maximum(), 97);
    // Rows taken away pull the top row back.
    shown.widget->SetTopRow(90);
    shown.grid.SetRowCount(10);
    EXPECT_EQ(shown.widget->TopRow(), 7);
}

TEST(GridWidget, HiddenColumnsTakeNoRoomAndAreNotDrawn)
{
    ShownGrid shown(5, 30, 300, 105);
    shown.grid.SetColWidths(1, -1);
    EXPECT_EQ(shown.HandedCols(), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(shown.widget->CellRect(1, 0), TRect{});
    EXPECT_EQ(shown.widget->CellRect(2, 0), (TRect{65, 0, 129, 20}));
    EXPECT_EQ(shown.widget->CellAt({70, 5}), (TPoint{2, 0}));
    // A grid line belongs to the cell before it.
    EXPECT_EQ(shown.widget->CellAt({64, 5}), (TPoint{0, 0}));

    // The keyboard steps over a hidden column.
    shown.Key(Qt::Key_Right);
    EXPECT_EQ(shown.Current(), (TPoint{2, 1}));
    shown.Key(Qt::Key_Left);
    EXPECT_EQ(shown.Current(), (TPoint{0, 1}));
}

// Before each cell the grid fills it, sets the grid's font and the data line pen and draws the cell's
// text; after the draw-cell event fixed cells get their raised edges and the focused cell its focus
// frame. Lines are black between fixed cells and silver between data cells.
TEST(GridWidget, HandsEachCellOverAsTheClassLibraryDid)
{
    ShownGrid shown(2, 3, 129, 62);
    shown.grid.SetColor(clWhite);
    shown.grid.SetCells(0, 0, "H");
    shown.grid.SetCells(1, 2, "v");
    shown.widget->activateWindow();
    shown.widget->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(shown.widget->hasFocus());
    shown.Key(Qt::Key_Down, Qt::ShiftModifier); // selects (0,1) and (0,2), the focus on (0,2)
    shown.Key(Qt::Key_Up);                      // and back to one cell: (0, 1)
    shown.Key(Qt::Key_Right, Qt::ShiftModifier);
    shown.Key(Qt::Key_Down, Qt::ShiftModifier); // (0,1) to (1,2), the focus on (1,2)

    EXPECT_EQ(shown.Paint(),
              "Pen 0x000000 width 1\n"
              "Line 64,0 to 64,21\n"
              "Line 129,0 to 129,21\n"
              "Line 0,20 to 130,20\n"
              "Pen 0xC0C0C0 width 1\n"
              "Line 64,21 to 64,63\n"
              "Line 129,21 to 129,63\n"
              "Line 0,41 to 130,41\n"
              "Line 0,62 to 130,62\n"
              "Brush 0x8000000F\n"
              "Fill 0,0,64,20\n"
              "Font \"MS Sans Serif\" 8pt 0x80000008\n"
              "Text 2,2 \"H\" clip 0,0,64,20\n"
              "Edge 0,0,64,20 right bottom\n"
              "Edge 0,0,64,20 left top\n"
              "Fill 65,0,129,20\n"
              "Edge 65,0,129,20 right bottom\n"
              "Edge 65,0,129,20 left top\n"
              "Brush 0x8000000D\n"
              "Fill 0,21,64,41\n"
              "Fill 65,21,129,41\n"
              "Fill 0,42,64,62\n"
              "Brush 0xFFFFFF\n"
              "Fill 65,42,129,62\n"
              "Text 67,44 \"v\" clip 65,42,129,62\n"
              "FocusRect 65,42,129,62\n");
    const TGridDrawState selected = gdSelected;
    const TGridDrawState focused = gdSelected | gdFocused;
    EXPECT_EQ(shown.handed, (std::vector<HandedCell>{{0, 0, {0, 0, 64, 20}, gdFixed},
                                                     {1, 0, {65, 0, 129, 20}, gdFixed},
                                                     {0, 1, {0, 21, 64, 41}, selected},
                                                     {1, 1, {65, 21, 129, 41}, selected},
                                                     {0, 2, {0, 42, 64, 62}, selected},
                                                     {1, 2, {65, 42, 129, 62}, focused}}));
    EXPECT_EQ(shown.pens, std::vector<TColor>(6, 0xC0C0C0));

    // A silver grid draws its data lines grey and hands that pen over.
    shown.grid.SetColor(clSilver);
    shown.Paint();
    EXPECT_EQ(shown.pens, std::vector<TColor>(6, 0x808080));
}

TEST(GridWidget, FixedEdgesFollowTheFixedLineOptions)
{
    ShownGrid shown(2, 3, 129, 62);
    shown.grid.SetOptions(shown.grid.Options() & ~goFixedVertLine);
    const std::string withoutVerticalLines = shown.Paint();
    // Without the fixed vertical lines the edges run on over the line after the cell.
    EXPECT_NE(withoutVerticalLines.find("Edge 0,0,65,20 bottom\nEdge 0,0,65,20 top\n"), std::string::npos);

    shown.grid.SetCtl3D(false);
    EXPECT_EQ(shown.Paint().find("Edge"), std::string::npos);
}

TEST(GridWidget, KeyboardMovesTheCurrentCellAndKeepsItInView)
{
    ShownGrid shown; // three whole data rows and three whole columns
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        TPoint current;
        int topRow;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, {0, 2}, 1},
        {Qt::Key_Up, Qt::NoModifier, {0, 1}, 1},
        {Qt::Key_Up, Qt::NoModifier, {0, 1}, 1}, // never into the fixed row
        {Qt::Key_PageDown, Qt::NoModifier, {0, 3}, 3},
        {Qt::Key_PageUp, Qt::NoModifier, {0, 1}, 1},
        {Qt::Key_End, Qt::NoModifier, {4, 1}, 1},
        {Qt::Key_Home, Qt::NoModifier, {0, 1}, 1},
        {Qt::Key_End, Qt::ControlModifier, {4, 29}, 27},
        {Qt::Key_Home, Qt::ControlModifier, {0, 1}, 1},
    };
    for (const auto& step : steps) {
        shown.Key(step.key, step.modifiers);
        EXPECT_EQ(shown.Current(), step.current) << step.key;
        EXPECT_EQ(shown.widget->TopRow(), step.topRow) << step.key;
    }
    EXPECT_EQ(shown.widget->LeftCol(), 0);
    EXPECT_EQ(shown.topLeftChanges, 6); // paging, End and Home across, Ctrl+End and Ctrl+Home

    // Moving down past the last whole row scrolls by one row.
    for (int i = 0; i < 3; ++i)
        shown.Key(Qt::Key_Down);
    EXPECT_EQ(shown.Current(), (TPoint{0, 4}));
    EXPECT_EQ(shown.widget->TopRow(), 2);

    // With Shift the selection grows from the anchor.
    shown.Key(Qt::Key_Right, Qt::ShiftModifier);
    shown.Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{0, 3, 1, 4}));
    shown.Key(Qt::Key_Down);
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{1, 4, 1, 4}));

    // A current cell set on the grid drops the selection.
    shown.Key(Qt::Key_Down, Qt::ShiftModifier);
    shown.grid.SetRow(3);
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{1, 3, 1, 3}));
}

TEST(GridWidget, MouseSelectsCellsAndRanges)
{
    ShownGrid shown;
    shown.Mouse(QEvent::MouseButtonPress, {70, 30});
    shown.Mouse(QEvent::MouseButtonRelease, {70, 30});
    EXPECT_EQ(shown.Current(), (TPoint{1, 1}));

    shown.Drag({70, 30}, {10, 70});
    EXPECT_EQ(shown.Current(), (TPoint{0, 3}));
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{0, 1, 1, 3}));

    shown.Mouse(QEvent::MouseButtonPress, {140, 90}, Qt::ShiftModifier);
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{1, 1, 2, 4}));

    // A fixed cell is no place for the current cell.
    shown.Mouse(QEvent::MouseButtonPress, {30, 10});
    EXPECT_EQ(shown.Current(), (TPoint{2, 4}));

    // Without range selection a drag only moves the current cell.
    shown.widget->SetTopRow(1);
    shown.grid.SetOptions(shown.grid.Options() & ~goRangeSelect);
    shown.Drag({10, 30}, {70, 50});
    EXPECT_EQ(shown.widget->Selection(), (TGridRect{1, 2, 1, 2}));
}

TEST(GridWidget, DoubleClickAnywhereFiresTheEvent)
{
    ShownGrid shown;
    shown.Mouse(QEvent::MouseButtonDblClick, {30, 10}); // a header cell too
    shown.Mouse(QEvent::MouseButtonDblClick, {30, 50});
    EXPECT_EQ(shown.doubleClicks, 2);
}

TEST(GridWidget, MouseSizesColumnsOnTheFixedRowAndRowsOnTheFixedColumn)
{
    ShownGrid shown;
    shown.Drag({66, 10}, {100, 10}); // the line after column 0 is at x = 64
    EXPECT_EQ(shown.grid.ColWidths(0), 98);
    shown.Drag({100, 50}, {150, 50}); // not on the fixed row: selects instead
    EXPECT_EQ(shown.grid.ColWidths(1), 64);
    shown.Drag({98, 10}, {0, 10}); // a line dragged before its cell leaves the width
    EXPECT_EQ(shown.grid.ColWidths(0), 98);

    // Rows are sized only where there is a fixed column.
    shown.Drag({30, 41}, {30, 60});
    EXPECT_EQ(shown.grid.RowHeights(1), 20);
    shown.grid.SetFixedCols(1);
    shown.Drag({30, 41}, {30, 60});
    EXPECT_EQ(shown.grid.RowHeights(1), 39);
}

TEST(GridWidget, SuspendedRedrawStopsPaintingAndRefreshPaintsAtOnce)
{
    ShownGrid shown;
    QApplication::processEvents();
    shown.handed.clear();
    shown.grid.Refresh();
    EXPECT_FALSE(shown.handed.empty());

    shown.grid.SetRedraw(false);
    EXPECT_FALSE(shown.widget->viewport()->updatesEnabled());
    shown.handed.clear();
    shown.grid.Refresh();
    shown.grid.SetCells(0, 1, "x");
    QApplication::processEvents();
    EXPECT_TRUE(shown.handed.empty());

    shown.grid.SetRedraw(true);
    EXPECT_TRUE(shown.widget->viewport()->updatesEnabled());
    QApplication::processEvents();
    EXPECT_FALSE(shown.handed.empty());
}

} // namespace
