#pragma once
// Merge mode: a report whose grid file names a merge file prints the rows of its first grid section
// as filled-in forms. Each page is cut into MergeCols x MergeRows tiles; each tile shows one record (a
// grid row, or in group mode the rows of one group up to its closing total row) over the base-sheet
// picture, with the merge file's "<FLD" lines as formatted values in boxes and its "<SHP" lines as
// outlines.
//
// Merge pages are a page source of their own: the report window shows and prints them as it does
// report pages, and prints each as a job of its own.
//
// Typical use:
//     MergeRenderer merge(report, printer, probe, baseSheet, showMessage);
//     merge.BuildMergePages();                             // pages counted, page 1 recorded
//     Recording first = *merge.TakePageMetafile();
//     merge.RenderMergePage(1, RenderMode::PageMetafile);  // page 2 into a new recording
#include "Canvas.h"
#include "Picture.h"
#include "ReportModel.h"
#include "ReportPageSource.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The most rows one group holds for drawing.
inline constexpr int MaxMergeGroupRows = 100'000;

class MergeRenderer : public PageSource {
public:
    // report and printer outlive the merge renderer; baseSheet is the window's base-sheet picture,
    // which keeps its contents from one load to the next. showMessage shows the missing base-sheet
    // message.
    MergeRenderer(const Report& report, Printer& printer, const PrinterProbe& probe, Picture& baseSheet,
                  std::function<void(const std::string&)> showMessage);

    void BuildPages() override { BuildMergePages(); }
    int PageTotal() const override { return pageTotal_; }
    const PageGeometry& Geometry() const override { return geometry_; }
    void RenderPage(int PageNo, RenderMode Mode) override { RenderMergePage(PageNo, Mode); }
    std::optional<Recording> TakePageMetafile() override { return recorder_.Take(); }
    bool JobPerPage() const override { return true; }

    // Lays out the merge pages: records per page, group mode, the base sheet, the printer's
    // orientation and page size, the page count; page 1 recorded when there is a page. Merge pages
    // are never enlarged.
    void BuildMergePages();
    // The largest line divisor among the group fields that are not switched off (0 when none).
    int CalcGroupDepth() const;
    // Draws page PageNo (0-based) into a new recording, or on the printer's canvas inside the job the
    // caller began. A page outside the pages, or Paginate, draws nothing.
    void RenderMergePage(int PageNo, RenderMode Mode);
    // The base sheet for the next pages. Without ShowBaseSheet the tiles show white. A missing file:
    // the message "<file>does not exist", the picture kept, false. A file that is not a bitmap leaves
    // no picture, silently.
    bool LoadBaseSheet(const std::string& PictureFile);
    // One merge page on canvas: the base-sheet tiles, then every merge item in file order in all its
    // tiles. First is the grid row of the page's first record, or in group mode its index among the
    // group starts.
    void DrawMergeItems(Canvas& canvas, int First);

    // Set by BuildMergePages.
    int RecordsPerPage = 1;
    int GroupDepth = 0;
    int GroupLevel = -1;         // closing total rows: -1 none, 0 "<ST", 1 "<TT", 2 "<GT"
    std::vector<int> GroupStarts; // group mode: the first grid row of every record
    int TileCols = 0;            // tiles across and down as drawn: MergeCols and MergeRows held to
    int TileRows = 0;            // the page (0 when either is 0 or below)

private:
    bool GroupMode() const { return GroupDepth > 0; }
    // The base-sheet picture stretched into every tile.
    void TileBaseSheet(Canvas& canvas);
    // Row r's attribute in the record source; empty beyond the rows read.
    std::string_view RowAttr(int r) const;
    // The record that goes into tile t of a page starting at First exists and its first row.
    bool RecordRow(int First, int t, int& row) const;
    void DrawField(Canvas& canvas, int First, const std::vector<std::string>& f);
    void DrawShape(Canvas& canvas, int First, const std::vector<std::string>& f);
    // Tile t's offset from tile 0 for fields and shapes.
    TPoint TileStep(int t) const;
    int OffsetX() const;
    int OffsetY() const;

    const Report& report_;
    Printer& printer_;
    PageGeometry geometry_;
    PageRecorder recorder_;
    int pageTotal_ = 0;
    Picture& baseSheet_;
    std::function<void(const std::string&)> showMessage_;
    const ReportObject* source_ = nullptr; // the first grid section: the records
    int fixedRows_ = 0;
    int rowCount_ = 0;
};
