#pragma once
// The browse window handed to the bridge, written as a grid file: the titles and report-wide options,
// the comments as a list section, the grid as a grid section with its layout, row attributes and rows,
// and the tails as a list section after it. The window is read only through LedgerlensForm.h.
//
// Each text is written as what the browse window shows of it. The format has no escape: a text it
// cannot carry is written as the nearest text that stays in its field and shows the same, and a cell
// text that looks like one of the format's markers is kept from being read as one:
//     "^"  as the full-width caret "＾"          "`"  as the full-width grave accent "｀"
//     "<R>" (in any case) as "＜R>"              "[ftMemo]", "[ftGraphic]"  as "［ftMemo]", "［ftGraphic]"
//     byte 26 dropped                           a first cell beginning with "<" gets a leading blank
// The markers the browse grid keeps in its cells become what they stand for in the file's reader.
#include "LedgerlensForm.h"

#include <span>
#include <string>
#include <vector>

// The reader a grid file is written for. The report library draws the format's markers as the browse
// window draws its own: multi-line cells (byte 12), memo lines, group headers (byte 14), pictures,
// shaded cells and stacked columns, for its 101 columns. The spreadsheet loader puts each cell's text
// into a workbook cell: its file holds texts whose only marks are the line separator "`" (a line break
// in the workbook) and the shade marker "<R>" (which it removes), no control byte, no picture marker,
// and no column that a stacked column covers; it gets every column a sheet holds.
enum class GridFileFor { Report, Loader };

// The grid file of one bridge call, every line ended by CR LF. Params are the call's: each one naming a
// grid component of the window is written as that grid's section; runs of the others are list sections
// (in the report's file only). "<SKIPINQUIRY>" is left out of the titles.
std::string WriteGridFileText(const LedgerlensForm* Form, std::span<const std::string> Titles,
                              std::span<const std::string> Params, int SheetsPerPage, GridFileFor Reader);

// The picture of each grid row, the first picture cell's of that row by column, as encoded image bytes:
// an empty text for a row without one; none after the last row that has one.
std::vector<std::string> RowPictures(const LedgerlensGrid* Grid);
