/*
 * Each drawing call becomes one Recording op through Record, which first appends a pen, brush or
 * font change when the state the call uses differs from the last one recorded. TakeRecording hands
 * the list to a Recording and clears both the list and the remembered state.
 */
#include "RecordingCanvas.h"

RecordingCanvas::RecordingCanvas(int width, int height, const TextMetrics& metrics)
    : width_(width), height_(height), metrics_(metrics)
{
}

Recording RecordingCanvas::TakeRecording()
{
    Recording recording(width_, height_, metrics_.PixelsPerInch(), std::move(ops_));
    // A moved-from vector is valid but unspecified, so it is cleared to start the next list empty.
    ops_.clear();
    // Forgetting the recorded state makes the next recording restate each pen, brush or font it
    // uses, so it plays correctly on its own.
    recordedPen_.reset();
    recordedBrush_.reset();
    recordedFont_.reset();
    return recording;
}

void RecordingCanvas::Record(unsigned stateUsed, Recording::Op op)
{
    // Example: two FillRect calls with one brush record BrushChange, Fill, Fill; changing the
    // brush between them adds a second BrushChange.
    if ((stateUsed & UsesPen) && recordedPen_ != Pen) {
        ops_.push_back(Recording::PenChange{Pen});
        recordedPen_ = Pen;
    }
    if ((stateUsed & UsesBrush) && recordedBrush_ != Brush) {
        ops_.push_back(Recording::BrushChange{Brush});
        recordedBrush_ = Brush;
    }
    if ((stateUsed & UsesFont) && recordedFont_ != Font) {
        ops_.push_back(Recording::FontChange{Font});
        recordedFont_ = Font;
    }
    ops_.push_back(std::move(op));
}

void RecordingCanvas::FillRect(const TRect& rect)
{
    Record(UsesBrush, Recording::Fill{rect});
}

void RecordingCanvas::Rectangle(const TRect& rect)
{
    Record(UsesPen | UsesBrush, Recording::Frame{rect});
}

void RecordingCanvas::DrawEdge(const TRect& rect, unsigned sides)
{
    // A state mask of 0 records no pen, brush or font change before the op.
    Record(0, Recording::Edge{rect, sides});
}

void RecordingCanvas::DrawFocusRect(const TRect& rect)
{
    Record(0, Recording::FocusFrame{rect});
}

void RecordingCanvas::Arc(const TRect& box, TPoint start, TPoint end)
{
    Record(UsesPen, Recording::ArcOutline{box, start, end});
}

void RecordingCanvas::DrawText(const TRect& rect, std::string_view text, TextAlign align)
{
    Record(UsesBrush | UsesFont, Recording::RectText{rect, std::string(text), align});
}

void RecordingCanvas::StretchDraw(const TRect& rect, const Picture& picture)
{
    Record(0, Recording::StretchedPicture{rect, picture});
}

void RecordingCanvas::StretchDraw(const TRect& rect, const Recording& recording)
{
    Record(0, Recording::StretchedRecording{rect, std::make_shared<const Recording>(recording)});
}

void RecordingCanvas::DrawLine(TPoint from, TPoint to)
{
    Record(UsesPen, Recording::Line{from, to});
}

void RecordingCanvas::DrawOneLineText(TPoint at, std::string_view text, const TRect* clip)
{
    // The clip is copied into the op, so the caller's rectangle need not outlive the call.
    Record(UsesBrush | UsesFont, Recording::TextLine{at, std::string(text), clip ? std::optional(*clip) : std::nullopt});
}
