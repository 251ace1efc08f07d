#pragma once
// What the loader reads from a grid file: the invisible string grid with the titles, masks, spans and
// alignments of its last grid section, and the reader that fills them. The loader reads only what a
// worksheet needs: every grid section goes into the one grid, the last one winning; list sections,
// layout records for printing and rows whose first cell begins with "<" are passed over.
#include "GridFileFormat.h"
#include "StringGrid.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A grid file that cannot be taken. The message names the file and the line.
class LoaderGridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoaderGrid {
    TStringGrid StringGrid1;
    // The items of the last "<TITLES>" line followed by one empty element; empty without such a line.
    std::vector<std::string> Titles;
    // The last "<MASKS>" line's masks followed by one empty element.
    std::vector<std::string> Masks;
    // Per logical column, how many grid columns it spans.
    std::vector<int> CellLines;
    // One of "L", "C", "R" per value of the last "<CELLALIGNS>" line, followed by one empty element.
    std::vector<std::string> Aligns;
    // "ALIGN:" and "^" + letter per alignment; Hint is the grid's hint that the writer reads.
    std::string AlignHint;
    std::string Hint;
};

// Told of the reading's progress: a grid section begins with so many rows; a data row was taken.
class IntakeProgress {
public:
    virtual ~IntakeProgress() = default;
    virtual void SectionBegun(int rows) = 0;
    virtual void RowTaken() = 0;
};

// The most rows a sheet holds, titles and grid rows; the reader refuses more before it makes room for
// them. A grid's columns are held to GridFile::MaxGridColumns, a line's fields to LoaderReading.LineFields.
constexpr int kLoaderMaxRows = 1048576;
// The most cells (sheet rows, titles included, times columns) the workbook is written with: every one
// of them is written, so this bounds the time and the disk a small file can cost.
constexpr long long kLoaderMaxCells = 50'000'000;

// Reads FileName into Grid one line at a time (the file stays; the caller deletes it once the workbook
// is written). A missing file changes nothing. Afterwards the grid's canvas font is its font, and columns
// spanned by a logical column take the width of its first one unless either of them is hidden. Throws
// LoaderGridError for a file that cannot be read or taken, naming the file and the line: no regular
// file, a number field that is no number, a fixed-row count not below the row count, a data row past its
// section's rows, more rows, columns or cells than the loader writes, a line of more fields than
// GridFile::LoaderReading takes, not enough memory.
void LoadGridFile(const std::filesystem::path& fileName, LoaderGrid& grid, IntakeProgress* progress = nullptr);
