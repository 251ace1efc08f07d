/*
 * Checks each command builder of the browse demo against the exact line it must return. Each line
 * is a tag in angle brackets followed by comma-joined values. The cases fix how values holding
 * commas get quoted, how trailing blanks are trimmed, how integers and font records are written,
 * and that builder results simply concatenate.
 */
#include "ZuBrowseFuncP.h"

#include <gtest/gtest.h>

namespace {

// One builder call: the label printed on failure, the text the builder gave and the text it must
// equal.
struct BuiltLine {
    const char* what;
    std::string built;
    std::string expected;
};

// Fonts differ only in their three style flags. The last three fields of a font record therefore
// show just how BOLD, ITALIC and UNDERLINE map. The colour field stays the same number in every
// font case.
TFont Font(bool bold, bool italic, bool underline)
{
    TFont font;
    font.Name = "Arial";
    font.Size = 12;
    font.Color = clWindowText;
    font.Bold = bold;
    font.Italic = italic;
    font.Underline = underline;
    return font;
}

TEST(ZuBrowseFuncP, BuildersReturnTheirLines)
{
    // Only trailing blanks are cut, so "a,b   " is trimmed to "a,b" before it gets quoted, and an
    // all-blank value leaves an empty field. The caption and the query text are written unchanged.
    const BuiltLine cases[] = {
        { "empty list gives the tag alone", TitleCmd({}), "<TITLE>" },
        { "texts", HeaderCmd({ "SALE DATE", "CUST NO" }), "<HEADER>,SALE DATE,CUST NO" },
        { "a value with commas goes out quoted", MaskCmd({ "X(10)", "9#,###,###,###.##US$" }),
            "<MASK>,X(10),\"9#,###,###,###.##US$\"" },
        { "trailing blanks go, leading blanks stay, also inside quotes", CommentCmd({ "  left  ", "a,b   ", "   " }),
            "<COMMENT>,  left,\"a,b\"," },
        { "integers in decimal, negative with a minus", LinesCmd({ 1, 1, 2, -1, 0 }), "<LINES>,1,1,2,-1,0" },
        { "mixed kinds", HeaderFontCmd({ 9, "BOLD" }), "<HEADERFONT>,9,BOLD" },
        { "double quotes are not escaped", TitleCmd({ "say \"hi\"" }), "<TITLE>,say \"hi\"" },
        { "code page 949 bytes pass through", AlignsCmd({ "\xB0\xA1,\xB0\xA1" }), "<ALIGNS>,\"\xB0\xA1,\xB0\xA1\"" },
        { "one empty key is a grand total", TotalCompsCmd(0, "G.TTL", { "" }), "<TOTALCOMPS>,0,G.TTL," },
        { "caption unchanged, keys joined", TotalCompsCmd(2, " S,TTL ", { 0, 1 }), "<TOTALCOMPS>,2, S,TTL ,0,1" },
        { "formula loses trailing blanks only", CalcToCmd(5, " %4*2 "), "<CALCTO>,5, %4*2" },
        { "system colour as a signed number", FixedColorCmd(clBtnFace), "<FIXEDCOLOR>,-2147483633" },
        { "font without styles", FontsCmd(Font(false, false, false)), "<FONTS>,Arial,12,-2147483640,,," },
        { "italic and underline, not bold", HeaderFontsCmd(Font(false, true, true)),
            "<HEADERFONTS>,Arial,12,-2147483640,,ITALIC,UNDERLINE" },
        { "bold only", FontsCmd(Font(true, false, false)), "<FONTS>,Arial,12,-2147483640,BOLD,," },
        { "unchanged texts keep commas and blanks", QueryCmd("Select a, b from t "), "<QUERY>,Select a, b from t " },
        { "single texts", DatabaseCmd("DB,X") + AutoSizeCmd("") + CallProgramCmd(".\\ECHOLIST.EXE"),
            "<DATABASE>,DB,X<AUTOSIZE>,<CALLPROGRAM>,.\\ECHOLIST.EXE" },
        { "joiner and quote alone", JoinCmdValues({ "a", 7 }) + QuoteValue("x,y"), ",a,7\"x,y\"" },
    };
    // Each case is checked on its own, so a mismatch names its label and the remaining cases still
    // run.
    for (const BuiltLine& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.what;
}

} // namespace
