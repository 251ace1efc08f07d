#include "PainterCanvas.h"

#include "Codec.h"
#include "Picture.h"
#include "QtMapping.h"
#include "Recording.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QStringView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

int DeviceResolution(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->logicalDpiY() : kScreenPixelsPerInch;
}

// The narrowest rule drawn, in device pixels: one on a screen, 0.1 mm on paper (a printer's or a PDF
// writer's page), so that rules stay visible however far a page is scaled down.
int NarrowestRule(const QPainter& painter)
{
    constexpr double kNarrowestRuleMillimetres = 0.1;
    const QPaintDevice* device = painter.device();
    if (!dynamic_cast<const QPagedPaintDevice*>(device))
        return 1;
    return std::max(1, static_cast<int>(std::ceil(kNarrowestRuleMillimetres * device->logicalDpiY() / 25.4)));
}

// Device pixels per pixel drawn, across and down (the canvas is only ever scaled and moved).
double ScaleAcross(const QTransform& transform)
{
    return std::hypot(transform.m11(), transform.m12());
}

double ScaleDown(const QTransform& transform)
{
    return std::hypot(transform.m21(), transform.m22());
}

QRect ToQRect(const TRect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// "&x" underlines x, "&&" shows one '&'; a '&' at the end shows nothing.
struct Mnemonic {
    QString text;
    qsizetype underlined = -1;
};

Mnemonic WithoutPrefixes(const QString& line)
{
    Mnemonic result;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('&')) {
            if (++i == line.size())
                break;
            if (line[i] != QLatin1Char('&'))
                result.underlined = result.text.size();
        }
        result.text += line[i];
    }
    return result;
}

// numerator / denominator rounded half away from zero; denominator > 0.
int RoundedQuotient(int numerator, int denominator)
{
    return numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                          : -((-2 * numerator + denominator) / (2 * denominator));
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter, int pixelsPerInch)
    : painter_(painter), metrics_(pixelsPerInch > 0 ? pixelsPerInch : DeviceResolution(painter)),
      narrowestRule_(NarrowestRule(painter))
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::StartPage()
{
    ownPage_ = true;
    ForgetFill();
}

void PainterCanvas::ForgetFill()
{
    lastFill_.reset();
    drawnSince_.clear();
}

bool PainterCanvas::FillHidden(const QRect& rect, const QColor& colour) const
{
    if (!lastFill_ || colour != lastFillColour_ || !lastFill_->contains(rect) || !painter_.worldTransform().isIdentity())
        return false;
    // Clear of all else by two pixels of a 72 dpi device: a page's fill also strokes its edge with the
    // device's thinnest line and a device pixel blends all it covers, so on paper and on any screen of
    // 72 dpi or more no pixel the fill would reach holds anything but its colour.
    const int margin = (2 * PixelsPerInch() + 71) / 72;
    const QRect reach = rect.adjusted(-margin, -margin, margin, margin);
    return std::none_of(drawnSince_.begin(), drawnSince_.end(), [&](const QRect& drawn) { return drawn.intersects(reach); });
}

void PainterCanvas::NoteFill(const QRect& rect, const QColor& colour, FillKind kind)
{
    // Enough for a cell's rules between its fill and its text; more is not worth searching.
    constexpr std::size_t kMaxDrawnSince = 8;
    if (!ownPage_)
        return;
    if (!painter_.worldTransform().isIdentity()) {
        ForgetFill();
        return;
    }
    const bool whole = !painter_.hasClipping() && colour.alpha() == 255;
    // A cell's rules lie between its fill and its text; the next cell's fill is the one its own text
    // background is checked against.
    if (lastFill_ && colour != lastFillColour_ && (kind == FillKind::Rule || !whole)) {
        if (drawnSince_.size() < kMaxDrawnSince) {
            drawnSince_.push_back(rect);
            return;
        }
        ForgetFill();
    }
    if (whole) {
        lastFill_ = rect;
        lastFillColour_ = colour;
        drawnSince_.clear();
    }
}

