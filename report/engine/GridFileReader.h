#pragma once
// Reading a grid file into a Report, probing the printer, sizing the per-object values and reading the
// merge file the grid file names. A load runs, in this order:
//     LoadGridFile, ProbePrinter (its MergeLeft goes into report.Merge), SizeObjectArrays, ReadMergeFile,
// then pagination. Everything here is plain C++: the report window holds the Report and shows progress
// and messages through the callbacks.
#include "Printer.h"
#include "ReportModel.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// A grid file, or the merge file it names, that cannot be read as a report. The message (code page 949)
// is the cause followed by the file's name, the line number (from 1) and the record's tag, e.g.
//     Grid index out of range ("/home/ann/A.GRD", line 7, data row)
class GridFileError : public std::runtime_error {
public:
    GridFileError(const std::string& cause, const std::filesystem::path& file, long long line, const std::string& where);
    const std::filesystem::path& File() const { return file_; }
    long long Line() const { return line_; }

private:
    std::filesystem::path file_;
    long long line_;
};

// The cause a load gives when memory runs out.
inline constexpr char NotEnoughMemory[] = "Not enough memory";

// Progress of a grid section: called with (rows, 0) when a "<BEGINGRID>" line declares Rows rows, then
// with (rows, position) after each data row, position counting from 1.
using GridFileProgress = std::function<void(int rows, int position)>;

// Empties the report (titles, objects, merge items and merge settings; SheetsPerPage is kept), then
// reads the grid file (a path of this system, as the caller resolved it) one line at a time.
// Returns false, having read nothing, when the file does not exist. Throws GridFileError for a fault
// in a line (a number that is no number, a data row beyond the declared rows, a count beyond the
// limits of GridFileFormat.h, a fixed-row count not below the row count, memory running out), FileError
// when the file is not a regular file or cannot be read; the report then holds what was read up to that
// line. A "<SHEETS>" value other than 1, 2 or 4 becomes 1. A file read whole that has a grid of more columns
// than a report prints is told of through ShowMessage, once for each such grid.
bool LoadGridFile(Report& report, const std::filesystem::path& file, const GridFileProgress& progress = {},
                  const std::function<void(const std::string&)>& showMessage = {});

// The grid's line width plus the sum of its column widths (a width below 0 counting as 0), summed in
// 64 bits and held at the largest int.
int GridWidth(const TStringGrid& grid);

// Sets every object's Width: GridWidth for a grid, 0 for a list.
void SizeObjectArrays(Report& report);

// When the report names a merge file (the system's file name, resolved as Windows names are): reads
// it as a text file into MergeItems ("<FLD" and "<SHP" lines in file order) and report.Merge
// ("<BASESHEET" lines, the last one standing, with its line number). FileError when it cannot be read;
// GridFileError for a number that is no number, and when the fields and shapes times the tiles of a
// page come to more than MaxMergeItemTiles. Nothing when the report has no merge file.
void ReadMergeFile(Report& report);

// Probes the printer at a load. RatioX/RatioY are its pixels per inch div 96, at least 1. When the page
// size cannot be read: the fallback page 13598 x 9314 at ratio 12, PrinterError, and ShowMessage is
// called with "Printer Error". merge.MergeLeft := the printer's left offset in screen pixels, at least
// 5 (5 when the offset cannot be read). A null printer (the system has none) raises EPrinter.
PrinterProbe ProbePrinter(Printer* printer, MergeSheet& merge,
                          const std::function<void(const std::string&)>& showMessage);
