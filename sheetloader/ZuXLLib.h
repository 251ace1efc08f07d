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

// The number a cell text of a number column stands for: a plain decimal number once the group marks and
// the blanks around it are gone («1,200», «   -12»), with at most 15 significant digits so that nothing
// of it is lost. False for any other text.
bool CellNumber(std::string_view text, double& number);

// Writes Grid into Sheet under the title rows: page set-up, a box of hairlines left and right of every
// cell, column alignments and formats (Hint's "ALIGN:" letters, else the masks' first characters), fonts,
// widths, the merged title rows, then the rows one call each. FirstRow and FirstCol are 0; LastRow and
// LastCol are limited to the grid. Cells of 'N' columns below the header rows that hold a plain number
// are written as numbers in their mask's number format; every other cell is a text. AutomationError
// when the titles and rows are more than a sheet holds.
void GridToSheet(std::span<const std::string> titles, const TStringGrid& grid, std::string_view hint,
                 automation::Sheet& sheet, int firstRow, int firstCol, int lastRow, int lastCol,
                 std::span<const std::string> masks);
