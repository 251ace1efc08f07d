// The page geometry and the recording of pages that both page sources share.
#include "ReportPageSource.h"

#include "QtTextMetrics.h"
#include "RecordingCanvas.h"

#include <algorithm>
#include <utility>

void PageGeometry::ResetForPage()
{
    PageHeight = PageHeightBase;
    PageWidth = PageWidthBase;
    FooterHeight = FooterHeightBase;
    LeftMargin = LeftMarginBase;
    CurRatioX = RatioX;
    CurRatioY = RatioY;
}

PageGeometry ProbedGeometry(const PrinterProbe& probe)
{
    PageGeometry geometry;
    // Ratios below 1 are raised to 1, so a probe giving 0 still yields one printer pixel per
    // screen pixel and divisions by the ratio stay finite.
    geometry.RatioX = std::max(1.0, probe.RatioX);
    geometry.RatioY = std::max(1.0, probe.RatioY);
    geometry.PageWidthBase = probe.PageWidthBase;
    geometry.PageHeightBase = probe.PageHeightBase;
    // The margin and footer bases are still 0 here; SetupPageGeometry fills them.
    geometry.ResetForPage();
    return geometry;
}

class PageRecorder::PrinterMetrics : public TextMetrics {
public:
    PrinterMetrics(Printer& printer, double ratioY)
    {
        // When the printer throws instead of giving a canvas, canvas_ stays null and Qt metrics at
        // the screen resolution scaled by ratioY take over; every method below picks by canvas_.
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
            // The font is swapped only when it differs, and the destructor restores it even if the
            // measurement throws.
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

PageRecorder::PageRecorder(Printer& printer, double ratioY) : metrics_(std::make_unique<PrinterMetrics>(printer, ratioY)) {}

PageRecorder::~PageRecorder() = default;

Canvas& PageRecorder::Begin(int width, int height)
{
    // An untaken page is dropped, and any recording still going on is replaced.
    page_.reset();
    recording_ = std::make_unique<RecordingCanvas>(width, height, *metrics_);
    return *recording_;
}

void PageRecorder::Finish()
{
    if (!recording_)
        return;
    // An earlier page not yet taken is overwritten.
    page_ = recording_->TakeRecording();
    recording_.reset();
}

const TextMetrics& PageRecorder::Metrics() const
{
    return *metrics_;
}

std::optional<Recording> PageRecorder::Take()
{
    // page_ is left empty, so a second Take returns nullopt.
    return std::exchange(page_, std::nullopt);
}
