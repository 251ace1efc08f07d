#pragma once
// Pictures for tests, as a caller would hand over an image file's bytes.
#include "ImageBytes.h"
#include "Picture.h"

inline std::string FilledImage(int width, int height, const QColor& colour, const char* format = "PNG")
{
    return ImageFile(format, width, height, colour);
}

inline Picture PngPicture(int width, int height, const QColor& colour = Qt::red)
{
    return Picture(ImageFile("PNG", width, height, colour));
}
