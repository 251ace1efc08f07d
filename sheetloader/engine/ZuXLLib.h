#pragma once
// Module ZuXLLib: writing a string grid into a sheet through the automation objects, and the cell
// addresses it uses.
#include "Automation.h"
#include "StringGrid.h"

#include <span>
#include <string>
#include <string_view>

// The column letters of sheet column Col (from 1): "A" .. "Z", "AA" .. "ZZ", "AAA" .. "XFD"; empty
// outside 1 .. 16384.
std::string ColumnLetters(int col);

// ColumnLetters(Col) followed by Row in decimal digits: CellName(5, 28) = "AB5".
std::string CellName(int row, int col);

// The sheet's range from cell (Row1, Col1) to cell (Row2, Col2), asked for as one text "A1:B3".
automation::Range SheetRange(const automation::Sheet& sheet, int row1, int col1, int row2, int col2);

// The Excel number format that shows a number as a numeric mask does ("9#,###.##" gives "#,##0.00",
// "9####" gives "0"); empty when the mask has no numeric core.
std::string MaskNumberFormat(std::string_view mask);

// Number, written in a number format that MaskNumberFormat gives, as the sheet shows it: "-1,234.50"; a
// zero without its sign.
std::string FormattedNumber(double number, std::string_view format);

// The number a cell text of a number column stands for: one of at most 15 significant digits (kept
// exactly) that, written in the column's number format Format, gives the text back, blanks around it
// aside («1,200» and «   -12» in "#,##0", but not "1,2,3", "00012" or "-0"). False for any other text
// and for an empty format.
bool CellNumber(std::string_view text, std::string_view format, double& number);

// Writes Grid into Sheet under the title rows: page set-up, a box of hairlines left and right of every
// cell, column alignments and formats (Hint's "ALIGN:" letters, else the masks' first characters), fonts,
// widths, the merged title rows, then the rows one call each. FirstRow and FirstCol are 0; LastRow and
// LastCol are limited to the grid. Cells of 'N' columns below the header rows are written as numbers in
// their mask's number format when that shows them as they read (CellNumber); every other cell is a
// text. AutomationError when the titles and rows are more than a sheet holds.
void GridToSheet(std::span<const std::string> titles, const TStringGrid& grid, std::string_view hint,
                 automation::Sheet& sheet, int firstRow, int firstCol, int lastRow, int lastCol,
                 std::span<const std::string> masks);
