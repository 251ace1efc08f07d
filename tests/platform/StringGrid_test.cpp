/*
 * Exercises TStringGrid through its public setters and getters: default values, the rules that tie
 * the column and row counts to the fixed counts and the current cell, cell text storage under
 * heavy rewriting, column and row sizes, row moves, the observer hook and text measurement through
 * injected metrics. Each test builds its own grid, which starts at 5 by 5 with one fixed column
 * and one fixed row, and the numbers below are traced from that start. Cells take the column first
 * and the row second.
 */
#include "StringGrid.h"

#include "FixedTextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exposes the protected row move to the tests.
class MovableGrid : public TStringGrid {
public:
    using TStringGrid::MoveRow;
};

// Counts each kind of notification the grid sends; redraw switches are kept in order with their on
// or off value, so a test can check the sequence and not only how many arrived.
class CountingObserver : public StringGridObserver {
public:
    void GridChanged(TStringGrid&) override { ++changes; }
    void GridRefresh(TStringGrid&) override { ++refreshes; }
    void GridRedrawSwitched(TStringGrid&, bool on) override { switches.push_back(on); }
    int changes = 0;
    int refreshes = 0;
    std::vector<bool> switches;
};

TEST(StringGridDefaults, AreTheClassLibrarys)
{
    TStringGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.DefaultRowHeight(), 24);
    EXPECT_EQ(grid.GridLineWidth(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    EXPECT_EQ(grid.Color(), clWindow);
    EXPECT_EQ(grid.FixedColor(), clBtnFace);
    EXPECT_TRUE(grid.Ctl3D());
    EXPECT_TRUE(grid.RedrawOn());
}

// Fixed counts are set while the grid is still 5 by 5, so they are valid, and only then do the
// counts move under them.
struct CountCase {
    const char* name;
    int fixedCols, fixedRows; // set first
    int colCount, rowCount;   // then these
    int wantCols, wantRows, wantFixedCols, wantFixedRows;
};

TEST(StringGridExtent, CountsKeepTheirRules)
{
    // Traced from the second case: fixed columns 2 and fixed rows 3, then 2 columns and 3 rows; a
    // fixed count may not reach its count, so it drops to one less, 1 and 2. In the first case, 0
    // and -3 both become 1 and both fixed counts drop to 0.
    const CountCase cases[] = {
        {"counts below one become one", 1, 1, 0, -3, 1, 1, 0, 0},
        {"count at the fixed count drops it", 2, 3, 2, 3, 2, 3, 1, 2},
        {"count below the fixed count drops it", 2, 3, 1, 2, 1, 2, 0, 1},
        {"count above the fixed count keeps it", 2, 3, 9, 9, 9, 9, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid;
        grid.SetFixedCols(c.fixedCols);
        grid.SetFixedRows(c.fixedRows);
        grid.SetColCount(c.colCount);
        grid.SetRowCount(c.rowCount);
        EXPECT_EQ(grid.ColCount(), c.wantCols);
        EXPECT_EQ(grid.RowCount(), c.wantRows);
        EXPECT_EQ(grid.FixedCols(), c.wantFixedCols);
        EXPECT_EQ(grid.FixedRows(), c.wantFixedRows);
    }
}

TEST(StringGridExtent, FixedCountNotBelowTheCountIsAnError)
{
    TStringGrid grid; // 5 x 5
    try {
        grid.SetFixedRows(5);
        FAIL() << "no error";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Fixed row count must be less than row count");
    }
    EXPECT_THROW(grid.SetFixedCols(5), EInvalidGridOperation);
    EXPECT_THROW(grid.SetFixedRows(-1), EInvalidGridOperation);
    // Each refused setter leaves the fixed counts at 1; 4 is the largest value that 5 rows allow.
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    grid.SetFixedRows(4);
    EXPECT_EQ(grid.FixedRows(), 4);
}

TEST(StringGridExtent, NewRowsAndColumnsTakeTheDefaultsAndStartEmpty)
{
    TStringGrid grid;
    grid.SetDefaultColWidth(30);
    grid.SetDefaultRowHeight(20);
    // The width of -1, the height of 50 and the corner text all belong to column or row 4, so
    // shrinking to 4 and growing back to 6 must forget them.
    grid.SetColWidths(4, -1);
    grid.SetRowHeights(4, 50);
    grid.SetCells(4, 4, "corner");
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetColCount(6);
    grid.SetRowCount(6);
    EXPECT_EQ(grid.ColWidths(4), 30);
    EXPECT_EQ(grid.ColWidths(5), 30);
    EXPECT_EQ(grid.RowHeights(4), 20);
    EXPECT_EQ(grid.RowHeights(5), 20);
    EXPECT_EQ(grid.Cells(4, 4), "");
}

TEST(StringGridExtent, ShrinkingDropsCellsOfRemovedColumnsOnly)
{
    TStringGrid grid;
    const std::vector<std::string> row = {"a", "b", "c", "d", "e"};
    grid.WriteRow(2, row);
    grid.SetColCount(2);
    grid.SetColCount(5);
    EXPECT_EQ(grid.Cells(0, 2), "a");
    EXPECT_EQ(grid.Cells(1, 2), "b");
    EXPECT_EQ(grid.Cells(2, 2), "");
}

TEST(StringGridExtent, ShrinkingPullsTheCurrentCellInside)
{
    TStringGrid grid;
    grid.SetCol(4);
    grid.SetRow(4);
    // With the current cell at 4,4, a grid of 3 columns and 2 rows moves it to the last column, 2,
    // and the last row, 1; row 2 then lies outside, so setting it throws.
    grid.SetColCount(3);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_THROW(grid.SetRow(2), EInvalidGridOperation);
}

TEST(StringGridCells, OutsideTheGridReadEmptyAndRefuseWrites)
{
    TStringGrid grid;
    // Reading past either end, or below zero, gives an empty string instead of an error, while
    // every write outside throws, a whole row included.
    EXPECT_EQ(grid.Cells(-1, 0), "");
    EXPECT_EQ(grid.Cells(5, 0), "");
    EXPECT_EQ(grid.Cells(0, 5), "");
    EXPECT_THROW(grid.SetCells(5, 0, "x"), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCells(0, -1, "x"), EInvalidGridOperation);
    const std::vector<std::string> texts = {"x"};
    EXPECT_THROW(grid.WriteRow(5, texts), EInvalidGridOperation);
}

TEST(StringGridCells, WritingARowWritesOnlyTheCellsGiven)
{
    TStringGrid grid;
    const std::vector<std::string> first = {"a", "b", "c", "d"};
    const std::vector<std::string> second = {"", "B"};
    const std::vector<std::string> tooMany = {"1", "2", "3", "4", "5", "6", "7"};
    grid.WriteRow(1, first);
    // The second, shorter row overwrites only columns 0 and 1, and its empty text does clear
    // column 0; columns 2 and 3 keep the first row's text. Seven texts in 5 columns fill columns 0
    // to 4, and the rest are dropped.
    grid.WriteRow(1, second);
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_EQ(grid.Cells(1, 1), "B");
    EXPECT_EQ(grid.Cells(2, 1), "c");
    EXPECT_EQ(grid.Cells(3, 1), "d");
    grid.WriteRow(2, tooMany);
    EXPECT_EQ(grid.Cells(4, 2), "5");
    EXPECT_EQ(grid.Cells(5, 2), "");
}

TEST(StringGridCells, KeepEveryByteAndMayBeFedFromTheirOwnRow)
{
    TStringGrid grid;
    const std::string_view hangulWithBreak("\xB1\xBC\xB8\xB2\r\x00z", 7); // two syllables, CR, NUL
    grid.SetCells(0, 0, hangulWithBreak);
    EXPECT_EQ(grid.Cells(0, 0), hangulWithBreak);
    grid.SetCells(1, 3, "source text longer than a short string");
    // Each source text is read from the grid itself, from the same row as the target and, on the
    // next line, from the very cell being written; substr(7) removes "source ".
    grid.SetCells(3, 3, grid.Cells(1, 3));
    grid.SetCells(1, 3, grid.Cells(1, 3).substr(7));
    EXPECT_EQ(grid.Cells(3, 3), "source text longer than a short string");
    EXPECT_EQ(grid.Cells(1, 3), "text longer than a short string");
    grid.SetCells(3, 3, "");
    grid.SetCells(1, 3, "");
    EXPECT_EQ(grid.Cells(1, 3), "");
}

// Rows far larger than a slab, and far more of them than fit one, are rewritten until the slabs are
// compacted again and again.
TEST(StringGridCells, SurviveManyRewritesAndShrinking)
{
    // A fresh grid of 20000 rows for each big size; row N gets "row N" and N % 300 dots in column
    // N % 5, so row 12 holds "row 12" and 12 dots in column 2.
    for (const std::size_t bigBytes : {std::size_t{300} * 1024, std::size_t{3} * 1024 * 1024}) {
        TStringGrid grid;
        grid.SetRowCount(20000);
        for (int row = 0; row < 20000; ++row)
            grid.SetCells(row % 5, row, "row " + std::to_string(row) + std::string(row % 300, '.'));
        const std::string big(bigBytes, 'x');
        for (int i = 0; i < 40; ++i) {
            grid.SetCells(4, 7, big + std::to_string(i));
            grid.SetCells(0, 8, std::to_string(i));
        }
        EXPECT_EQ(grid.Cells(4, 7), big + "39");
        // Rows 9 to 49 keep their text unless it sat in column 4; rows 7 and 8 were rewritten, so
        // they are checked on their own.
        grid.SetRowCount(50);
        grid.SetColCount(4);
        for (int row = 9; row < 50; ++row)
            EXPECT_EQ(grid.Cells(row % 5, row), row % 5 < 4 ? "row " + std::to_string(row) + std::string(row, '.') : "")
                << row;
        EXPECT_EQ(grid.Cells(0, 8), "39");
        EXPECT_EQ(grid.Cells(4, 7), "");
        grid.SetColCount(5);
        EXPECT_EQ(grid.Cells(4, 7), "");
    }
}

// A row of more cells than a row's layout byte counts keeps its count beside it.
TEST(StringGridCells, RowsOfManyCellsKeepEveryCell)
{
    TStringGrid grid;
    grid.SetColCount(300);
    std::vector<std::string> texts;
    for (int col = 0; col < 300; ++col)
        texts.push_back(col % 7 == 0 ? "" : std::to_string(col));
    for (const int cells : {62, 63, 64, 300}) {
        // Only a prefix of the texts is written, and every column from there on must read empty.
        // Cutting the grid to one row and growing it back empties row 1 before the next, longer
        // write.
        grid.WriteRow(1, std::span(texts).first(cells));
        for (int col = 0; col < 300; ++col)
            EXPECT_EQ(grid.Cells(col, 1), col < cells ? texts[col] : "") << cells << " cells, column " << col;
        grid.SetRowCount(1);
        grid.SetRowCount(2);
    }
}

TEST(StringGridSizes, DefaultsResetEverySizeAndIndexesAreChecked)
{
    TStringGrid grid;
    grid.SetColWidths(2, -1);
    grid.SetRowHeights(3, 40);
    EXPECT_EQ(grid.ColWidths(2), -1);
    EXPECT_EQ(grid.RowHeights(3), 40);
    // Index 9 lies past both counts, yet reading it gives the defaults 64 and 24, while setting at
    // 5 or at -1 throws.
    EXPECT_EQ(grid.ColWidths(9), 64);
    EXPECT_EQ(grid.RowHeights(9), 24);
    EXPECT_THROW(grid.SetColWidths(5, 1), EInvalidGridOperation);
    EXPECT_THROW(grid.SetRowHeights(-1, 1), EInvalidGridOperation);
    grid.SetDefaultColWidth(10);
    grid.SetDefaultRowHeight(12);
    EXPECT_EQ(grid.ColWidths(2), 10);
    EXPECT_EQ(grid.RowHeights(3), 12);
}

TEST(StringGridRows, MoveRowTakesCellsAndHeightAlong)
{
    MovableGrid grid;
    grid.SetCells(0, 1, "one");
    grid.SetCells(0, 2, "two");
    grid.SetCells(0, 3, "three");
    grid.SetRowHeights(1, 41);
    // Row 1 goes to position 3 and rows 2 and 3 move up one; its height of 41 goes with it, and
    // row 1 takes the former row 2's default of 24.
    grid.MoveRow(1, 3);
    EXPECT_EQ(grid.Cells(0, 1), "two");
    EXPECT_EQ(grid.Cells(0, 2), "three");
    EXPECT_EQ(grid.Cells(0, 3), "one");
    EXPECT_EQ(grid.RowHeights(3), 41);
    EXPECT_EQ(grid.RowHeights(1), 24);
    grid.MoveRow(3, 1);
    EXPECT_EQ(grid.Cells(0, 1), "one");
    EXPECT_EQ(grid.RowHeights(1), 41);
    EXPECT_THROW(grid.MoveRow(1, 5), EInvalidGridOperation);
}

TEST(StringGridObserverHook, ReceivesRefreshesRedrawSwitchesAndChanges)
{
    TStringGrid grid;
    CountingObserver observer;
    grid.SetObserver(&observer);
    // Turning redraw off does not hold back the refresh notification: both refreshes arrive, one
    // while off and one while on.
    grid.SetRedraw(false);
    grid.SetCells(0, 0, "x");
    grid.Refresh();
    grid.SetRedraw(true);
    grid.Refresh();
    EXPECT_EQ(observer.refreshes, 2);
    EXPECT_EQ(observer.switches, (std::vector<bool>{false, true}));
    EXPECT_FALSE(observer.changes == 0);
    EXPECT_TRUE(grid.RedrawOn());
}

TEST(StringGridCanvas, MeasuresInTheCanvasFontThroughItsMetrics)
{
    TStringGrid grid;
    EXPECT_THROW(grid.CanvasTextWidth("WXZ"), std::logic_error);
    const FixedTextMetrics metrics; // a byte is half the font's pixel height
    grid.SetTextMetrics(&metrics);
    TFont font = grid.Font();
    font.Size = 9; // 12 pixels
    grid.SetCanvasFont(font);
    // Half of 12 pixels is 6 per byte, so 3 bytes are 18 wide; the height is the font's 12 pixels,
    // whatever the text.
    EXPECT_EQ(grid.CanvasTextWidth("WXZ"), 18);
    EXPECT_EQ(grid.CanvasTextHeight("Yy"), 12);
    EXPECT_EQ(grid.Font().Size, 8); // the grid's own font is another
}

} // namespace
