// The command-script interpreter against a window and a grid that record what the script does to them.
#include "ScriptInterpreter.h"

#include "PlacedError.h"

#include "ZuLib.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

// The mark the interpreter puts in front of a header that belongs to a header group; expected
// header texts are built with it.
const std::string G = "\x0E"; // the header-group mark

// Each Text overload renders one argument kind as it shows in the call log; a bool takes the int
// overload and shows as 1 or 0.
std::string Text(int value) { return std::to_string(value); }
std::string Text(const std::string& value) { return value; }
std::string Text(std::string_view value) { return std::string(value); }
std::string Text(const TFont& font)
{
    return "{" + font.Name + "," + Text(font.Size) + "," + (font.Bold ? "B" : "") + (font.Italic ? "I" : "") +
           (font.Underline ? "U" : "") + "," + Text(font.Color) + "}";
}
// Items are joined by | inside brackets, a Variant by its own toText; an empty list and a list
// holding one empty text both show as "[]".
template <class Item>
std::string Text(std::span<const Item> items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += "|";
        if constexpr (std::is_same_v<Item, Variant>)
            text += items[i].toText();
        else
            text += Text(items[i]);
    }
    return text + "]";
}
template <class Item>
std::string Text(const std::vector<Item>& items)
{
    return Text(std::span<const Item>(items));
}

// The fold puts a comma before every argument but the first, e.g. Call("SetRowHeights", 0, 30)
// gives "SetRowHeights(0,30)"; lists already rendered pass through the string overload unchanged.
template <class... Args>
std::string Call(const std::string& name, const Args&... args)
{
    std::string text = name + "(";
    bool first = true;
    ((text += (first ? "" : ",") + Text(args), first = false), ...);
    return text + ")";
}

// Logs each grid call the interpreter makes as one text, in call order; only the font, the query
// state and the measured text height flow back to the interpreter.
class RecordingGrid : public ScriptGrid {
public:
    // Returns whether the query is now idle: with Stop set a running query is ended first, so a
    // grid with a running query logs QueryFinished(0) and then QueryFinished(1).
    bool QueryFinished(bool Stop) override
    {
        calls.push_back(Call("QueryFinished", Stop));
        if (Stop)
            queryRunning = false;
        return !queryRunning;
    }
    void SetCtl3D(bool on) override { calls.push_back(Call("SetCtl3D", on)); }
    void SetFixedColor(TColor colour) override { calls.push_back(Call("SetFixedColor", colour)); }
    // Returns what SetFont last stored, so a header font built from the grid font sees the
    // script's earlier font lines.
    TFont Font() const override { return font; }
    void SetFont(const TFont& value) override
    {
        font = value;
        calls.push_back(Call("SetFont", value));
    }
    void SetDefaultRowHeight(int height) override { calls.push_back(Call("SetDefaultRowHeight", height)); }
    void SetRowCount(int count) override { calls.push_back(Call("SetRowCount", count)); }
    void SetColCount(int count) override { calls.push_back(Call("SetColCount", count)); }
    void SetRowHeights(int row, int height) override { calls.push_back(Call("SetRowHeights", row, height)); }
    void CanvasTakesFont() override { calls.push_back("CanvasTakesFont()"); }
    // Every text measures heightOfY pixels, whatever it holds.
    int CanvasTextHeight(std::string_view) const override { return heightOfY; }
    void SetCenterHeader(bool value) override { calls.push_back(Call("SetCenterHeader", value)); }
    void SetHeaderFont(const TFont& value) override { calls.push_back(Call("SetHeaderFont", value)); }
    void SetupColumns(std::span<const std::string> headers, std::span<const std::string> masks) override
    {
        calls.push_back(Call("SetupColumns", Text(headers), Text(masks)));
    }
    void SetRowColoring(bool value) override { calls.push_back(Call("SetRowColoring", value)); }
    void SetHeaderMerges(std::span<const int> cols, std::span<const int> owners) override
    {
        calls.push_back(Call("SetHeaderMerges", Text(cols), Text(owners)));
    }
    void SetColumnLines(std::span<const int> cols, std::span<const int> lines) override
    {
        calls.push_back(Call("SetColumnLines", Text(cols), Text(lines)));
    }
    void SetColumnAligns(std::span<const int> cols, std::span<const int> aligns) override
    {
        calls.push_back(Call("SetColumnAligns", Text(cols), Text(aligns)));
    }
    void SetSkipSingleTotals(bool value) override { calls.push_back(Call("SetSkipSingleTotals", value)); }
    void SetTotalColumns(std::span<const int> cols) override { calls.push_back(Call("SetTotalColumns", Text(cols))); }
    void AddTotalLevel(std::span<const int> keys, int nameCol, const std::string& name) override
    {
        calls.push_back(Call("AddTotalLevel", Text(keys), nameCol, name));
    }
    void SetupTotals(std::span<const int> cols, std::span<const int> subKeys, std::span<const int> totalKeys,
                     std::span<const Variant> subName, std::span<const Variant> totalName,
                     std::span<const Variant> grandName) override
    {
        calls.push_back(Call("SetupTotals", Text(cols), Text(subKeys), Text(totalKeys), Text(subName), Text(totalName),
                             Text(grandName)));
    }
    void SetCellClears(std::span<const int> cols, std::span<const int> kinds) override
    {
        calls.push_back(Call("SetCellClears", Text(cols), Text(kinds)));
    }
    void SetColumnFormula(int col, const std::string& formula) override
    {
        calls.push_back(Call("SetColumnFormula", col, formula));
    }
    void SetColumnColor(int col, TColor colour) override { calls.push_back(Call("SetColumnColor", col, colour)); }
    void ClearRow(int row) override { calls.push_back(Call("ClearRow", row)); }

