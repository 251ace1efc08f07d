/*
 * Draws a small fish picture for each entry of a fixed table and returns it as encoded image-file
 * bytes keyed by species number. Draw fills an image of the entry's size with a background colour.
 * It paints a tail, an elliptical body, stripes clipped to that body and an eye, then saves the
 * image into a byte array in the entry's format. DrawFishPictures runs Draw once per table entry.
 */
#include "FishPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

struct FishLook {
    int speciesNo;
    int width;
    int height;
    QColor body;
    QColor stripe;
    int stripes;
    const char* format;
};

QByteArray Draw(const FishLook& look)
{
    QImage image(look.width, look.height, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x6F, 0xA8)); // water
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const qreal w = look.width;
    const qreal h = look.height;
    // The body takes the right part of the width and the middle 60% of the height: for a 120×60
    // image it spans x 26.4..108 and y 12..48.
    const QRectF body(w * 0.22, h * 0.2, w * 0.68, h * 0.6);

    painter.setBrush(look.body.darker(130));
    painter.drawPolygon(QPolygonF({QPointF(w * 0.05, h * 0.15), QPointF(w * 0.3, h * 0.5), QPointF(w * 0.05, h * 0.85)}));

    QPainterPath outline;
    outline.addEllipse(body);
    painter.setBrush(look.body);
    painter.drawPath(outline);

    // The stripes are drawn the full image height, so this clip is what keeps them inside the
    // ellipse; clipping is turned off again before the eye.
    painter.setClipPath(outline);
    painter.setBrush(look.stripe);
    for (int i = 0; i < look.stripes; ++i) {
        // Stripes sit at the interior fractions (i+1)/(stripes+1) of the body width: with 3
        // stripes, at 1/4, 2/4 and 3/4. With 0 stripes the loop draws nothing.
        const qreal x = body.left() + body.width() * (i + 1) / (look.stripes + 1);
        painter.drawRect(QRectF(x - w * 0.03, 0, w * 0.06, h));
    }
    painter.setClipping(false);

    const QPointF eye(body.left() + body.width() * 0.82, body.top() + body.height() * 0.38);
    painter.setBrush(Qt::white);
    painter.drawEllipse(eye, h * 0.07, h * 0.07);
    painter.setBrush(Qt::black);
    painter.drawEllipse(eye, h * 0.035, h * 0.035);
    // The painter is ended before the image is saved, so every stroke is in the saved bytes.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, look.format);
    return bytes;
}

} // namespace

std::vector<FishPicture> DrawFishPictures()
{
    // The result follows table order, with one picture per entry.
    const FishLook looks[] = {
        {1, 120, 60, QColor(0xF2, 0x7A, 0x1A), Qt::white, 3, "PNG"},
        {2, 80, 80, QColor(0xF7, 0xD8, 0x1E), QColor(0xF7, 0xD8, 0x1E), 0, "PNG"},
        {3, 96, 48, QColor(0x2A, 0x4F, 0xD8), QColor(0xF0, 0x8A, 0x24), 5, "BMP"},
        {4, 140, 70, QColor(0x6B, 0x5E, 0x4A), QColor(0x3A, 0x32, 0x28), 4, "PNG"},
        {5, 120, 70, QColor(0xE0, 0x5A, 0x6A), QColor(0xF2, 0xA0, 0xA8), 1, "PNG"},
        {6, 160, 50, QColor(0x8A, 0x6A, 0x3C), QColor(0x5C, 0x46, 0x28), 2, "PNG"},
        {7, 72, 72, QColor(0xC8, 0xB0, 0x78), QColor(0x30, 0x30, 0x30), 2, "PNG"},
    };
    std::vector<FishPicture> pictures;
    for (const FishLook& look : looks)
        pictures.push_back({look.speciesNo, Draw(look)});
    return pictures;
}
