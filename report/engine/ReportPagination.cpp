// Page geometry, the pagination pass, the page table and the rendering of one page.
#include "ReportRenderer.h"

#include "QtTextMetrics.h"
#include "RecordingCanvas.h"
#include "ReportRendererParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Measures text as the printer's canvas does, so a recorded page lays out exactly as a printed one.
// When the printer cannot give a canvas, Qt's fonts at the printer's resolution stand in.
class ReportRenderer::PrinterMetrics : public TextMetrics {
public:
    PrinterMetrics(Printer& printer, double ratioY)
    {
        try {
            canvas_ = &printer.Canvas();
        } catch (const EPrinter&) {
            fallback_.emplace(static_cast<int>(kScreenPixelsPerInch * ratioY));
        }
    }

    int TextWidth(const TFont& font, std::string_view text) const override
    {
        if (!canvas_)
            return fallback_->TextWidth(font, text);
        FontOnCanvas use(*canvas_, font);
        return canvas_->TextWidth(text);
    }
    int TextHeight(const TFont& font, std::string_view text) const override
    {
        if (!canvas_)
            return fallback_->TextHeight(font, text);
        FontOnCanvas use(*canvas_, font);
        return canvas_->TextHeight(text);
    }
    int PixelsPerInch() const override { return canvas_ ? canvas_->PixelsPerInch() : fallback_->PixelsPerInch(); }

private:
    // The printer's canvas keeps its own font around a measurement.
    struct FontOnCanvas {
        FontOnCanvas(Canvas& canvas, const TFont& font) : canvas(canvas)
        {
            if (!(canvas.Font == font)) {
                saved = std::exchange(canvas.Font, font);
                changed = true;
            }
        }
        ~FontOnCanvas()
        {
            if (changed)
                canvas.Font = std::move(saved);
        }
        Canvas& canvas;
        TFont saved;
        bool changed = false;
    };

    Canvas* canvas_ = nullptr;
    std::optional<QtTextMetrics> fallback_;
};

ReportRenderer::ReportRenderer(const Report& report, Printer& printer, const PrinterProbe& probe,
                               std::vector<Picture> pictures, ReportFrame frame)
    : report_(report), printer_(printer), probe_(probe), pictures_(std::move(pictures)), frame_(std::move(frame))
{
    RatioX = CurRatioX = std::max(1.0, probe.RatioX);
    RatioY = CurRatioY = std::max(1.0, probe.RatioY);
    PageWidthBase = PageWidth = probe.PageWidthBase;
    PageHeightBase = PageHeight = probe.PageHeightBase;
    metrics_ = std::make_unique<PrinterMetrics>(printer_, RatioY);
}

ReportRenderer::~ReportRenderer() = default;

int ReportRenderer::Ux() const
{
    return std::max(1, static_cast<int>(CurRatioX));
}

int ReportRenderer::Uy() const
{
    return std::max(1, static_cast<int>(CurRatioY));
}

std::string_view ReportRenderer::RowAttr(int r) const
{
    return r >= 0 && r < static_cast<int>(CurRowAttrs.size()) ? std::string_view(CurRowAttrs[r]) : std::string_view();
}

int ReportRenderer::SetupPageGeometry()
{
    // 1. The widest object, and the widest row of objects standing side by side. Lists are as wide
    // as themselves and stand in no row; a Positions value of 0 or below starts a new row.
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

    // 2. The footer is three subtitle lines high.
    FooterHeightBase = 3 * metrics_->TextHeight(FooterFont(frame_), "Y");

    // 3, 4. Portrait, or the orientation chosen in the print dialog, unless the report is wider than
    // that page; a printer that cannot tell its page gives the fallback page.
    const long long reportPixels = static_cast<long long>(reportWidth * RatioX);
    try {
        printer_.SetOrientation(printer_.ChosenOrientation().value_or(TPrinterOrientation::poPortrait));
        const int firstWidth = printer_.PageWidth();
        if (reportWidth > firstWidth / RatioX)
            printer_.SetOrientation(TPrinterOrientation::poLandscape);
        PageWidthBase = printer_.PageWidth();
        PageHeightBase = printer_.PageHeight();
    } catch (const EPrinter&) {
        PageWidthBase = std::min(probe_.PageWidthBase, probe_.PageHeightBase);
        PageHeightBase = std::max(probe_.PageWidthBase, probe_.PageHeightBase);
        if (reportWidth > PageWidthBase / RatioX)
            std::swap(PageWidthBase, PageHeightBase);
    }
    PageWidthBase = std::max(1, PageWidthBase);
    PageHeightBase = std::max(1, PageHeightBase);

    // 5. Fewer than 10 printer pixels beside the report: the page grows, keeping its shape, to exactly
    // the report's width and 10 pixels.
    PageEnlarged = false;
    if (PageWidthBase - reportPixels < 10) {
        const long long enlargedWidth = std::min<long long>(reportPixels + 10, std::numeric_limits<int>::max());
        const double f = static_cast<double>(enlargedWidth) / PageWidthBase;
        PageHeightBase = static_cast<int>(std::min<double>(std::trunc(PageHeightBase * f), std::numeric_limits<int>::max()));
        PageWidthBase = static_cast<int>(enlargedWidth);
        PageEnlarged = true;
    }

    // 6 to 8. The widest row centred, at least 5 screen pixels in; text-only reports at 5.
    PageHeight = PageHeightBase;
    PageWidth = PageWidthBase;
    const double minimumMargin = 5 * RatioX;
    const double centred = (PageWidthBase - static_cast<double>(reportPixels)) / 2;
    LeftMarginBase = LeftMargin = static_cast<int>(std::trunc(anyGrid ? std::max(centred, minimumMargin) : minimumMargin));
    FooterHeight = FooterHeightBase;
    ReportWidth = reportWidth;
    return reportWidth;
}