void PainterCanvas::FillSolid(const QRect& rect, const QColor& colour, FillKind kind)
{
    if (FillHidden(rect, colour))
        return;
    NoteFill(rect, colour, kind);
    const QPaintEngine* engine = painter_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf) {
        painter_.fillRect(rect, colour);
        return;
    }
    // On a PDF page a fill saves and restores the graphics state around itself, and a change between
    // no pen and the text's pen closes and reopens it: a hairline of the fill's own colour around the
    // fill keeps one state and makes a fill one rectangle operator.
    if (fillPen_.color() != colour || fillPen_.style() == Qt::NoPen) {
        fillPen_ = QPen(colour, 0);
        fillBrush_ = QBrush(colour);
    }
    if (painter_.pen() != fillPen_)
        painter_.setPen(fillPen_);
    if (painter_.brush() != fillBrush_)
        painter_.setBrush(fillBrush_);
    painter_.drawRect(QRectF(rect));
}

void PainterCanvas::UsePen(const QColor& colour, int width)
{
    QPen pen(colour);
    const QTransform& transform = painter_.worldTransform();
    const double deviceWidth = width * std::min(ScaleAcross(transform), ScaleDown(transform));
    if (width <= 1 || deviceWidth < narrowestRule_) {
        // Cosmetic, in device pixels: also when a recording is played scaled. Width 0 is one pixel.
        pen.setCosmetic(true);
        pen.setWidth(narrowestRule_ > 1 ? narrowestRule_ : 0);
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(pen);
}

void PainterCanvas::DrawThinLine(const QColor& colour, TPoint from, TPoint to, int width)
{
    // Rasterised here, in device pixels: Qt leaves out one end of a line whichever way it runs, the
    // platform always the end point. A line wider than a pixel lies centred on the pixels it crosses.
    const QTransform& transform = painter_.worldTransform();
    const bool unscaled = transform.isIdentity();
    const QPoint a = unscaled ? QPoint(from.X, from.Y) : transform.map(QPointF(from.X, from.Y)).toPoint();
    const QPoint b = unscaled ? QPoint(to.X, to.Y) : transform.map(QPointF(to.X, to.Y)).toPoint();
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    if (dx == 0 && dy == 0)
        return;
    const int before = (width - 1) / 2;
    if (dx == 0 || dy == 0) {
        const QRect rule = dy == 0 ? QRect(dx > 0 ? a.x() : b.x() + 1, a.y() - before, std::abs(dx), width)
                                   : QRect(a.x() - before, dy > 0 ? a.y() : b.y() + 1, width, std::abs(dy));
        // Rules across and down on an unscaled page (every printed report line) are plain fills;
        // saving and restoring the painter around each would cost more than the line.
        if (unscaled) {
            FillSolid(rule, colour, FillKind::Rule);
            return;
        }
        ForgetFill();
        painter_.save();
        painter_.resetTransform();
        FillSolid(rule, colour, FillKind::Rule);
        painter_.restore();
        ForgetFill();
        return;
    }
    ForgetFill();
    painter_.save();
    painter_.resetTransform();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    QList<QPoint> points;
    points.reserve(steps);
    for (int i = 0; i < steps; ++i)
        points.append(QPoint(a.x() + RoundedQuotient(i * dx, steps), a.y() + RoundedQuotient(i * dy, steps)));
    if (width <= 1) {
        painter_.setPen(QPen(colour, 0));
        painter_.drawPoints(points.data(), static_cast<int>(points.size()));
    } else {
        painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        painter_.drawLine(points.front(), points.back());
    }
    painter_.restore();
}

void PainterCanvas::DrawLine(TPoint from, TPoint to)
{
    if (Pen.Width <= 1) {
        DrawThinLine(ToQColor(Pen.Color), from, to, narrowestRule_);
        return;
    }
    ForgetFill();
    UsePen(ToQColor(Pen.Color), Pen.Width);
    painter_.drawLine(from.X, from.Y, to.X, to.Y);
}

void PainterCanvas::FillRect(const TRect& rect)
{
    if (!rect.IsEmpty())
        FillSolid(ToQRect(rect), ToQColor(Brush.Color));
}

void PainterCanvas::Rectangle(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    const int border = std::max(1, Pen.Width);
    const QTransform& transform = painter_.worldTransform();
    if (transform.isIdentity()) {
        const int edge = std::max(border, narrowestRule_);
        FillFramed(ToQRect(rect), edge, edge);
        return;
    }
    // Played scaled: the border in device pixels, never narrower than a rule.
    const QRectF mapped = transform.mapRect(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()));
    const QRect box(QPoint(static_cast<int>(std::lround(mapped.left())), static_cast<int>(std::lround(mapped.top()))),
                    QPoint(static_cast<int>(std::lround(mapped.right())) - 1, static_cast<int>(std::lround(mapped.bottom())) - 1));
    if (!box.isValid())
        return;
    const int across = std::max(narrowestRule_, static_cast<int>(std::lround(border * ScaleAcross(transform))));
    const int down = std::max(narrowestRule_, static_cast<int>(std::lround(border * ScaleDown(transform))));
    ForgetFill();
    painter_.save();
    painter_.resetTransform();
    FillFramed(box, across, down);
    painter_.restore();
    ForgetFill();
}

