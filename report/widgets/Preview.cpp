// TReportForm's preview: each page recorded once in printer pixels and drawn into the page picture at
// screen scale (one, two or four pages to a view); the zoomed view, drawn from the same recordings at
// its own scale, shown in the preview area; the zoom, page and view buttons.
#include "PagewrightP.h"

#include "Codec.h"
#include "PainterCanvas.h"
#include "PictureFit.h"
#include "QtTextMetrics.h"
#include "RecordingCanvas.h"
#include "SheetLayout.h"
#include "ZuLib.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

int ScreenLength(int printerPixels, double ratio)
{
    return static_cast<int>(std::trunc(printerPixels / (ratio > 0 ? ratio : 1.0)));
}

// Records a view at screen scale: the pages stretched into it, and the frames around them.
class ViewRecorder {
public:
    ViewRecorder(int width, int height) : canvas_(width, height, metrics_)
    {
        canvas_.Pen = TPen{clBlack, 1};
        canvas_.Brush = TBrush{clWhite};
    }
    Canvas& canvas() { return canvas_; }
    Recording Take() { return canvas_.TakeRecording(); }

private:
    QtTextMetrics metrics_;
    RecordingCanvas canvas_;
};

// The view drawn into an image, stretched over the rectangle.
void PaintView(QImage& image, const TRect& into, const Recording& view)
{
    QPainter painter(&image);
    PainterCanvas canvas(painter, kScreenPixelsPerInch);
    canvas.StretchDraw(into, view);
}

} // namespace

// ---- The page picture and the zoomed view ---------------------------------------------------------

void TReportForm::NewPageImage(int Width, int Height)
{
    const double scale = PreviewScale(Width, Height);
    PreviewImage = QImage(std::max(1, static_cast<int>(Width * scale)), std::max(1, static_cast<int>(Height * scale)),
                          QImage::Format_RGB32);
    PreviewImage.fill(Qt::white);
}

void TReportForm::ApplyZoom()
{
    Image2->hide();
    if (Zoom == 0)
        Zoom = FitZoom(ScrollBox1->height(), PreviewImage.height());
    Image2->resize(ZoomedLength(PreviewImage.width(), Zoom), ZoomedLength(PreviewImage.height(), Zoom));
}

