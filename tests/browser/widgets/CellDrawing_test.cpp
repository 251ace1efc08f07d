// The browse grid's cell drawing, checked as the recording canvas's text dump of the cells drawn.
#include "ZuStringGrid.h"

#include "Codec.h"
#include "FixedTextMetrics.h"
#include "FontAliases.h"
#include "GridWidget.h"
#include "PainterCanvas.h"
#include "RecordingCanvas.h"
#include "TestPictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Registers an environment that provides the QApplication every widget and font in these tests
// needs. Googletest takes ownership of the environment object.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);


// A browse grid (one fixed row, no fixed column, white, cells 64 x 20, cell colours on) measured with
// fixed metrics: in its 8-point font every byte is 5 pixels wide and every text 11 pixels high.
struct DrawingGrid {
    // Every case starts from the same grid. The defaults, 3 columns and 6 rows, give header row 0
    // and data rows 1 to 5.
    explicit DrawingGrid(int cols = 3, int rows = 6)
    {
        // The grid keeps a pointer to metrics, which is constructed before it as a member.
        grid.SetTextMetrics(&metrics);
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        grid.SetFixedCols(0);
        grid.SetDefaultRowHeight(20);
        grid.SetColor(clWhite);
        grid.SetupColumns({}, {});
        grid.SetRowColoring(true);
        // The current cell stays out of the way unless a case puts it on a cell.
        grid.SetCol(cols - 1);
        grid.SetRow(rows - 1);
    }

    // Writes texts into the row from column 0 on; columns beyond the list are left as they are.
    void Row(int row, const std::vector<std::string>& texts) { grid.WriteRow(row, texts); }

    // Where the widget shows a cell: one-pixel lines after every column and row.
    TRect CellRect(int col, int row) const
    {
        TRect rect;
        for (int c = 0; c < col; ++c)
            rect.Left += grid.ColWidths(c) + 1;
        for (int r = 0; r < row; ++r)
            rect.Top += grid.RowHeights(r) + 1;
        return {rect.Left, rect.Top, rect.Left + grid.ColWidths(col), rect.Top + grid.RowHeights(row)};
    }

    // Draws cells as the widget hands them over (the cell filled, the grid's font, the data line pen)
    // and returns what was drawn.
    std::string Draw(const std::vector<TPoint>& cells, TGridDrawState extraState = 0)
    {
        RecordingCanvas canvas(400, 300, metrics);
        for (const TPoint cell : cells) {
            const bool fixed = cell.Y < grid.FixedRows();
            const TGridDrawState state = (fixed ? TGridDrawState{gdFixed} : 0u) | extraState;
            canvas.Font = grid.Font();
            canvas.Brush.Color = fixed ? grid.FixedColor() : grid.Color();
            if (state & gdSelected) {
                canvas.Brush.Color = clHighlight;
                canvas.Font.Color = clHighlightText;
            }
            canvas.Pen = {0xC0C0C0, 1};
            grid.OwnerDrawCell(grid, canvas, cell.X, cell.Y, CellRect(cell.X, cell.Y), state);
        }
        return canvas.TakeRecording().Dump();
    }

    // Declared before grid, so it is built first and outlives the grid that points to it.
    FixedTextMetrics metrics;
    TZuStringGrid grid;
};

