#pragma once
// The canvas over a QPainter: widgets, images, printers and PDF. Draws as the platform did: no
// anti-aliasing of lines and fills, one-pixel lines without their end point, text on the brush colour.
#include "Canvas.h"
#include "QtTextMetrics.h"

#include <QColor>

class QPainter;
class QRect;
class QString;

class PainterCanvas : public Canvas {
public:
    // Paints through painter, which must outlive the canvas; fonts come out at pixelsPerInch
    // (0: the painter's device's vertical resolution).
    explicit PainterCanvas(QPainter& painter, int pixelsPerInch = 0);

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
    void UsePen(const QColor& colour, int width);
    // The rectangle filled with the colour, no border.
    void FillSolid(const QRect& rect, const QColor& colour);
    // A one-pixel line without its end point, one device pixel wide whatever the scale.
    void DrawThinLine(const QColor& colour, TPoint from, TPoint to);
    // One line of text at its top-left corner on the brush colour; returns its width.
    int DrawTextLine(int x, int y, const QString& text);

    QPainter& painter_;
    QtTextMetrics metrics_;
};
