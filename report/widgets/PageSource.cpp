// The pages the preview and printing show and print, whichever page source the load chose.
#include "PagewrightP.h"

int TReportForm::PageTotal() const
{
    return Pages ? Pages->PageTotal() : 0;
}

const PageGeometry& TReportForm::Geometry() const
{
    static const PageGeometry none;
    return Pages ? Pages->Geometry() : none;
}

// The page keeps its shape when it is enlarged, so its shape tells the orientation the layout chose.
TPrinterOrientation TReportForm::PagesOrientation() const
{
    const PageGeometry& geometry = Geometry();
    return geometry.PageWidthBase > geometry.PageHeightBase ? TPrinterOrientation::poLandscape
                                                            : TPrinterOrientation::poPortrait;
}

std::optional<Recording> TReportForm::RenderAnyPage(int PageNo, RenderMode Mode)
{
    if (!Pages || PageNo < 0 || PageNo >= PageTotal())
        return std::nullopt;
    Pages->RenderPage(PageNo, Mode);
    if (Mode == RenderMode::PrinterCanvas)
        return std::nullopt;
    return Pages->TakePageMetafile();
}

std::optional<Recording> TReportForm::TakeLaidOutPage()
{
    // A merge report without records records a blank page; the preview then shows none.
    if (!HasPages())
        return std::nullopt;
    return Pages->TakePageMetafile();
}