    std::vector<std::string> calls;
    bool queryRunning = false;
    // Name and size the interpreter starts from when a line changes only part of the font.
    TFont font{.Name = "Grid", .Size = 9};
    // 13 pixels of text give the row height of 15 in the font cases: 13 * 1.2 = 15.6, cut to 15.
    int heightOfY = 13;
};

// Logs placement and database calls; caption and border are kept as state, and host windows come
// from the hosts map.
class RecordingWindow : public ScriptWindow {
public:
    void SetDatabaseName(std::string_view alias) override { calls.push_back(Call("Database", alias)); }
    void SetCaption(std::string_view value) override { caption = value; }
    void SetBorderNone() override { border = false; }
    bool HasBorder() const override { return border; }
    void SetTop(int top) override { calls.push_back(Call("Top", top)); }
    void SetLeft(int left) override { calls.push_back(Call("Left", left)); }
    void SetHeight(int height) override { calls.push_back(Call("Height", height)); }
    void SetWidth(int width) override { calls.push_back(Call("Width", width)); }
    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 768; }
    std::optional<TRect> FindHostWindow(std::string_view title) const override
    {
        // Every title asked for is noted, found or not; searched is mutable because the search
        // runs in a const method.
        searched.emplace_back(title);
        const auto host = hosts.find(std::string(title));
        return host == hosts.end() ? std::nullopt : std::optional<TRect>(host->second);
    }

    // The fields as texts, by name.
    std::map<std::string, std::string> Fields() const
    {
        // Renders the window's fields as texts by name, numbers and flags as digits and lists in
        // brackets, so cases compare only the fields they name.
        return {{"FromQuery", Text(FromQuery)},       {"DataFileName", DataFileName},   {"DataSeparator", DataSeparator},
                {"QueryText", QueryText},             {"TotalsOn", Text(TotalsOn)},     {"Titles", Text(Titles)},
                {"Tails", Text(Tails)},               {"Comments", Text(Comments)},     {"Headers", Text(Headers)},
                {"Masks", Text(Masks)},               {"FirstHeader", Text(FirstHeader)},
                {"SkipInquiry", Text(SkipInquiry)},   {"CallProgram", CallProgram},
                {"SheetsPerPage", Text(SheetsPerPage)}, {"Caption", caption},           {"Border", Text(border)}};
    }

    std::vector<std::string> calls;
    // A caption no script line sets, so tests can see whether a script changed it.
    std::string caption = "Design";
    bool border = true;
    std::map<std::string, TRect> hosts;
    mutable std::vector<std::string> searched;
};

struct ScriptRun {
    // Runs the script as soon as it is built; hostTitle goes in by reference, so a title from
    // <AUTOSIZE> is left in it.
    explicit ScriptRun(const Lines& lines, std::string hostTitle = "Host") : hostTitle(std::move(hostTitle))
    {
        RunCommandScript(lines, window, grid, this->hostTitle);
    }
    RecordingWindow window;
    RecordingGrid grid;
    std::string hostTitle;
};

