#pragma once
// Pictures as the system keeps them: the bytes of an image file.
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

// An image file of one colour.
inline std::string FilledImage(int width, int height, const QColor& colour, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return EncodedImage(image, format);
}
