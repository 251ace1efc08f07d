// Data files: one row per line, growth of the row count, repaints, failures and empty files.
#include "GridTestSupport.h"

#include "FormatErrors.h"
#include "PlacedError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Folder of the fixed data files the tests read by name; one test also hands the folder itself to
// the loader.
const std::string Data = LL_TEST_DATA;

// A data file written for one test and removed after it.
class DataFile {
public:
    // The name joins the process id with a counter that is raised before use, so the first file of
    // a process ends in _1.txt and files made together do not share a name.
    explicit DataFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("grid_data_" + std::to_string(::getpid()) + "_" + std::to_string(++counter_) + ".txt"))
    {
        // Binary mode keeps every byte as given, so CR LF pairs and lone CRs reach the file
        // unchanged; the unnamed stream closes at the end of this statement, so the file is
        // complete before any load reads it.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~DataFile() { std::filesystem::remove(path_); }
    std::string Name() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Gives count lines, each ending in CR LF and holding its own number from 1, so a row's text shows
// which line landed there; a count of 0 gives an empty string.
std::string NumberedLines(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + "\r\n";
    return bytes;
}

TEST(DataFileLoad, AMissingFileLoadsNothing)
{
    BrowseGrid b({"##", "##"});
    GridWatcher watcher;
    // The cell is set before the observer is attached, so the watcher counts only what the failed
    // loads do.
    b.grid.SetCells(0, 1, "kept");
    b.grid.SetObserver(&watcher);
    b.grid.LoadFromTextFile(Data + "/no such file.txt", "^");
    b.grid.LoadFromTextFile(Data, "^"); // a folder is no data file
    EXPECT_EQ(b.grid.RowCount(), 2);
    EXPECT_EQ(b.grid.Cells(0, 1), "kept");
    EXPECT_EQ(watcher.refreshes, 0);
}

// The masks also decide the column count; wantRows lists the rows expected from row 1 on, since
// row 0 is the fixed header row.
struct LineCase {
    const char* name;
    std::string bytes;
    std::string separator;
    std::vector<std::string> masks;
    std::vector<std::vector<std::string>> wantRows;
};

TEST(DataFileLoad, EachLineIsOneRowSplitAtTheSeparator)
{
    const std::string hangul = "\xB1\xBC\xB8\xB2"; // two syllables
    const LineCase cases[] = {
        {"CR LF and LF end lines; a third field is ignored", "a^b^c\r\nd^e\n", "^", {"##", "##"},
         {{"a", "b"}, {"d", "e"}}},
        {"a short line leaves the other columns", "a\n", "^", {"##", "##", "##"}, {{"a", "", ""}}},
        {"an empty line shows the mask's rendering of nothing", "\n", "^", {"9#,###"}, {{"     0"}}},
        {"a last line without a line end is a line", "a^b\nc", "^", {"##", "##"}, {{"a", "b"}, {"c", ""}}},
        {"a lone CR stays in the line", "a\rb^c\n", "^", {"###", "##"}, {{"a\rb", "c"}}},
        {"a separator of two characters splits nothing", "a^b\nc\n", "^^", {"##", "##"}, {{"", ""}, {"", ""}}},
        {"fields are not trimmed", " a ^b\n", "^", {"####", "##"}, {{" a", "b"}}},
        {"Hangul bytes are kept", hangul + "," + hangul + "\n", ",", {"####", "######"}, {{hangul, hangul}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b(c.masks);
        const DataFile file(c.bytes);
        b.grid.LoadFromTextFile(file.Name(), c.separator);
        // One row per line after the header row, e.g. "a^b\nc" gives 1 + 2 = 3; ASSERT ends the
        // case before the row loop reads rows that are not there.
        ASSERT_EQ(b.grid.RowCount(), 1 + static_cast<int>(c.wantRows.size()));
        for (std::size_t i = 0; i < c.wantRows.size(); ++i)
            EXPECT_EQ(b.Row(1 + static_cast<int>(i)), c.wantRows[i]) << "row " << 1 + i;
    }
}

// The watcher notes a row count only when it differs from the last one noted, so wantRowCounts
// lists each step once.
struct GrowthCase {
    int lines;
    std::vector<int> wantRowCounts;          // as the load passes through them
    std::vector<int> wantRowCountsAtRefresh; // one entry a repaint
};

// As the cases expect, every load first raises the row count to 10000 and cuts it to lines + 1 at
// the end; 10050 lines need one more step, to 11000. Repaints come only while the count is 10000:
// none for 98 lines, one for 99, two for 250, three for 350 or more.
TEST(DataFileLoad, RowCountGrowsInStepsAndThreeRepaintsShowTheFirstRows)
{
    const GrowthCase cases[] = {
        {98, {10000, 99}, {}},
        {99, {10000, 100}, {10000}},
        {250, {10000, 251}, {10000, 10000}},
        {350, {10000, 351}, {10000, 10000, 10000}},
        {10050, {10000, 11000, 10051}, {10000, 10000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        BrowseGrid b({"#####"});
        GridWatcher watcher;
        b.grid.SetObserver(&watcher);
        const DataFile file(NumberedLines(c.lines));
        b.grid.LoadFromTextFile(file.Name(), "^");
        EXPECT_EQ(watcher.rowCounts, c.wantRowCounts);
        EXPECT_EQ(watcher.rowCountsAtRefresh, c.wantRowCountsAtRefresh);
        // Row 0 is the header, so line n lands in row n: with 250 lines row 250 holds "250".
        EXPECT_EQ(b.grid.Cells(0, c.lines), std::to_string(c.lines));
        EXPECT_FALSE(b.grid.TotalsOn);
    }
}

// Regression: a failing line left thousands of empty rows behind the rows taken in.
TEST(DataFileLoad, AFailingLineKeepsTheRowsBeforeItAndWritesNoTotals)
{
    BrowseGrid b({"####", "9#,###"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G #");
    try {
        b.grid.LoadFromTextFile(Data + "/bad_amount.txt", "^");
        FAIL() << "no error";
    } catch (const PlacedError& e) {
        EXPECT_EQ(e.what(), "'2003-01-05' is not a valid floating point value\n" + Data + "/bad_amount.txt, line 3, column 2");
    }
    EXPECT_EQ(b.grid.RowCount(), 3);
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"a", "     1"}));
    EXPECT_EQ(b.Row(2), (std::vector<std::string>{"b", "     2"}));
    EXPECT_EQ(b.grid.GetRowAttr(1) + b.grid.GetRowAttr(2), "");
}

TEST(DataFileLoad, DivisionByZeroInAFormulaEndsTheLoadWithItsMessage)
{
    BrowseGrid b({"####", "####", "####"});
    b.grid.SetColumnFormula(2, "10/%1");
    const DataFile file("a^5\nb^0\nc^2\n");
    try {
        b.grid.LoadFromTextFile(file.Name(), "^");
        FAIL() << "no error";
    } catch (const PlacedError& e) {
        EXPECT_EQ(e.what(), "Floating point division by zero\n" + file.Name() + ", line 2, column 3");
    }
    EXPECT_EQ(b.grid.RowCount(), 2);
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"a", "5", "2"}));
}

// Regression: an empty file cut the grid to its fixed rows, which dropped the header row's fixing.
TEST(DataFileLoad, AnEmptyFileKeepsTheHeaderRow)
{
    BrowseGrid b({"##", "##"}, {"H0", "H1"});
    b.grid.LoadFromTextFile(Data + "/empty.txt", "^");
    EXPECT_EQ(b.grid.RowCount(), 2);
    // An empty file leaves the header row fixed and one blank data row, so the count stays 2.
    EXPECT_EQ(b.grid.FixedRows(), 1);
    EXPECT_EQ(b.Row(0), (std::vector<std::string>{"H0", "H1"}));
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"", ""}));
}

TEST(DataFileLoad, AnEmptyFileWithALevelGivesOneTotalRowOfZeros)
{
    BrowseGrid b({"##########", "9#,###"}, {"H0", "H1"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G.TTL #");
    b.grid.LoadFromTextFile(Data + "/empty.txt", "^");
    EXPECT_EQ(b.grid.RowCount(), 2);
    EXPECT_EQ(b.grid.FixedRows(), 1);
    // With a level and no data, row 1 becomes the total row: "G.TTL #" shows as "G.TTL 0", the
    // total as the mask's rendering of zero, and the row is marked "<GTL0>".
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"G.TTL 0", "     0"}));
    EXPECT_EQ(b.grid.GetRowAttr(1), "<GTL0>");
}

} // namespace
