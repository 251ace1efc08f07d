#pragma once
// The printer's canvas: one object for the life of a printer, so that a reference taken before a job
// stays good. During a job it draws on the page through the canvas it is given (its pen, brush and font
// passed on with every call); outside a job it measures at the printer's resolution and draws nowhere.
#include "Canvas.h"

#include <memory>

class PrinterCanvas final : public Canvas {
public:
    explicit PrinterCanvas(std::unique_ptr<TextMetrics> metrics);

    // The measurer, when the resolution changes.
    void SetMetrics(std::unique_ptr<TextMetrics> metrics);
    // The page drawn on (null: none). The page canvas must outlive the time it is set.
    void DrawOn(Canvas* page);

    void FillRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void DrawEdge(const TRect& rect, unsigned sides) override;
    void DrawFocusRect(const TRect& rect) override;
    void Arc(const TRect& box, TPoint start, TPoint end) override;
    void DrawText(const TRect& rect, std::string_view text, TextAlign align) override;
    void StretchDraw(const TRect& rect, const Picture& picture) override;
    void StretchDraw(const TRect& rect, const Recording& recording) override;

protected:
    // During a job the page's: a text measured to place it is found measured when the page draws it.
    const TextMetrics& Metrics() const override { return page_ ? MetricsOf(*page_) : *metrics_; }
    void DrawLine(TPoint from, TPoint to) override;
    void DrawOneLineText(TPoint at, std::string_view text, const TRect* clip) override;

private:
    // The page with this canvas's state, or null outside a job.
    Canvas* Page();

    std::unique_ptr<TextMetrics> metrics_;
    Canvas* page_ = nullptr;
};
