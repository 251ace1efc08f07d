// The loader's grid-file reader: what it takes into the grid and what it refuses.
#include "LoaderGrid.h"
#include "SheetTestSupport.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Each test gets a fresh folder; grid_ is shared by every load within one test.
class LoaderGridTest : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTempFolder("loadergrid"); }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the lines with WriteGridFile and loads them into grid_, so a test that loads
    // repeatedly reuses the same grid.
    LoaderGrid& Load(std::initializer_list<std::string_view> lines)
    {
        const fs::path file = folder_ / "grid.txt";
        WriteGridFile(file, lines);
        LoadGridFile(file, grid_);
        return grid_;
    }

    // Returns the refusal's text, or "(taken)" if the file loads; any other exception is left to
    // fail the test.
    std::string Refusal(std::initializer_list<std::string_view> lines)
    {
        try {
            Load(lines);
        } catch (const LoaderGridError& error) {
            return error.what();
        }
        return "(taken)";
    }

    // Reads one grid row across every column.
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < grid_.StringGrid1.ColCount(); ++c)
            cells.emplace_back(grid_.StringGrid1.Cells(c, row));
        return cells;
    }

    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int c = 0; c < grid_.StringGrid1.ColCount(); ++c)
            widths.push_back(grid_.StringGrid1.ColWidths(c));
        return widths;
    }

    fs::path folder_;
    LoaderGrid grid_;
};

TEST_F(LoaderGridTest, WorkedExampleTakesTitlesGridAndAlignmentsButNotTheList)
{
    const fs::path file = folder_ / "monthly.grd";
    // A copy is loaded so the shared sample file stays untouched.
    fs::copy_file(kMonthlySales, file);
    LoadGridFile(file, grid_);
    EXPECT_THAT(grid_.Titles, ElementsAre("MONTHLY SALES", "[ YEAR : 2002 ]", ""));
    EXPECT_EQ(grid_.StringGrid1.RowCount(), 3);
    EXPECT_EQ(grid_.StringGrid1.FixedRows(), 1);
    EXPECT_EQ(grid_.StringGrid1.FixedCols(), 0);
    // Each width is 6 more than its column's width in the file, as the cases below also show.
    EXPECT_THAT(Widths(), ElementsAre(86, 126, 66));
    EXPECT_THAT(Row(1), ElementsAre("A01", "Apples", "1,200"));
    EXPECT_EQ(grid_.StringGrid1.RowHeights(0), 20);
    EXPECT_EQ(grid_.Hint, "ALIGN:^L^L^R");
    // The list's bold font after "<END>" is outside any grid section.
    EXPECT_EQ(grid_.StringGrid1.Font().Size, 9);
    EXPECT_FALSE(grid_.StringGrid1.Font().Bold);
    EXPECT_EQ(grid_.StringGrid1.CanvasFont(), grid_.StringGrid1.Font());
    EXPECT_TRUE(fs::exists(file)) << "the file stays until the workbook is written";
}

// The row count is 6: a header row and data rows follow, and "outside^24" after "<END>" is not
// read.
TEST_F(LoaderGridTest, IntakeOfRecordsAndRows)
{
    Load({"<TITLES>^Sales^2002^",
          "<BEGINGRID>^6",
          "<FONT>^Arial^11^bold^UNDERLINEITALIC^^255",
          "<FIXED>^0^2^0",
          "<COLWIDTHS>^64^0^-1^30",
          "<CELLLINES>^2^1",
          "<CELLALIGNS>^1^2^3^7",
          "<MASKS>^9#,###^XX",
          "H1^H2^H3^H4^20",
          "A<R>^B<r>^^^21",
          "[ftMemo]`first`second^a`b^[ftGraphic]^x^y^z^22",
          "",
          "<TAG>^ignored^23",
          "<END>",
          "outside^24"});
    EXPECT_THAT(grid_.Titles, ElementsAre("Sales", "2002", "", ""));
    EXPECT_THAT(grid_.Masks, ElementsAre("9#,###", "XX", ""));
    // Align codes 1, 2 and 3 give L, C and R; code 7 gives L. The fifth entry is empty.
    EXPECT_THAT(grid_.Aligns, ElementsAre("L", "C", "R", "L", ""));
    EXPECT_EQ(grid_.Hint, "ALIGN:^L^C^R^L");
    // Two cell-lines values padded with zeros up to the four columns.
    EXPECT_THAT(grid_.CellLines, ElementsAre(2, 1, 0, 0)) << "set to the column count";
    // Widths 70, 0, -1, 36: the first logical column spans two grid columns, the second of them hidden.
    EXPECT_THAT(Widths(), ElementsAre(70, 0, -1, 36)) << "a hidden column stays hidden";
    const TFont& font = grid_.StringGrid1.Font();
    EXPECT_EQ(font.Name, "Arial");
    // The lower-case "bold" field is not applied, while "UNDERLINEITALIC" sets both underline and
    // italic.
    EXPECT_FALSE(font.Bold) << "only BOLD in capitals";
    EXPECT_TRUE(font.Italic);
    EXPECT_TRUE(font.Underline);
    EXPECT_EQ(font.Color, 255);
    EXPECT_EQ(grid_.StringGrid1.FixedRows(), 2);
    EXPECT_THAT(Row(1), ElementsAre("A", "B", "", "")) << "<R> removed in any letter case";
    // Backticks split a cell into lines; "[ftGraphic]" stays as text; with four columns, "y" and
    // "z" are dropped.
    EXPECT_THAT(Row(2), ElementsAre("first\nsecond", "a\nb", "[ftGraphic]", "x")) << "surplus cells dropped";
    EXPECT_THAT(Row(3), ElementsAre("", "", "", "")) << "a blank line takes a row";
    EXPECT_EQ(grid_.StringGrid1.RowHeights(3), 0);
    EXPECT_THAT(Row(4), ElementsAre("", "", "", "")) << "a row led by '<' is passed over";
}