void PainterCanvas::FillFramed(const QRect& box, int across, int down)
{
    // The inside first and the border over it: a viewer that widens a fill's edge to its own pixel
    // then cannot cover the border with the inside.
    const QRect inside = box.adjusted(across, down, -across, -down);
    if (inside.isValid())
        FillSolid(inside, ToQColor(Brush.Color));
    const QColor pen = ToQColor(Pen.Color);
    FillSolid(QRect(box.left(), box.top(), box.width(), std::min(down, box.height())), pen, FillKind::Rule);
    FillSolid(QRect(box.left(), std::max(box.top(), box.bottom() + 1 - down), box.width(), std::min(down, box.height())), pen, FillKind::Rule);
    FillSolid(QRect(box.left(), box.top(), std::min(across, box.width()), box.height()), pen, FillKind::Rule);
    FillSolid(QRect(std::max(box.left(), box.right() + 1 - across), box.top(), std::min(across, box.width()), box.height()), pen, FillKind::Rule);
}

void PainterCanvas::DrawEdge(const TRect& rect, unsigned sides)
{
    if (rect.IsEmpty())
        return;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    const int right = rect.Right - 1;
    const int bottom = rect.Bottom - 1;
    if (sides & EdgeTop)
        DrawThinLine(light, {rect.Left, rect.Top}, {rect.Right, rect.Top});
    if (sides & EdgeLeft)
        DrawThinLine(light, {rect.Left, rect.Top}, {rect.Left, rect.Bottom});
    if (sides & EdgeBottom)
        DrawThinLine(shadow, {rect.Left, bottom}, {rect.Right, bottom});
    if (sides & EdgeRight)
        DrawThinLine(shadow, {right, rect.Top}, {right, rect.Bottom});
}

void PainterCanvas::DrawFocusRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    ForgetFill();
    painter_.save();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of the border, each once, so that a second call restores the pixels.
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            painter_.fillRect(x, y, 1, 1, Qt::white);
    };
    const int right = rect.Right - 1;
    const int bottom = rect.Bottom - 1;
    // Only the pixels on the device are visited: the frame of a huge cell costs what shows of it.
    QRect visible(0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
    if (painter_.device() != nullptr)
        visible = painter_.worldTransform().inverted().mapRect(QRect(0, 0, painter_.device()->width(), painter_.device()->height()));
    const int firstX = std::max(rect.Left, visible.left() - 1);
    const int lastX = std::min(right, visible.right() + 1);
    const int firstY = std::max(rect.Top + 1, visible.top() - 1);
    const int lastY = std::min(bottom - 1, visible.bottom() + 1);
    for (int x = firstX; x <= lastX; ++x) {
        invert(x, rect.Top);
        if (bottom > rect.Top)
            invert(x, bottom);
    }
    for (int y = firstY; y <= lastY; ++y) {
        invert(rect.Left, y);
        if (right > rect.Left)
            invert(right, y);
    }
    painter_.restore();
}

void PainterCanvas::Arc(const TRect& box, TPoint start, TPoint end)
{
    if (box.IsEmpty())
        return;
    // The box leaves out its right and bottom edges, as the platform's rectangles do.
    const QRectF ellipse(box.Left, box.Top, box.Width() - 1, box.Height() - 1);
    const double halfWidth = std::max(ellipse.width() / 2, 0.5);
    const double halfHeight = std::max(ellipse.height() / 2, 0.5);
    // Qt's angles run along the ellipse's own parameter; y grows downwards.
    auto angle = [&](TPoint p) {
        return std::atan2(-(p.Y - ellipse.center().y()) / halfHeight, (p.X - ellipse.center().x()) / halfWidth) * 180
               / std::numbers::pi;
    };
    const double from = angle(start);
    double span = angle(end) - from;
    if (span <= 0)
        span += 360;
    ForgetFill();
    UsePen(ToQColor(Pen.Color), Pen.Width);
    painter_.drawArc(ellipse, static_cast<int>(std::lround(from * 16)), static_cast<int>(std::lround(span * 16)));
}

