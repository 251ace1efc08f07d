#pragma once
// A report as read from a grid file: its titles, its report-wide settings, the report objects (one per
// grid or list section, in file order), the merge file's items, and what probing the printer found.
// Plain data without widgets: the reader fills it, pagination, the renderers and merge mode read it,
// and the report window holds it.
#include "Font.h"
#include "GridFileFormat.h"
#include "StringGrid.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Per-column values are kept for the columns the report prints.
inline constexpr int ReportColumnSlots = GridFile::ReportColumns;
using ColumnValues = std::array<int, ReportColumnSlots>;

enum class ReportObjectKind { Grid, List }; // "TSTRINGGRID", "TLISTBOX"

// A list section: its lines as written and its font.
struct ReportList {
    std::vector<std::string> Lines;
    TFont Font;
};

struct ReportObject {
    ReportObjectKind Kind = ReportObjectKind::Grid;
    std::unique_ptr<TStringGrid> Grid; // grid objects only: cells, widths, heights, fixed rows, font
    std::unique_ptr<ReportList> List;  // list objects only
    // Grid objects only:
    TFont HeaderFont;
    int LinesType = 0;
    int CenterHeader = 0;
    ColumnValues CellLines{};
    ColumnValues CellAligns{};
    ColumnValues CellMerges{};
    ColumnValues CellClears{};
    ColumnValues ColColors{};
    // Row attributes in row order ("<STL2>" and the like); a row beyond the end has an empty one, so
    // rows the file gives none are not stored.
    std::vector<std::string> RowAttrs;
    // Every object:
    int Position = 0; // "<POSITION>": 0 starts a new row of objects, otherwise beside the previous one
    int Width = 0;    // screen pixels: GridWidth for a grid, 0 for a list
};

// A logo or base-sheet picture file larger than this is not read.
inline constexpr std::size_t MaxPictureFileBytes = 64 * 1024 * 1024;

// The most tiles a page is cut into, and the most fields and shapes times tiles a merge file may ask
// to draw on one page.
inline constexpr int MaxMergeTiles = 10'000;
inline constexpr long long MaxMergeItemTiles = 100'000;

// The base sheet and tiling of merge mode, from the merge file's "<BASESHEET" line; without one, no
// tiles and no picture. Every load starts from these values.
struct MergeSheet {
    long long BaseSheetLine = 0; // the merge file's line that set them; 0 for none
    std::string BaseSheetFile;
    int MergeLandscape = 0;
    int MergeCols = 0;
    int MergeRows = 0;
    int MergeTop = 0;
    int MergeLeft = 5; // the printer's left offset in screen pixels until a "<BASESHEET" line sets it
    bool ShowBaseSheet = false;
};

struct Report {
    std::vector<std::string> Titles;
    std::vector<ReportObject> Objects;
    bool FirstHeader = false;
    int SheetsPerPage = 1; // 1, 2 or 4; a file without "<SHEETS>" keeps the previous file's value
    bool HasMergeFile = false;
    std::string MergeFileName; // the system's file name; empty: no merge mode
    std::vector<std::string> MergeItems; // the merge file's "<FLD" and "<SHP" lines in file order
    MergeSheet Merge;

    int ObjectCount() const { return static_cast<int>(Objects.size()); }
};

// The printer as probed at every load: page size in printer pixels and printer pixels per screen pixel.
struct PrinterProbe {
    int PageWidthBase = 9314;
    int PageHeightBase = 13598;
    double RatioX = 12.0;
    double RatioY = 12.0;
    bool PrinterError = false; // the page size could not be read: printing refuses
};
