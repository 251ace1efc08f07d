/*
 * Composes each script line as a tag followed by its fields, joined with ",". Integers go through
 * IntText, and lists go through JoinCmdValues, which trims each value and quotes any value that
 * holds a comma. Font lines spell out all six font fields, leaving a flag's field empty when that
 * flag is off. Builders that take a single text pass it on unchanged, with neither trimming nor
 * quoting, except for the formula of CalcToCmd.
 */
#include "ZuBrowseFuncP.h"

#include <charconv>

namespace {

std::string IntText(long long Value)
{
    // 24 bytes hold any long long in decimal, which takes at most 20 characters with the sign, so
    // to_chars has room here.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

std::string ValueText(const CmdValue& Value)
{
    if (const int* number = std::get_if<int>(&Value))
        return IntText(*number);
    // A value that is not an int is the string alternative.
    return std::get<std::string>(Value);
}

std::string WithoutTrailingBlanks(std::string Text)
{
    // Only spaces count as blanks. For an all-blank text, find_last_not_of returns npos, and npos
    // + 1 wraps to 0, so the whole text is erased.
    Text.erase(Text.find_last_not_of(' ') + 1);
    return Text;
}

std::string FontFields(const TFont& Font)
{
    // A font without flags gives "Name,Size,Color,,,": the three flag fields stay present but
    // empty, so their positions never shift.
    return Font.Name + "," + IntText(Font.Size) + "," + IntText(Font.Color) + "," + (Font.Bold ? "BOLD" : "") + ","
        + (Font.Italic ? "ITALIC" : "") + "," + (Font.Underline ? "UNDERLINE" : "");
}

} // namespace

std::string DatabaseCmd(const std::string& Alias) { return "<DATABASE>," + Alias; }
std::string QueryCmd(const std::string& Sql) { return "<QUERY>," + Sql; }
std::string FileCmd(const std::string& FileName, const std::string& Separator)
{
    return "<FILE>," + FileName + "," + Separator;
}
std::string TitleCmd(const CmdValues& Values) { return "<TITLE>" + JoinCmdValues(Values); }
std::string HeaderCmd(const CmdValues& Values) { return "<HEADER>" + JoinCmdValues(Values); }
std::string MaskCmd(const CmdValues& Values) { return "<MASK>" + JoinCmdValues(Values); }
std::string LinesCmd(const CmdValues& Values) { return "<LINES>" + JoinCmdValues(Values); }
std::string AlignsCmd(const CmdValues& Values) { return "<ALIGNS>" + JoinCmdValues(Values); }
std::string FontCmd(const CmdValues& Values) { return "<FONT>" + JoinCmdValues(Values); }
std::string FontsCmd(const TFont& Font) { return "<FONTS>," + FontFields(Font); }
std::string HeaderFontsCmd(const TFont& Font) { return "<HEADERFONTS>," + FontFields(Font); }
std::string HeaderFontCmd(const CmdValues& Values) { return "<HEADERFONT>" + JoinCmdValues(Values); }
std::string CommentCmd(const CmdValues& Values) { return "<COMMENT>" + JoinCmdValues(Values); }
std::string CellClearsCmd(const CmdValues& Values) { return "<CELLCLEARS>" + JoinCmdValues(Values); }
std::string RowHeightCmd(int Height) { return "<ROWHEIGHT>," + IntText(Height); }
std::string FixedHeightCmd(int Height) { return "<FIXEDHEIGHT>," + IntText(Height); }
std::string FixedColorCmd(TColor Color) { return "<FIXEDCOLOR>," + IntText(Color); }
std::string TotalColsCmd(const CmdValues& Values) { return "<TOTALCOLS>" + JoinCmdValues(Values); }
std::string TotalCompsCmd(int NameCol, const std::string& Caption, const CmdValues& Keys)
{
    // The keys are joined as a list, so {0} gives "<TOTALCOMPS>,1,SUB TOTAL,0" and {""} gives a
    // trailing empty field.
    return "<TOTALCOMPS>," + IntText(NameCol) + "," + Caption + JoinCmdValues(Keys);
}
std::string CenterHeaderCmd() { return "<CENTERHEADER>"; }
std::string AutoSizeCmd(const std::string& WindowTitle) { return "<AUTOSIZE>," + WindowTitle; }
std::string CalcToCmd(int Col, const std::string& Formula)
{
    return "<CALCTO>," + IntText(Col) + "," + WithoutTrailingBlanks(Formula);
}
std::string ColColorCmd(int Col, TColor Color) { return "<COLCOLOR>," + IntText(Col) + "," + IntText(Color); }
std::string OffSingleTotalCmd() { return "<OFFSINGLETOTAL>"; }
std::string CallProgramCmd(const std::string& Program) { return "<CALLPROGRAM>," + Program; }
std::string TStyleCmd(int FirstCol, int LastCol, const std::string& Caption)
{
    return "<TSTYLE>," + IntText(FirstCol) + "," + IntText(LastCol) + "," + Caption;
}
std::string ThreeDOffCmd() { return "<3DOFF>"; }
std::string SheetsPerPageCmd(int Sheets) { return "<SHEETSPERPAGE>," + IntText(Sheets); }

std::string JoinCmdValues(const CmdValues& Values)
{
    std::string joined;
    for (const CmdValue& value : Values) {
        // For example, {1, "X(40) "} yields ",1,X(40)"; an empty list yields an empty string, so
        // the tag then stands alone.
        const std::string text = WithoutTrailingBlanks(ValueText(value));
        // The interpreter splits at commas outside double quotes, so such a value must travel quoted.
        joined += ',' + (text.find(',') != std::string::npos ? QuoteValue(text) : text);
    }
    return joined;
}

std::string QuoteValue(const std::string& Text) { return '"' + Text + '"'; }
