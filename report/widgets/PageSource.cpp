// Where the preview and printing take their pages from: the report's renderer, or merge mode's pages
// when the grid file names a merge file. Every view and print path asks here, so merge mode plugs in at
// this one place.
#include "PagewrightP.h"

int TReportForm::PageTotal() const
{
    if (!Renderer)
        return 0;
    if (CurrentReport.HasMergeFile)
        return MergePageTotal();
    return Renderer->PageTotal();
}

TReportForm::TPageGeometry TReportForm::PageGeometry() const
{
    if (!Renderer)
        return {};
    return {Renderer->PageWidthBase, Renderer->PageHeightBase, Renderer->RatioX, Renderer->RatioY,
            Renderer->PageEnlarged};
}

// The page keeps its shape when it is enlarged, so its shape tells the orientation the layout chose.
TPrinterOrientation TReportForm::PagesOrientation() const
{
    const TPageGeometry geometry = PageGeometry();
    return geometry.Width > geometry.Height ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
}

std::optional<Recording> TReportForm::RenderAnyPage(int PageNo, int Mode)
{
    if (!Renderer || PageNo < 0 || PageNo >= PageTotal())
        return std::nullopt;
    if (CurrentReport.HasMergeFile)
        return RenderMergePage(PageNo, Mode);
    Renderer->RenderMode = Mode;
    Renderer->CurRatioX = Renderer->RatioX;
    Renderer->CurRatioY = Renderer->RatioY;
    Renderer->RenderPage(PageNo);
    if (Mode == 3)
        return std::nullopt;
    return Renderer->TakePageMetafile();
}

std::optional<Recording> TReportForm::TakeLaidOutPage()
{
    // A merge report without records records a blank page; the preview then shows none.
    if (!HasPages())
        return std::nullopt;
    return Renderer->TakePageMetafile();
}

int TReportForm::MergePageTotal() const { return Merger ? Renderer->PageTotal() : 0; }

std::optional<Recording> TReportForm::RenderMergePage(int PageNo, int Mode)
{
    if (!Merger)
        return std::nullopt;
    Renderer->RenderMode = Mode;
    Merger->RenderMergePage(PageNo);
    if (Mode == 3)
        return std::nullopt;
    return Renderer->TakePageMetafile();
}
