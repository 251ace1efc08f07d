#pragma once
// Pictures for tests: a PNG of one colour, as a caller would hand over an image file's bytes.
#include "Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

inline Picture PngPicture(int width, int height, const QColor& colour = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Picture(bytes.toStdString());
}
