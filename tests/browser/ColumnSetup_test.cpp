// Column set-up of the browse grid: layout lists, masks and widths, headers, row attributes.
#include "GridTestSupport.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Five four-digit masks, so a grid built from them has columns 0 to 4 and any index from 5 up, or
// below 0, is a missing column.
const std::vector<std::string> FiveTextColumns = {"####", "####", "####", "####", "####"};

// cols and lines are the pairs given to SetColumnLines; wantLines is CellLines afterwards,
// wantHidden the columns whose width reads -1, and wantMultiLines the HasMultiLines flag.
struct LinesCase {
    const char* name;
    std::vector<int> cols, lines;
    std::vector<int> wantLines;
    std::vector<int> wantHidden;
    bool wantMultiLines;
};

// A count of n on a column hides the n-1 columns after it, for example count 2 on column 1 hides
// column 2, and count 3 on column 3 hides only column 4 because column 5 does not exist.
TEST(ColumnLines, StackedColumnsHideTheColumnsTheyShow)
{
    // In "the count list ends the pairs" only column 0 gets a count, 2, which hides column 1; in
    // "missing columns are ignored" -1 and 9 are skipped and column 1's count of 1 hides nothing.
    const LinesCase cases[] = {
        {"a two-line column hides the next", {0, 1, 2}, {1, 2, 1}, {1, 2, 1, 1, 1}, {2}, true},
        {"empty lists reset every column", {}, {}, {1, 1, 1, 1, 1}, {}, false},
        {"columns past the last cannot be hidden", {0, 1, 2, 3}, {1, 1, 1, 3}, {1, 1, 1, 3, 1}, {4}, true},
        {"a huge count hides up to the last column", {0}, {2147483647}, {2147483647, 1, 1, 1, 1}, {1, 2, 3, 4}, true},
        {"missing columns are ignored", {-1, 9, 1}, {4, 4, 1}, {1, 1, 1, 1, 1}, {}, false},
        {"the count list ends the pairs", {0, 1}, {2}, {2, 1, 1, 1, 1}, {1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b(FiveTextColumns);
        b.grid.SetColumnLines(Ints{0, 1, 2, 3, 4}, Ints{2, 1, 1, 1, 1}); // an earlier call hides column 1
        // Column 1 is shown again by hand while the earlier counts are still set, so which columns
        // read -1 afterwards comes from the call under test.
        b.grid.SetColWidths(1, 40);
        b.grid.SetColumnLines(c.cols, c.lines);
        // One count per column, 1 for every column no pair sets, so an earlier call's 2 on column
        // 0 does not survive.
        EXPECT_EQ(b.grid.CellLines, c.wantLines);
        EXPECT_EQ(b.grid.HasMultiLines, c.wantMultiLines);
        for (int col = 0; col < 5; ++col) {
            const bool hidden = std::ranges::find(c.wantHidden, col) != c.wantHidden.end();
            EXPECT_EQ(b.grid.ColWidths(col) == -1, hidden) << "column " << col;
        }
    }
}

// Each call resets its whole list first: CellClears and CellMerges to -1, CellAligns to 1, so the
// second SetCellClears loses the 2s on columns 0 and 1.
TEST(ColumnLists, EachListStartsFromItsDefaultAndIgnoresMissingColumns)
{
    BrowseGrid b(FiveTextColumns);
    b.grid.SetCellClears(Ints{0, 1}, Ints{2, 2});
    EXPECT_EQ(b.grid.CellClears, (std::vector<int>{2, 2, -1, -1, -1}));
    b.grid.SetCellClears(Ints{7, -1, 3}, Ints{2, 2, 1});
    EXPECT_EQ(b.grid.CellClears, (std::vector<int>{-1, -1, -1, 1, -1}));
    b.grid.SetColumnAligns(Ints{0, 1, 5}, Ints{3, 12, 2});
    EXPECT_EQ(b.grid.CellAligns, (std::vector<int>{3, 12, 1, 1, 1}));
    // Three columns but two values: column 2 gets no value and keeps -1.
    b.grid.SetHeaderMerges(Ints{0, 1, 2}, Ints{2, 2});
    EXPECT_EQ(b.grid.CellMerges, (std::vector<int>{2, 2, -1, -1, -1}));
}

// A merge list holding only -1 still turns off goFixedVertLine, while goVertLine stays on.
TEST(ColumnLists, HeaderMergesDropTheFixedVerticalLinesEvenWithoutMerges)
{
    BrowseGrid b(FiveTextColumns);
    ASSERT_TRUE(b.grid.Options() & goFixedVertLine);
    b.grid.SetHeaderMerges(Ints{0}, Ints{-1});
    EXPECT_FALSE(b.grid.Options() & goFixedVertLine);
    EXPECT_TRUE(b.grid.Options() & goVertLine);
}

// Regression: new entries were 0, so the columns of a wider query came up merged under column 0.
TEST(ColumnLists, ColumnsAddedLaterAreNeitherMergedNorCleared)
{
    // The lists are set for two columns, then the grid grows to four before SetupColumns.
    BrowseGrid b({"##", "##"});
    b.grid.SetHeaderMerges(Ints{0, 1}, Ints{-1, -1});
    b.grid.SetCellClears(Ints{}, Ints{});
    b.grid.SetColCount(4);
    b.grid.SetupColumns(Texts{"A", "B", "C", "D"}, Texts{"##", "##", "##", "##"});
    EXPECT_EQ(b.grid.CellMerges, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(b.grid.CellClears, (std::vector<int>{-1, -1, -1, -1}));
}

// Indexes 7 and -1 fall outside the five columns and change nothing; a later SetupColumns keeps
// column 2's colour.
TEST(ColumnColours, OnlyExistingColumnsTakeAColourAndSetUpKeepsThem)
{
    BrowseGrid b(FiveTextColumns);
    b.grid.SetColumnColor(7, 0x00FF00);
    b.grid.SetColumnColor(-1, 0x00FF00);
    EXPECT_EQ(b.grid.ColColors, (std::vector<TColor>(5, 0)));
    b.grid.SetColumnColor(2, 0x0000FF);
    b.grid.SetupColumns(Texts{}, FiveTextColumns);
    EXPECT_EQ(b.grid.ColColors[2], 0x0000FF);
}

TEST(ColumnFormulas, OnlyExistingColumnsBecomeComputed)
{
    BrowseGrid b(FiveTextColumns);
    // Column 5 is one past the last, so HasFormulas stays false.
    b.grid.SetColumnFormula(5, "%1*2");
    EXPECT_FALSE(b.grid.HasFormulas);
    b.grid.SetColumnFormula(4, "%1*2");
    EXPECT_TRUE(b.grid.HasFormulas);
    EXPECT_EQ(b.grid.ColHasFormula, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(b.grid.ColFormulas[4], "%1*2");
}

TEST(MaskWidths, ColumnsAreAsWideAsTheirMasksInTheFixedPitchFont)
{
    BrowseGrid b({"<R>##########", "9#,###", "", "<R>###"});
    // A byte is 5 pixels, "WXZ" 15, so half an average character adds 2.
    EXPECT_EQ(b.grid.CanvasFont().Pitch, TFontPitch::Fixed);
    EXPECT_EQ(b.grid.Font().Pitch, TFontPitch::Fixed);
    // The <R> marker takes no width: ten '#' give 10 * 5 + 2 = 52 pixels.
    EXPECT_EQ(b.grid.ColWidths(0), 10 * 5 + 2);
    EXPECT_EQ(b.grid.ColWidths(1), 6 * 5 + 2);
    EXPECT_EQ(b.grid.ColWidths(2), 64); // an empty mask leaves the width
    EXPECT_EQ(b.grid.ColMasks[0], "<R>##########"); // the mask keeps its marker
    // Columns whose mask starts with <R> are shaded clBtnFace; the others keep colour 0.
    EXPECT_EQ(b.grid.ColColors, (std::vector<TColor>{clBtnFace, 0, 0, clBtnFace}));
}

// A colour set before SizeColumnsByMasks stays on the <R> column, and SetFixedColor does not
// replace it.
TEST(MaskWidths, ShadingMarkerLeavesAColumnColourAlone)
{
    BrowseGrid b({"<R>###", "###"});
    b.grid.SetColumnColor(0, 0x123456);
    b.grid.SetFixedColor(0x654321);
    b.grid.SizeColumnsByMasks();
    EXPECT_EQ(b.grid.ColColors, (std::vector<TColor>{0x123456, 0}));
}

// Masks fill from column 0; a shorter list keeps the later masks, and masks past the last column
// are dropped.
TEST(ColumnMasks, OneMaskAColumnEarlierMasksKeptExtraMasksDropped)
{
    TZuStringGrid grid;
    grid.SetColCount(3);
    grid.SetColumnMasks(Texts{"#"});
    EXPECT_EQ(grid.ColMasks, (Texts{"#", "", ""}));
    grid.SetColumnMasks(Texts{"1", "2", "3", "4"});
    EXPECT_EQ(grid.ColMasks, (Texts{"1", "2", "3"}));
    grid.SetColumnMasks(Texts{"x"});
    EXPECT_EQ(grid.ColMasks, (Texts{"x", "2", "3"}));
}

// The shown results read -2 as column 2 with its count flag set; SetupColumns turns '^' in a
// header into CR, drops every total level and turns totals off, but keeps the summed columns.
TEST(SetupColumns, WritesHeadersDropsLevelsAndKeepsSummedColumns)
{
    BrowseGrid b({"####", "####", "####"});
    b.grid.SetTotalColumns(Ints{1, -2});
    b.grid.AddTotalLevel(Ints{0}, 1, "S #");
    ASSERT_TRUE(b.grid.TotalsOn);
    b.grid.SetupColumns(Texts{"ONE^TWO", "B"}, Texts{"####", "####", "####"});
    EXPECT_EQ(b.grid.Cells(0, 0), "ONE\rTWO");
    EXPECT_EQ(b.grid.Cells(1, 0), "B");
    EXPECT_EQ(b.grid.HeaderCount, 2);
    EXPECT_EQ(b.grid.LevelCount, 0);
    EXPECT_TRUE(b.grid.LevelKeys.empty() && b.grid.LevelSums.empty() && b.grid.LevelNames.empty());
    EXPECT_FALSE(b.grid.TotalsOn);
    EXPECT_EQ(b.grid.TotalCols, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.grid.TotalColIsCount, (std::vector<int>{0, 0, 1}));
}

// With two fixed rows the headers go to row 1, and a header past the last column is ignored.
TEST(SetupColumns, HeadersGoToTheLastFixedRow)
{
    BrowseGrid b({"##", "##"});
    b.grid.SetRowCount(4);
    b.grid.SetFixedRows(2);
    b.grid.SetupColumns(Texts{"X", "Y", "beyond the last column"}, Texts{"##", "##"});
    EXPECT_EQ(b.grid.Cells(0, 1), "X");
    EXPECT_EQ(b.grid.Cells(0, 0), "");
}

// The arguments of one call of the handler under test, kept for comparison.
struct DrawCall {
    TStringGrid* sender;
    int col, row;
    TRect rect;
    TGridDrawState state;
};

// The handler assigned before the grid's own drawing sees every cell after it, whichever set-up call
// installs the drawing first; the grid's own handler is never the one kept.
TEST(Drawing, TheHandlerAssignedBeforeIsCalledAfterTheGridsOwn)
{
    // Either call may be the first to install the grid's drawing; both orders must keep the
    // handler assigned before.
    const std::function<void(TZuStringGrid&)> firstSetUps[] = {
        [](TZuStringGrid& grid) { grid.SetupColumns(Texts{}, Texts{"##"}); },
        [](TZuStringGrid& grid) { grid.SetCellClears(Ints{}, Ints{}); },
    };
    for (const auto& firstSetUp : firstSetUps) {
        BrowseGrid otherGrid({"##"});
        TZuStringGrid fresh;
        fresh.SetTextMetrics(&otherGrid.metrics);
        std::vector<DrawCall> calls;
        fresh.SetOnDrawCell([&calls](TStringGrid& sender, Canvas&, int col, int row, const TRect& rect,
                                     TGridDrawState state) { calls.push_back({&sender, col, row, rect, state}); });
        firstSetUp(fresh);
        fresh.SetupColumns(Texts{}, Texts{"##"});
        fresh.SetColumnAligns(Ints{}, Ints{});
        // Three set-up calls install the grid's drawing only once.
        EXPECT_EQ(fresh.DrawHooked, 1);
        RecordingCanvas canvas(100, 100, otherGrid.metrics);
        // The call passes otherGrid as sender, yet the kept handler records fresh, so the grid
        // hands on itself with the other arguments unchanged.
        fresh.OnDrawCell()(otherGrid.grid, canvas, 0, 1, TRect{1, 2, 3, 4}, gdFocused);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].sender, &fresh);
        EXPECT_EQ(calls[0].col, 0);
        EXPECT_EQ(calls[0].row, 1);
        EXPECT_EQ(calls[0].rect, (TRect{1, 2, 3, 4}));
        EXPECT_EQ(calls[0].state, gdFocused);
    }
}

// With no handler assigned before, the grid draws by its own handler and SavedDrawCell stays
// empty.
TEST(Drawing, WithoutAHandlerBeforeNothingIsKept)
{
    BrowseGrid b({"##"});
    EXPECT_EQ(b.grid.DrawHooked, 1);
    EXPECT_TRUE(b.grid.OnDrawCell());
    EXPECT_FALSE(b.grid.SavedDrawCell);
}

// Attributes are read trimmed; rows never set, past the list or negative read as empty, but
// setting row 6 of six rows throws.
TEST(RowAttributes, ReadTrimmedAndEmptyBeyondTheList)
{
    BrowseGrid b({"##"});
    b.grid.SetRowCount(6);
    EXPECT_EQ(b.grid.GetRowAttr(3), "");
    b.grid.SetRowAttr(2, "  <STL2>  ");
    EXPECT_EQ(b.grid.GetRowAttr(2), "<STL2>");
    EXPECT_EQ(b.grid.GetRowAttr(9), "");
    EXPECT_EQ(b.grid.GetRowAttr(-1), "");
    EXPECT_THROW(b.grid.SetRowAttr(6, "x"), EInvalidGridOperation);
}

// The grid keeps its own copy of the last font set, so changing the caller's font afterwards shows
// nothing.
TEST(HeaderFont, KeepsOneCopyTheLastOneSet)
{
    BrowseGrid b({"##"});
    TFont first;
    first.Name = "first";
    TFont second;
    second.Name = "second";
    second.Bold = true;
    second.Color = clRed;
    b.grid.SetHeaderFont(first);
    b.grid.SetHeaderFont(second);
    second.Name = "changed afterwards";
    EXPECT_TRUE(b.grid.HasHeaderFont);
    EXPECT_EQ(b.grid.HeaderFont.Name, "second");
    EXPECT_TRUE(b.grid.HeaderFont.Bold);
    EXPECT_EQ(b.grid.HeaderFont.Color, clRed);
}

// Every cell of row 1 is emptied, including column 1, which was never set.
TEST(ClearRow, EmptiesEveryCellOfTheRow)
{
    BrowseGrid b({"##", "##", "##"});
    b.grid.SetCells(0, 1, "a");
    b.grid.SetCells(2, 1, "c");
    b.grid.ClearRow(1);
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"", "", ""}));
}

} // namespace