void ReportRenderer::AddPageStart(int ObjectIndex, int RowIndex)
{
    if (RenderMode != 0)
        return;
    PageTable.resize(static_cast<std::size_t>(PageCount) + 1);
    PageTable[PageCount] = TPageStart{1, ObjectIndex, RowIndex};
}

bool ReportRenderer::IsPageStart(int PageNo, int ObjectIndex, int RowIndex) const
{
    if (RenderMode == 0)
        return false;
    for (std::size_t p = static_cast<std::size_t>(std::max(PageNo + 1, 0)); p < PageTable.size(); ++p)
        if (PageTable[p].ObjectIndex == ObjectIndex && PageTable[p].RowIndex == RowIndex)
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

std::unique_ptr<Canvas> ReportRenderer::NewPageCanvas()
{
    return std::make_unique<RecordingCanvas>(PageWidthBase, PageHeightBase, *metrics_);
}

void ReportRenderer::FinishPageCanvas()
{
    if (!pageRecorder_)
        return;
    pageMetafile_ = static_cast<RecordingCanvas&>(*pageRecorder_).TakeRecording();
    if (PageCanvas == pageRecorder_.get())
        PageCanvas = nullptr;
    pageRecorder_.reset();
}

Canvas& ReportRenderer::NewPageMetafile()
{
    pageMetafile_.reset();
    pageRecorder_ = NewPageCanvas();
    PageCanvas = pageRecorder_.get();
    return *PageCanvas;
}

void ReportRenderer::FinishPageMetafile()
{
    FinishPageCanvas();
}

std::optional<Recording> ReportRenderer::TakePageMetafile()
{
    return std::exchange(pageMetafile_, std::nullopt);
}

int ReportRenderer::DrawObjects(int o, int r, int y, bool renderingPage)
{
    Canvas& canvas = *PageCanvas;
    for (int i = o; i < report_.ObjectCount(); ++i) {
        const ReportObject& object = report_.Objects[i];
        const int firstRow = i == o ? r : 0;
        const int gap = FooterHeight / 15;
        CurObject = i;
        if (object.Kind == ReportObjectKind::Grid && object.Grid) {
            CurKind = "GRID";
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
            CurKind = "LIST";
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
    RenderMode = 0;
    PageTable.assign(1, TPageStart{});
    PageCount = 0;
    TopRuleNeeded = true;
    pageMetafile_.reset();
    placements_.assign(report_.Objects.size(), GridPlacement{});
    prevObjectTopPage_ = -1;
    pageFirstObject_ = -1;

    ReportWidth = SetupPageGeometry();

    pageRecorder_ = NewPageCanvas();
    PageCanvas = pageRecorder_.get();
    CurRatioX = RatioX;
    CurRatioY = RatioY;
    const TFont savedFont = PageCanvas->Font;

    CurObject = -1;
    CurRow = -1;
    StartReportPage(false);
    DrawObjects(0, 0, CurY, false);

    PageCanvas->Font = savedFont;
    EndReportPage();
    FinishPageCanvas();

}

void ReportRenderer::RenderPage(int PageNo)
{
    if (PageNo < 0 || PageNo >= PageTotal())
        return;
    DrawEnabled = true;
    PageCount = PageNo;
    int o = PageTable[PageNo].ObjectIndex;
    int r = PageTable[PageNo].RowIndex;

    pageRecorder_.reset();
    if (RenderMode == 3) {
        PageCanvas = &printer_.Canvas();
    } else {
        pageRecorder_ = NewPageCanvas();
        PageCanvas = pageRecorder_.get();
        CurRatioX = RatioX;
        CurRatioY = RatioY;
    }
    const TFont savedFont = PageCanvas->Font;
    PageHeight = PageHeightBase;
    PageWidth = PageWidthBase;
    FooterHeight = FooterHeightBase;
    LeftMargin = LeftMarginBase;

    if (o < 0) {
        o = 0;
        r = 0;
    }
    pageFirstObject_ = o;
    if (o < report_.ObjectCount()) {
        CurObject = o;
        const ReportObject& object = report_.Objects[o];
        CurKind = object.Kind == ReportObjectKind::Grid ? "GRID" : "LIST";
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
    if (RenderMode == 3)
        PageCanvas = nullptr;
    else
        FinishPageCanvas();
}

bool ReportRenderer::FixedRowsRepeated() const
{
    return !report_.FirstHeader && PageCount != 0 && CurKind == "GRID";
}