void PainterCanvas::DrawTextLine(int x, int y, const QString& text, int width)
{
    const QFontMetrics& metrics = metrics_.QtMetrics(Font);
    FillSolid(QRect(x, y, width, metrics.height()), ToQColor(Brush.Color));
    const QFont& font = metrics_.QtFont(Font);
    if (painter_.font() != font)
        painter_.setFont(font);
    const QColor colour = ToQColor(Font.Color);
    if (textPen_.color() != colour || textPen_.style() == Qt::NoPen)
        textPen_ = QPen(colour, 0);
    if (painter_.pen() != textPen_)
        painter_.setPen(textPen_);
    const QPoint baseline(x, y + metrics.ascent());
    const QPaintEngine* engine = painter_.paintEngine();
    const bool mayHoldBlanks = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= u' '; });
    if (mayHoldBlanks && engine && engine->type() == QPaintEngine::Pdf)
        DrawTextWithoutBlanks(baseline, text, font);
    else
        painter_.drawText(baseline, text);
    ForgetFill(); // a glyph may reach outside the text's box
}

// Qt's PDF writer says what each glyph reads as by the first character the face maps to it. The Nanum
// Gothic faces map the control characters to their blank glyph too, so there every blank would read
// back as U+0001 and a reader would find no word on the page. A blank glyph draws nothing: left out,
// the page looks the same and readers take the gap for the blank. Only a text with a blank or a
// control character comes here: laying it out costs more than drawing it.
void PainterCanvas::DrawTextWithoutBlanks(QPoint baseline, const QString& text, const QFont& font)
{
    // Blanks only before and after plain ASCII (a masked amount): the blanks before only move the rest,
    // which is drawn as it stands. ASCII keeps to the face's own glyphs, beside which a blank advances
    // as it does alone; Hangul may come from another face, which then lays out the blanks beside it.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == QLatin1Char(' '))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char(' '))
        --end;
    const QStringView shown = QStringView(text).sliced(first, end - first);
    const bool plain = std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; });
    if (plain && !font.underline()) {
        if (!shown.isEmpty())
            painter_.drawText(QPointF(baseline.x() + first * BlankAdvance(font), baseline.y()), shown.toString());
        return;
    }
    const BlankFreeLine& line = LaidOutWithoutBlanks(text, font);
    const QPointF origin(baseline.x(), baseline.y() - line.ascent); // the runs' positions are on the baseline
    for (const QGlyphRun& run : line.runs)
        painter_.drawGlyphRun(origin, run);
    if (font.underline())
        DrawUnderline(baseline, line.width, font);
}

qreal PainterCanvas::BlankAdvance(const QFont& font)
{
    if (blankFont_ != font || blankOn_ != painter_.device()) {
        blankFont_ = font;
        blankOn_ = painter_.device();
        blankAdvance_ = QFontMetricsF(font, painter_.device()).horizontalAdvance(QLatin1Char(' '));
    }
    return blankAdvance_;
}

const PainterCanvas::BlankFreeLine& PainterCanvas::LaidOutWithoutBlanks(const QString& text, const QFont& font)
{
    // Enough for the repeated texts of many pages; bounds the memory of a long report's unique texts.
    constexpr qsizetype kMaxLaidOut = 4096;
    const QPaintDevice* device = painter_.device();
    if (device != laidOutOn_) {
        laidOut_.clear();
        laidOutOn_ = device;
    }
    std::pair<QFont, QString> key(font, text);
    if (const auto known = laidOut_.constFind(key); known != laidOut_.cend())
        return *known;
    if (laidOut_.size() >= kMaxLaidOut)
        laidOut_.clear();
    QFont glyphsOnly = font;
    glyphsOnly.setUnderline(false); // drawn apart, under the blanks too
    QTextLayout layout(text, glyphsOnly, painter_.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    BlankFreeLine laidOut{{}, line.ascent(), line.horizontalAdvance()};
    for (QGlyphRun run : layout.glyphRuns()) {
        // A face without a blank gives glyph 0, its box for missing characters, which stays.
        const quint32 blank = run.rawFont().glyphIndexesForString(QStringLiteral(" ")).value(0);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> shownGlyphs;
        QList<QPointF> shownPositions;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (blank == 0 || glyphs[i] != blank) {
                shownGlyphs.append(glyphs[i]);
                shownPositions.append(positions[i]);
            }
        }
        if (shownGlyphs.isEmpty())
            continue;
        run.setGlyphIndexes(shownGlyphs);
        run.setPositions(shownPositions);
        laidOut.runs.append(run);
    }
    return *laidOut_.insert(std::move(key), std::move(laidOut));
}

