/*
 * Checks how LoadGridFile turns a grid report file into a Report, and how ReadMergeFile and
 * ProbePrinter fill the merge sheet and the printer scale. A grid report file is lines of
 * caret-separated fields under tags such as <TITLES>, <BEGINGRID> and <FIXED>. Each test of the
 * fixture gets its own temporary folder, which TearDown removes, and writes its input there either
 * as raw bytes or as lines ended with CR LF. Most cases are tables run in a loop under
 * SCOPED_TRACE. Each case is either a load followed by a check lambda, or a faulty file whose
 * GridFileError must give its line and name the file and line in its message. ProbedPrinter
 * answers with fixed printer values that each case can change or make unreadable.
 */
#include "GridFileReader.h"

#include "FileError.h"
#include "FixedTextMetrics.h"
#include "RecordingCanvas.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <new>

#include <sys/stat.h>
#include <functional>
#include <optional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

const std::string Gulim = "\xB1\xBC\xB8\xB2\xC3\xBC"; // "굴림체"

class GridFileReaderTest : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTempFolder("gridfile"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes the bytes exactly as given, adding no line ends, for tests where the line ends or the
    // raw bytes matter.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const auto file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // A grid file as a writer makes it: every line ends with CR LF.
    std::filesystem::path WriteGridFile(const Lines& lines, const std::string& name = "report.grd")
    {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + "\r\n";
        return Write(name, bytes);
    }
    // EXPECT rather than ASSERT, so a load that returns false still hands back its report and the
    // case's check still runs.
    Report Load(const Lines& lines)
    {
        Report report;
        EXPECT_TRUE(LoadGridFile(report, WriteGridFile(lines)));
        return report;
    }

    std::filesystem::path folder_;
};

// Reads one row across every column; Cells takes the column first, then the row.
std::vector<std::string> RowCells(const TStringGrid& grid, int row)
{
    std::vector<std::string> cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells.emplace_back(grid.Cells(col, row));
    return cells;
}

TEST_F(GridFileReaderTest, ReadsTheMonthlySalesExample)
{
    Report report;
    ASSERT_TRUE(LoadGridFile(report, LL_TEST_SUPPORT "/data/monthly_sales.grd"));
    SizeObjectArrays(report);

    // Two titles from the file and an empty one after them; the cases below show each TITLES line
    // gaining that empty entry.
    EXPECT_THAT(report.Titles, ElementsAre("MONTHLY SALES", "[ YEAR : 2002 ]", ""));
    ASSERT_EQ(report.ObjectCount(), 2);
    const ReportObject& grid = report.Objects[0];
    ASSERT_EQ(grid.Kind, ReportObjectKind::Grid);
    const TStringGrid& g = *grid.Grid;
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedColor(), 12632256);
    EXPECT_EQ(g.ColWidths(0), 86);
    EXPECT_EQ(g.ColWidths(1), 126);
    EXPECT_EQ(g.ColWidths(2), 66);
    // Grid width is one plus the column widths: 1 + 86 + 126 + 66 = 279.
    EXPECT_EQ(grid.Width, 1 + 86 + 126 + 66);
    EXPECT_THAT(RowCells(g, 0), ElementsAre("CODE", "NAME", "AMOUNT"));
    EXPECT_THAT(RowCells(g, 2), ElementsAre("A02", "Pears", "900"));
    EXPECT_EQ(g.RowHeights(0), 20);
    EXPECT_EQ(g.RowHeights(2), 18);
    EXPECT_TRUE(g.RedrawOn());
    EXPECT_EQ(g.Font().Name, Gulim);
    EXPECT_EQ(g.Font().Size, 9);
    EXPECT_EQ(g.Font().Pitch, TFontPitch::Fixed);
    EXPECT_EQ(g.CanvasFont(), g.Font());
    EXPECT_EQ(grid.HeaderFont, g.Font());
    EXPECT_EQ(grid.CellAligns[2], 3);
    EXPECT_EQ(grid.CellMerges[0], -1);
    EXPECT_EQ(grid.CellMerges[3], 0);
    EXPECT_THAT(grid.RowAttrs, ElementsAre("", "", ""));

    const ReportObject& list = report.Objects[1];
    ASSERT_EQ(list.Kind, ReportObjectKind::List);
    EXPECT_EQ(list.Width, 0);
    EXPECT_THAT(list.List->Lines, ElementsAre(">>Approved by the manager"));
    EXPECT_TRUE(list.List->Font.Bold);
    EXPECT_EQ(list.List->Font.Size, 10);
    EXPECT_FALSE(report.HasMergeFile);
}

