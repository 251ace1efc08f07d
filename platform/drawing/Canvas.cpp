/*
 * Implements the canvas's non-virtual drawing calls: each checks its input, then hands the drawing
 * to the subclass's DrawLine or DrawOneLineText.
 */
#include "Canvas.h"

void Canvas::LineTo(int x, int y)
{
    const TPoint to{x, y};
    if (to != penPos_)
        DrawLine(penPos_, to);
    penPos_ = to;
}

void Canvas::TextOut(int x, int y, std::string_view text)
{
    const std::string visible = OneLineText(text);
    // Skips the subclass call when nothing visible is left.
    if (!visible.empty())
        DrawOneLineText({x, y}, visible, nullptr);
}

void Canvas::TextOutClipped(const TRect& clip, int x, int y, std::string_view text)
{
    const std::string visible = OneLineText(text);
    if (!visible.empty())
        DrawOneLineText({x, y}, visible, &clip);
}
