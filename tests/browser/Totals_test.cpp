// The totals engine: levels, total rows and their markers, as rows arrive.
#include "GridTestSupport.h"

#include "FormatErrors.h"
#include "ZuLib.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Folder that holds the test data files; orders.txt and empty.txt are read from it with
// LoadFromTextFile.
const std::string Data = LL_TEST_DATA;

// One expected grid row, as ExpectRows compares it: a leading run of cells and the row's marker.
struct ExpectedRow {
    std::vector<std::string> cells; // the first cells of the row
    // The marker GetRowAttr must return: empty for a data row, or a total row's tag such as
    // "<STL2>", whose digits match the level's name column.
    std::string attr;
};

// Requires the grid to hold exactly the fixed rows plus one row per expectation, in order. Each
// row is checked only on its first want[i].cells.size() cells. A failed ASSERT_EQ leaves only this
// helper, and the calling test goes on.
void ExpectRows(const BrowseGrid& b, const std::vector<ExpectedRow>& want)
{
    ASSERT_EQ(b.grid.RowCount(), b.grid.FixedRows() + static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int row = b.grid.FixedRows() + static_cast<int>(i);
        auto cells = b.Row(row);
        // Cutting the row to the expected length lets a case list just its leading cells; a
        // shorter row would be padded with empty strings instead.
        cells.resize(want[i].cells.size());
        EXPECT_EQ(cells, want[i].cells) << "row " << row;
        EXPECT_EQ(b.grid.GetRowAttr(row), want[i].attr) << "row " << row;
    }
}

// The customers example: column 0 summed, a sub-total keyed on state and city named in column 2,
// a grand total named in column 0.
TEST(TotalLevels, CustomersExampleGivesSubTotalsAndOneGrandTotal)
{
    // One mask per column: four columns whose masks differ only in width.
    BrowseGrid b({"##############", "####################", "##############", "################"});
    b.grid.SetTotalColumns(std::vector<int>{0});
    // Keys are columns 0 and 1. When either changes, a total row is written, with its name in
    // column 2 and each "#" replaced by the group's row count.
    b.grid.AddTotalLevel(std::vector<int>{0, 1}, 2, "S.TTL # CSTS");
    // -1 is no grid column, so this level has no key to break on; its one row is written only when
    // the input ends.
    b.grid.AddTotalLevel(std::vector<int>{-1}, 0, "G.TTL # CSTS");
    b.Feed({{"CA", "Los Angeles", "1001"},
            {"CA", "Los Angeles", "1002"},
            {"CA", "San Diego", "1003"},
            {"NY", "New York", "1004"},
            {"NY", "New York", "1005"},
            {"NY", "New York", "1006"}});
    // The first group, CA/Los Angeles, has 2 rows, so its name reads "S.TTL 2 CSTS". Total rows
    // repeat the key cells of the group they close. The grand total counts all 6 rows and leaves
    // the other cells empty.
    ExpectRows(b, {{{"CA", "Los Angeles", "1001"}, ""},
                   {{"CA", "Los Angeles", "1002"}, ""},
                   {{"CA", "Los Angeles", "S.TTL 2 CSTS", ""}, "<STL2>"},
                   {{"CA", "San Diego", "1003"}, ""},
                   {{"CA", "San Diego", "S.TTL 1 CSTS", ""}, "<STL2>"},
                   {{"NY", "New York", "1004"}, ""},
                   {{"NY", "New York", "1005"}, ""},
                   {{"NY", "New York", "1006"}, ""},
                   {{"NY", "New York", "S.TTL 3 CSTS", ""}, "<STL2>"},
                   {{"G.TTL 6 CSTS", "", "", ""}, "<GTL0>"}});
}

// Formats through the same mask as column 4, so the expected text matches the grid's own
// formatting.
std::string Sale(double value) { return FormatByMask(value, "9#,###,###,###.##US$"); }
std::string Paid(double value) { return FormatByMask(value, "USD 9#,###,###,###.##"); }