// The underline as Qt draws it under a text: the face's line thickness, half a pixel below its
// underline position rounded up but within the descent, from the text's start to its end rounded down.
void PainterCanvas::DrawUnderline(QPoint baseline, qreal width, const QFont& font)
{
    const QFontMetricsF metrics(font, painter_.device());
    qreal offset = std::ceil(metrics.underlinePos()) + 0.5;
    if (metrics.underlinePos() <= metrics.descent())
        offset = std::min(offset, metrics.descent() - 0.5);
    const qreal y = baseline.y() + offset;
    QPen pen(textPen_.color(), metrics.lineWidth());
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawLine(QLineF(baseline.x(), y, std::floor(baseline.x() + width), y));
}

void PainterCanvas::DrawOneLineText(TPoint at, std::string_view text, const TRect* clip)
{
    // Measured through the metrics: placing the text has usually measured it just now.
    const int width = metrics_.TextWidth(Font, text);
    // Every primitive sets the pen and font it needs, so only a clip has to be undone afterwards.
    if (!clip) {
        DrawTextLine(at.X, at.Y, ToQString(text), width);
        return;
    }
    painter_.save();
    painter_.setClipRect(ToQRect(*clip), Qt::IntersectClip);
    DrawTextLine(at.X, at.Y, ToQString(text), width);
    painter_.restore();
}

void PainterCanvas::DrawText(const TRect& rect, std::string_view text, TextAlign align)
{
    if (rect.IsEmpty())
        return;
    QString lines = ToQString(text);
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics& metrics = metrics_.QtMetrics(Font);

    painter_.save();
    painter_.setClipRect(ToQRect(rect), Qt::IntersectClip);
    int y = rect.Top;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        const Mnemonic shown = WithoutPrefixes(line);
        const int width = metrics.horizontalAdvance(shown.text);
        int x = rect.Left;
        if (align == TextAlign::Center)
            x += (rect.Width() - width) / 2;
        else if (align == TextAlign::Right)
            x = rect.Right - width;
        DrawTextLine(x, y, shown.text, width);
        if (shown.underlined >= 0) {
            const int left = x + metrics.horizontalAdvance(shown.text.left(shown.underlined));
            const int right = left + metrics.horizontalAdvance(shown.text.mid(shown.underlined, 1));
            const int baseline = y + metrics.ascent() + 1;
            DrawThinLine(ToQColor(Font.Color), {left, baseline}, {right, baseline});
        }
        y += metrics.height();
    }
    painter_.restore();
}

void PainterCanvas::StretchDraw(const TRect& rect, const Picture& picture)
{
    if (rect.IsEmpty() || picture.IsEmpty() || picture.Image().isNull())
        return;
    ForgetFill();
    painter_.drawImage(ToQRect(rect), picture.Image());
}

void PainterCanvas::StretchDraw(const TRect& rect, const Recording& recording)
{
    if (rect.IsEmpty() || recording.Width() <= 0 || recording.Height() <= 0)
        return;
    // The recording plays through this canvas under a scaling transform, its fonts at its own
    // resolution; the canvas's state is put back afterwards.
    const TPen pen = Pen;
    const TBrush brush = Brush;
    const TFont font = Font;
    const TPoint penPos = PenPos();
    QtTextMetrics metrics = std::exchange(metrics_, QtTextMetrics(recording.PixelsPerInch()));
    painter_.save();
    painter_.setClipRect(ToQRect(rect), Qt::IntersectClip);
    painter_.translate(rect.Left, rect.Top);
    painter_.scale(static_cast<double>(rect.Width()) / recording.Width(), static_cast<double>(rect.Height()) / recording.Height());

    ForgetFill();
    const bool shrunk = ScaleAcross(painter_.worldTransform()) < 1 || ScaleDown(painter_.worldTransform()) < 1;
    if (shrunk)
        recording.ReplayRulesOnTop(*this);
    else
        recording.Replay(*this);
    ForgetFill();

    painter_.restore();
    metrics_ = std::move(metrics);
    Pen = pen;
    Brush = brush;
    Font = font;
    MoveTo(penPos.X, penPos.Y);
}
