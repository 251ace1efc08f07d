#pragma once
// Builders of command-script lines for the browser library: one a script tag, each returning its line.
// They only compose text (code page 949 bytes) with the default separator ","; they check nothing.
#include "Font.h"

#include <string>
#include <variant>
#include <vector>

// One value of a list line: an integer (written in decimal) or a text (written as it is).
using CmdValue = std::variant<int, std::string>;
using CmdValues = std::vector<CmdValue>;

std::string DatabaseCmd(const std::string& Alias);
std::string QueryCmd(const std::string& Sql);
std::string FileCmd(const std::string& FileName, const std::string& Separator);
std::string TitleCmd(const CmdValues& Values);
std::string HeaderCmd(const CmdValues& Values);
std::string MaskCmd(const CmdValues& Values);
std::string LinesCmd(const CmdValues& Values);
std::string AlignsCmd(const CmdValues& Values);
std::string FontCmd(const CmdValues& Values);
std::string FontsCmd(const TFont& Font);
std::string HeaderFontsCmd(const TFont& Font);
std::string HeaderFontCmd(const CmdValues& Values);
std::string CommentCmd(const CmdValues& Values);
std::string CellClearsCmd(const CmdValues& Values);
std::string RowHeightCmd(int Height);
std::string FixedHeightCmd(int Height);
std::string FixedColorCmd(TColor Color);
std::string TotalColsCmd(const CmdValues& Values);
// The caption goes out unchanged; an empty key reads as a grand total.
std::string TotalCompsCmd(int NameCol, const std::string& Caption, const CmdValues& Keys);
std::string CenterHeaderCmd();
std::string AutoSizeCmd(const std::string& WindowTitle);
// Trailing blanks of the formula are dropped.
std::string CalcToCmd(int Col, const std::string& Formula);
std::string ColColorCmd(int Col, TColor Color);
std::string OffSingleTotalCmd();
std::string CallProgramCmd(const std::string& Program);
std::string TStyleCmd(int FirstCol, int LastCol, const std::string& Caption);
std::string ThreeDOffCmd();
std::string SheetsPerPageCmd(int Sheets);

// Each value after a ",", trailing blanks dropped; a value holding "," goes out between double quotes.
// Double quotes inside a value are not escaped: the script language has no escape for them.
std::string JoinCmdValues(const CmdValues& Values);
std::string QuoteValue(const std::string& Text);