// The orders example read from a data file: two summed amount columns, the second computed as twice the
// first, a sub-total by sale date, a grand total, and no total row for a group of one row.
TEST(TotalLevels, OrdersExampleFromADataFile)
{
    BrowseGrid b({"##########", "##########", "########################################",
                  "########################################", "9#,###,###,###.##US$", "USD 9#,###,###,###.##"});
    b.grid.SetTotalColumns(std::vector<int>{4, 5});
    b.grid.AddTotalLevel(std::vector<int>{0}, 1, "SUB TOTAL");
    b.grid.AddTotalLevel(std::vector<int>{-1}, 0, "G.TTL");
    // Column 5 is column 4 times 2, as in the first row: 1000.5 gives 2001.
    b.grid.SetColumnFormula(5, "%4*2");
    // A group of one row gets no total row, but its amounts still reach the outer levels. Here the
    // grand total of 3530.75 is 3000.75 + 30 from the written sub-totals, plus the 500 of the lone
    // 2003/01/06 row.
    b.grid.SetSkipSingleTotals(true);
    b.grid.LoadFromTextFile(Data + "/orders.txt", "^");
    const std::string hanA = "\xC7\xD1\xB1\xB9\xBB\xF3\xBB\xE7";
    // Rows listed with two cells are checked only on date and order number.
    ExpectRows(b, {{{"2003/01/05", "1221", hanA, "Seoul", Sale(1000.5), Paid(2001)}, ""},
                   {{"2003/01/05", "1231"}, ""},
                   {{"2003/01/05", "SUB TOTAL", "", "", Sale(3000.75), Paid(6001.5)}, "<STL1>"},
                   {{"2003/01/06", "1351"}, ""},
                   {{"2003/01/07", "1354", hanA, "Seoul", Sale(10), Paid(20)}, ""},
                   {{"2003/01/07", "1356"}, ""},
                   {{"2003/01/07", "SUB TOTAL", "", "", Sale(30), Paid(60)}, "<STL1>"},
                   {{"G.TTL", "", "", "", Sale(3530.75), Paid(7061.5)}, "<GTL0>"}});
}

// Three levels: sub-total on columns 0 and 1, total on column 0, grand total; amounts in column 3.
void SetUpThreeLevels(BrowseGrid& b)
{
    // The levels run from innermost to outermost. The empty key list makes the last level break
    // only when the input ends.
    b.grid.SetTotalColumns(std::vector<int>{3});
    b.grid.AddTotalLevel(std::vector<int>{0, 1}, 2, "S #");
    b.grid.AddTotalLevel(std::vector<int>{0}, 1, "T #");
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G #");
}

// Third cells are left empty so that the S level's name can be written into column 2.
const Rows ThreeLevelRows = {{"A", "x", "", "10"}, {"A", "x", "", "20"}, {"A", "y", "", "30"}, {"B", "y", "", "40"}};

TEST(TotalLevels, ThreeLevelsAreMarkedByTheirPlace)
{
    BrowseGrid b({"##", "##", "######", "9#,###"});
    SetUpThreeLevels(b);
    b.Feed(ThreeLevelRows);
    // Row A/y changes key (A,x), so "S 2" is written with 10 + 20 = 30. Row B/y breaks both S and
    // T. The S row comes first, then "T 3" with 60. The grand total has 4 rows and 100,
    // right-aligned in the mask's six places.
    ExpectRows(b, {{{"A", "x", "", "    10"}, ""},
                   {{"A", "x", "", "    20"}, ""},
                   {{"A", "x", "S 2", "    30"}, "<STL2>"},
                   {{"A", "y", "", "    30"}, ""},
                   {{"A", "y", "S 1", "    30"}, "<STL2>"},
                   // both levels break here: the second row's key is copied from the first total row
                   {{"A", "T 3", "", "    60"}, "<TTL1>"},
                   {{"B", "y", "", "    40"}, ""},
                   {{"B", "y", "S 1", "    40"}, "<STL2>"},
                   {{"B", "T 1", "", "    40"}, "<TTL1>"},
                   {{"G 4", "", "", "   100"}, "<GTL0>"}});
    // After the final totals every level's sums are back to zero. Each has one entry more than the
    // grid's four columns.
    for (const auto& sums : b.grid.LevelSums)
        EXPECT_EQ(sums, std::vector<double>(5, 0.0));
}

// The one-row groups (A,y), (B,y) and B lose their rows, yet "G 4" still counts 4 rows and sums
// 100.
TEST(TotalLevels, SingleRowGroupsGetNoRowAndLeaveTheirLevelsCount)
{
    BrowseGrid b({"##", "##", "######", "9#,###"});
    SetUpThreeLevels(b);
    b.grid.SetSkipSingleTotals(true);
    b.Feed(ThreeLevelRows);
    ExpectRows(b, {{{"A", "x", "", "    10"}, ""},
                   {{"A", "x", "", "    20"}, ""},
                   {{"A", "x", "S 2", "    30"}, "<STL2>"},
                   {{"A", "y", "", "    30"}, ""},
                   {{"A", "T 3", "", "    60"}, "<TTL1>"},
                   {{"B", "y", "", "    40"}, ""},
                   {{"G 4", "", "", "   100"}, "<GTL0>"}});
}