TEST_F(LoaderGridTest, ColumnsBesideAStackedColumnTakeItsWidthUnlessEitherIsHidden)
{
    struct Case {
        const char* cellLines;
        const char* widths;
        std::vector<int> expected;
    };
    // The first case, for example: logical column 1 spans grid columns 0 and 1, so column 1 takes
    // 64 + 6 = 70 and column 2 gets 34 + 6 = 40.
    const Case cases[] = {
        // Logical columns whose grid columns all have a width: the spanned ones take the first's.
        {"<CELLLINES>^2^1", "<COLWIDTHS>^64^24^34", {70, 70, 40}},
        {"<CELLLINES>^1^3", "<COLWIDTHS>^64^24^34", {70, 30, 30}},
        // The browse window hides the columns a stacked column covers: the workbook shows none either.
        {"<CELLLINES>^1^3^1^1^1", "<COLWIDTHS>^60^80^-1^-1^40", {66, 86, -1, -1, 46}},
        {"<CELLLINES>^2^1", "<COLWIDTHS>^50^0", {56, 0}},
        // Two stacked pairs, one value per grid column: no column the browse window shows is hidden.
        {"<CELLLINES>^2^1^2^1^1", "<COLWIDTHS>^50^-1^60^-1^40", {56, -1, 66, -1, 46}},
        {"<CELLLINES>^2147483647^2147483647", "<COLWIDTHS>^10^20", {16, 16}},
    };
    for (const Case& c : cases) {
        // Every case loads into the same grid_, so each load has to set every width afresh.
        Load({"<BEGINGRID>^2", c.widths, c.cellLines, "<END>"});
        EXPECT_EQ(Widths(), c.expected) << c.cellLines << " " << c.widths;
    }
}

TEST_F(LoaderGridTest, TakesAsManyColumnsAsASheetHas)
{
    std::string widths = "<COLWIDTHS>", row;
    // One width and one cell for every column a sheet allows; the row ends with "18".
    for (int c = 1; c <= GridFile::MaxGridColumns; ++c) {
        widths += "^10";
        row += "c" + std::to_string(c) + "^";
    }
    Load({"<BEGINGRID>^2", "<FIXED>^0^1^0", widths, "head^1", row + "18", "<END>"});
    EXPECT_EQ(grid_.StringGrid1.ColCount(), GridFile::MaxGridColumns);
    EXPECT_EQ(grid_.StringGrid1.Cells(GridFile::MaxGridColumns - 1, 1), "c16384");
    EXPECT_EQ(grid_.StringGrid1.ColWidths(GridFile::MaxGridColumns - 1), 16);
}

