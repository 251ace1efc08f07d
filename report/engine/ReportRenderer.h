#pragma once
// Pagination and page drawing of a report: the page geometry, the page table, the page frame (titles
// and footer), and the grid and list renderers. One drawing code measures and draws: the primitives
// draw only while DrawEnabled is on, so the pagination pass runs the very code that renders a page.
//
// Lengths are printer pixels: a screen length (grid files count 96 to the inch) times CurRatioX across
// or CurRatioY down, truncated. The renderer reads a Report and never changes it; the report window
// holds both and shows what they give.
//
// Typical use:
//     ReportRenderer renderer(report, printer, probe, pictures);
//     renderer.BuildPages();                                   // page table; page 1 recorded
//     Recording first = *renderer.TakePageMetafile();
//     renderer.RenderPage(2, RenderMode::PageMetafile);        // page 3 into a new recording
//     Recording third = *renderer.TakePageMetafile();
// Printing begins the printer's job and calls RenderPage(i, RenderMode::PrinterCanvas) for each page
// (with NewPage between them): it then draws on the printer's canvas.
#include "Canvas.h"
#include "LocalClock.h"
#include "Picture.h"
#include "Printer.h"
#include "Recording.h"
#include "ReportModel.h"
#include "ReportPageSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a page starts: the report object and its row (grid) or line (list); the first page's entry
// is (1, -1, -1).
struct TPageStart {
    std::int32_t RecordRow = 1;
    std::int32_t ObjectIndex = -1;
    std::int32_t RowIndex = -1;

    bool operator==(const TPageStart&) const = default;
};

using ReportDateTime = LocalDateTime;

// What the page frame takes from the report window: the fonts of its hidden title labels, the logo
// and its size on the window, and the clock and formats of the footer's date and time.
struct ReportFrame {
    TFont TitleFont;    // "궁서체", bold, height -19 (14 points)
    TFont SubTitleFont; // "굴림체", height -13 (10 points); the footer writes in it at 10 points, no style
    Picture Logo;       // empty: the maker's text stands in its place
    int LogoWidth = 115; // screen pixels
    int LogoHeight = 24;
    std::function<ReportDateTime()> Now; // the local time
    // Patterns as Qt's QDateTime::toString reads them (yyyy, MM, dd, HH, hh, mm, ss, AP, ...).
    std::string ShortDateFormat;
    std::string LongTimeFormat;
};

// The frame as designed, with the system locale's short date and long time formats and the local clock.
ReportFrame DefaultReportFrame();

// "2002-05-31 14:03:09": the date in the short date format, then, unless the time of day is exactly
// 0:00:00, a blank and the time in the long time format. Code page 949.
std::string FooterDateTimeText(const ReportDateTime& when, const std::string& shortDateFormat,
                               const std::string& longTimeFormat);

// The most cells (a list line counts as one) a page holds: rows so thin that they hardly move down the
// page go on to the next page instead of making one page that no memory holds.
inline constexpr int MaxPageCells = 65'536;

class ReportRenderer : public PageSource {
public:
    // report, printer and the pictures' owner outlive the renderer. pictures[r] is grid row r's
    // picture for "[ftGraphic]" cells (the same list for every grid object).
    ReportRenderer(const Report& report, Printer& printer, const PrinterProbe& probe,
                   std::vector<Picture> pictures = {}, ReportFrame frame = DefaultReportFrame());
    ~ReportRenderer() override;
    ReportRenderer(const ReportRenderer&) = delete;
    ReportRenderer& operator=(const ReportRenderer&) = delete;

    // --- Pagination and pages -------------------------------------------------------------------
    // The pagination pass: geometry, the page table, page 1 recorded into the page metafile, the
    // others only measured.
    void BuildPages() override;
    int PageTotal() const override { return static_cast<int>(pageTable_.size()); }
    const PageGeometry& Geometry() const override { return geometry_; }
    // A PageNo outside the page table draws nothing.
    void RenderPage(int PageNo, RenderMode Mode) override;
    // The page recorded by BuildPages (page 1) or by RenderPage into a recording; empty afterwards.
    std::optional<Recording> TakePageMetafile() override { return recorder_.Take(); }
    bool JobPerPage() const override { return false; }

