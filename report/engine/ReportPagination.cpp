// Page geometry, the pagination pass, the page table and the rendering of one page.
#include "ReportRenderer.h"

#include "ReportRendererParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

ReportRenderer::ReportRenderer(const Report& report, Printer& printer, const PrinterProbe& probe,
                               std::vector<Picture> pictures, ReportFrame frame)
    : report_(report), printer_(printer), probe_(probe), pictures_(std::move(pictures)), frame_(std::move(frame)),
      geometry_(ProbedGeometry(probe)), recorder_(printer, geometry_.RatioY)
{
}

ReportRenderer::~ReportRenderer() = default;

int ReportRenderer::Ux() const
{
    return std::max(1, static_cast<int>(geometry_.CurRatioX));
}

int ReportRenderer::Uy() const
{
    return std::max(1, static_cast<int>(geometry_.CurRatioY));
}

int ReportRenderer::PageBodyLimit(int footerOverlap) const
{
    return geometry_.PageHeight - geometry_.FooterHeight + footerOverlap * Uy();
}

std::string_view ReportRenderer::RowAttr(int r) const
{
    return r >= 0 && r < static_cast<int>(CurRowAttrs.size()) ? std::string_view(CurRowAttrs[r]) : std::string_view();
}

int ReportRenderer::SetupPageGeometry()
{
    PageGeometry& g = geometry_;
    // The report is as wide as its widest object or its widest row of grids standing side by side.
    // Lists are as wide as themselves and stand in no row; a Positions value of 0 or below starts a new
    // row.
    long long w = 0;
    long long row = 0;
    bool anyGrid = false;
    for (const ReportObject& object : report_.Objects) {
        const long long width = ReportLength(object.Width);
        w = std::max(w, width);
        if (object.Kind != ReportObjectKind::Grid)
            continue;
        row = anyGrid && object.Position > 0 ? row + width + ReportLength(object.Position) : width;
        anyGrid = true;
        w = std::max(w, row);
    }
    const int reportWidth = static_cast<int>(std::min<long long>(w, kMaxReportLength));

    // The footer holds three lines of the subtitle font.
    g.FooterHeightBase = 3 * recorder_.Metrics().TextHeight(FooterFont(frame_), "Y");

    // Portrait, or the orientation chosen in the print dialog, unless the report is wider than that
    // page; a printer that cannot tell its page gives the fallback page.
    const long long reportPixels = static_cast<long long>(reportWidth * g.RatioX);
    try {
        printer_.SetOrientation(printer_.ChosenOrientation().value_or(TPrinterOrientation::poPortrait));
        const int firstWidth = printer_.PageWidth();
        if (reportWidth > firstWidth / g.RatioX)
            printer_.SetOrientation(TPrinterOrientation::poLandscape);
        g.PageWidthBase = printer_.PageWidth();
        g.PageHeightBase = printer_.PageHeight();
    } catch (const EPrinter&) {
        g.PageWidthBase = std::min(probe_.PageWidthBase, probe_.PageHeightBase);
        g.PageHeightBase = std::max(probe_.PageWidthBase, probe_.PageHeightBase);
        if (reportWidth > g.PageWidthBase / g.RatioX)
            std::swap(g.PageWidthBase, g.PageHeightBase);
    }
    g.PageWidthBase = std::max(1, g.PageWidthBase);
    g.PageHeightBase = std::max(1, g.PageHeightBase);

    // A report that leaves fewer than 10 printer pixels beside it gets a page of the paper's shape
    // exactly 10 pixels wider than itself, which printing shrinks onto the paper.
    g.PageEnlarged = false;
    if (g.PageWidthBase - reportPixels < 10) {
        const long long enlargedWidth = std::min<long long>(reportPixels + 10, std::numeric_limits<int>::max());
        const double f = static_cast<double>(enlargedWidth) / g.PageWidthBase;
        g.PageHeightBase = static_cast<int>(std::min<double>(std::trunc(g.PageHeightBase * f), std::numeric_limits<int>::max()));
        g.PageWidthBase = static_cast<int>(enlargedWidth);
        g.PageEnlarged = true;
    }

    // The widest row centred, at least 5 screen pixels in; text-only reports at 5.
    const double minimumMargin = 5 * g.RatioX;
    const double centred = (g.PageWidthBase - static_cast<double>(reportPixels)) / 2;
    g.LeftMarginBase = static_cast<int>(std::trunc(anyGrid ? std::max(centred, minimumMargin) : minimumMargin));
    g.ReportWidth = reportWidth;
    g.ResetForPage();
    return reportWidth;
}

void ReportRenderer::AddPageStart(int ObjectIndex, int RowIndex)
{
    if (!Paginating())
        return;
    pageTable_.resize(static_cast<std::size_t>(PageCount) + 1);
    pageTable_[PageCount] = TPageStart{1, ObjectIndex, RowIndex};
}

bool ReportRenderer::IsPageStart(int PageNo, int ObjectIndex, int RowIndex) const
{
    if (Paginating())
        return false;
    for (std::size_t p = static_cast<std::size_t>(std::max(PageNo + 1, 0)); p < pageTable_.size(); ++p)
        if (pageTable_[p].ObjectIndex == ObjectIndex && pageTable_[p].RowIndex == RowIndex)
            return true;
    return false;
}