// Small grid files, each with what it must give.
TEST_F(GridFileReaderTest, ReadsEachRecordAsWritten)
{
    // A TITLES line of 512 fields, 511 "t" with the <MERGEFILE> item last, so no name can follow
    // that item.
    const std::string longMergeLine = [] {
        std::string line = "<TITLES>";
        for (int i = 1; i < 512; ++i)
            line += "^t";
        return line + "^<MERGEFILE>"; // field 512, the last one a line can hold
    }();
    // 150 alignment values for a grid with far fewer columns.
    const std::string manyAligns = [] {
        std::string line = "<CELLALIGNS>";
        for (int i = 1; i <= 150; ++i)
            line += "^" + std::to_string(i);
        return line;
    }();
    struct Case {
        const char* name;
        Lines lines;
        std::function<void(const Report&)> check;
    };
    // at() makes a case with no first object throw instead of reading past the end.
    const auto grid = [](const Report& r) -> const TStringGrid& { return *r.Objects.at(0).Grid; };
    const Case cases[] = {
        {"titles only", {"<TITLES>^A^B"},
         [](const Report& r) {
             // A TITLES line alone makes no object.
             EXPECT_THAT(r.Titles, ElementsAre("A", "B", ""));
             EXPECT_EQ(r.ObjectCount(), 0);
         }},
        {"trailing caret in a title", {"<TITLES>^A^"}, [](const Report& r) { EXPECT_THAT(r.Titles, ElementsAre("A", "", "")); }},
        {"two titles lines", {"<TITLES>^A^B^C", "<TITLES>^D"}, [](const Report& r) { EXPECT_THAT(r.Titles, ElementsAre("D", "")); }},
        {"merge file among the titles", {"<TITLES>^A^<MERGEFILE>^M.MRG"},
         [](const Report& r) {
             // Inside a TITLES line the <MERGEFILE> item stays a title, and the field after it
             // becomes the merge file name.
             EXPECT_THAT(r.Titles, ElementsAre("A", "<MERGEFILE>", "M.MRG", ""));
             EXPECT_TRUE(r.HasMergeFile);
             EXPECT_EQ(r.MergeFileName, "M.MRG");
         }},
        {"merge file item last in a full line", {"<MERGEFILE>^X.MRG", longMergeLine},
         [](const Report& r) {
             // 512 fields plus the added empty title make 513, and the report ends with no merge
             // file although the first line named one.
             EXPECT_EQ(r.Titles.size(), 513u);
             EXPECT_FALSE(r.HasMergeFile);
         }},
        {"empty merge file line", {"<MERGEFILE>^"}, [](const Report& r) { EXPECT_FALSE(r.HasMergeFile); }},
        {"colwidths 0, -1, 30", {"<BEGINGRID>^2", "<COLWIDTHS>^0^-1^30"},
         [&](const Report& r) {
             // Three widths on a grid of two rows give three columns.
             EXPECT_EQ(grid(r).ColCount(), 3);
             EXPECT_EQ(grid(r).ColWidths(0), 0);
             EXPECT_EQ(grid(r).ColWidths(1), -1);
             // Zero and negative widths stay as written and add nothing to GridWidth, while 30 is
             // stored as 36, so the width is 1 + 36 = 37.
             EXPECT_EQ(grid(r).ColWidths(2), 36);
             EXPECT_EQ(GridWidth(grid(r)), 1 + 36);
         }},
        {"widths near the largest int", {"<BEGINGRID>^2", "<COLWIDTHS>^2147483647^2147483647"},
         [&](const Report& r) {
             // The largest int is kept as is, and the sum of two of them stops at 2147483647
             // instead of wrapping.
             EXPECT_EQ(grid(r).ColWidths(0), 2147483647);
             EXPECT_EQ(GridWidth(grid(r)), 2147483647);
         }},
        {"fixed 0^0^2", {"<BEGINGRID>^3", "<FIXED>^0^0^2"},
         [&](const Report& r) {
             // <FIXED>^0^0^2 gives three columns with two of them fixed, one fixed row, and
             // clBlack as the fixed colour.
             EXPECT_EQ(grid(r).ColCount(), 3);
             EXPECT_EQ(grid(r).FixedCols(), 2);
             EXPECT_EQ(grid(r).FixedRows(), 1);
             EXPECT_EQ(grid(r).FixedColor(), clBlack);
         }},
        {"the most columns", {"<BEGINGRID>^2", "<FIXED>^0^0^16383"}, [&](const Report& r) { EXPECT_EQ(grid(r).ColCount(), 16384); }},
        {"data row ending in a caret", {"<BEGINGRID>^2", "<COLWIDTHS>^9^9^9", "a^b^"},
         [&](const Report& r) {
             // A data row's last field is its height: "a^b^" gives cells a and b, an empty third
             // cell, and height 0.
             EXPECT_THAT(RowCells(grid(r), 0), ElementsAre("a", "b", ""));
             EXPECT_EQ(grid(r).RowHeights(0), 0);
         }},
        {"styles in small letters and run together", {"<BEGINGRID>^2", "<FONT>^F^9^bold^UNDERLINEITALIC^^255"},
         [&](const Report& r) {
             // Lower-case "bold" sets nothing, while UNDERLINEITALIC run together sets both
             // styles; 255, after the empty field, becomes the colour.
             const TFont& font = grid(r).Font();
             EXPECT_FALSE(font.Bold);
             EXPECT_TRUE(font.Italic);
             EXPECT_TRUE(font.Underline);
             EXPECT_EQ(font.Color, 255);
         }},
        {"font sizes held within what can be drawn",
         {"<BEGINGRID>^2", "<FONT>^F^5000", "<HEADERFONT>^H^-3^BOLD", "<BEGINLISTBOX>", "<FONT>^L^0^^ITALIC"},
         [&](const Report& r) {
             // Sizes are held between 1 and 409: 5000 gives 409, while -3 and 0 give 1; the style
             // after a held size is still read.
             EXPECT_EQ(grid(r).Font().Size, 409);
             EXPECT_EQ(r.Objects[0].HeaderFont.Size, 1);
             EXPECT_TRUE(r.Objects[0].HeaderFont.Bold);
             EXPECT_EQ(r.Objects[0].HeaderFont.Name, "H");
             EXPECT_EQ(r.Objects[1].List->Font.Size, 1);
             EXPECT_TRUE(r.Objects[1].List->Font.Italic);
         }},
        {"unknown tag is a data row", {"<BEGINGRID>^2", "<NOSUCH>^x^18"},
         [&](const Report& r) {
             // A line with an unknown tag is read as a data row, with the tag text as its first
             // cell.
             EXPECT_EQ(grid(r).Cells(0, 0), "<NOSUCH>");
             EXPECT_EQ(grid(r).Cells(1, 0), "x");
         }},
        {"sheets 3", {"<SHEETS>^3"}, [](const Report& r) { EXPECT_EQ(r.SheetsPerPage, 1); }},
        {"sheets 4", {"<SHEETS>^4"}, [](const Report& r) { EXPECT_EQ(r.SheetsPerPage, 4); }},
        {"lone LF in a cell", {"<BEGINGRID>^2", "a\nb^c^18"}, [&](const Report& r) { EXPECT_EQ(grid(r).Cells(0, 0), "a\nb"); }},
        {"fixed after data rows", {"<BEGINGRID>^3", "<FIXED>^0^1^2", "a^b^c^18", "d^e^f^18", "<FIXED>^0^1^2", "x^20"},
         [&](const Report& r) {
             // The second <FIXED> starts filling again at row 0, so "x^20" replaces row 0 with x,
             // two empty cells and height 20, and row 1 keeps d, e, f.
             EXPECT_THAT(RowCells(grid(r), 0), ElementsAre("x", "", ""));
             EXPECT_THAT(RowCells(grid(r), 1), ElementsAre("d", "e", "f"));
             EXPECT_EQ(grid(r).RowHeights(0), 20);
         }},
        {"per-column values beyond the kept columns", {"<BEGINGRID>^2", manyAligns},
         [](const Report& r) { EXPECT_EQ(r.Objects[0].CellAligns[100], 101); }},
        {"row attributes over several lines", {"<BEGINGRID>^4", "<ROWATTRS>^<GTL>^", "<ROWATTRS>^<R>"},
         [](const Report& r) { EXPECT_THAT(r.Objects[0].RowAttrs, ElementsAre("<GTL>", "", "<R>")); }},
        // Only attributes of rows the grid has are kept; rows given none read an empty one.
        {"row attributes beyond the rows", {"<BEGINGRID>^2", "<ROWATTRS>^a^b^c", "<ROWATTRS>^d"},
         [](const Report& r) { EXPECT_THAT(r.Objects[0].RowAttrs, ElementsAre("a", "b")); }},
        {"no row attributes under many rows", {"<BEGINGRID>^100000", "<FIXED>^0^1^0", "a^18"},
         [](const Report& r) { EXPECT_TRUE(r.Objects[0].RowAttrs.empty()); }},
        {"as many sections as a file may hold", Lines(GridFile::MaxSections, "<BEGINLISTBOX>"),
         [](const Report& r) { EXPECT_EQ(r.ObjectCount(), GridFile::MaxSections); }},
        {"positions", {"<POSITION>^7", "<BEGINGRID>^2", "<END>", "<POSITION>^12"},
         [](const Report& r) { EXPECT_EQ(r.Objects[0].Position, 12); }},
        {"list after a grid without its end", {"<BEGINGRID>^2", "<BEGINLISTBOX>", "<FIXED>^1^2", "a^b", "<END>", "c"},
         [&](const Report& r) {
             // The grid that <BEGINLISTBOX> cut short without its <END> is left with RedrawOn
             // false.
             EXPECT_FALSE(grid(r).RedrawOn());
             // Inside the list, tagged and caret lines are kept as plain text until <END>; the "c"
             // after it belongs to no section.
             EXPECT_THAT(r.Objects[1].List->Lines, ElementsAre("<FIXED>^1^2", "a^b"));
         }},
        {"records outside a section", {"<FIXED>^1^1^1", "<COLWIDTHS>^5", "a^b^18", "<FONT>^X^9", "<FIRSTHEADER>", "<REPORTOPTIONS>^x"},
         [](const Report& r) {
             // Grid records before any section make no object and are passed over, while
             // <FIRSTHEADER> still sets its flag.
             EXPECT_EQ(r.ObjectCount(), 0);
             EXPECT_TRUE(r.FirstHeader);
         }},
    };
    // Each case loads into a fresh report through Load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Load(c.lines));
    }
}