    // Where each page starts, by 0-based page number.
    const std::vector<TPageStart>& PageTable() const { return pageTable_; }
    // The top of the page body below the last page's title block.
    int PageBodyTop() const { return CurY; }
    // Told the number of pages ended so far after every page end while paginating.
    std::function<void(int pages)> PageCounted;

private:
    // Report width (screen pixels), orientation, page size, enlargement, left margin, footer height.
    int SetupPageGeometry();

    // While paginating only: entry PageCount := (1, ObjectIndex, RowIndex).
    void AddPageStart(int ObjectIndex, int RowIndex);
    // Not while paginating: some entry after PageNo starts at this object and row.
    bool IsPageStart(int PageNo, int ObjectIndex, int RowIndex) const;
    // Makes grid object i's settings current.
    void LoadObjectAttributes(int i);

    // --- Page frame ----------------------------------------------------------------------------
    // Begins a page (title block, repeated fixed rows); ends the page being drawn first when
    // EndPrevious, and then, unless paginating, starts none.
    void StartReportPage(bool EndPrevious);
    // The footer (rule, date and time, "PAGE : n", logo), counts the page and turns drawing off.
    void EndReportPage();

    // --- Grid objects --------------------------------------------------------------------------
    // Draws (or measures) grid rows from FirstRow on from y, breaking pages; in header mode fixed row
    // FirstRow alone at y, without a page test. Returns y below the last row.
    int DrawGridObject(const TStringGrid& grid, int FirstRow, bool HeaderMode, Canvas& canvas, int y);
    // One cell's text in the box by the alignment code; memo and #12 blocks as lines.
    void DrawCellText(Canvas& canvas, int X, int Y, int W, int H, int code, std::string_view text);
    // The picture as large as fits with its shape kept, at the box's top-left corner, over the box
    // filled with the brush. Draws whatever DrawEnabled says; callers test it.
    void DrawGraphicFit(Canvas& canvas, int X, int Y, int W, int H, const Picture& picture);
    // Primitives, only while DrawEnabled: a fill (right and bottom edges excluded) and lines without
    // their end point, in the canvas pen.
    void FillBox(Canvas& canvas, int X, int Y, int W, int H);
    void DrawVertLine(Canvas& canvas, int X, int Y, int length);
    void DrawHorzLine(Canvas& canvas, int X, int Y, int length);

    // --- List objects --------------------------------------------------------------------------
    // Draws (or measures) list lines from FirstLine on from y, breaking pages. A null list: y.
    int DrawListObject(const ReportList* list, int FirstLine, Canvas& canvas, int y);
    // One list line with its markers; returns its height in the canvas font after the markers.
    int DrawListLine(Canvas& canvas, int x, int y, int width, std::string_view text);

    struct GridPlacement {
        bool Beside = false; // drawn beside the previous grid, from its top
        int X0 = 0;          // left edge of the table, printer pixels
    };