// A lone level is tagged GTL even though it breaks on every key change. Its name overwrites the
// key cell in column 0.
TEST(TotalLevels, TheOnlyLevelIsAGrandTotal)
{
    BrowseGrid b({"##", "9#,###"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    b.grid.AddTotalLevel(std::vector<int>{0}, 0, "SUB #");
    b.Feed({{"A", "1"}, {"B", "2"}});
    ExpectRows(b, {{{"A", "     1"}, ""},
                   {{"SUB 1", "     1"}, "<GTL0>"},
                   {{"B", "     2"}, ""},
                   {{"SUB 1", "     2"}, "<GTL0>"}});
}

// Name column -1 writes no row for this level, while the grand total still counts both rows: "G
// 2", with 1 + 2 = 3.
TEST(TotalLevels, ALevelWithANegativeNameColumnNeverWritesARow)
{
    BrowseGrid b({"##", "9#,###"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    b.grid.AddTotalLevel(std::vector<int>{0}, -1, "never");
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G #");
    b.Feed({{"A", "1"}, {"B", "2"}});
    ExpectRows(b, {{{"A", "     1"}, ""}, {{"B", "     2"}, ""}, {{"G 2", "     3"}, "<GTL0>"}});
}

struct NameCase {
    std::string name;
    std::string want;
};

// Cells takes column, then row. Row 4 is the total after the header and three data rows.
TEST(TotalLevels, EachHashInANameShowsTheGroupsRowCount)
{
    const NameCase cases[] = {{"Total", "Total"}, {"# of #", "3 of 3"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b({"########", "9#,###"});
        b.grid.SetTotalColumns(std::vector<int>{1});
        b.grid.AddTotalLevel(std::vector<int>{}, 0, c.name);
        b.Feed({{"", "1"}, {"", "1"}, {"", "1"}});
        EXPECT_EQ(b.grid.Cells(0, 4), c.want);
    }
}

// A negative entry makes its column show the group's row count, centred in the mask's width. In
// column 1, 12 in four places gives " 12 ". Column 2 has one place, so "12" is cut to "1". Row 13
// is the total after the header and 12 data rows.
TEST(CountColumns, CountRowsCentredInTheMasksWidth)
{
    BrowseGrid b({"##", "####", "#"});
    b.grid.SetTotalColumns(std::vector<int>{-1, -2});
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G");
    b.Feed(Rows(12, {"a", "text", "x"}));
    EXPECT_EQ(b.Row(13), (std::vector<std::string>{"G", " 12 ", "1"})); // a longer count is cut
}

TEST(CountColumns, ColumnZeroIsAlwaysSummed)
{
    BrowseGrid b({"9#,###", "##"});
    // -0 equals 0, so it cannot mark a count column; column 0 is summed: 5 + 7 = 12.
    b.grid.SetTotalColumns(std::vector<int>{-0});
    b.grid.AddTotalLevel(std::vector<int>{}, 1, "G");
    b.Feed({{"5"}, {"7"}});
    EXPECT_EQ(b.Row(3), (std::vector<std::string>{"    12", "G"}));
}

struct AffixCase {
    const char* mask;
    std::vector<std::string> values;
    std::string wantTotal;
};

// Regression: digits in a mask's prefix or suffix were read as part of every summed number.
TEST(SummedColumns, AreReadWithoutTheirMasksPrefixAndSuffix)
{
    // Literal text around the 9/# places is kept on the total and never read as digits. For
    // example, "9##kg2" sums 5 + 7 to " 12kg2", and "<R>9,###" sums 1234 + 1 to "<R>1,235".
    const AffixCase cases[] = {
        {"No.9##", {"5", "7"}, "No. 12"},
        {"9##kg2", {"5", "7"}, " 12kg2"},
        {"9#,###,###,###.##US$", {"1000.50", "2000.25"}, "         3,000.75US$"},
        {"<R>9,###", {"1234", "1"}, "<R>1,235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        BrowseGrid b({"##", c.mask});
        b.grid.SetTotalColumns(std::vector<int>{1});
        b.grid.AddTotalLevel(std::vector<int>{}, 0, "G");
        b.Feed({{"", c.values[0]}, {"", c.values[1]}});
        EXPECT_EQ(b.grid.Cells(1, 3), c.wantTotal);
    }
}

TEST(SummedColumns, ADisplayTextThatIsNoNumberRaisesTheConversionError)
{
    BrowseGrid b({"##########", "##"});
    b.grid.SetTotalColumns(std::vector<int>{0});
    b.grid.AddTotalLevel(std::vector<int>{}, 1, "G");
    // The error from reading a summed cell as a number leaves Feed rather than being swallowed.
    EXPECT_THROW(b.Feed({{"2003-01-05"}}), NumberConversionError);
}

// Regression: the literal rule summed a repeated column twice.
TEST(SummedColumns, ARepeatedColumnCountsOnce)
{
    // Both lists collapse to the single summed column 1; even -1 does not turn it into a count
    // column. The total is 12, not 24.
    const std::vector<int> lists[] = {{1, 1}, {1, -1}};
    for (const auto& cols : lists) {
        BrowseGrid b({"##", "9#,###"});
        b.grid.SetTotalColumns(cols);
        b.grid.AddTotalLevel(std::vector<int>{}, 0, "G");
        b.Feed({{"", "5"}, {"", "7"}});
        EXPECT_EQ(b.grid.TotalCols, (std::vector<int>{1}));
        EXPECT_EQ(b.grid.Cells(1, 3), "    12");
    }
}

TEST(SummedColumns, ComputedColumnsAreEvaluatedOnTotalRows)
{
    BrowseGrid b({"##", "9#,###", "9#,###"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    // The formula is applied to the total row's sum as well: 12 * 2 = 24.
    b.grid.SetColumnFormula(2, "%1*2");
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G");
    b.Feed({{"", "5"}, {"", "7"}});
    EXPECT_EQ(b.Row(3), (std::vector<std::string>{"G", "    12", "    24"}));
}

// Column numbers that the grid does not have are ignored; the level still writes its rows.
TEST(LevelSettings, MissingColumnsAreIgnoredAndANameColumnOutOfRangeWritesNoName)
{
    BrowseGrid b({"##", "9#,###"});
    // Columns 9 and -7 do not exist and are dropped, leaving column 1 summed.
    b.grid.SetTotalColumns(std::vector<int>{1, 9, -7});
    // Of the keys only column 0 remains. Name column 9 is out of range, so no name is written, but
    // the tag still reads GTL9 and the key cell A stays.
    b.grid.AddTotalLevel(std::vector<int>{9, 0, -3}, 9, "S #");
    b.Feed({{"A", "1"}, {"A", "2"}, {"B", "4"}});
    ExpectRows(b, {{{"A", "     1"}, ""},
                   {{"A", "     2"}, ""},
                   {{"A", "     3"}, "<GTL9>"},
                   {{"B", "     4"}, ""},
                   {{"B", "     4"}, "<GTL9>"}});
}

// Regression: a first total row with only the header above it copied the header texts as its keys.
TEST(LevelSettings, AKeyedTotalRowWithNoDataAboveItHasEmptyKeys)
{
    BrowseGrid b({"##", "##", "9#,###"}, {"H0", "H1", "H2"});
    b.grid.SetTotalColumns(std::vector<int>{2});
    b.grid.AddTotalLevel(std::vector<int>{0, 1}, 1, "S #");
    b.grid.AddTotalLevel(std::vector<int>{}, 0, "G #");
    b.grid.LoadFromTextFile(Data + "/empty.txt", "^");
    // With no data rows, both total rows are still written with counts and sums of 0, and the
    // keyed row's cells are empty rather than "H0"/"H1".
    ExpectRows(b, {{{"", "S 0", "     0"}, "<STL1>"}, {{"G 0", "", "     0"}, "<GTL0>"}});
}

// Regression: a data row pushed down by a total row left its height and picture at the old row number.
TEST(LevelSettings, PicturesAndHeightsTravelWithTheirRow)
{
    BrowseGrid b({"##", "###", "####"});
    b.grid.SetTotalColumns(std::vector<int>{});
    b.grid.AddTotalLevel(std::vector<int>{0}, 0, "G");
    // Room is made for the rows ahead; AddTo writes at the given row and returns the next free
    // one.
    b.grid.SetRowCount(20);
    int row = TestRecord().Text("A").Graphic("P1").AddTo(b.grid, 1);
    // B's key differs from A's, so a total row goes in at row 2, pushing B to row 3. The returned
    // next row is therefore 4.
    row = TestRecord().Text("B").Graphic("P2").Memo("aaa bbb ccc").AddTo(b.grid, row);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(b.grid.GetRowAttr(2), "<GTL0>");
    EXPECT_EQ(b.grid.CellPicture(1, 2), nullptr);
    // The inserted total row has no picture and the plain height of 20.
    EXPECT_EQ(b.grid.RowHeights(2), 20);
    EXPECT_EQ(b.Row(3), (std::vector<std::string>{"B", "[ftGraphic]", "[ftMemo]\raaa \rbbb \rccc"}));
    ASSERT_NE(b.grid.CellPicture(1, 3), nullptr);
    EXPECT_EQ(b.grid.CellPicture(1, 3)->Bytes(), "P2");
    EXPECT_EQ(b.grid.RowHeights(3), 36); // three lines of 11-pixel text: 12 * 3 * 1.01
    EXPECT_EQ(b.grid.GetRowAttr(3), "");
    ASSERT_NE(b.grid.CellPicture(1, 1), nullptr);
    EXPECT_EQ(b.grid.CellPicture(1, 1)->Bytes(), "P1");
}

struct SetupTotalsCase {
    const char* name;
    std::vector<Variant> subName, totalName, grandName;
    std::vector<int> wantNameCols;
    std::vector<std::string> wantNames;
    std::vector<std::vector<int>> wantKeys;
};

TEST(LevelSettings, SetupTotalsBuildsALevelForEachNameOfTwoValues)
{
    // Each name is a two-item list: a column number, given as text, with spaces, or as an int, and
    // the level's name. The sub, total and grand levels take the key lists {0, 1}, {0} and {} in
    // that order.
    const SetupTotalsCase cases[] = {
        {"all three, in order", {"2", "S #"}, {1, "T #"}, {"0", "G #"}, {2, 1, 0}, {"S #", "T #", "G #"},
         {{0, 1}, {0}, {}}},
        {"a name of any other length adds no level", {"2"}, {1, "T #", "x"}, {" 0 ", "G #"}, {0}, {"G #"}, {{}}},
        {"no names, no levels", {}, {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b({"##", "##", "##", "##"});
        // SetupTotals replaces this level along with the rest.
        b.grid.AddTotalLevel(std::vector<int>{3}, 3, "dropped");
        // Column 3 is summed, while -2 makes column 2 a count column. TotalColIsCount holds one
        // flag per grid column.
        b.grid.SetupTotals(std::vector<int>{3, -2}, std::vector<int>{0, 1}, std::vector<int>{0}, c.subName, c.totalName,
                           c.grandName);
        EXPECT_EQ(b.grid.LevelCount, static_cast<int>(c.wantNameCols.size()));
        EXPECT_EQ(b.grid.LevelNameCol, c.wantNameCols);
        EXPECT_EQ(b.grid.LevelNames, c.wantNames);
        EXPECT_EQ(b.grid.LevelKeys, c.wantKeys);
        EXPECT_EQ(b.grid.TotalCols, (std::vector<int>{3, 2}));
        EXPECT_EQ(b.grid.TotalColIsCount, (std::vector<int>{0, 0, 1, 0}));
    }
}

TEST(LevelSettings, AddTotalLevelStartsEveryLevelAfresh)
{
    BrowseGrid b({"##", "##", "##"});
    // The resulting keys are empty: the leading -1 leaves column 2 out as well. The sums get one
    // slot more than the three columns.
    b.grid.AddTotalLevel(std::vector<int>{-1, 2}, 0, "G");
    EXPECT_TRUE(b.grid.TotalsOn);
    EXPECT_FALSE(b.grid.TotalsStarted);
    EXPECT_EQ(b.grid.LevelKeys, (std::vector<std::vector<int>>{{}}));
    EXPECT_EQ(b.grid.LevelSums, (std::vector<std::vector<double>>{{0, 0, 0, 0}}));
}

TEST(LevelSettings, WithoutLevelsNoRowIsAccumulatedOrWritten)
{
    BrowseGrid b({"##", "9#,###"});
    b.grid.SetTotalColumns(std::vector<int>{1});
    b.Feed({{"A", "1"}, {"B", "2"}});
    EXPECT_EQ(b.grid.RowCount(), 3);
    // With no levels the grid holds only the header and two data rows. WriteFinalTotals then adds
    // nothing and returns the row it was given.
    EXPECT_EQ(b.grid.WriteFinalTotals(3), 3);
    EXPECT_FALSE(b.grid.TotalsStarted);
}

} // namespace
