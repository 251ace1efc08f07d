// Row intake of the browse grid: values formatted by masks, memo and picture fields, computed columns.
#include "GridTestSupport.h"

#include "FormatErrors.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// lastCol is the index of the last column to fill; AddTextRow returns the row after the one it
// filled.
struct TextRowCase {
    const char* name;
    std::vector<std::string> masks;
    std::vector<std::string> before; // row 1 before the intake
    std::vector<std::string_view> values;
    int lastCol;
    std::vector<std::string> want;
};

TEST(TextRows, ValuesAreFormattedByTheirColumnsMasks)
{
    const std::string hangul = "\xC7\xD1\xB1\xDB"; // two syllables, four bytes
    // Traced: "1234.5" under "USD 9#,###.##" keeps the prefix and shows the number right-aligned
    // with two decimals; "##-##" lays "abcd" around its dash; "###" cuts "abcdef" to "abc" while
    // nine places keep all four bytes; an empty value under "9#,###" shows "     0".
    const TextRowCase cases[] = {
        {"fields beyond the last column are ignored", {"####", "####"}, {}, {"a", "b", "c"}, 2, {"a", "b"}},
        {"columns after the last field keep their text", {"####", "####", "####"}, {"x", "y", "z"}, {"v"}, 0,
         {"v", "y", "z"}},
        {"an empty value shows the mask's rendering", {"9#,###"}, {}, {""}, 0, {"     0"}},
        {"LastCol -1 fills no cell", {"####"}, {"x"}, {}, -1, {"x"}},
        {"a data text keeps its caret", {"#####"}, {}, {"a^b"}, 0, {"a^b"}},
        {"numbers are laid into the core, prefix kept", {"USD 9#,###.##"}, {}, {"1234.5"}, 0, {"USD  1,234.50"}},
        {"the shading marker travels into the cell", {"<R>#####"}, {}, {"5"}, 0, {"<R>5"}},
        {"a column without a mask shows nothing", {""}, {}, {"abc"}, 0, {""}},
        {"code page 949 bytes are kept", {"######"}, {}, {hangul}, 0, {hangul}},
        {"a mask of places only cuts the text to its length", {"###", "#########"}, {}, {"abcdef", hangul}, 1,
         {"abc", hangul}},
        {"a cut at a blank leaves no blank behind", {"####", "####"}, {}, {"ab  cd", "ab\t"}, 1, {"ab", "ab"}},
        {"leading blanks stay", {"####"}, {}, {"  a"}, 0, {"  a"}},
        {"a mask of places and others keeps its other characters", {"##-##"}, {}, {"abcd"}, 0, {"ab-cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b(c.masks);
        // Row 1 is written first so the cases can show which cells the intake leaves alone.
        b.grid.WriteRow(1, c.before);
        EXPECT_EQ(b.grid.AddTextRow(1, c.values, c.lastCol), 2);
        EXPECT_EQ(b.Row(1), c.want);
        // A plain intake marks no row as a total row.
        EXPECT_EQ(b.grid.GetRowAttr(1), "");
    }
}

TEST(TextRows, AValueThatIsNoNumberLeavesTheRowAsItWas)
{
    BrowseGrid b({"####", "9#,###"});
    b.grid.WriteRow(1, std::vector<std::string>{"old", "1"});
    try {
        b.grid.AddTextRow(1, std::vector<std::string_view>{"new", "2003-01-05"}, 1);
        FAIL() << "no error";
    } catch (const NumberConversionError& e) {
        EXPECT_STREQ(e.what(), "'2003-01-05' is not a valid floating point value");
    }
    // The conversion fails before any cell changes: even "new", which comes ahead of the bad
    // value, is not written.
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"old", "1"}));
}

TEST(RecordRows, QueryTextsTurnCaretsIntoLineBreaksAndExtraFieldsAreDropped)
{
    BrowseGrid b({"#####", "9##"});
    // The record's caret becomes a CR, "42" under "9##" shows as " 42", and the third field finds
    // no column; AddTo returns the next row, 2.
    EXPECT_EQ(TestRecord().Text("a^b").Text("42").Text("beyond").AddTo(b.grid, 1), 2);
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"a\rb", " 42"}));
}

struct MemoCase {
    const char* name;
    int fontSize; // 9 points are 12 pixels high, 15 points 20 pixels
    int heightBefore;
    int wantHeight;
};

// The memo wraps to the four places of its mask into three lines after a "[ftMemo]" marker; the
// row is raised to hold them, the product cut to a whole number, but a row already taller keeps
// its height.
TEST(RecordRows, MemosWrapToTheirMaskAndOnlyRaiseTheRow)
{
    const MemoCase cases[] = {
        {"three lines of 12-pixel text raise a 20-pixel row", 9, 20, 39}, // (12 + 1) * 3 * 1.01 = 39.39
        {"a higher row stays", 9, 50, 50},
        {"taller text", 15, 20, 63}, // 21 * 3 * 1.01 = 63.63
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseGrid b({"####", "##"});
        // The font is read, changed and set back, so the canvas measures the memo at the case's
        // size.
        TFont font = b.grid.CanvasFont();
        font.Size = c.fontSize;
        b.grid.SetCanvasFont(font);
        b.grid.SetRowHeights(1, c.heightBefore);
        TestRecord().Memo("aaa bbb\nccc").AddTo(b.grid, 1);
        EXPECT_EQ(b.grid.Cells(0, 1), "[ftMemo]\raaa \rbbb \rccc");
        EXPECT_EQ(b.grid.RowHeights(1), c.wantHeight);
    }
}

