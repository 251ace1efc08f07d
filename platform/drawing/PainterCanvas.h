#pragma once
// The canvas over a QPainter: widgets, images, printers and PDF. Draws as the platform did: no
// anti-aliasing of lines and fills, one-pixel lines without their end point, text on the brush colour.
// Lines and rectangle borders are never narrower than one device pixel on a screen and 0.1 mm on paper,
// however far a recording is scaled down.
#include "Canvas.h"
#include "QtTextMetrics.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPen>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

class PainterCanvas : public Canvas {
public:
    // Paints through painter, which must outlive the canvas; fonts come out at pixelsPerInch
    // (0: the painter's device's vertical resolution).
    explicit PainterCanvas(QPainter& painter, int pixelsPerInch = 0);

    // The painter's device begins a new page that only this canvas draws on until the next call (a
    // printer's page). From then on a fill that would lay its colour only on that same colour, inside
    // the last fill and well clear of all drawn since, is left out: the page looks the same, its
    // description is shorter and each left-out fill saves two state changes.
    void StartPage();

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
    // A rule (a line or a border) keeps the fill it lies on as the one later fills are checked
    // against; an area becomes that fill itself.
    enum class FillKind { Area, Rule };

    void UsePen(const QColor& colour, int width);
    // The rectangle filled with the colour, no border.
    void FillSolid(const QRect& rect, const QColor& colour, FillKind kind = FillKind::Area);
    // The box in device pixels filled with the brush inside a border of the pen, across and down wide.
    void FillFramed(const QRect& box, int across, int down);
    // A line without its end point, width device pixels wide whatever the scale.
    void DrawThinLine(const QColor& colour, TPoint from, TPoint to, int width = 1);
    // One line of text at its top-left corner on the brush colour, width its measured width.
    void DrawTextLine(int x, int y, const QString& text, int width);
    // The text on a PDF page, its baseline starting at baseline, without its blank glyphs.
    void DrawTextWithoutBlanks(QPoint baseline, const QString& text, const QFont& font);
    void DrawUnderline(QPoint baseline, qreal width, const QFont& font);

    // A line of text as DrawTextWithoutBlanks draws it: its glyph runs without the blank glyphs,
    // placed from the line's top-left corner.
    struct BlankFreeLine {
        QList<QGlyphRun> runs;
        qreal ascent = 0;
        qreal width = 0;
    };
    // Laid out once for each font and text: a report prints the same texts row after row, and laying a
    // text out costs far more than drawing it.
    const BlankFreeLine& LaidOutWithoutBlanks(const QString& text, const QFont& font);
    // The advance of one blank in the font on the painter's device.
    qreal BlankAdvance(const QFont& font);

    // Whether a fill of the colour over rect would change nothing, and what a drawn fill leaves.
    bool FillHidden(const QRect& rect, const QColor& colour) const;
    void NoteFill(const QRect& rect, const QColor& colour, FillKind kind);
    // After a drawing whose extent is not known: no fill is left out until the next one is drawn.
    void ForgetFill();

    QPainter& painter_;
    QtTextMetrics metrics_;
    int narrowestRule_; // device pixels: one on a screen, 0.1 mm on paper
    // The last pens and brush set, kept to be set again without being built and compared anew.
    QPen fillPen_{Qt::NoPen};
    QBrush fillBrush_;
    QPen textPen_{Qt::NoPen};
    QHash<std::pair<QFont, QString>, BlankFreeLine> laidOut_;
    const QPaintDevice* laidOutOn_ = nullptr; // the device laidOut_ holds the layouts of
    QFont blankFont_; // the font and device blankAdvance_ was measured for
    const QPaintDevice* blankOn_ = nullptr;
    qreal blankAdvance_ = 0;

    bool ownPage_ = false;
    std::optional<QRect> lastFill_; // all of it in lastFillColour_, unclipped, in device pixels
    QColor lastFillColour_;
    std::vector<QRect> drawnSince_; // other colours over it since
};
