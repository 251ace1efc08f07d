#pragma once
// The grid file: the tagged text form of a report's grids and lists. The bridge writes it; the report
// library reads all of it to print it, the spreadsheet loader what a worksheet needs. One record a line,
// its fields split at "^": the first field is the record's tag, a data row's first cell, or the start of
// a list line; a data row's last field is its height. The cells carry the markers of CellMarkers.h.
// Writer and readers take the tags, the limits, the width rule and the font record from here, and each
// reader's Reading names the points where it differs from the other by design.
#include "CellMarkers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <string_view>

namespace GridFile {

// ---- Lines and fields ---------------------------------------------------------------------------------

inline constexpr std::string_view FieldSeparator = "^";
// A writer ends every line with CR LF, the last one too: the grouping file appends lines to a copy.
inline constexpr std::string_view LineEnd = "\r\n";
// Byte 26 ends the file.
inline constexpr char EndOfFile = '\x1A';
// Separates the lines of a stacked cell and of a memo cell.
inline constexpr char CellLineSeparator = '`';

// ---- Records ------------------------------------------------------------------------------------------

namespace Tag {
// Report-wide: anywhere in the file.
inline constexpr std::string_view Titles = "<TITLES>";
inline constexpr std::string_view MergeFile = "<MERGEFILE>";
inline constexpr std::string_view Sheets = "<SHEETS>";
inline constexpr std::string_view FirstHeader = "<FIRSTHEADER>";
inline constexpr std::string_view ReportOptions = "<REPORTOPTIONS>";
// Sections and what any section takes.
inline constexpr std::string_view BeginGrid = "<BEGINGRID>";
inline constexpr std::string_view BeginListBox = "<BEGINLISTBOX>";
inline constexpr std::string_view End = "<END>";
inline constexpr std::string_view Font = "<FONT>";
inline constexpr std::string_view Position = "<POSITION>";
// A grid section's layout; every other line of a grid section is a data row.
inline constexpr std::string_view Fixed = "<FIXED>";
inline constexpr std::string_view ColWidths = "<COLWIDTHS>";
inline constexpr std::string_view Masks = "<MASKS>";
inline constexpr std::string_view CellLines = "<CELLLINES>";
inline constexpr std::string_view LinesType = "<LINESTYPE>";
inline constexpr std::string_view CenterHeader = "<CENTERHEADER>";
inline constexpr std::string_view HeaderFont = "<HEADERFONT>";
inline constexpr std::string_view CellAligns = "<CELLALIGNS>";
inline constexpr std::string_view CellMerges = "<CELLMERGES>";
inline constexpr std::string_view CellClears = "<CELLCLEARS>";
inline constexpr std::string_view ColColors = "<COLCOLORS>";
inline constexpr std::string_view RowAttrs = "<ROWATTRS>";
} // namespace Tag

// The records a list section acts on; every other line of it is a list line, kept whole.
inline constexpr std::array<std::string_view, 10> ListSectionRecords = {
    Tag::Titles,    Tag::MergeFile,    Tag::Sheets, Tag::FirstHeader, Tag::ReportOptions,
    Tag::BeginGrid, Tag::BeginListBox, Tag::End,    Tag::Font,        Tag::Position};

constexpr bool IsListSectionRecord(std::string_view tag)
{
    return std::ranges::find(ListSectionRecords, tag) != ListSectionRecords.end();
}

// The records only a printed report uses.
inline constexpr std::array<std::string_view, 12> PrintRecords = {
    Tag::MergeFile,  Tag::Sheets,     Tag::FirstHeader, Tag::ReportOptions, Tag::Position,   Tag::HeaderFont,
    Tag::LinesType, Tag::CenterHeader, Tag::CellMerges, Tag::CellClears,    Tag::ColColors, Tag::RowAttrs};

constexpr bool IsPrintRecord(std::string_view tag)
{
    return std::ranges::find(PrintRecords, tag) != PrintRecords.end();
}

// ---- Limits -------------------------------------------------------------------------------------------

// A line has at most 513 fields as the report reads it: a data row of 512 cells and its height.
inline constexpr int MaxLineFields = 513;
// The report keeps per-column values for the columns 0 to 100, and prints those.
inline constexpr int ReportColumns = 101;
// A grid has at most as many columns as a worksheet. The loader reads lines of that many cells and the
// row's height.
inline constexpr int MaxGridColumns = 16'384;
inline constexpr int LoaderLineFields = MaxGridColumns + 1;
// What one file may ask of the report, refused before anything is allocated for it: the rows its
// "<BEGINGRID>" lines declare together, the columns of its grids together, and its grid and list
// sections (each costs its per-column values before any row).
inline constexpr long long MaxRowsInAll = 10'000'000;
inline constexpr long long MaxColumnsInAll = 1'048'576;
inline constexpr int MaxSections = 10'000;

// ---- Column widths ------------------------------------------------------------------------------------

// A reader widens every "<COLWIDTHS>" width above 0 by this many pixels; 0 and below stand (a hidden
// column).
inline constexpr int WidthMargin = 6;

constexpr int ReadWidth(int written)
{
    if (written <= 0)
        return written;
    return written > INT_MAX - WidthMargin ? INT_MAX : written + WidthMargin;
}

// What a writer writes for a column Shown pixels wide: it reads back as Shown, and a narrower column that
// is shown stays shown.
constexpr int WrittenWidth(int shown) { return shown > 0 ? std::max(shown - WidthMargin, 1) : shown; }

// ---- The font record: "<FONT>" and "<HEADERFONT>" ---------------------------------------------------

// Field positions: the face name, the size in points, "BOLD", the styles and the colour (0x00BBGGRR,
// 0 black). F[5] is not read.
namespace FontField {
inline constexpr int Name = 1;
inline constexpr int Size = 2;
inline constexpr int Bold = 3;
inline constexpr int Styles = 4;
inline constexpr int Colour = 6;
} // namespace FontField

inline constexpr std::string_view FontBold = "BOLD";
inline constexpr std::string_view FontItalic = "ITALIC";
inline constexpr std::string_view FontUnderline = "UNDERLINE";

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// Bold for "BOLD" exactly; italic and underlined for their word anywhere in the styles, both words in any
// order and run together.
constexpr FontStyle ReadFontStyle(std::string_view boldField, std::string_view stylesField)
{
    return {.Bold = boldField == FontBold,
            .Italic = stylesField.find(FontItalic) != std::string_view::npos,
            .Underline = stylesField.find(FontUnderline) != std::string_view::npos};
}

// The record Tag of a font, its line end left out; Name must hold no field separator.
inline std::string FontRecordLine(std::string_view tag, std::string_view name, int size, FontStyle style, int colour)
{
    std::string line(tag);
    line.append(FieldSeparator).append(name);
    line.append(FieldSeparator).append(std::to_string(size));
    line.append(FieldSeparator).append(style.Bold ? FontBold : std::string_view());
    line.append(FieldSeparator).append(style.Italic ? FontItalic : std::string_view());
    line.append(style.Underline ? FontUnderline : std::string_view());
    line.append(FieldSeparator).append(FieldSeparator).append(std::to_string(colour));
    return line;
}

// ---- The two readers ----------------------------------------------------------------------------------

// How a reader takes a file, one member for each point where the report library and the spreadsheet
// loader differ by design. A reader's code at such a point consults its own Reading.
struct Reading {
    // The most fields of a line: more are dropped by the report, refused by the loader.
    int LineFields;
    // "<BEGINLISTBOX>" starts a list section. Else it leaves the context as it is: a list's lines after an
    // "<END>" fall outside any section.
    bool ListSections;
    // Each grid section is a grid of its own. Else all of them fill one grid, a later one writing over the
    // earlier from row 0 and its settings winning.
    bool GridPerSection;
    // In a grid section, a line whose first field begins with "<" and is no record it reads is a data
    // row. Else it is passed over.
    bool TagLikeRowsAreData;
    // "<R>" in a cell shades it. Else "<R>" is removed from every line before the line is split.
    bool ShadeMarkersInCells;
    // Memo and stacked cells keep "[ftMemo]" and their grave accents, and are drawn as lines. Else
    // "[ftMemo]" and the grave accent after it go, and every other grave accent becomes a line feed.
    bool CellLinesAsMarks;
    // The fonts of "<FONT>" and "<HEADERFONT>" ask for a fixed pitch.
    bool FixedPitchFonts;
    // A "<MERGEFILE>" item among the titles names the merge file and stays a title. Else every item is
    // a title.
    bool MergeFileInTitles;
    // The PrintRecords are read. Else they are passed over.
    bool ReadsPrintRecords;
    // "<MASKS>" are read. Else passed over: the cells come formatted.
    bool ReadsMasks;
    // "<CELLALIGNS>" codes become the letters "L", "C" and "R" and the grid's hint.
    bool AlignLetters;
    // The grid columns that a "<CELLLINES>" value spans take the width of its first one.
    bool SpannedColumnsShareWidth;
};

inline constexpr Reading ReportReading{
    .LineFields = MaxLineFields,
    .ListSections = true,
    .GridPerSection = true,
    .TagLikeRowsAreData = true,
    .ShadeMarkersInCells = true,
    .CellLinesAsMarks = true,
    .FixedPitchFonts = true,
    .MergeFileInTitles = true,
    .ReadsPrintRecords = true,
    .ReadsMasks = false,
    .AlignLetters = false,
    .SpannedColumnsShareWidth = false,
};

inline constexpr Reading LoaderReading{
    .LineFields = LoaderLineFields,
    .ListSections = false,
    .GridPerSection = false,
    .TagLikeRowsAreData = false,
    .ShadeMarkersInCells = false,
    .CellLinesAsMarks = false,
    .FixedPitchFonts = false,
    .MergeFileInTitles = false,
    .ReadsPrintRecords = false,
    .ReadsMasks = true,
    .AlignLetters = true,
    .SpannedColumnsShareWidth = true,
};

} // namespace GridFile