void ReportRenderer::LoadObjectAttributes(int i)
{
    if (i < 0 || i >= report_.ObjectCount())
        return;
    const ReportObject& object = report_.Objects[i];
    if (object.Kind != ReportObjectKind::Grid || !object.Grid)
        return;
    const TStringGrid& grid = *object.Grid;
    CurLinesType = object.LinesType;
    CurCenterHeader = object.CenterHeader;
    CurHeaderFont = object.HeaderFont;
    CurFixedColor = grid.FixedColor();
    CurTextColor = grid.Font().Color;
    CurCellLines = object.CellLines;
    CurCellAligns = object.CellAligns;
    CurCellMerges = object.CellMerges;
    CurCellClears = object.CellClears;
    CurColColors = object.ColColors;
    // One attribute per grid row: rows beyond the ones read have an empty one, extra ones are unused.
    const std::size_t rows = static_cast<std::size_t>(std::max(0, grid.RowCount()));
    CurRowAttrs = std::span<const std::string>(object.RowAttrs).first(std::min(rows, object.RowAttrs.size()));
}

void ReportRenderer::FinishPageCanvas()
{
    recorder_.Finish();
    PageCanvas = nullptr;
}

int ReportRenderer::DrawObjects(int o, int r, int y, bool renderingPage)
{
    Canvas& canvas = *PageCanvas;
    for (int i = o; i < report_.ObjectCount(); ++i) {
        const ReportObject& object = report_.Objects[i];
        const int firstRow = i == o ? r : 0;
        const int gap = geometry_.FooterHeight / 15;
        CurObject = i;
        if (object.Kind == ReportObjectKind::Grid && object.Grid) {
            CurKind = ReportObjectKind::Grid;
            canvas.Font = object.Grid->Font();
            LoadObjectAttributes(i);
            y += gap;
            const int pageBefore = PageCount;
            const int rowBottom = y - gap; // where the objects above ended on this page
            besideApplied_ = false;
            y = DrawGridObject(*object.Grid, firstRow, false, canvas, y);
            y += gap;
            // A grid beside another: what follows starts below the lower of the two.
            if (besideApplied_ && PageCount == pageBefore)
                y = std::max(y, rowBottom);
        } else if (object.Kind == ReportObjectKind::List) {
            CurKind = ReportObjectKind::List;
            CurTextColor = object.List ? object.List->Font.Color : clBlack;
            y += gap;
            y = DrawListObject(object.List.get(), firstRow, canvas, y);
        }
        if (renderingPage && PageFull)
            break;
    }
    return y;
}

void ReportRenderer::BuildPages()
{
    DrawEnabled = true;
    mode_ = RenderMode::Paginate;
    pageTable_.assign(1, TPageStart{});
    PageCount = 0;
    TopRuleNeeded = true;
    placements_.assign(report_.Objects.size(), GridPlacement{});
    prevObjectTopPage_ = -1;
    pageFirstObject_ = -1;

    SetupPageGeometry();
    PageCanvas = &recorder_.Begin(geometry_.PageWidthBase, geometry_.PageHeightBase);
    const TFont savedFont = PageCanvas->Font;

    CurObject = -1;
    CurRow = -1;
    StartReportPage(false);
    DrawObjects(0, 0, CurY, false);

    PageCanvas->Font = savedFont;
    EndReportPage();
    FinishPageCanvas();
}

void ReportRenderer::RenderPage(int PageNo, RenderMode Mode)
{
    if (Mode == RenderMode::Paginate || PageNo < 0 || PageNo >= PageTotal())
        return;
    mode_ = Mode;
    DrawEnabled = true;
    PageCount = PageNo;
    int o = pageTable_[PageNo].ObjectIndex;
    int r = pageTable_[PageNo].RowIndex;

    geometry_.ResetForPage();
    PageCanvas = mode_ == RenderMode::PrinterCanvas ? &printer_.Canvas()
                                                    : &recorder_.Begin(geometry_.PageWidthBase, geometry_.PageHeightBase);
    const TFont savedFont = PageCanvas->Font;

    if (o < 0) {
        o = 0;
        r = 0;
    }
    pageFirstObject_ = o;
    if (o < report_.ObjectCount()) {
        CurObject = o;
        const ReportObject& object = report_.Objects[o];
        CurKind = object.Kind;
        if (object.Kind == ReportObjectKind::Grid)
            LoadObjectAttributes(o);
    }
    StartReportPage(false);
    TopRuleNeeded = true;
    if (o < report_.ObjectCount()) {
        const ReportObject& object = report_.Objects[o];
        // The fixed rows were drawn at the top already: a page starting before a fixed row goes on
        // with the first data row.
        if (object.Kind == ReportObjectKind::Grid && object.Grid && FixedRowsRepeated() &&
            r < object.Grid->FixedRows())
            r = object.Grid->FixedRows();
        DrawObjects(o, r, CurY, true);
    }

    PageCanvas->Font = savedFont;
    if (!PageFull)
        EndReportPage();
    if (mode_ == RenderMode::PrinterCanvas)
        PageCanvas = nullptr;
    else
        FinishPageCanvas();
}

bool ReportRenderer::FixedRowsRepeated() const
{
    return !report_.FirstHeader && PageCount != 0 && CurKind == ReportObjectKind::Grid;
}