// Each of Expected occurs in Calls, in this order (others may come between).
testing::AssertionResult InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected)
{
    // Each expected call is looked for after the match of the one before, so other calls may lie
    // between, and a call expected twice must be logged twice.
    auto at = calls.begin();
    for (const std::string& call : expected) {
        at = std::find(at, calls.end(), call);
        if (at == calls.end())
            return testing::AssertionFailure() << "missing in order: " << call << "\ncalls: " << Text(calls);
        ++at;
    }
    return testing::AssertionSuccess();
}

bool Has(const std::vector<std::string>& calls, const std::string& prefix)
{
    // A prefix match, so "SetDefaultRowHeight(15" also catches a height of 150.
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); });
}

TEST(ScriptInterpreter, EmptyScriptStillSetsTheGridUpWithItsDefaults)
{
    ScriptRun run({});
    // The whole list, in this order, is what any script gets: the query check, defaults for
    // header, 3D look, font, a row height of 20 and two rows, empty columns and merges, and row 1
    // cleared.
    EXPECT_THAT(run.grid.calls,
                ElementsAre("QueryFinished(0)", "SetCenterHeader(0)", "SetCtl3D(1)", "CanvasTakesFont()",
                            "SetDefaultRowHeight(20)", "SetRowCount(2)", "SetupColumns([],[])", "SetRowColoring(1)",
                            "SetHeaderMerges([0],[-1])", "SetCellClears([],[])", "ClearRow(1)"));
    const auto fields = run.window.Fields();
    EXPECT_EQ(fields.at("FromQuery"), "1");
    EXPECT_EQ(fields.at("Tails"), "[]"); // one empty element
    EXPECT_EQ(run.window.Tails.size(), 1u);
    EXPECT_EQ(fields.at("Caption"), "Design");
    EXPECT_EQ(fields.at("SheetsPerPage"), "0");
    // No placement or database call comes without such lines.
    EXPECT_TRUE(run.window.calls.empty());
}

TEST(ScriptInterpreter, RunningQueryIsStoppedBeforeTheGridIsTouched)
{
    RecordingWindow window;
    RecordingGrid grid;
    grid.queryRunning = true;
    std::string host;
    RunCommandScript(Lines{"<CENTERHEADER>"}, window, grid, host);
    // The running query is stopped before any other grid call; only the first three logged calls
    // are checked.
    EXPECT_THAT(std::vector<std::string>(grid.calls.begin(), grid.calls.begin() + 3),
                ElementsAre("QueryFinished(0)", "QueryFinished(1)", "SetCenterHeader(0)"));
}