TEST_F(GridFileReaderTest, EndsLinesAtCrLfOrLoneCrAndStopsAtByte26)
{
    Report report;
    // A lone CR also ends a line, so "<TITLES>^B" replaces A; the LF in "a\nb" stays in the cell;
    // byte 26 ends the reading, so TITLES C is never read.
    ASSERT_TRUE(LoadGridFile(report, Write("ends.grd", "<TITLES>^A\r<TITLES>^B\r\n<BEGINGRID>^2\ra\nb^18\x1A<TITLES>^C\r\n")));
    EXPECT_THAT(report.Titles, ElementsAre("B", ""));
    EXPECT_EQ(report.Objects.at(0).Grid->Cells(0, 0), "a\nb");
}

TEST_F(GridFileReaderTest, FaultsEndTheReadingWithTheFileAndLine)
{
    struct Case {
        Lines lines;
        long long line;
        std::string message;
    };
    const Case cases[] = {
        {{"<BEGINGRID>^3", "<FIXED>^0^1^2", "a^b^c^18", "d^e^f^18", "g^h^i^18", "j^k^l^18"}, 6,
         "Grid index out of range"},
        {{"<BEGINGRID>^3", "<FIXED>^0^3^2"}, 2, "Fixed row count must be less than row count"},
        {{"<BEGINGRID>^10000001"}, 1, "Row count 10000001 is more than 10000000"},
        {{"<BEGINGRID>^4294967297"}, 1, "Row count"}, // not taken as 1 by dropping the high bits
        {{"<BEGINGRID>^2", "<FIXED>^0^0^16384"}, 2, "is more than 16384"},
        {{"<BEGINGRID>^2", "<COLWIDTHS>^1.2.3"}, 2, "'1.2.3' is not a valid floating point value"},
        {Lines(65, "<BEGINGRID>^2\r\n<FIXED>^0^0^16383"), 130, "Column count 16384 makes more than 1048576 columns in the file"},
        // Each section costs its per-column values before any row: their number is held.
        {Lines(GridFile::MaxSections + 1, "<BEGINGRID>^1"), GridFile::MaxSections + 1,
         "More than 10000 grid and list sections"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Report report;
        const auto file = WriteGridFile(c.lines);
        try {
            LoadGridFile(report, file);
            ADD_FAILURE() << "no error";
        } catch (const GridFileError& error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            // The message gives the file path, a closing quote, and ", line N".
            EXPECT_THAT(error.what(), HasSubstr(file.string() + "\", line " + std::to_string(c.line)));
        }
    }
}

// Memory that runs out while a line is read is told as such, with the file and the line.
TEST_F(GridFileReaderTest, MemoryRunningOutNamesTheFileAndLine)
{
    Report report;
    const auto file = WriteGridFile({"<TITLES>^A", "<BEGINGRID>^4", "a^18", "b^18", "c^18"});
    try {
        LoadGridFile(report, file, [](int, int position) {
            if (position == 2)
                throw std::bad_alloc();
        });
        ADD_FAILURE() << "no error";
    } catch (const GridFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Not enough memory (\"" + file.string() + "\", line 4, data row)");
    }
}

// A name that is not there is no report; a name that is there but no regular file is refused at once,
// without waiting on a FIFO or reading a device.
TEST_F(GridFileReaderTest, NamesThatAreNoRegularFile)
{
    // Names that exist but are no regular file: a folder, a FIFO, two symlinks that name each
    // other, and a link to a device; link.grd points at a real grid file.
    std::filesystem::create_directory(folder_ / "folder.grd");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.grd").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop2.grd", folder_ / "loop1.grd");
    std::filesystem::create_symlink("loop1.grd", folder_ / "loop2.grd");
    std::filesystem::create_symlink("/dev/zero", folder_ / "device.grd");
    std::filesystem::create_symlink(WriteGridFile({"<TITLES>^LINKED"}), folder_ / "link.grd");
    const struct {
        const char* name;
        std::optional<std::string> error; // none: read as a report
        bool read;
    } cases[] = {
        {"folder.grd", "not a regular file", false},
        {"fifo.grd", "not a regular file", false},
        {"loop1.grd", "not a regular file", false},
        {"device.grd", "not a regular file", false},
        {"missing.grd", std::nullopt, false},
        {"link.grd", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        if (c.error) {
            // A refused name throws FileError whose message has the name, a closing quote and
            // colon, and then the reason.
            EXPECT_THAT([&] { LoadGridFile(report, folder_ / c.name); },
                        testing::ThrowsMessage<FileError>(HasSubstr(c.name + std::string("\": ") + *c.error)));
        } else {
            // A missing name returns false without throwing; a link to a regular file is followed
            // and read, returning true.
            EXPECT_EQ(LoadGridFile(report, folder_ / c.name), c.read);
        }
    }
}

TEST_F(GridFileReaderTest, TheRowsBeforeAnIndexErrorAreRead)
{
    Report report;
    const auto file = WriteGridFile({"<BEGINGRID>^3", "a^18", "b^18", "c^18", "d^18"});
    // Four rows for a three-row grid throw on the fourth row.
    EXPECT_THROW(LoadGridFile(report, file), GridFileError);
    const TStringGrid& grid = *report.Objects.at(0).Grid;
    // The three rows read before the throw stay in the report.
    EXPECT_EQ(grid.Cells(0, 2), "c");
}

TEST_F(GridFileReaderTest, EveryLoadStartsFromAnEmptyReport)
{
    Report report;
    std::vector<std::pair<int, int>> progress;
    ASSERT_TRUE(LoadGridFile(report,
                             WriteGridFile({"<TITLES>^A", "<SHEETS>^2", "<FIRSTHEADER>", "<MERGEFILE>^M.MRG",
                                            "<BEGINGRID>^2", "a^18", "b^18", "<END>"}, "first.grd"),
                             [&](int rows, int position) { progress.emplace_back(rows, position); }));
    // The grid's row count, with positions 0, 1 and 2 for its two data rows.
    EXPECT_THAT(progress, ElementsAre(std::pair(2, 0), std::pair(2, 1), std::pair(2, 2)));
    // Merge state set by hand, so the checks below show that the next load clears it.
    report.MergeItems = {"<FLD^"};
    report.Merge.MergeCols = 3;

    // The second load clears titles, the earlier objects, FirstHeader, the merge file, the merge
    // items and MergeCols.
    ASSERT_TRUE(LoadGridFile(report, WriteGridFile({"<BEGINLISTBOX>", "x"}, "second.grd")));
    EXPECT_TRUE(report.Titles.empty());
    EXPECT_EQ(report.ObjectCount(), 1);
    EXPECT_FALSE(report.FirstHeader);
    EXPECT_FALSE(report.HasMergeFile);
    EXPECT_TRUE(report.MergeItems.empty());
    EXPECT_EQ(report.Merge.MergeCols, 0);
    EXPECT_EQ(report.SheetsPerPage, 2); // kept from the file before

    // A missing file returns false and still leaves the report with no objects.
    EXPECT_FALSE(LoadGridFile(report, folder_ / "missing.grd"));
    EXPECT_EQ(report.ObjectCount(), 0);
}

TEST_F(GridFileReaderTest, ReadsTheMergeFileItNames)
{
    // Only <FLD and <SHP lines become items; the second base sheet line overrides the first's
    // file, orientation, columns and left. The lone LF stays inside the first <BASESHEET line.
    Write("FORM.MRG", "<FLD^9^0\r\n<BASESHEET^a.bmp^LAND^0^2^3^10^4^^WITHOUT\nnote\r\n<SHP^LINE\r\n"
                      "<BASESHEET2^b.bmp^PORT^0^1^1^0^0\r\n");
    Report report;
    report.HasMergeFile = true;
    report.MergeFileName = (folder_ / "form.mrg").string(); // matched regardless of case
    ReadMergeFile(report);
    EXPECT_THAT(report.MergeItems, ElementsAre("<FLD^9^0", "<SHP^LINE"));
    EXPECT_EQ(report.Merge.BaseSheetFile, "b.bmp");
    EXPECT_EQ(report.Merge.MergeLandscape, 0);
    EXPECT_EQ(report.Merge.MergeCols, 1);
    EXPECT_EQ(report.Merge.MergeLeft, 0);
    EXPECT_TRUE(report.Merge.ShowBaseSheet);

    // ReadMergeFile runs again on the same report, so the items are cleared by hand first.
    report.MergeItems.clear();
    // Read alone, this line gives landscape 1 from LAND, 2 columns, 3 rows, top 10 and left 4, and
    // WITHOUT hides the base sheet.
    Write("FORM.MRG", "<BASESHEET^a.bmp^LAND^0^2^3^10^4^^WITHOUT\r\n");
    ReadMergeFile(report);
    EXPECT_EQ(report.Merge.MergeLandscape, 1);
    EXPECT_EQ(report.Merge.MergeCols, 2);
    EXPECT_EQ(report.Merge.MergeRows, 3);
    EXPECT_EQ(report.Merge.MergeTop, 10);
    EXPECT_EQ(report.Merge.MergeLeft, 4);
    EXPECT_FALSE(report.Merge.ShowBaseSheet);
    EXPECT_EQ(report.Merge.BaseSheetLine, 1);
}

// Every field and shape is drawn in every tile of a page: a merge file whose items times tiles pass the
// bound is refused at the line that passes it, whichever comes first, the items or the tiles.
TEST_F(GridFileReaderTest, MergeItemsTimesTilesAreBounded)
{
    // count copies of an item line, each ended with CR LF.
    const auto items = [](int count, const std::string& item) {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += item + "\r\n";
        return lines;
    };
    // An outline shape item, drawn once in each tile of the page.
    const std::string outline = "<SHP^^1^0^0^10^10^0^RECT";
    const struct {
        const char* name;
        std::string merge;
        long long line; // 0: read whole
    } cases[] = {
        {"tiles first", "<BASESHEET^^^^100^100^0^0^^WITHOUT\r\n" + items(11, outline), 12},
        {"tiles last", items(11, outline) + "<BASESHEET^^^^100^100^0^0^^WITHOUT\r\n", 12},
        {"tiles held to the most a page has", "<BASESHEET^^^^1000^1000\r\n" + items(11, outline), 12},
        {"items alone", items(MaxMergeItemTiles + 1, "<FLD^####^0"), MaxMergeItemTiles + 1},
        {"exactly the bound", "<BASESHEET^^^^100^100\r\n" + items(10, outline), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("FORM.MRG", c.merge);
        Report report;
        report.HasMergeFile = true;
        report.MergeFileName = (folder_ / "FORM.MRG").string();
        if (c.line == 0) {
            EXPECT_NO_THROW(ReadMergeFile(report));
            continue;
        }
        try {
            ReadMergeFile(report);
            ADD_FAILURE() << "no error";
        } catch (const GridFileError& error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_THAT(error.what(), HasSubstr("Too much to draw on one page"));
            EXPECT_THAT(error.what(), HasSubstr("FORM.MRG\", line " + std::to_string(c.line)));
        }
    }
}

TEST_F(GridFileReaderTest, AMissingMergeFileIsAFileError)
{
    Report report;
    // The load succeeds although the named merge file does not exist; the FileError naming it
    // comes only from ReadMergeFile.
    ASSERT_TRUE(LoadGridFile(report, WriteGridFile({"<MERGEFILE>^" + (folder_ / "none.mrg").string(), "<BEGINGRID>^2"})));
    SizeObjectArrays(report);
    EXPECT_THAT([&] { ReadMergeFile(report); }, testing::ThrowsMessage<FileError>(HasSubstr("none.mrg")));
}

// A printer with fixed answers; a size or offset that cannot be read raises as the printer layer does.
class ProbedPrinter : public Printer {
public:
    // Defaults: 600 dpi, a 4960 by 7015 page, and an offset of 24.
    int dpi = 600;
    std::optional<int> width = 4960, height = 7015, offset = 24;

    int PageWidth() const override { return Read(width); }
    int PageHeight() const override { return Read(height); }
    int PixelsPerInchX() const override { return dpi; }
    int PixelsPerInchY() const override { return dpi; }
    int PhysicalOffsetX() const override { return Read(offset); }
    TPrinterOrientation Orientation() const override { return TPrinterOrientation::poPortrait; }
    void SetOrientation(TPrinterOrientation) override {}
    void SetTitle(const std::string&) override {}
    // Probing must start no print job, so a call to BeginDoc fails the test.
    void BeginDoc() override { ADD_FAILURE() << "probing begins no job"; }
    void NewPage() override {}
    void EndDoc() override {}
    void Abort() override {}
    bool Printing() const override { return false; }
    ::Canvas& Canvas() override { return canvas_; }

private:
    // An empty optional is a value the printer cannot give, and reading it throws EPrinter.
    static int Read(const std::optional<int>& value)
    {
        if (!value)
            throw EPrinter("cannot read");
        return *value;
    }
    FixedTextMetrics metrics_;
    RecordingCanvas canvas_{10, 10, metrics_};
};

TEST(ProbePrinter, ScaleSizeAndLeftOffset)
{
    struct Case {
        const char* name;
        std::function<void(ProbedPrinter&)> setUp;
        double ratio;
        int width, height, mergeLeft;
        bool error;
    };
    // The ratio is dpi over 96 rounded down, at least 1: 600 gives 6, 360 gives 3, and 72 gives 1.
    // MergeLeft is the offset over the ratio, at least 5: 24 / 6 = 4 becomes 5, 60 / 6 = 10, 100 /
    // 3 = 33, and 100 / 1 = 100. An unreadable size or an empty page reports "Printer Error" once,
    // sets PrinterError, and gives the same fixed ratio, page and MergeLeft 5, with the offset of
    // 600 unused. An unreadable offset alone is no error.
    const Case cases[] = {
        {"600 dpi", [](ProbedPrinter&) {}, 6, 4960, 7015, 5, false},
        {"offset beyond the least", [](ProbedPrinter& p) { p.offset = 60; }, 6, 4960, 7015, 10, false},
        {"360 dpi", [](ProbedPrinter& p) { p.dpi = 360; p.offset = 100; }, 3, 4960, 7015, 33, false},
        {"below 96 dpi", [](ProbedPrinter& p) { p.dpi = 72; p.offset = 100; }, 1, 4960, 7015, 100, false},
        {"offset unreadable", [](ProbedPrinter& p) { p.offset.reset(); }, 6, 4960, 7015, 5, false},
        {"size unreadable", [](ProbedPrinter& p) { p.height.reset(); p.offset = 600; }, 12, 9314, 13598, 5, true},
        {"empty page", [](ProbedPrinter& p) { p.width = 0; }, 12, 9314, 13598, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbedPrinter printer;
        c.setUp(printer);
        MergeSheet merge;
        // 99 is overwritten in every case, so the expected MergeLeft comes from the probe itself.
        merge.MergeLeft = 99;
        std::vector<std::string> messages;
        const PrinterProbe probe = ProbePrinter(&printer, merge, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(probe.RatioX, c.ratio);
        EXPECT_EQ(probe.RatioY, c.ratio);
        EXPECT_EQ(probe.PageWidthBase, c.width);
        EXPECT_EQ(probe.PageHeightBase, c.height);
        EXPECT_EQ(merge.MergeLeft, c.mergeLeft);
        EXPECT_EQ(probe.PrinterError, c.error);
        EXPECT_EQ(messages, c.error ? Lines{"Printer Error"} : Lines{});
    }
    MergeSheet merge;
    // A null printer throws EPrinter instead of being probed.
    EXPECT_THROW(ProbePrinter(nullptr, merge, {}), EPrinter);
}

} // namespace
