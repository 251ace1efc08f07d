#pragma once
// A canvas that records instead of drawing: the page metafile of the report and, built with
// FixedTextMetrics, the canvas of layout tests. Text is measured by the metrics given, at their
// resolution. Pen, brush and font are recorded when a call that uses them finds them changed.
#include "Canvas.h"
#include "Recording.h"

#include <optional>
#include <vector>

class RecordingCanvas : public Canvas {
public:
    // A page of width x height pixels; metrics must outlive the canvas.
    RecordingCanvas(int width, int height, const TextMetrics& metrics);

    // What was drawn so far; the canvas goes on with an empty recording of the same page.
    Recording TakeRecording();

    void FillRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void DrawEdge(const TRect& rect, unsigned sides) override;
    void DrawFocusRect(const TRect& rect) override;
    void Arc(const TRect& box, TPoint start, TPoint end) override;
    void DrawText(const TRect& rect, std::string_view text, TextAlign align) override;
    void StretchDraw(const TRect& rect, const Picture& picture) override;
    void StretchDraw(const TRect& rect, const Recording& recording) override;

protected:
    const TextMetrics& Metrics() const override { return metrics_; }
    void DrawLine(TPoint from, TPoint to) override;
    void DrawOneLineText(TPoint at, std::string_view text, const TRect* clip) override;

private:
    enum StateUsed : unsigned { UsesPen = 1, UsesBrush = 2, UsesFont = 4 };
    void Record(unsigned stateUsed, Recording::Op op);

    int width_;
    int height_;
    const TextMetrics& metrics_;
    std::vector<Recording::Op> ops_;
    std::optional<TPen> recordedPen_;
    std::optional<TBrush> recordedBrush_;
    std::optional<TFont> recordedFont_;
};
