#pragma once
// A picture file's bytes made in memory: an image saved in the format named ("BMP", "PNG").
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

inline std::string EncodedImage(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A plain image of one colour.
inline std::string ImageFile(const char* format, int width, int height, const QColor& colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return EncodedImage(image, format);
}
