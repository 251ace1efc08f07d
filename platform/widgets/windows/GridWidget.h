#pragma once
// The class library's string grid on screen: a scrolling view of a TStringGrid that paints and behaves
// as that grid did. Fixed rows and columns stay in place while the others scroll by whole cells; a
// column of width -1 takes no room; the current cell and a range selection follow the mouse and the
// keyboard; with goColSizing / goRowSizing the lines between the fixed cells size columns and rows.
//
// Painting, for each shown cell row by row: the cell is pre-filled (FixedColor for fixed cells, the
// highlight colour for selected cells other than the focused one, else Color), the canvas gets the
// grid's font and the data line pen, the cell's text is drawn, the grid's draw-cell event is called,
// then fixed cells get their 3-D edges and the focused cell its focus rectangle. The whole viewport is
// repainted on every change, scroll and resize: a cell's look may depend on its neighbours.
//
// The widget is the grid's observer while it lives: changes repaint it, Refresh repaints at once and
// SetRedraw(false) suspends its painting.
#include "Canvas.h"
#include "StringGrid.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <vector>

// A block of cells, its corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

class GridWidget : public QAbstractScrollArea, private StringGridObserver {
    Q_OBJECT

public:
    // Shows grid, which must outlive the widget.
    explicit GridWidget(TStringGrid& grid, QWidget* parent = nullptr);
    ~GridWidget() override;

    TStringGrid& Grid() const { return grid_; }

    // The first scrolling row and column shown; setting them keeps them within what can scroll.
    int TopRow();
    void SetTopRow(int row);
    int LeftCol();
    void SetLeftCol(int col);
    // The selected cells: the block between the anchor and the current cell.
    TGridRect Selection() const;

    // Where a cell lies in the viewport; an empty rectangle when it is not shown.
    TRect CellRect(int col, int row);
    // The cell under a viewport point (a grid line belongs to the cell before it).
    std::optional<TPoint> CellAt(QPoint point);

    // Paints the cells as the viewport shows them; the widget's own painting goes through here.
    void PaintCells(Canvas& canvas);

    // A double-click anywhere in the grid.
    std::function<void()> OnDblClick;
    // TopRow or LeftCol changed (the grid scrolled).
    std::function<void()> OnTopLeftChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One column or row as laid out along its axis; a hidden one ends before it starts.
    struct AxisCell {
        int Index = 0;
        int Start = 0;
        int End = 0;
    };
    // The cells shown along one axis: the fixed ones, then the scrolling ones from the first shown.
    struct AxisLayout {
        std::vector<AxisCell> Cells;
        std::size_t FixedCount = 0;
        int LineWidth = 0;
        int FixedBoundary = 0; // where the scrolling cells begin
        int GridBoundary = 0;  // where the shown cells end, at most the viewport's extent
        int LastFullVisible = 0;
    };
    struct Layout {
        AxisLayout Cols;
        AxisLayout Rows;
    };
    // A line between two cells being dragged to size a column or a row.
    struct Sizing {
        bool Columns = true;
        int Index = 0;
        int Position = 0; // of the line
        int Offset = 0;   // from the mouse to the line
    };

    void GridChanged(TStringGrid& grid) override;
    void GridRefresh(TStringGrid& grid) override;
    void GridRedrawSwitched(TStringGrid& grid, bool redrawOn) override;

    int ColExtent(int col) const;
    int RowExtent(int row) const;
    int ColLineWidth() const;
    int RowLineWidth() const;
    AxisLayout LayoutCols(int leftCol) const;
    AxisLayout LayoutRows(int topRow) const;
    Layout CurrentLayout() const;
    int MaxLeftCol(int lastCol) const;
    int MaxTopRow(int lastRow) const;

    void ScheduleLayout();
    void EnsureLayout();
    void UpdateLayout();
    void MoveTopLeft(int col, int row);
    void MoveCurrent(int col, int row, bool moveAnchor);
    void ClampInView(int col, int row);
    int ShownColFrom(int col, int step) const;

    std::optional<Sizing> SizingAt(QPoint point);
    void FinishSizing();

    void DrawCellArea(Canvas& canvas, const std::vector<AxisCell>& cols, const std::vector<AxisCell>& rows,
                      TColor areaColour, TGridDrawState fixedState, const Layout& layout);

    TStringGrid& grid_;
    int topRow_ = 0;
    int leftCol_ = 0;
    // The current cell as this widget last set it; a different one in the grid drops the anchor.
    TPoint current_;
    TPoint anchor_;
    bool selecting_ = false;
    std::optional<Sizing> sizing_;
    bool layoutDirty_ = true;
    bool layoutScheduled_ = false;
    bool syncingScrollBars_ = false;
};
