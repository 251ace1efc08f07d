/*
 * Forwards each drawing call to the page canvas set by DrawOn, first copying this canvas's pen,
 * brush and font onto it. With no page set, every call returns without drawing, and measuring
 * falls back on the owned metrics.
 */
#include "PrinterCanvas.h"

PrinterCanvas::PrinterCanvas(std::unique_ptr<TextMetrics> metrics) : metrics_(std::move(metrics)) {}

void PrinterCanvas::SetMetrics(std::unique_ptr<TextMetrics> metrics)
{
    metrics_ = std::move(metrics);
}

void PrinterCanvas::DrawOn(Canvas* page)
{
    page_ = page;
}

// The state is copied on every call, so a change of Pen or Font between two calls reaches the page
// before the second one draws.
Canvas* PrinterCanvas::Page()
{
    if (page_) {
        page_->Pen = Pen;
        page_->Brush = Brush;
        page_->Font = Font;
    }
    return page_;
}

void PrinterCanvas::FillRect(const TRect& rect)
{
    if (Canvas* page = Page())
        page->FillRect(rect);
}

void PrinterCanvas::Rectangle(const TRect& rect)
{
    if (Canvas* page = Page())
        page->Rectangle(rect);
}

void PrinterCanvas::DrawEdge(const TRect& rect, unsigned sides)
{
    if (Canvas* page = Page())
        page->DrawEdge(rect, sides);
}

void PrinterCanvas::DrawFocusRect(const TRect& rect)
{
    if (Canvas* page = Page())
        page->DrawFocusRect(rect);
}

void PrinterCanvas::Arc(const TRect& box, TPoint start, TPoint end)
{
    if (Canvas* page = Page())
        page->Arc(box, start, end);
}

void PrinterCanvas::DrawText(const TRect& rect, std::string_view text, TextAlign align)
{
    if (Canvas* page = Page())
        page->DrawText(rect, text, align);
}

void PrinterCanvas::StretchDraw(const TRect& rect, const Picture& picture)
{
    if (Canvas* page = Page())
        page->StretchDraw(rect, picture);
}

void PrinterCanvas::StretchDraw(const TRect& rect, const Recording& recording)
{
    if (Canvas* page = Page())
        page->StretchDraw(rect, recording);
}

// Drawn as MoveTo then LineTo on the page, which leaves the page's pen position at To.
void PrinterCanvas::DrawLine(TPoint from, TPoint to)
{
    if (Canvas* page = Page()) {
        page->MoveTo(from.X, from.Y);
        page->LineTo(to.X, to.Y);
    }
}

void PrinterCanvas::DrawOneLineText(TPoint at, std::string_view text, const TRect* clip)
{
    if (Canvas* page = Page()) {
        // A clip rectangle cuts the text to it; a null clip draws it whole at At.
        if (clip)
            page->TextOutClipped(*clip, at.X, at.Y, text);
        else
            page->TextOut(at.X, at.Y, text);
    }
}