void TReportForm::ShowZoomedPage()
{
    ProgressPanel->hide();
    if (PreviewImage.isNull())
        return;
    ScrollBox1->setUpdatesEnabled(false);
    const int w = ZoomedLength(PreviewImage.width(), Zoom);
    const int h = ZoomedLength(PreviewImage.height(), Zoom);
    const TPoint at = ZoomedViewPlace(ScrollBox1->width(), ScrollBox1->height(), w, h);
    Image2->hide();
    Image2->setUpdatesEnabled(false);
    QWidget* const sheet = ScrollBox1->widget();
    const QSize area = ScrollBox1->viewport()->size();
    sheet->resize(std::max(area.width(), at.X + w), std::max(area.height(), at.Y + h));
    Image2->setGeometry(at.X, at.Y, w, h);
    // The view drawn as large as fits, from the view's top-left corner: drawn at this scale from its
    // recording, not the picture shrunk, so that no rule fades or drops out. A failure leaves it blank.
    QImage zoomed(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    zoomed.fill(Qt::white);
    const TPoint fit = FittedSize(w, h, PreviewImage.width(), PreviewImage.height());
    if (fit.X > 0 && fit.Y > 0 && !zoomed.isNull())
        PaintView(zoomed, TRect{0, 0, fit.X, fit.Y}, PreviewView);
    Image2->setPixmap(QPixmap::fromImage(zoomed));
    Image2->show();
    Image2->setUpdatesEnabled(true);
    // Each new page or zoom shows the view's top-left corner.
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox1->setUpdatesEnabled(true);
    ScrollBox1->repaint();
}

void TReportForm::ShowView(Recording view)
{
    PreviewView = std::move(view);
    NewPageImage(PreviewView.Width(), PreviewView.Height());
    ApplyZoom();
    PaintView(PreviewImage, TRect{0, 0, PreviewImage.width(), PreviewImage.height()}, PreviewView);
}

void TReportForm::ShowPageImage(const Recording& page)
{
    const PageGeometry& geometry = Geometry();
    const int width = ScreenLength(geometry.PageWidthBase, geometry.RatioX);
    const int height = ScreenLength(geometry.PageHeightBase, geometry.RatioY);
    ViewRecorder view(width, height);
    view.canvas().StretchDraw(TRect{0, 0, width, height}, page);
    ShowView(view.Take());
}

void TReportForm::PaintPageImage()
{
    if (!HasReport())
        return;
    std::optional<Recording> page = TakeLaidOutPage();
    if (!page)
        page = RenderAnyPage(PageIndex, RenderMode::PreviewPage);
    if (!page) {
        PreviewImage = QImage();
        PreviewView = Recording();
        Image2->hide();
        return;
    }
    ShowPageImage(*page);
    ShowZoomedPage();
}

void TReportForm::ShowOnePage(int PageNo)
{
    if (const std::optional<Recording> page = RenderAnyPage(PageNo, RenderMode::PreviewPage))
        ShowPageImage(*page);
    ShowZoomedPage();
}

// ---- Zoom ---------------------------------------------------------------------------------------------

void TReportForm::EnLargeButtonClick()
{
    if (!ShowsPage())
        return;
    if (!CanEnlarge(ZoomedLength(PreviewImage.width(), Zoom), PreviewImage.width()))
        return;
    Zoom = EnlargedZoom(Zoom);
    ShowZoomedPage();
}

void TReportForm::ShrinkButtonClick()
{
    if (!ShowsPage())
        return;
    if (!CanShrink(ZoomedLength(PreviewImage.width(), Zoom), PreviewImage.width()))
        return;
    Zoom = ShrunkZoom(Zoom);
    ShowZoomedPage();
}

void TReportForm::GoodSizeButtobnClick()
{
    if (!ShowsPage())
        return;
    Zoom = 1.0;
    ShowZoomedPage();
}

// ---- Pages and views ----------------------------------------------------------------------------------

int TReportForm::PageStep() const
{
    return RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 4 : 1;
}

void TReportForm::ShowViewAt(int pageIndex)
{
    PageIndex = pageIndex;
    CurrentPagePanel->setText(ToQString(FormatNumber(PageIndex + 1, "#,###")));
    CurrentPagePanel->repaint();
    if (RadioButton2->isChecked())
        Images2ButtonClick();
    else if (RadioButton3->isChecked())
        Images4ButtonClick();
    else
        ShowOnePage(PageIndex);
}

void TReportForm::NextPageButtonClick()
{
    if (HasPages())
        ShowViewAt(NextPageIndex(PageIndex, PageStep(), PageTotal()));
}

void TReportForm::PrevPageButtonClick()
{
    if (HasPages())
        ShowViewAt(PrevPageIndex(PageIndex, PageStep(), PageTotal()));
}

void TReportForm::RadioButton1Click()
{
    if (!HasReport() || PrintRunning())
        return;
    if (RadioButton1->isChecked()) {
        SheetMode = 1;
        if (PageTotal() > 0)
            ShowOnePage(PageIndex);
    } else if (RadioButton2->isChecked()) {
        Images2ButtonClick();
    } else if (RadioButton3->isChecked()) {
        Images4ButtonClick();
    }
}

// Checking a radio button from the code runs no handler: only clicks are bound.
void TReportForm::Images2ButtonClick()
{
    if (!HasReport() || PrintRunning())
        return;
    RadioButton2->setChecked(true);
    SheetMode = 2;
    ComposeTwoSheets();
}

void TReportForm::Images4ButtonClick()
{
    if (!HasReport() || PrintRunning())
        return;
    RadioButton3->setChecked(true);
    SheetMode = 4;
    ComposeFourSheets();
}

void TReportForm::ComposeTwoSheets()
{
    ComposeView(2);
}

void TReportForm::ComposeFourSheets()
{
    SheetMode = 4;
    ComposeView(4);
}

// Two pages turned side by side (portrait pages) or one above the other, frames 10 pixels in at the
// top and left and 20 at the right and bottom; four pages in the page's own shape, 10 in on every side.
void TReportForm::ComposeView(int sheetMode)
{
    const PageSpan pages = ViewPages(PageIndex, sheetMode, PageTotal());
    if (pages.IsEmpty())
        return;
    if (printer_ && printer_->Printing())
        printer_->Abort();
    const PageGeometry& geometry = Geometry();
    const int sh = geometry.PageHeightBase;
    const int sw = geometry.PageWidthBase;
    const bool portrait = sh > sw;
    int width = 0;
    int height = 0;
    if (sheetMode == 2) {
        width = ScreenLength(sh, geometry.RatioY);
        height = ScreenLength(sw, geometry.RatioX);
    } else {
        width = ScreenLength(sw, geometry.RatioX);
        height = ScreenLength(sh, geometry.RatioY);
    }
    ViewRecorder view(width, height);
    for (int i = pages.First; i <= pages.Last; ++i) {
        const int slot = i - pages.First + 1;
        const std::optional<Recording> page = RenderAnyPage(i, RenderMode::PageMetafile);
        const TRect frame = sheetMode == 2 ? ViewFrame(TwoPageSlot(slot, sh, sw, portrait), geometry.RatioY, 10, 20)
                                           : ViewFrame(FourPageSlot(slot, sh, sw), geometry.RatioY, 10, 10);
        view.canvas().Rectangle(frame);
        if (page)
            view.canvas().StretchDraw(frame, *page);
    }
    ShowView(view.Take());
    ShowZoomedPage();
}