// Each graphic field writes "[ftGraphic]" and keeps its bytes on its own cell, CellPicture taking
// column then row; text cells, the header row and the untouched third cell of row 1 hold no
// picture.
TEST(RecordRows, EachPictureStaysWithItsOwnCell)
{
    BrowseGrid b({"###", "###", "###"});
    b.grid.SetRowCount(5);
    int row = TestRecord().Text("1").Graphic("P1").AddTo(b.grid, 1);
    row = TestRecord().Graphic("P2a").Text("2").Graphic("P2c").AddTo(b.grid, row);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{"1", "[ftGraphic]", ""}));
    EXPECT_EQ(b.Row(2), (std::vector<std::string>{"[ftGraphic]", "2", "[ftGraphic]"}));
    EXPECT_EQ(b.grid.CellPicture(0, 0), nullptr);
    EXPECT_EQ(b.grid.CellPicture(0, 1), nullptr);
    ASSERT_NE(b.grid.CellPicture(1, 1), nullptr);
    EXPECT_EQ(b.grid.CellPicture(1, 1)->Bytes(), "P1");
    ASSERT_NE(b.grid.CellPicture(0, 2), nullptr);
    EXPECT_EQ(b.grid.CellPicture(0, 2)->Bytes(), "P2a");
    ASSERT_NE(b.grid.CellPicture(2, 2), nullptr);
    EXPECT_EQ(b.grid.CellPicture(2, 2)->Bytes(), "P2c");
    EXPECT_EQ(b.grid.CellPicture(1, 2), nullptr);
}

struct FormulaCase {
    const char* name;
    int columns;
    std::vector<std::string> values; // row 1, each column masked by ten '#'
    std::map<int, std::string> formulas;
    std::map<int, std::string> want;
};

// Each %n becomes column n's display text before evaluation: "1,250.00" doubled gives 2500; with
// 13 columns %12 is column 12, 100 - 7 = 93, but with 5 it is column 1 followed by 2, so "72" + 1
// = 73; "  4  " and "2" make %0%1 read 42.
TEST(ComputedColumns, ReferencesTakeTheCellsDisplayTexts)
{
    const FormulaCase cases[] = {
        {"a column doubled", 6, {"", "", "", "", "1,250.00"}, {{5, "%4*2"}}, {{5, "2500"}}},
        {"column 12 is not column 1 and a 2", 13, {"", "7", "", "", "", "", "", "", "", "", "", "", "100"},
         {{0, "%12-%1"}}, {{0, "93"}}},
        {"without a column 12, %12 is column 1 and a 2", 5, {"", "7"}, {{0, "%12+1"}}, {{0, "73"}}},
        {"a reference inside a cell text is not replaced again", 4, {"", "5", "%1"}, {{3, "%2*%1"}}, {{3, "5"}}},
        {"left to right: the new value on the left, the intake's on the right", 4, {"10", "", "7", "99"},
         {{1, "%2*1"}, {2, "%0*3"}, {3, "%2+1"}}, {{1, "7"}, {2, "30"}, {3, "31"}}},
        {"blanks around a cell text are dropped", 3, {"  4  ", "2"}, {{2, "%0%1"}}, {{2, "42"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten places per column keep the values from being cut.
        BrowseGrid b(std::vector<std::string>(c.columns, "##########"));
        // Formulas run from left to right on one row: column 1 reads column 2's intake value 7,
        // column 2 becomes 10 * 3 = 30, and column 3 then reads that 30 and gives 31.
        for (const auto& [col, formula] : c.formulas)
            b.grid.SetColumnFormula(col, formula);
        b.grid.WriteRow(1, c.values);
        b.grid.CalcRowFormulas(1);
        for (const auto& [col, text] : c.want)
            EXPECT_EQ(b.grid.Cells(col, 1), text) << "column " << col;
    }
}

TEST(ComputedColumns, AreEvaluatedForEveryRowTakenIn)
{
    BrowseGrid b({"9#,###", "USD 9#,###.##"});
    b.grid.SetColumnFormula(1, "%0*2");
    b.grid.AddTextRow(1, std::vector<std::string_view>{"1234"}, 0);
    // Column 1 gets no value from the intake, since lastCol is 0, yet is computed: " 1,234"
    // doubled is 2468, shown through its own mask.
    EXPECT_EQ(b.Row(1), (std::vector<std::string>{" 1,234", "USD  2,468.00"}));
}

TEST(ComputedColumns, DivisionByZeroReachesTheCaller)
{
    BrowseGrid b({"####", "####", "####"});
    b.grid.SetColumnFormula(2, "%0/%1");
    try {
        // The error leaves AddTextRow without a place; the file load adds the file, line and
        // column to the message.
        b.grid.AddTextRow(1, std::vector<std::string_view>{"5", "0"}, 1);
        FAIL() << "no error";
    } catch (const DivisionByZeroError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
}

} // namespace