// The window's fields after a script: only the fields named are compared.
struct FieldCase {
    const char* name;
    Lines lines;
    std::map<std::string, std::string> expected;
    // PrintTo names the case in failure output instead of dumping its fields.
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptInterpreterFields : public testing::TestWithParam<FieldCase> {};

TEST_P(ScriptInterpreterFields, AreSetAsTheTagsSay)
{
    ScriptRun run(GetParam().lines);
    const auto fields = run.window.Fields();
    for (const auto& [name, value] : GetParam().expected)
        EXPECT_EQ(fields.at(name), value) << name;
}

// Traced from the cases: the separator is the last non-blank character of the first <SEPERATOR>
// line, else '='; "<title>" is not "<TITLE>" and is ignored; a query keeps its commas, turns &
// into ^ and drops trailing blanks; <FILE> clears FromQuery and trims both fields, a tab trimming
// to nothing; <SKIPINQUIRY> counts only as a title item of its own; sheets per page turn 3 into 2,
// 9 into 4 and 0 or below into 1; a header's & becomes ^; only "NONE" after trimming takes the
// border away.
INSTANTIATE_TEST_SUITE_P(
    Tags, ScriptInterpreterFields,
    testing::Values(
        // The separator line.
        FieldCase{"SeparatorLineEndingInCommaKeepsTheComma",
                  {"<SEPERATOR>= , ", "<TITLE>,a|b,\"c,d\""},
                  {{"Titles", "[a|b|c,d]"}}},
        FieldCase{"BarSeparatorMakesQuotesOrdinary",
                  {"<SEPERATOR>=|", "<TITLE>|a,b|\"c\""},
                  {{"Titles", "[a,b|\"c\"]"}, {"Caption", "a,b"}}},
        FieldCase{"SeparatorLineEndingInBlanksUsesTheEqualsSign",
                  {"<SEPERATOR>= \t", "<TITLE>=x=y"},
                  {{"Titles", "[x|y]"}}},
        FieldCase{"SeparatorLineAfterTheFirstChangesNothing",
                  {"<TITLE>,x", "<SEPERATOR>=|", "<TITLE>|y"},
                  {{"Titles", "[x]"}}},
        FieldCase{"TagIsTrimmedButCaseSensitive",
                  {"<MASK>  ,X(14)", "<title>,ignored"},
                  {{"Masks", "[##############]"}, {"Caption", "Design"}}},
        // Query and data file.
        FieldCase{"QueryKeepsItsCommasQuotesAndBlanks",
                  {"<QUERY>,Select a, 'b,c' From t Where x = \"y\"  and z='&'   "},
                  {{"QueryText", "Select a, 'b,c' From t Where x = \"y\"  and z='^'"}, {"FromQuery", "1"}}},
        FieldCase{"QueryWithoutSeparatorIsTheWholeLine", {"<QUERY>"}, {{"QueryText", "<QUERY>"}}},
        FieldCase{"FileTrimsNameAndSeparator",
                  {"<FILE>, .\\DATA001.TXT , ^ "},
                  {{"FromQuery", "0"}, {"DataFileName", ".\\DATA001.TXT"}, {"DataSeparator", "^"}}},
        FieldCase{"TabSeparatorTrimsToEmpty", {"<FILE>,d.txt,\t"}, {{"DataSeparator", ""}}},
        FieldCase{"CallProgramIsTrimmed", {"<CALLPROGRAM>, .\\ECHOLIST.EXE "}, {{"CallProgram", ".\\ECHOLIST.EXE"}}},
        // Titles and the no-inquiry mode.
        FieldCase{"TitleItemsAreRightTrimmed",
                  {"<TITLE>,Sales  ,<SKIPINQUIRY>,<MERGEFILE>"},
                  {{"Caption", "Sales  "}, {"Titles", "[Sales|<SKIPINQUIRY>|<MERGEFILE>]"}, {"SkipInquiry", "1"}}},
        FieldCase{"SkipInquiryAfterABlankStaysOff",
                  {"<TITLE>,Sales, <SKIPINQUIRY>"},
                  {{"SkipInquiry", "0"}, {"Titles", "[Sales| <SKIPINQUIRY>]"}}},
        FieldCase{"SkipInquiryOnceSetStaysSet",
                  {"<TITLE>,A,<SKIPINQUIRY>", "<TITLE>,B"},
                  {{"SkipInquiry", "1"}, {"Titles", "[B]"}, {"Caption", "B"}}},
        FieldCase{"TitleWithoutItemsEmptiesCaptionAndTitles", {"<TITLE>"}, {{"Caption", ""}, {"Titles", "[]"}}},
        // What travels to the bridge.
        FieldCase{"CommentsAndTails",
                  {"<COMMENT>,one ,two", "<TAIL>,t1 ,t2", "<TAIL>,last", "<FIRSTHEADER>"},
                  {{"Comments", "[one|two]"}, {"Tails", "[|last]"}, {"FirstHeader", "1"}}},
        FieldCase{"SheetsPerPageThree", {"<SHEETSPERPAGE>,3"}, {{"SheetsPerPage", "2"}}},
        FieldCase{"SheetsPerPageZero", {"<SHEETSPERPAGE>,0"}, {{"SheetsPerPage", "1"}}},
        FieldCase{"SheetsPerPageNegative", {"<SHEETSPERPAGE>,-5"}, {{"SheetsPerPage", "1"}}},
        FieldCase{"SheetsPerPageNine", {"<SHEETSPERPAGE>,9"}, {{"SheetsPerPage", "4"}}},
        // Headers and masks.
        FieldCase{"HeaderAmpersandBecomesCaret", {"<HEADER>,Name&Code ,Amount"}, {{"Headers", "[Name^Code|Amount]"}}},
        FieldCase{"MaskShorthands",
                  {"<MASK>,\"N(9,2)\",N(5), X( 3 ),\"9#,###\",###"},
                  {{"Masks", "[" + NumberMask(9, 2) + "|" + NumberMask(5, 0) + "|###|9#,###|###]"}}},
        FieldCase{"FormStyleNone", {"<FORMSTYLE>, NONE "}, {{"Border", "0"}}},
        FieldCase{"FormStyleOtherValue", {"<FORMSTYLE>,none"}, {{"Border", "1"}}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// The grid operations a script produces, in the order they must come.
struct CallCase {
    const char* name;
    Lines lines;
    std::vector<std::string> inOrder;
    // inOrder must show up in that order, gaps allowed; no logged call may start with a prefix in
    // absent.
    std::vector<std::string> absent; // call prefixes that must not occur
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptInterpreterCalls : public testing::TestWithParam<CallCase> {};

// For <TSTYLE>, as the group cases show, the numbers are the first and last column: each existing
// header in range gets the mark G, the caption goes before the last column's mark only, a range
// running past the headers marks columns without a caption, and one ending before it starts marks
// nothing.
TEST_P(ScriptInterpreterCalls, ComeInTheSetUpOrder)
{
    ScriptRun run(GetParam().lines);
    EXPECT_TRUE(InOrder(run.grid.calls, GetParam().inOrder));
    for (const std::string& prefix : GetParam().absent)
        EXPECT_FALSE(Has(run.grid.calls, prefix)) << prefix;
}

// Traced: <TOTALCOMPS> lines become AddTotalLevel calls in script order, a blank key reading as
// column 0, and then no SetupTotals comes; without them SetupTotals needs <TOTALCOLS>. <LINES>
// keeps the largest count for the row height, 3 * 20 = 60, but only the last line's columns. Huge
// numbers are held: lines to ±512, pixels to the 16-bit range, font sizes to 409. <ROWHEIGHT>
// beats the font's height in either order. The header font starts from the grid font and starts
// again after <FONT> or <FONTCOLOR>.
INSTANTIATE_TEST_SUITE_P(
    SetUp, ScriptInterpreterCalls,
    testing::Values(
        CallCase{"TotalLevelsInScriptOrder",
                 {"<TOTALCOLS>,0", "<TOTALCOMPS>,2,S.TTL # CSTS,0,1", "<TOTALCOMPS>,0,G.TTL # CSTS,", "<SUBTOTALSBY>,3",
                  "<SUBTOTALNAME>,1,Sub"},
                 {"SetupColumns([],[])", "SetTotalColumns([0])", "AddTotalLevel([0|1],2,S.TTL # CSTS)",
                  "AddTotalLevel([],0,G.TTL # CSTS)", "SetCellClears([],[])"},
                 {"SetupTotals"}},
        CallCase{"BlankKeyIsColumnZeroAndShortLevelHasNoKeys",
                 {"<TOTALCOMPS>,1,N, ,2", "<TOTALCOMPS>,3"},
                 {"SetTotalColumns([])", "AddTotalLevel([0|2],1,N)", "AddTotalLevel([],3,)"},
                 {}},
        CallCase{"SeparateTotalLines",
                 {"<TOTALS>,9", "<TOTALCOLS>,3,-4", "<SUBTOTALSBY>,0", "<TOTALSBY>,1", "<SUBTOTALNAME>,2,Sub",
                  "<GRANDTOTALNAME>,0,Grand"},
                 {"SetupTotals([3|-4],[0],[1],[2|Sub],[],[0|Grand])"},
                 {"AddTotalLevel"}},
        CallCase{"NoTotalColumnsNoTotals", {"<SUBTOTALSBY>,0", "<SUBTOTALNAME>,2,Sub"}, {}, {"SetupTotals", "SetTotalColumns"}},
        CallCase{"OnlyTheLastLinesCountButTheLargestStays",
                 {"<LINES>,1,3", "<LINES>,2"},
                 {"SetDefaultRowHeight(60)", "SetupColumns([],[])", "SetColumnLines([0],[2])"},
                 {}},
        CallCase{"FontRowHeightIsAFifthAboveTheTextHeight",
                 {"<FONT>,9"},
                 {"SetFont({Grid,9,,-2147483640})", "CanvasTakesFont()", "SetDefaultRowHeight(15)"},
                 {}},
        CallCase{"RowHeightBeforeFontStays",
                 {"<ROWHEIGHT>,54", "<FONT>,9"},
                 {"SetDefaultRowHeight(54)", "SetFont({Grid,9,,-2147483640})"},
                 {"SetDefaultRowHeight(15"}},
        CallCase{"RowHeightAfterFontStays",
                 {"<FONT>,9", "<LINES>,3", "<ROWHEIGHT>,54"},
                 {"SetDefaultRowHeight(54)"},
                 {"SetDefaultRowHeight(45"}},
        CallCase{"HugeLineCountsAreHeldWithinTheirRange",
                 {"<LINES>,2147483647,-2147483648"},
                 {"SetDefaultRowHeight(10240)", "SetColumnLines([0|1],[512|-512])"},
                 {}},
        CallCase{"HugePixelSizesAreHeldWithinTheirRange",
                 {"<ROWHEIGHT>,2147483647", "<FIXEDHEIGHT>,-2147483648"},
                 {"SetDefaultRowHeight(32767)", "SetRowHeights(0,-32768)"},
                 {}},
        CallCase{"HugeFontSizesAreHeldWithinTheirRange",
                 {"<FONT>,2147483647", "<HEADERFONTS>,Grid,99999,0"},
                 {"SetFont({Grid,409,,-2147483640})", "SetHeaderFont({Grid,409,,0})"},
                 {}},
        CallCase{"MergesAlignsAndClears",
                 {"<CELLCLEARS>,1,3", "<ALIGNS>,3,2", "<MERGES>,-1,0,0"},
                 {"SetHeaderMerges([0|1|2],[-1|0|0])", "SetColumnAligns([0|1],[3|2])", "SetCellClears([1|3],[2|2])"},
                 {}},
        CallCase{"FixedRowHeightComesAfterRowColouring",
                 {"<FIXEDHEIGHT>,30"},
                 {"SetRowColoring(1)", "SetRowHeights(0,30)", "SetHeaderMerges([0],[-1])"},
                 {}},
        CallCase{"FormulaReferencesLoseLeadingZerosOnly",
                 {"<CALCTO>,5,%04*2+%0+%00+%010", "<CALCTO>, 6,%1"},
                 {"SetCellClears([],[])", "SetColumnFormula(5,%4*2+%0+%0+%10)", "SetColumnFormula(6,%1)", "ClearRow(1)"},
                 {}},
        CallCase{"ColumnColoursAfterFormulasInScriptOrder",
                 {"<COLCOLOR>,2,255", "<CALCTO>,1,%0", "<COLCOLOR>,0,-2147483633"},
                 {"SetColumnFormula(1,%0)", "SetColumnColor(2,255)", "SetColumnColor(0,-2147483633)", "ClearRow(1)"},
                 {}},
        CallCase{"TagsThatActAtOnce",
                 {"<OFFSINGLETOTAL>", "<3DOFF>", "<FIXEDCOLOR>,-2147483633", "<CENTERHEADER>"},
                 {"SetCenterHeader(0)", "SetCtl3D(1)", "SetSkipSingleTotals(1)", "SetCtl3D(0)",
                  "SetFixedColor(-2147483633)", "SetCenterHeader(1)", "CanvasTakesFont()"},
                 {}},
        CallCase{"HeaderFontStartsFromTheGridFont",
                 {"<FONTS>,Arial,12,255,BOLD", "<HEADERFONT>,14"},
                 {"SetFont({Arial,12,B,255})", "SetHeaderFont({Arial,14,B,255})"},
                 {}},
        CallCase{"HeaderFontAfterAFontLineStartsAgain",
                 {"<HEADERFONTS>,Courier,10,0,,ITALIC", "<FONT>,11", "<HEADERFONT>,,BOLD"},
                 {"SetHeaderFont({Courier,10,I,0})", "SetFont({Grid,11,,-2147483640})",
                  "SetHeaderFont({Grid,11,B,-2147483640})"},
                 {}},
        CallCase{"FontSizeFromSecondFieldAndBoldAnywhere",
                 {"<HEADERFONT>,xBOLDx,11", "<HEADERFONT>,0,-3"},
                 {"SetHeaderFont({Grid,11,B,-2147483640})", "SetHeaderFont({Grid,11,B,-2147483640})"},
                 {}},
        CallCase{"FontSizeOfZeroOrBelowKeepsTheSize",
                 {"<FONTS>,Arial,0", "<HEADERFONTS>,Arial,-8,0,BOLD,ITALIC,UNDERLINE"},
                 {"SetFont({Arial,9,,0})", "SetHeaderFont({Arial,9,BIU,0})"},
                 {}},
        CallCase{"FontColourResetsTheHeaderWorkFont",
                 {"<HEADERFONT>,20", "<FONTCOLOR>,255", "<HEADERFONT>,,BOLD"},
                 {"SetHeaderFont({Grid,20,,-2147483640})", "SetFont({Grid,9,,255})", "SetHeaderFont({Grid,9,B,255})"},
                 {}},
        CallCase{"HeaderGroupsMarkTheirColumns",
                 {"<HEADER>,A,B,C,D", "<TSTYLE>,1,3,Cap"},
                 {"SetColCount(4)", "SetupColumns([A|" + G + "B|" + G + "C|Cap" + G + "D],[])"},
                 {}},
        CallCase{"HeaderInTwoGroupsCarriesBothMarks",
                 {"<HEADER>,A,B", "<TSTYLE>,0,1,X", "<TSTYLE>,1,1,Y"},
                 {"SetupColumns([" + G + "A|Y" + G + "X" + G + "B],[])"},
                 {}},
        CallCase{"GroupsBeyondTheHeadersAreSkippedWithoutLooping",
                 {"<HEADER>,A,B", "<TSTYLE>,1,2147483647,Far", "<TSTYLE>,-2147483647,0,Neg", "<TSTYLE>,3,1,Back"},
                 {"SetupColumns([Neg" + G + "A|" + G + "B],[])"},
                 {}},
        CallCase{"GroupsWithoutHeadersDoNothing", {"<TSTYLE>,0,2,Cap"}, {"SetupColumns([],[])"}, {"SetColCount"}}),
    [](const testing::TestParamInfo<CallCase>& info) { return info.param.name; });

TEST(ScriptInterpreter, OnlyTheFirst512ItemsOfALineCount)
{
    std::string line = "<HEADER>";
    for (int i = 0; i < 600; ++i)
        line += ",H" + std::to_string(i);
    // The line holds 600 items after the tag, but only 512 are taken: the last header is H511 and
    // the grid gets 512 columns.
    ScriptRun run({line});
    EXPECT_EQ(run.window.Headers.size(), 512u);
    EXPECT_EQ(run.window.Headers.back(), "H511");
    EXPECT_TRUE(InOrder(run.grid.calls, {"SetColCount(512)"}));
}

TEST(ScriptInterpreter, NumberWithTwoDotsEndsTheRunWhereItStands)
{
    RecordingWindow window;
    RecordingGrid grid;
    std::string host;
    // The bad number throws on the second line, so the third never runs and the set-up after the
    // lines never reaches SetupColumns.
    EXPECT_THROW(RunCommandScript(Lines{"<TITLE>,Before", "<FIXEDCOLOR>,1.2.3", "<TITLE>,After"}, window, grid, host),
                 PlacedError);
    EXPECT_EQ(window.caption, "Before");
    EXPECT_FALSE(Has(grid.calls, "SetupColumns"));
}

TEST(ScriptInterpreter, FormulaColumnThatIsNoIntegerEndsTheSetUp)
{
    RecordingWindow window;
    RecordingGrid grid;
    std::string host;
    try {
        // <CALCTO> is applied after the cell clears and before column colours, so its failure
        // leaves SetCellClears logged but no colour and no ClearRow; the message gives the value,
        // the tag and the script line.
        RunCommandScript(Lines{"<CALCTO>,4x,%1", "<COLCOLOR>,0,255"}, window, grid, host);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "'4x' is not a valid integer value\n<CALCTO>, script line 1");
    }
    EXPECT_TRUE(Has(grid.calls, "SetCellClears"));
    EXPECT_FALSE(Has(grid.calls, "SetColumnColor"));
    EXPECT_FALSE(Has(grid.calls, "ClearRow"));
}

// The window's placement: "<POSITION>" at once, "<AUTOSIZE>" after every line.
struct PlacementCase {
    const char* name;
    Lines lines;
    std::vector<std::string> placement;
    std::string hostTitleAfter;
    std::vector<std::string> searched;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptInterpreterPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ScriptInterpreterPlacement, MovesTheWindow)
{
    RecordingWindow window;
    // A title not in this map finds no host.
    window.hosts = {{"Host", TRect{100, 50, 600, 250}}, {"Other", TRect{10, 20, 210, 120}}};
    RecordingGrid grid;
    std::string hostTitle = "Host";
    RunCommandScript(GetParam().lines, window, grid, hostTitle);
    EXPECT_EQ(window.calls, GetParam().placement);
    EXPECT_EQ(hostTitle, GetParam().hostTitleAfter);
    EXPECT_EQ(window.searched, GetParam().searched);
}

// Traced: <POSITION> places at once, zero sizes giving 728 high and the full 1024 wide, and
// -2147483648 is held at -32768. <AUTOSIZE> places again after each later line, under the host:
// the host rectangle 100,50,600,250 gives Top 250, Left 100, Width 600 - 100 = 500 and Height 488,
// and without a border Left is 99. A title after the tag is trimmed, replaces the host title and
// is searched; a host not found changes no placement, and a blank title empties the host title and
// searches nothing.
INSTANTIATE_TEST_SUITE_P(
    Tags, ScriptInterpreterPlacement,
    testing::Values(
        PlacementCase{"PositionWithZeroSizeFillsTheScreen",
                      {"<POSITION>,10,20,0,0"},
                      {"Top(10)", "Left(20)", "Height(728)", "Width(1024)"},
                      "Host",
                      {}},
        PlacementCase{"PositionAsGiven",
                      {"<POSITION>,1,2,300,400"},
                      {"Top(1)", "Left(2)", "Height(300)", "Width(400)"},
                      "Host",
                      {}},
        PlacementCase{"PositionFarOffCannotOverflow",
                      {"<POSITION>,-2147483648,0,0,5"},
                      {"Top(-32768)", "Left(0)", "Height(32767)", "Width(5)"},
                      "Host",
                      {}},
        PlacementCase{"AutoSizeUnderTheHostAfterEveryPosition",
                      {"<AUTOSIZE>", "<POSITION>,1,2,300,400"},
                      {"Top(1)", "Left(2)", "Height(300)", "Width(400)", "Top(250)", "Left(100)", "Height(488)",
                       "Width(500)"},
                      "Host",
                      {"Host"}},
        PlacementCase{"AutoSizeWithATitleReplacesTheHostTitle",
                      {"<AUTOSIZE>, Other "},
                      {"Top(120)", "Left(10)", "Height(618)", "Width(200)"},
                      "Other",
                      {"Other"}},
        PlacementCase{"AutoSizeWithoutBorderMovesOnePixelLeft",
                      {"<FORMSTYLE>,NONE", "<AUTOSIZE>"},
                      {"Top(250)", "Left(99)", "Height(488)", "Width(500)"},
                      "Host",
                      {"Host"}},
        PlacementCase{"HostNotFoundLeavesThePlacement", {"<AUTOSIZE>,Missing"}, {}, "Missing", {"Missing"}},
        PlacementCase{"BlankTitleSearchesNothing", {"<AUTOSIZE>,   ,x"}, {}, "", {}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(ScriptInterpreter, DatabaseNamesTheAliasAtOnce)
{
    ScriptRun run({"<DATABASE>,DBDEMOS", "<DATABASE>, Sales ,x"});
    // <DATABASE> names the alias as soon as its line runs, keeping the blanks around it; a further
    // field is ignored.
    EXPECT_THAT(run.window.calls, ElementsAre("Database(DBDEMOS)", "Database( Sales )"));
}

TEST(ScriptInterpreter, SecondRunStartsAfreshButKeepsTheDataFileAndSheets)
{
    RecordingWindow window;
    RecordingGrid grid;
    std::string host;
    // The first run sets nearly every field; the second, with no lines, resets titles, inquiry,
    // auto print, query mode, program, tails, totals, masks and first header, yet keeps the data
    // file, its separator and the sheets per page.
    RunCommandScript(Lines{"<TITLE>,A,<SKIPINQUIRY>", "<FILE>,d.txt,^", "<CALLPROGRAM>,p", "<TAIL>,t",
                           "<SHEETSPERPAGE>,2", "<TOTALCOLS>,1", "<MASK>,###", "<FIRSTHEADER>"},
                     window, grid, host);
    // Set between the runs to show that the second run clears it.
    window.AutoPrinted = true;
    RunCommandScript(Lines{}, window, grid, host);
    const auto fields = window.Fields();
    EXPECT_EQ(fields.at("Titles"), "[]");
    EXPECT_EQ(fields.at("SkipInquiry"), "0");
    EXPECT_FALSE(window.AutoPrinted);
    // FromQuery is back to 1 although the data file name is kept.
    EXPECT_EQ(fields.at("FromQuery"), "1");
    EXPECT_EQ(fields.at("DataFileName"), "d.txt");
    EXPECT_EQ(fields.at("DataSeparator"), "^");
    EXPECT_EQ(fields.at("CallProgram"), "");
    EXPECT_EQ(window.Tails.size(), 1u);
    EXPECT_EQ(fields.at("SheetsPerPage"), "2");
    EXPECT_EQ(fields.at("TotalsOn"), "0");
    EXPECT_EQ(fields.at("Masks"), "[]");
    EXPECT_EQ(fields.at("FirstHeader"), "0");
}

} // namespace