// The dumps compared with golden files are also written to snapshots/ in the build tree, for review.
std::filesystem::path SnapshotFolder()
{
    const std::filesystem::path folder = std::filesystem::current_path() / "snapshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// The golden file is read whole, in binary, from the test data's cell_drawing folder. A missing
// file reads as empty, so the comparison fails and shows the drawn dump. The snapshot is written
// whether or not the dumps match.
void ExpectGolden(const std::string& file, const std::string& drawn)
{
    SCOPED_TRACE(file);
    std::ifstream in(std::filesystem::path(LL_TEST_DATA) / "cell_drawing" / file, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(drawn, expected.str());
    std::ofstream(SnapshotFolder() / file, std::ios::binary) << drawn;
}

// One drawing check: a trace name, a setUp applied to a fresh grid, the cells to draw in order,
// the expected dump, and flags ORed into each cell's state.
struct DrawCase {
    const char* name;
    std::function<void(DrawingGrid&)> setUp;
    std::vector<TPoint> cells;
    std::string expected;
    TGridDrawState extraState = 0;
};

// A new DrawingGrid per case, so no setting leaks from one case into the next.
void CheckCases(const std::vector<DrawCase>& cases, int cols = 3, int rows = 6)
{
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingGrid drawing(cols, rows);
        c.setUp(drawing);
        EXPECT_EQ(drawing.Draw(c.cells, c.extraState), c.expected);
    }
}

// The font line every data and header cell records with the grid's default font; kWhiteFont is the
// same font with white text, as under a highlight.
const std::string kFont = "Font \"MS Sans Serif\" 8pt fixed 0x80000008\n";
const std::string kWhiteFont = "Font \"MS Sans Serif\" 8pt fixed 0xFFFFFF\n";

// A plain data cell (0, row) of the default grid: fill, text "A", the line under it.
std::string PlainA(const std::string& brush, int row, const std::string& font = kFont)
{
    // Rows are 20 high plus a one-pixel line, so row 2 gives top 42, the rect 0,42,64,62, text at
    // 1,46 and the line along y 62 from x 0 to 64.
    const int top = row * 21;
    const std::string rect = "0," + std::to_string(top) + ",64," + std::to_string(top + 20);
    return "Brush " + brush + "\nFill " + rect + "\n" + font + "Text 1," + std::to_string(top + 4) + " \"A\" clip " + rect +
           "\nPen 0xC0C0C0 width 1\nLine 0," + std::to_string(top + 20) + " to 64," + std::to_string(top + 20) + "\n";
}

// Column colour, "<R>", total shade and alternate shade compete in that order; the current cell and a
// range selection show the highlight colour with white text.
TEST(CellDrawing, CellColours)
{
    // Rows 1 and 2 give one odd and one even data row, which shade differently.
    const auto cellA = [](DrawingGrid& d) {
        d.Row(1, {"A"});
        d.Row(2, {"A"});
    };
    // Row 1 keeps white and row 2 is shaded 0xFAFAFA. Sub-total, total and grand-total rows shade
    // 0xF5F5F5, 0xF0F0F0 and 0xE7E7E7 in turn. A column colour wins over them, while a system
    // colour counts as no column colour.
    CheckCases({
        {"first data row keeps the colour handed over", cellA, {{0, 1}}, PlainA("0xFFFFFF", 1)},
        {"second data row", cellA, {{0, 2}}, PlainA("0xFAFAFA", 2)},
        {"sub-total row: three characters count",
         [&](DrawingGrid& d) { cellA(d); d.grid.SetRowAttr(2, "  <STL2>"); }, {{0, 2}}, PlainA("0xF5F5F5", 2)},
        {"total row", [&](DrawingGrid& d) { cellA(d); d.grid.SetRowAttr(1, "<TTL1>"); }, {{0, 1}}, PlainA("0xF0F0F0", 1)},
        {"grand total row", [&](DrawingGrid& d) { cellA(d); d.grid.SetRowAttr(1, "<GTL0>"); }, {{0, 1}}, PlainA("0xE7E7E7", 1)},
        {"a column colour beats the total shade",
         [&](DrawingGrid& d) { cellA(d); d.grid.SetRowAttr(1, "<GTL0>"); d.grid.SetColumnColor(0, 0x00CCFF); }, {{0, 1}},
         PlainA("0x00CCFF", 1)},
        {"<R> in a total row shows FixedColor and is not drawn",
         [](DrawingGrid& d) { d.Row(1, {"<R>A"}); d.grid.SetRowAttr(1, "<GTL0>"); }, {{0, 1}}, PlainA("0x8000000F", 1)},
        {"a system colour leaves the column uncoloured",
         [&](DrawingGrid& d) { cellA(d); d.grid.SetColumnColor(0, clBtnFace); }, {{0, 2}}, PlainA("0xFAFAFA", 2)},
        {"cell colours off", [&](DrawingGrid& d) { cellA(d); d.grid.SetRowColoring(false); }, {{0, 2}}, PlainA("0xFFFFFF", 2)},
        {"current cell", [&](DrawingGrid& d) { cellA(d); d.grid.SetCol(0); d.grid.SetRow(2); }, {{0, 2}},
         PlainA("0x8000000D", 2, kWhiteFont)},
        {"selected in an odd data row: the highlight stays, its text white", cellA, {{0, 1}},
         PlainA("0x8000000D", 1, kWhiteFont), gdSelected},
        {"selected in an even data row: shaded, the grid's font again", cellA, {{0, 2}}, PlainA("0xFAFAFA", 2),
         gdSelected},
        {"current cell with an alignment code of 10 or more: a highlight border around FixedColor",
         [&](DrawingGrid& d) {
             cellA(d);
             d.grid.SetCol(0);
             d.grid.SetRow(1);
             // Code 12 centres "A" (5 pixels) in the 64-wide cell at x (64-5)/2 = 29 and fills the
             // inside 1,22,63,40 with FixedColor.
             const int cols[] = {0}, aligns[] = {12};
             d.grid.SetColumnAligns(cols, aligns);
         },
         {{0, 1}},
         "Brush 0x8000000D\n"
         "Fill 0,21,64,41\n"
         "Brush 0x8000000F\n"
         "Fill 1,22,63,40\n" +
             kWhiteFont +
             "Text 29,25 \"A\" clip 0,21,64,41\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,41 to 64,41\n"},
    });
}

// x of a text of width w between L and R: 2/12 centred, 3/13 right, any other left; 10 and more also
// fill the inside with FixedColor. Text that does not fit is clipped to the cell.
TEST(CellDrawing, AlignmentCodes)
{
    // Gives column 0 one alignment code and writes the text into data row 1.
    const auto aligned = [](int code, std::string text) {
        return [code, text](DrawingGrid& d) {
            d.Row(1, {text});
            const int cols[] = {0}, aligns[] = {code};
            d.grid.SetColumnAligns(cols, aligns);
        };
    };
    // The expected dump for cell (0,1): the white fill, an optional FixedColor fill one pixel
    // inside, the text at x and y 25, and the bottom line.
    const auto dump = [](const std::string& text, int x, bool innerFill) {
        return "Brush 0xFFFFFF\nFill 0,21,64,41\n" + std::string(innerFill ? "Brush 0x8000000F\nFill 1,22,63,40\n" : "") + kFont +
               "Text " + std::to_string(x) + ",25 \"" + text + "\" clip 0,21,64,41\n"
               "Pen 0xC0C0C0 width 1\nLine 0,41 to 64,41\n";
    };
    // "AB" is 10 pixels: left x 1, centred (64-10)/2 = 27, right 64-10-1 = 53. Fourteen letters
    // are 70 pixels, so right alignment gives 64-70-1 = -7 and the clip cuts them to the cell.
    CheckCases({
        {"1 left", aligned(1, "AB"), {{0, 1}}, dump("AB", 1, false)},
        {"2 centred", aligned(2, "AB"), {{0, 1}}, dump("AB", 27, false)},
        {"3 right", aligned(3, "AB"), {{0, 1}}, dump("AB", 53, false)},
        {"11 left on FixedColor", aligned(11, "AB"), {{0, 1}}, dump("AB", 1, true)},
        {"12 centred on FixedColor", aligned(12, "AB"), {{0, 1}}, dump("AB", 27, true)},
        {"13 right on FixedColor", aligned(13, "AB"), {{0, 1}}, dump("AB", 53, true)},
        {"too wide: right-aligned left of the cell, clipped", aligned(3, "ABCDEFGHIJKLMN"), {{0, 1}},
         dump("ABCDEFGHIJKLMN", -7, false)},
    });
}

TEST(CellDrawing, MemoMultiLineAndPictureCells)
{
    // A 100 x 100 cell marked as a picture cell; whether a picture is drawn depends on the row
    // having one.
    const auto tallPictureCell = [](DrawingGrid& d) {
        d.grid.SetColWidths(0, 100);
        d.grid.SetRowHeights(1, 100);
        d.Row(1, {"[ftGraphic]"});
    };
    // Memo and multi-line texts stack in 11-pixel lines. Three lines need 33 pixels, more than a
    // 20-pixel cell, so they start at top+1 = 22. Two lines (22 pixels) in a 40-high cell start at
    // 21 + (40-22)/2 = 30.
    CheckCases({
        {"memo: the lines after the first from one pixel below the top",
         [](DrawingGrid& d) { d.Row(1, {"[ftMemo]\rfirst\rsecond"}); }, {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n" +
             kFont +
             "Text 1,22 \"first\" clip 0,21,64,41\n"
             "Text 1,33 \"second\" clip 0,21,64,41\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,41 to 64,41\n"},
        {"memo marker alone draws nothing", [](DrawingGrid& d) { d.Row(1, {"[ftMemo]"}); }, {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 0,41 to 64,41\n"},
        {"multi-line cell too low for its lines starts one pixel below the top",
         [](DrawingGrid& d) { d.Row(1, {"a\x0C" "b\x0C" "c"}); }, {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n" +
             kFont +
             "Text 1,22 \"a\" clip 0,21,64,41\n"
             "Text 1,33 \"b\" clip 0,21,64,41\n"
             "Text 1,44 \"c\" clip 0,21,64,41\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,41 to 64,41\n"},
        {"multi-line block centred in a high cell",
         [](DrawingGrid& d) { d.grid.SetRowHeights(1, 40); d.Row(1, {"a\x0C" "b"}); }, {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,61\n" +
             kFont +
             "Text 1,30 \"a\" clip 0,21,64,61\n"
             "Text 1,41 \"b\" clip 0,21,64,61\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,61 to 64,61\n"},
        {"picture 200 x 100 in a cell 100 x 100: top-left, half high, no highlight as current cell",
         [&](DrawingGrid& d) {
             // A 200 x 100 picture in the 100 x 100 cell scales to 100 x 50, giving 0,21,100,71.
             // Making it the current cell checks that no highlight is drawn over it.
             tallPictureCell(d);
             d.grid.AddRowGraphic(1, 0, PngPicture(200, 100, QColor(70, 130, 180)));
             d.grid.SetCol(0);
             d.grid.SetRow(1);
         },
         {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,100,121\n"
         "Fill 0,21,100,121\n"
         "Picture 0,21,100,71 200x100\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 0,121 to 100,121\n"},
        {"picture cell whose row has no picture stays filled", tallPictureCell, {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,100,121\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 0,121 to 100,121\n"},
    });
}

// Several columns in one cell: stacked in lines (CellLines n > 1) or side by side (n < -1).
TEST(CellDrawing, StackedAndSideBySideCells)
{
    // Headers "H1","H2" and data "A","B<R>" let column 0 show column 1's value with it; the count
    // is stored as column 0's line count.
    const auto lines = [](int count) {
        return [count](DrawingGrid& d) {
            d.Row(0, {"H1", "H2"});
            d.Row(1, {"A", "B<R>"});
            const int cols[] = {0}, counts[] = {count};
            d.grid.SetColumnLines(cols, counts);
        };
    };
    // Stacked by 2, a 20-high cell gets 10-pixel lines, so "A" sits at y 21 and "B" at 31 with a
    // separator at y 31. Side by side by 2 gives 32-pixel halves divided at x 32. "<R>" is not
    // drawn in either.
    CheckCases({
        {"stacked data cell: a separator in the pen, grey lines while some column is stacked", lines(2), {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 0,31 to 64,31\n" +
             kFont +
             "Text 1,21 \"A\" clip 0,21,64,41\n"
             "Text 1,31 \"B\" clip 0,21,64,41\n"
             "Pen 0x808080 width 1\n"
             "Line 0,41 to 64,41\n"},
        {"stacked header cell with 3-D edges on each line", lines(2), {{0, 0}},
         "Brush 0x8000000F\n"
         "Fill 0,0,64,20\n"
         "Edge 0,0,64,20 left top right bottom\n"
         "Pen 0x000000 width 1\n"
         "Line 64,0 to 64,20\n"
         "Edge 0,0,64,10 top\n"
         "Line 0,-1 to 64,-1\n"
         "Edge 0,0,64,10 bottom\n" +
             kFont +
             "Text 1,0 \"H1\" clip 0,0,64,20\n"
             "Edge 0,10,64,20 top\n"
             "Line 0,9 to 64,9\n"
             "Text 1,10 \"H2\" clip 0,0,64,20\n"},
        {"stacked header cell without 3-D: a frame around each line, its text placed in the frame",
         [&](DrawingGrid& d) { lines(2)(d); d.grid.SetCtl3D(false); }, {{0, 0}},
         "Brush 0x8000000F\n"
         "Fill 0,0,64,20\n"
         "Pen 0x000000 width 1\n"
         "Rectangle -1,-1,65,21\n"
         "Rectangle -1,-1,65,11\n" +
             kFont +
             "Text 0,0 \"H1\" clip -1,-1,65,20\n"
             "Rectangle -1,9,65,21\n"
             "Text 0,10 \"H2\" clip -1,0,65,21\n"},
        {"side by side: the next column's text in the right half, divided by a line", lines(-2), {{0, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 32,21 to 32,41\n" +
             kFont +
             "Text 0,25 \"A\" clip 0,21,64,41\n"
             "Text 32,25 \"B\" clip 0,21,64,41\n"
             "Line 0,41 to 64,41\n"},
        {"side by side in a header: 3-D edges for the parts", lines(-2), {{0, 0}},
         "Brush 0x8000000F\n"
         "Fill 0,0,64,20\n"
         "Edge 0,0,64,20 left top right bottom\n"
         "Pen 0x000000 width 1\n"
         "Line 64,0 to 64,20\n"
         "Edge 0,0,32,20 left right\n" +
             kFont +
             "Text 0,4 \"H1\" clip 0,0,64,20\n"
             "Edge 32,0,64,20 left\n"
             "Text 32,4 \"H2\" clip 0,0,64,20\n"},
    });
}

// Header cells (row 0) with and without 3-D edges, centring and a header font.
TEST(CellDrawing, HeaderCells)
{
    // Writes one header text into column 0 of row 0.
    const auto header = [](std::string text) { return [text](DrawingGrid& d) { d.Row(0, {text}); }; };
    // The common start of a raised header cell: the FixedColor fill, 3-D edges on all sides and a
    // black line down the right edge at x 64.
    const std::string raised = "Brush 0x8000000F\n"
                               "Fill 0,0,64,20\n"
                               "Edge 0,0,64,20 left top right bottom\n"
                               "Pen 0x000000 width 1\n"
                               "Line 64,0 to 64,20\n";
    // Size 9, bold and navy make the header font's line in the dump plainly different from kFont.
    TFont headerFont;
    headerFont.Name = Utf8ToCp949("굴림체");
    headerFont.Size = 9;
    headerFont.Bold = true;
    headerFont.Color = clNavy;
    // "Name" is 20 pixels, so centred it starts at (64-20)/2 = 22. "Two\rWords" is measured as
    // "TwoWords", 40 pixels, giving 12. The header font keeps y 4, found from the grid font's
    // height.
    CheckCases({
        {"3-D edges and a black line on the right", header("Name"), {{0, 0}},
         raised + kFont + "Text 1,4 \"Name\" clip 0,0,64,20\n"},
        {"without 3-D a black frame on the grid lines around the cell",
         [&](DrawingGrid& d) { header("Name")(d); d.grid.SetCtl3D(false); }, {{0, 0}},
         "Brush 0x8000000F\n"
         "Fill 0,0,64,20\n"
         "Pen 0x000000 width 1\n"
         "Rectangle -1,-1,65,21\n" +
             kFont + "Text 1,4 \"Name\" clip 0,0,64,20\n"},
        {"centred header", [&](DrawingGrid& d) { header("Name")(d); d.grid.SetCenterHeader(true); }, {{0, 0}},
         raised + kFont + "Text 22,4 \"Name\" clip 0,0,64,20\n"},
        {"#13 is no line break in a header: one line, measured without it",
         [&](DrawingGrid& d) { header("Two\rWords")(d); d.grid.SetCenterHeader(true); }, {{0, 0}},
         raised + kFont + "Text 12,4 \"TwoWords\" clip 0,0,64,20\n"},
        {"header font, placed by the height of the grid's font",
         [&](DrawingGrid& d) { header("Name")(d); d.grid.SetHeaderFont(headerFont); }, {{0, 0}},
         raised + "Font \"굴림체\" 9pt bold 0x800000\nText 1,4 \"Name\" clip 0,0,64,20\n"},
        {"the header font is for header rows only",
         [&](DrawingGrid& d) { d.Row(1, {"A"}); d.grid.SetHeaderFont(headerFont); }, {{0, 1}}, PlainA("0xFFFFFF", 1)},
    });
}

// A merged header: the owner's first header line widened over the columns that name it.
TEST(CellDrawing, MergedHeaders)
{
    // Columns 0 and 1 both carry merge code 1 and two header lines, so the first header line spans
    // both. Columns 2 and 3 carry -1 and are not merged.
    const auto merged = [](DrawingGrid& d) {
        d.Row(0, {"T0", "Sales", "Qty"});
        d.grid.CellMerges = {1, 1, -1, -1};
        d.grid.CellLines = {2, 2, 1, 1};
        d.grid.SetCenterHeader(true);
    };
    // 4 columns and 3 rows. The merged box runs from 0 to 129 (64 + 1 + 64), so "Sales" (25
    // pixels) centres at (129-25)/2 = 52, and "Qty" (15 pixels) at 65 + (64-15)/2 = 89 in column 1
    // alone.
    CheckCases(
        {
            {"3-D: one raised box over both columns", merged, {{1, 0}},
             "Brush 0x8000000F\n"
             "Fill 65,0,129,20\n"
             "Edge 65,0,129,20 left top right bottom\n"
             "Pen 0x000000 width 1\n"
             "Line 129,0 to 129,20\n"
             "Fill 0,0,129,10\n"
             "Edge 0,0,129,10 left right\n"
             "Edge 0,0,129,10 top\n"
             "Line 0,-1 to 129,-1\n"
             "Edge 0,0,129,10 bottom\n" +
                 kFont +
                 "Text 52,0 \"Sales\" clip 0,0,129,20\n"
                 "Edge 65,10,129,20 top\n"
                 "Line 65,9 to 129,9\n"
                 "Text 89,10 \"Qty\" clip 65,0,129,20\n"},
            {"flat: one frame over both columns, the lines after it unframed",
             [&](DrawingGrid& d) { merged(d); d.grid.SetCtl3D(false); }, {{1, 0}},
             "Brush 0x8000000F\n"
             "Fill 65,0,129,20\n"
             "Pen 0x000000 width 1\n"
             "Rectangle 64,-1,130,21\n"
             "Fill 0,0,129,10\n"
             "Rectangle -1,-1,130,11\n" +
                 kFont +
                 "Text 52,0 \"Sales\" clip -1,-1,130,20\n"
                 "Text 89,10 \"Qty\" clip 65,0,129,20\n"},
            {"owner and group header at once: the merged box and no text",
             [&](DrawingGrid& d) { merged(d); d.Row(0, {"T0", "Cap\x0EName"}); d.grid.CellLines = {1, 1, 1, 1}; },
             {{1, 0}},
             "Brush 0x8000000F\n"
             "Fill 65,0,129,20\n"
             "Edge 65,0,129,20 left\n"
             "Edge 65,0,129,10 top bottom\n"
             "Edge 65,0,129,20 bottom\n"
             "Edge 65,11,129,20 left\n"
             "Pen 0x000000 width 1\n"
             "Line 129,11 to 129,20\n"
             "Fill 0,0,129,20\n"
             "Edge 0,0,129,20 left right\n"
             "Edge 0,0,129,20 top\n"
             "Line 0,-1 to 129,-1\n"
             "Edge 65,0,129,20 right\n"
             "Line 129,0 to 129,20\n"},
        },
        4, 3);
}

// Golden dumps of whole header rows: the group captions drawn over runs of #14 header cells.
TEST(CellDrawing, GroupCaptions)
{
    // Draws every header cell of one row, left to right, onto one canvas, so the captions drawn
    // across several cells end up in one dump.
    const auto scene = [](bool ctl3D, std::vector<std::string> headers) {
        DrawingGrid d(static_cast<int>(headers.size()), 3);
        d.Row(0, headers);
        d.grid.SetCtl3D(ctl3D);
        std::vector<TPoint> cells;
        for (int c = 0; c < d.grid.ColCount(); ++c)
            cells.push_back({c, 0});
        return d.Draw(cells);
    };
    // One group run of \x0E cells whose caption comes from the last cell; twoGroups has two runs
    // side by side, captioned "In" and "Out".
    const std::vector<std::string> oneGroup{"No", "\x0EQty", "\x0E" "Price", " Sales \x0E" "Amount"};
    const std::vector<std::string> twoGroups{"\x0EQty", "In\x0E" "Price", "\x0E" "Tax", "Out\x0E" "Amount"};
    ExpectGolden("group_caption_3d.txt", scene(true, oneGroup));
    ExpectGolden("group_caption_flat.txt", scene(false, oneGroup));
    ExpectGolden("group_captions_side_by_side_3d.txt", scene(true, twoGroups));
    ExpectGolden("group_captions_side_by_side_flat.txt", scene(false, twoGroups));
}

// Repeated values (CellClears 1 or 2) are not shown, and the line between the rows of a run takes the
// cell's colour; the first data row always shows, the last row always has its line.
TEST(CellDrawing, RepeatedValueSuppression)
{
    // Gives columns 0, 1 and on the clear kinds in order, and writes the rows from data row 1.
    const auto clears = [](std::vector<int> kinds, std::vector<std::vector<std::string>> rows) {
        return [kinds, rows](DrawingGrid& d) {
            std::vector<int> cols;
            for (int c = 0; c < static_cast<int>(kinds.size()); ++c)
                cols.push_back(c);
            d.grid.SetCellClears(cols, kinds);
            for (std::size_t r = 0; r < rows.size(); ++r)
                d.Row(static_cast<int>(r) + 1, rows[r]);
        };
    };
    // With A, A, B the first A is drawn and its bottom line takes the cell colour 0xFFFFFF,
    // joining it to the repeat. The repeated A draws no text but gets a grey line, because B
    // differs. Kind 2 treats an empty cell as a repeat, kind 1 as a value.
    CheckCases({
        {"kind 1: A, A, B shows A, nothing, B; the line between the As in the cell's colour",
         clears({1}, {{"A"}, {"A"}, {"B"}}), {{0, 1}, {0, 2}, {0, 3}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n" +
             kFont +
             "Text 1,25 \"A\" clip 0,21,64,41\n"
             "Pen 0xFFFFFF width 1\n"
             "Line 0,41 to 64,41\n"
             "Brush 0xFAFAFA\n"
             "Fill 0,42,64,62\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,62 to 64,62\n"
             "Brush 0xFFFFFF\n"
             "Fill 0,63,64,83\n"
             "Text 1,67 \"B\" clip 0,63,64,83\n"
             "Line 0,83 to 64,83\n"},
        {"kind 1: an empty cell under a value is a value of its own", clears({1}, {{"A"}, {""}, {"B"}}), {{0, 1}},
         PlainA("0xFFFFFF", 1)},
        {"kind 2: an empty cell under a value continues the run", clears({2}, {{"A"}, {""}, {"B"}}), {{0, 1}, {0, 2}},
         "Brush 0xFFFFFF\n"
         "Fill 0,21,64,41\n" +
             kFont +
             "Text 1,25 \"A\" clip 0,21,64,41\n"
             "Pen 0xFFFFFF width 1\n"
             "Line 0,41 to 64,41\n"
             "Brush 0xFAFAFA\n"
             "Fill 0,42,64,62\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 0,62 to 64,62\n"},
        {"the line above a grand total row is always drawn",
         [&](DrawingGrid& d) { clears({1}, {{"A"}, {"A"}})(d); d.grid.SetRowAttr(2, "<GTL0>"); }, {{0, 1}},
         PlainA("0xFFFFFF", 1)},
        {"a change in an earlier clear column ends the run: the same value is drawn again",
         clears({2, 2}, {{"K1", "V"}, {"K1", "V"}, {"K2", "V"}}), {{1, 2}, {1, 3}},
         "Brush 0xFAFAFA\n"
         "Fill 65,42,129,62\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 65,62 to 129,62\n"
         "Brush 0xFFFFFF\n"
         "Fill 65,63,129,83\n" +
             kFont +
             "Text 66,67 \"V\" clip 65,63,129,83\n"
             "Line 65,83 to 129,83\n"},
        {"an empty kind 2 key does not end the run", clears({2, 2}, {{"K1", "V"}, {"", "V"}, {"K1", "W"}}), {{1, 2}},
         "Brush 0xFAFAFA\n"
         "Fill 65,42,129,62\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 65,62 to 129,62\n"},
        {"the last row never hides its line", clears({1}, {{"A"}, {"A"}, {"A"}, {"A"}, {"A"}}), {{0, 5}},
         "Brush 0xFFFFFF\n"
         "Fill 0,105,64,125\n"
         "Pen 0xC0C0C0 width 1\n"
         "Line 0,125 to 64,125\n"},
    });
}

// Column 2 spans 130 to 194 (2 x 65 = 130). A vertical line at x 194 from 21 to 42 also covers the
// pixel of the line below the cell.
TEST(CellDrawing, LastColumnGetsARightLineBottomIncluded)
{
    CheckCases({
        {"last column", [](DrawingGrid& d) { d.Row(1, {"", "", "C"}); }, {{2, 1}},
         "Brush 0xFFFFFF\n"
         "Fill 130,21,194,41\n" +
             kFont +
             "Text 131,25 \"C\" clip 130,21,194,41\n"
             "Pen 0xC0C0C0 width 1\n"
             "Line 130,41 to 194,41\n"
             "Line 194,21 to 194,42\n"},
    });
}

// Decided: a group header in a column whose line count is below 1 is drawn as one line.
TEST(CellDrawing, GroupHeaderWithLineCountBelowOneIsOneLine)
{
    // Draws header cell (1,0) of a 2 x 3 grid for a given line count of column 1.
    const auto drawn = [](int lineCount) {
        DrawingGrid d(2, 3);
        d.Row(0, {"No", "Cap\x0EName"});
        d.grid.CellLines = {1, lineCount};
        return d.Draw({{1, 0}});
    };
    const std::string oneLine = drawn(1);
    // The caption-name cell drawn on one line puts "Name" (20 pixels) at 65 + (64-20)/2 = 87 and y
    // 10.
    EXPECT_NE(oneLine.find("Text 87,10 \"Name\""), std::string::npos) << oneLine;
    // Line counts 0 and -1 must give the one-line dump byte for byte.
    EXPECT_EQ(drawn(0), oneLine);
    EXPECT_EQ(drawn(-1), oneLine);
}

// The picture is scaled to fit the box and keep its aspect ratio, anchored at the box's top-left,
// and the box is filled first. 200 x 100 in 100 x 100 gives 100 x 50. 100 x 200 in a 100 x 100 box
// at 10,20 gives 50 x 100, so right 60. 4 x 1 in 10 x 10 gives height 2.5, rounded to 3.
TEST(CellDrawing, DrawGraphicFitKeepsTheAspectRatio)
{
    const FixedTextMetrics metrics;
    const struct {
        TRect box;
        int pictureWidth;
        int pictureHeight;
        std::string expected;
    } cases[] = {
        {{0, 0, 100, 100}, 200, 100, "Fill 0,0,100,100\nPicture 0,0,100,50 200x100\n"},
        {{10, 20, 110, 120}, 100, 200, "Fill 10,20,110,120\nPicture 10,20,60,120 100x200\n"},
        {{0, 0, 10, 10}, 4, 1, "Fill 0,0,10,10\nPicture 0,0,10,3 4x1\n"}, // 2.5 rounds up
        {{0, 0, 10, 10}, 3, 1, "Fill 0,0,10,10\nPicture 0,0,10,3 3x1\n"},
        // Decided: nothing to scale without a box or a picture; the box is filled only.
        {{0, 0, 0, 10}, 200, 100, "Fill 0,0,0,10\n"},
        {{0, 0, 10, 0}, 200, 100, "Fill 0,0,10,0\n"},
        {{0, 0, 10, 10}, 0, 0, "Fill 0,0,10,10\n"},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas(200, 200, metrics);
        canvas.Brush.Color = clWhite;
        // A zero picture width stands for no picture, so an empty Picture is passed.
        const Picture picture = c.pictureWidth > 0 ? PngPicture(c.pictureWidth, c.pictureHeight, QColor(70, 130, 180)) : Picture();
        // The box goes in as left, top, width and height, not as a rect.
        DrawGraphicFit(canvas, c.box.Left, c.box.Top, c.box.Width(), c.box.Height(), picture);
        EXPECT_EQ(canvas.TakeRecording().Dump(), "Brush 0xFFFFFF\n" + c.expected) << c.expected;
    }
}

TEST(CellDrawing, SavedHandlerRunsAfterEachCellWithTheSameArguments)
{
    DrawingGrid d;
    std::vector<std::pair<TPoint, TRect>> seen;
    // The saved handler must get the grid itself as sender and each cell's column, row and rect.
    // Its one-pixel fill shows where in the dump it runs.
    d.grid.SavedDrawCell = [&](TStringGrid& sender, Canvas& canvas, int col, int row, const TRect& rect, TGridDrawState) {
        EXPECT_EQ(&sender, &d.grid);
        seen.push_back({{col, row}, rect});
        canvas.FillRect({0, 0, 1, 1});
    };
    // One data cell, then one header cell, so the handler is seen on both kinds.
    const std::string drawn = d.Draw({{0, 1}, {1, 0}});
    EXPECT_EQ(seen, (std::vector<std::pair<TPoint, TRect>>{{{0, 1}, {0, 21, 64, 41}}, {{1, 0}, {65, 0, 129, 20}}}));
    // The handler's fill comes after header cell (1,0)'s closing right line, so it runs after the
    // cell is fully drawn.
    EXPECT_TRUE(drawn.ends_with("Line 129,0 to 129,20\nFill 0,0,1,1\n")) << drawn;
}

// ---- Whole grids through the widget: golden dumps, and PNG snapshots for the eye -------------------

// A browse grid with what the drawing shows: a group caption over centred headers in the header font,
// repeated keys, total rows, a coloured column, an "<R>" cell, alignments, stacked, side-by-side,
// memo, multi-line and picture cells, and the current cell inside a range selection.
void FillBrowseGrid(TZuStringGrid& grid, const TFont& font, bool ctl3D)
{
    grid.SetFont(font);
    grid.SetColCount(10);
    grid.SetRowCount(9);
    grid.SetFixedCols(0);
    grid.SetDefaultRowHeight(20);
    grid.SetColor(clWhite);
    grid.SetCtl3D(ctl3D);
    grid.SetupColumns({}, {});
    grid.SetRowColoring(true);
    grid.SetCenterHeader(true);
    TFont headerFont = font;
    headerFont.Bold = true;
    headerFont.Color = clNavy;
    grid.SetHeaderFont(headerFont);
    const int cols[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int lines[] = {1, 1, 1, 1, 2, 1, 1, -2, 1, 1};
    grid.SetColumnLines(cols, lines);
    const int aligns[] = {1, 1, 3, 13, 1, 1, 1, 1, 1, 2};
    grid.SetColumnAligns(cols, aligns);
    const int clearKinds[] = {2, 2};
    // The span covers only the first two entries of cols, so only columns 0 and 1 get a clear
    // kind.
    grid.SetCellClears(std::span(cols, 2), clearKinds);
    grid.SetColumnColor(6, 0xE0FFFF);
    grid.SetColWidths(0, 50);
    grid.SetColWidths(1, 50);
    grid.SetColWidths(6, 90);
    grid.SetColWidths(9, 60);
    // A 36-high header row leaves room for the group caption line over its headers.
    grid.SetRowHeights(0, 36);
    // Row 3 is 40 high for its memo and its 60 x 60 picture.
    grid.SetRowHeights(3, 40);

    const std::vector<std::vector<std::string>> rows = {
        {"Area", "Shop", "\x0EQty", "Sales\x0E" "Amount", "Item", "Code", "Note", "Left", "Right", "Pic"},
        {"East", "A-1", "10", "1,000", "Pen", "P-01", "plain note", "L1", "R1", "[ftGraphic]"},
        {"East", "A-1", "5", "500", "Ink", "I-07", "", "L2", "R2", ""},
        {"East", "A-2", "7", "<R>700", "Cap", "C-11", "[ftMemo]\rfirst line\rsecond", "L3", "R3", "[ftGraphic]"},
        {"East", "", "22", "2,200", "S", "", "", "", "", ""},
        {"West", "B-1", "3", "300", "Pad", "P-02", "one\x0Ctwo", "L5", "R5", ""},
        {"", "B-1", "4", "400", "Box", "B-09", "", "L6", "R6", ""},
        {"West", "", "7", "700", "S", "", "", "", "", ""},
        {"", "", "29", "2,900", "G", "", "", "", "", ""},
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        grid.WriteRow(r, rows[r]);
    // Row 4 is the sub-total row of "East" and row 7 that of "West".
    grid.SetRowAttr(4, "<STL1>");
    grid.SetRowAttr(7, "<STL1>");
    grid.SetRowAttr(8, "<GTL0>");
    // Row 2's column 9 is not marked as a picture cell, so only rows 1 and 3 show pictures.
    grid.AddRowGraphic(1, 9, PngPicture(40, 20, QColor(70, 130, 180)));
    grid.AddRowGraphic(3, 9, PngPicture(60, 60, QColor(70, 130, 180)));
}

struct BrowseScene {
    // The grid is filled before the widget is built around it. No frame and no scroll bars leave
    // the full 600 x 240 viewport for cells from 0,0. processEvents lays the widget out before any
    // key is sent.
    explicit BrowseScene(const TFont& font, bool ctl3D)
    {
        grid.SetTextMetrics(&metrics);
        FillBrowseGrid(grid, font, ctl3D);
        widget = std::make_unique<GridWidget>(grid);
        widget->setFrameShape(QFrame::NoFrame);
        widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget->resize(600, 240);
        widget->show();
        QApplication::processEvents();
        // A range selection from (2, 5) to (3, 6), the current cell at its end.
        grid.SetCol(2);
        grid.SetRow(5);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
        QApplication::sendEvent(widget.get(), &right);
        QApplication::sendEvent(widget.get(), &down);
    }

    // As in DrawingGrid, metrics comes before the grid that points to it.
    FixedTextMetrics metrics;
    TZuStringGrid grid;
    std::unique_ptr<GridWidget> widget;
};

// The 9-point font used for the whole-grid scenes.
TFont GridFont()
{
    TFont font;
    font.Name = Utf8ToCp949("굴림체");
    font.Size = 9;
    return font;
}

TEST(CellDrawing, WholeBrowseGridsAsGoldenDumpsAndSnapshots)
{
    // The 3-D and flat styles each get their own scene, golden dump and PNG.
    for (const bool ctl3D : {true, false}) {
        const std::string name = ctl3D ? "browse_grid_3d" : "browse_grid_flat";
        BrowseScene scene(GridFont(), ctl3D);

        // The recording canvas matches the viewport, so cells outside it are clipped just as on
        // screen.
        RecordingCanvas recording(scene.widget->viewport()->width(), scene.widget->viewport()->height(), scene.metrics);
        scene.widget->PaintCells(recording);
        ExpectGolden(name + ".txt", recording.TakeRecording().Dump());

        // The same grid on screen, in real fonts.
        QImage image(scene.widget->viewport()->size(), QImage::Format_RGB32);
        // A black background makes any pixel the cells leave unpainted easy to see.
        image.fill(Qt::black);
        {
            // The painter lives in its own scope, so it has finished with the image before the
            // image is saved.
            QPainter painter(&image);
            PainterCanvas canvas(painter, kScreenPixelsPerInch);
            scene.widget->PaintCells(canvas);
        }
        // The PNG is only for the eye. The test checks that it was written, not its pixels.
        EXPECT_TRUE(image.save(QString::fromStdString((SnapshotFolder() / (name + ".png")).string()), "PNG"));
    }
}

} // namespace
