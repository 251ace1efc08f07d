#pragma once
// The drawing surface the system paints on, with the semantics its drawing code was written against.
// Coordinates are device pixels; a TRect covers Left..Right-1 and Top..Bottom-1.
//
// State, as the class library's canvas had it: Pen (lines and rectangle borders), Brush (fills and the
// background behind text), Font (text, its colour included) and the pen position of MoveTo/LineTo.
// Change them directly: canvas.Brush.Color = clHighlight.
//
// Implementations: PainterCanvas (over QPainter: images, widgets, printers, PDF) and RecordingCanvas
// (a display list that replays into any canvas scaled to a rectangle; with FixedTextMetrics it is the
// canvas of layout tests).
#include "Font.h"
#include "Rect.h"
#include "TextMetrics.h"

#include <string_view>

class Picture;
class Recording;

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // pixels; 1 or less draws one-pixel lines

    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;

    bool operator==(const TBrush&) const = default;
};

// Sides of a 3-D edge (the platform's BF_LEFT, BF_TOP, BF_RIGHT, BF_BOTTOM).
enum EdgeSides : unsigned {
    EdgeLeft = 1,
    EdgeTop = 2,
    EdgeRight = 4,
    EdgeBottom = 8,
    EdgeAll = EdgeLeft | EdgeTop | EdgeRight | EdgeBottom,
};

enum class TextAlign { Left, Center, Right };

class Canvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual ~Canvas() = default;

    // The resolution drawn at; fonts come out at FontPixelHeight there (a page is the screen scaled).
    int PixelsPerInch() const { return Metrics().PixelsPerInch(); }
    // Extent of a one-line text in the current font; control characters are not measured.
    int TextWidth(std::string_view text) const { return Metrics().TextWidth(Font, text); }
    int TextHeight(std::string_view text) const { return Metrics().TextHeight(Font, text); }

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line in the pen from the pen position up to (x, y), that end point itself excluded (a line to
    // the point it starts from draws nothing); the pen position moves there.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }

    // One line of text with its top-left corner at (x, y), in the font and its colour, on the brush
    // colour over the text's width and height. Control characters are not drawn.
    void TextOut(int x, int y, std::string_view text);
    // The same, clipped to a rectangle.
    void TextOutClipped(const TRect& clip, int x, int y, std::string_view text);

    // Fills the rectangle with the brush.
    virtual void FillRect(const TRect& rect) = 0;
    // The pen's border inside the rectangle (Pen.Width pixels wide), the inside filled with the brush.
    virtual void Rectangle(const TRect& rect) = 0;
    // A one-pixel raised inner 3-D edge on the chosen sides, inside the rectangle: top and left in the
    // button-highlight colour, then bottom and right in the button-shadow colour, of the classic palette.
    virtual void DrawEdge(const TRect& rect, unsigned sides) = 0;
    // The dotted focus frame, inverting the pixels it covers (drawing it twice removes it).
    virtual void DrawFocusRect(const TRect& rect) = 0;
    // The outline of the ellipse inscribed in box, counter-clockwise from the ray towards start to the
    // ray towards end; the same ray twice draws the whole ellipse.
    virtual void Arc(const TRect& box, TPoint start, TPoint end) = 0;
    // Text in a rectangle as the platform's rectangle-text call drew it: from the top, aligned across,
    // CR LF, CR or LF starting a new line, '&' underlining the next character ("&&" draws one '&'),
    // clipped to the rectangle, each line on the brush colour.
    virtual void DrawText(const TRect& rect, std::string_view text, TextAlign align) = 0;
    // The picture stretched over the rectangle; an empty picture draws nothing.
    virtual void StretchDraw(const TRect& rect, const Picture& picture) = 0;
    // A recording (a page metafile) played back scaled to the rectangle and clipped to it.
    virtual void StretchDraw(const TRect& rect, const Recording& recording) = 0;

protected:
    virtual const TextMetrics& Metrics() const = 0;
    // Another canvas's measurer, for a canvas that draws through it.
    static const TextMetrics& MetricsOf(const Canvas& canvas) { return canvas.Metrics(); }
    virtual void DrawLine(TPoint from, TPoint to) = 0;
    // text is already one line (OneLineText); clip is null when unclipped.
    virtual void DrawOneLineText(TPoint at, std::string_view text, const TRect* clip) = 0;

private:
    TPoint penPos_;
};
