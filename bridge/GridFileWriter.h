#pragma once
// The browse window handed to the bridge, written as a grid file: the titles and report-wide options,
// the comments as a list section, the grid as a grid section with its layout, row attributes and rows,
// and the tails as a list section after it. The window is read only through LedgerlensForm.h.
//
// The format has no escape, so a text it cannot carry is written as the nearest text that stays in its
// field and shows the same (GridFileCell, GridFileListLines).
#include "LedgerlensForm.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The grid file of one bridge call, every line ended by CR LF. Params are the call's: each one naming a
// grid component of the window is written as that grid's section; runs of the others are list sections.
// "<SKIPINQUIRY>" is left out of the titles.
std::string WriteGridFileText(const LedgerlensForm* Form, std::span<const std::string> Titles,
                              std::span<const std::string> Params, int SheetsPerPage);

// A cell's text as one field of a data row: byte 26 dropped, "^" as the full-width caret, "`" as the
// full-width grave accent, and each line break (CR LF, CR, LF) as "`", the format's own line separator.
// First, the text of column 0: one beginning with "<" gets a leading blank, so that it reads as no tag.
std::string GridFileCell(std::string_view Text, bool First = false);

// A comment or tail as list lines: one line per line of the text, byte 26 dropped, carets kept (a list
// line is kept whole); a line whose first field is a record tag that a reader acts on in a list gets a
// leading blank.
std::vector<std::string> GridFileListLines(std::string_view Text);

// The picture of each grid row, the first picture cell's of that row by column, as encoded image bytes:
// an empty text for a row without one; none after the last row that has one.
std::vector<std::string> RowPictures(const LedgerlensGrid* Grid);