    bool Paginating() const { return mode_ == RenderMode::Paginate; }
    // The objects from object o (row r) to the last, or until the page has ended when rendering.
    int DrawObjects(int o, int r, int y, bool renderingPage);
    // Ends the page recording, if one is going on, for TakePageMetafile.
    void FinishPageCanvas();
    std::string_view RowAttr(int r) const;
    // The page just begun repeats the current grid's fixed rows at its top.
    bool FixedRowsRepeated() const;
    int Ux() const;
    int Uy() const;
    // Where the page body ends for what may overlap the footer's top by this many screen pixels: a row
    // or line reaching the limit goes to the next page.
    int PageBodyLimit(int footerOverlap) const;
    // Grid pieces (ReportGridRenderer.cpp).
    void PlaceGrid(const TStringGrid& grid, bool headerMode, int& y, int& x0);
    void DrawCaptionRow(const TStringGrid& grid, int r, int x0, int& y, int h);
    // The cells of row r; returns x where the row ended.
    int DrawGridRowCells(const TStringGrid& grid, int r, int x0, int y, int h, bool nextRowStartsPage);
    struct GridRow;
    struct GridCell;
    void DrawEmptyColumn(Canvas& canvas, const GridRow& row, int x, int w);
    void DrawGroupHeaderCell(Canvas& canvas, const GridRow& row, const GridCell& cell);
    void DrawOneLineCell(Canvas& canvas, const GridRow& row, const GridCell& cell);
    void DrawStackedCell(Canvas& canvas, GridRow& row, const GridCell& cell);
    // The row's picture or the cell's text in one box of the cell.
    void DrawCellContent(Canvas& canvas, const GridRow& row, const GridCell& cell, int boxY, int boxH,
                         std::string_view text);
    // Column c's cell in row lower repeats the one in row upper and is drawn joined to it.
    bool CellJoins(const TStringGrid& grid, int c, int upper, int lower) const;
    // Column c of a header (fixed) or data row is drawn in stacked lines.
    bool DrawnStacked(bool fixed, int c) const;
    int ColumnWidth(const TStringGrid& grid, int c) const;
    bool NextVisibleRowStartsPage(const TStringGrid& grid, int r, int yAfter) const;
    int RowRightEdge(const TStringGrid& grid, int x0) const;
    int RowPrinterWidthFrom(int object) const;
    // The list font after the markers of lines [0, line) of the list, as pagination left it.
    TFont ListFontAt(const ReportList& list, int line, const TFont& start) const;

    const Report& report_;
    Printer& printer_;
    PrinterProbe probe_;
    std::vector<Picture> pictures_;
    ReportFrame frame_;
    PageGeometry geometry_;
    PageRecorder recorder_;
    std::vector<TPageStart> pageTable_;

    RenderMode mode_ = RenderMode::Paginate;
    bool DrawEnabled = true;
    bool PageFull = false;
    int PageCount = 0; // pages ended while paginating; the page being drawn while rendering
    int CurObject = -1;
    int CurRow = -1;
    ReportObjectKind CurKind = ReportObjectKind::Grid;
    Canvas* PageCanvas = nullptr; // the page recording's canvas or the printer's
    int CurY = 0;

    // The current grid object's settings (LoadObjectAttributes).
    int CurLinesType = 0;
    int CurCenterHeader = 0;
    TFont CurHeaderFont;
    TColor CurFixedColor = clBtnFace;
    TColor CurTextColor = clBlack;
    ColumnValues CurCellLines{};
    ColumnValues CurCellAligns{};
    ColumnValues CurCellMerges{};
    ColumnValues CurCellClears{};
    ColumnValues CurColColors{};
    std::span<const std::string> CurRowAttrs; // rows beyond its end have an empty attribute

    TColor CellTextColor = clBlack;
    bool TopRuleNeeded = true;
    int PrevObjectTop = 0;
    int PrevObjectRight = 0;

    std::vector<GridPlacement> placements_; // per object, decided while paginating
    int prevObjectTopPage_ = -1;            // page on which the last grid object began
    int pageFirstDataRow_ = -1;             // first data row drawn on this page of the current grid
    int pageFirstObject_ = -1;              // object a rendered page starts with
    int pageCells_ = 0;                     // cells and list lines placed on the page being laid out
    bool besideApplied_ = false;            // the grid being drawn stands beside the previous one
    Canvas* gridCanvas_ = nullptr;          // the canvas DrawGridObject draws on
    std::vector<std::string_view> groupParts_; // a cell's parts, reused from cell to cell
    std::vector<std::string_view> lineParts_;
};
