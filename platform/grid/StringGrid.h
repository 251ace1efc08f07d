#pragma once
// The class library's string grid as a data object: cells, extent, fixed rows and columns, column
// widths, row heights, the current cell, options and looks. It draws nothing: the browse grid's widget,
// the report library's and the loader's invisible grids all keep their contents here, and a widget
// follows it through StringGridObserver.
#include "Colour.h"
#include "Font.h"
#include "Rect.h"
#include "TextMetrics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Canvas;
class TStringGrid;

// Raised for an extent or index the grid cannot take; the texts are the class library's.
class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

// The draw-cell event: called by the widget for each cell it paints, after the default drawing, on the
// canvas it paints with. Rect is the cell's rectangle in that canvas.
using TDrawCellEvent =
    std::function<void(TStringGrid& sender, Canvas& canvas, int col, int row, const TRect& rect, TGridDrawState state)>;

// What a widget showing the grid is told. The grid calls it synchronously on the thread that changed it.
class StringGridObserver {
public:
    virtual ~StringGridObserver() = default;
    // Cells, extent, sizes or looks changed: repaint when convenient.
    virtual void GridChanged(TStringGrid& grid) = 0;
    // Refresh: repaint now (while redrawing is on).
    virtual void GridRefresh(TStringGrid& grid) = 0;
    // Redrawing was switched off (updates suspended) or on again.
    virtual void GridRedrawSwitched(TStringGrid& grid, bool redrawOn) = 0;
};

class TStringGrid {
public:
    TStringGrid();
    virtual ~TStringGrid();
    TStringGrid(const TStringGrid&) = delete;
    TStringGrid& operator=(const TStringGrid&) = delete;

    // Extent. A count is at least 1; a count not above its fixed count drops the fixed count to
    // count - 1. New columns and rows are empty and take the default width and height.
    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    void SetRowCount(int count);
    // Fixed counts must stay below the counts (EInvalidGridOperation otherwise).
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    // Cell texts. Outside the grid a cell reads empty; writing there raises EInvalidGridOperation.
    // A returned view stays valid until the next change of any cell or of the extent.
    std::string_view Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);
    // Writes texts[0..] into the row's first cells; the other cells keep their texts, texts beyond the
    // last column are ignored.
    void WriteRow(int row, std::span<const std::string> texts);

    // Sizes in pixels; a column width of -1 hides the column. Reading outside the grid gives the
    // default, writing there raises EInvalidGridOperation. Setting a default resets every size to it.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // The current cell; a position outside the grid raises EInvalidGridOperation. Shrinking the grid
    // pulls it back inside.
    int Col() const { return col_; }
    void SetCol(int col);
    int Row() const { return row_; }
    void SetRow(int row);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor Color() const { return color_; }
    void SetColor(TColor colour);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor colour);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // The canvas as layout code sees it: a font and the metrics that measure texts in it.
    const TFont& CanvasFont() const { return canvasFont_; }
    void SetCanvasFont(const TFont& font) { canvasFont_ = font; }
    void SetTextMetrics(const TextMetrics* metrics) { metrics_ = metrics; }
    // Width and height of a text in the canvas font; std::logic_error without metrics.
    int CanvasTextWidth(std::string_view text) const;
    int CanvasTextHeight(std::string_view text) const;

    const TDrawCellEvent& OnDrawCell() const { return onDrawCell_; }
    void SetOnDrawCell(TDrawCellEvent handler);

    // Update suspension (the window's redraw switch) and repaints, passed to the observer.
    bool RedrawOn() const { return redrawOn_; }
    void SetRedraw(bool on);
    void Refresh();
    void SetObserver(StringGridObserver* observer) { observer_ = observer; }

protected:
    // Moves a row with its cells and height to another place; the rows between shift by one.
    void MoveRow(int fromRow, int toRow);

private:
    void Changed();
    void CheckCell(int col, int row) const;
    void CutCellsToColumns();

    // A row block's reference: its slab's number above OffsetBits bits of offset there, in half a
    // pointer's room.
    using BlockRef = std::uint32_t;
    static constexpr int OffsetBits = 21;
    static constexpr BlockRef NoBlock = 0xFFFFFFFF; // an empty row


    // Row blocks laid out in slabs.
    struct BlockStore {
        struct SlabDeleter {
            void operator()(char* room) const;
        };
        using Slab = std::unique_ptr<char, SlabDeleter>;
        struct Placed {
            char* at;
            BlockRef ref;
        };
        std::vector<Slab> slabs;
        BlockRef current = 0; // the slab blocks are laid out in
        char* free = nullptr;
        std::size_t left = 0;

        Placed Allocate(std::size_t bytes);
        const char* At(BlockRef ref) const
        {
            if (ref == NoBlock)
                return nullptr;
            return slabs[ref >> OffsetBits].get() + (ref & ((BlockRef{1} << OffsetBits) - 1));
        }
    };
    BlockStore::Placed AllocateRowBlock(std::size_t bytes);
    // A new block of count cells, cell i being cellAt(i); NoBlock when they are all empty.
    template <typename CellAt>
    BlockRef BuildRow(int count, CellAt cellAt);
    const char* RowBlock(int row) const { return blocks_.At(rows_[row]); }
    void SetRowBlock(int row, BlockRef block);
    void CompactRowBlocks();

    // The defaults come first: the size lists are built from them.
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int colCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    // One block per row: its layout, the end offset of each cell, then the texts. A replaced block stays
    // behind as garbage until the slabs are compacted, once there is more garbage than live text.
    std::vector<BlockRef> rows_;
    BlockStore blocks_;
    std::size_t liveBytes_ = 0;
    std::size_t garbageBytes_ = 0;
    std::vector<int> colWidths_;
    // Empty while every row has the default height, as most grids keep it.
    std::vector<int> rowHeights_;
    int gridLineWidth_ = 1;
    int col_ = 1;
    int row_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    bool ctl3D_ = true;
    TFont font_;
    TFont canvasFont_;
    const TextMetrics* metrics_ = nullptr;
    TDrawCellEvent onDrawCell_;
    bool redrawOn_ = true;
    StringGridObserver* observer_ = nullptr;
};