TEST_F(LoaderGridTest, RunningOutOfMemoryNamesTheFileAndTheLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory leaves no room for a limit on the address space";
#else
    // One line without an end, far longer than the memory left: a file with a hole reads as zero bytes.
    const fs::path file = folder_ / "endless.grd";
    {
        std::ofstream(file, std::ios::binary) << "<BEGINGRID>^2\r\n";
        // Extends the file to 1 GiB with a hole, so the second line has no end and reads as zero
        // bytes.
        fs::resize_file(file, 1LL << 30);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The memory limit is set in a child process, so the test process keeps its own address space.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream statm("/proc/self/statm");
        long long pages = 0;
        statm >> pages;
        // The first field of statm is the process size in pages; the limit allows that plus 64
        // MiB.
        const rlim_t room = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (64LL << 20));
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        std::string said = "(read)";
        try {
            LoaderGrid loaded;
            LoadGridFile(file, loaded);
        } catch (const LoaderGridError& error) {
            said = error.what();
        }
        // The refusal text, or "(read)" if the load completed, goes back through the pipe; _exit
        // ends the child without running the parent's exit-time cleanup.
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    // Reads until the child's end of the pipe closes.
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(said, file.string() + ", line 2: not enough memory to read the file");
#endif
}

TEST_F(LoaderGridTest, SecondSectionWritesOverTheFirstFromRowZero)
{
    Load({"<BEGINGRID>^3", "<COLWIDTHS>^10^10", "a^b^1", "c^d^1", "e^f^1", "<END>",
          "<BEGINGRID>^2", "x^1", "<END>"});
    // The second section sets the row count to 2 and writes from row 0: "x" replaces "a", while
    // "b" and row 1 stay from the first section.
    EXPECT_EQ(grid_.StringGrid1.RowCount(), 2);
    EXPECT_THAT(Row(0), ElementsAre("x", "b"));
    EXPECT_THAT(Row(1), ElementsAre("c", "d"));
}

TEST_F(LoaderGridTest, DefaultsWithoutLayoutRecords)
{
    Load({"<BEGINGRID>^2", "a^b^1", "<END>"});
    EXPECT_TRUE(grid_.Titles.empty());
    // With no layout records: one fixed row, width 64 and an 8-point MS Sans Serif font.
    EXPECT_EQ(grid_.StringGrid1.FixedRows(), 1);
    EXPECT_EQ(grid_.StringGrid1.ColWidths(0), 64);
    EXPECT_EQ(grid_.StringGrid1.Font().Name, "MS Sans Serif");
    EXPECT_EQ(grid_.StringGrid1.Font().Size, 8);
}

TEST_F(LoaderGridTest, MissingFileChangesNothing)
{
    // A missing file throws nothing and leaves grid_ as it was.
    grid_.Titles = {"kept"};
    LoadGridFile(folder_ / "missing.grd", grid_);
    EXPECT_THAT(grid_.Titles, ElementsAre("kept"));
}

TEST_F(LoaderGridTest, RefusalsNameTheLineBeforeAnythingIsAllocated)
{
    // 16385 carets give 16386 fields, one more than allowed.
    const std::string wide = "<COLWIDTHS>" + std::string(16385, '^');
    const std::string wide600 = "<COLWIDTHS>" + std::string(600, '^');
    std::string titles400 = "<TITLES>";
    for (int i = 0; i < 400; ++i)
        titles400 += "^t";
    struct Case {
        std::initializer_list<std::string_view> lines;
        const char* says;
    };
    const Case cases[] = {
        {{"<TITLES>^a^b", "<BEGINGRID>^1048574"}, "line 2: 3 title rows and 1048574 grid rows"},
        {{"<BEGINGRID>^1048576", "<TITLES>^a"}, "line 2: 2 title rows and 1048576 grid rows"},
        {{"<BEGINGRID>^2147483647"}, "more than a sheet's 1048576 rows"},
        {{"<BEGINGRID>^2", "<FIXED>^0^0^16384"}, "line 2: 16384 fixed columns"},
        {{"<BEGINGRID>^2", wide}, "line 2: the line has 16386 fields, more than 16385"},
        {{"<BEGINGRID>^1048575", "<FIXED>^0^1^16383"}, "line 2: 1048575 rows of 16384 columns are more than the 50000000 cells"},
        {{"<BEGINGRID>^83000", wide600, titles400}, "line 3: 83401 rows of 600 columns are more than the 50000000 cells"},
        {{"<BEGINGRID>^1", "a^1", "b^1"}, "line 3: a data row past the section's 1 rows"},
        {{"<BEGINGRID>^2", "<FIXED>^0^2^0"}, "line 2:"},
        {{"<BEGINGRID>^2", "a^1.2.3"}, "line 2: '1.2.3' is not a valid floating point value"},
    };
    // The first line is printed with a failure so the case can be identified.
    for (const Case& c : cases)
        EXPECT_THAT(Refusal(c.lines), HasSubstr(c.says)) << *c.lines.begin();
}

} // namespace
