#pragma once
// Pictures for tests: a PNG of one colour, as a caller would hand over an image file's bytes.
#include "ImageBytes.h"
#include "Picture.h"

inline Picture PngPicture(int width, int height, const QColor& colour = Qt::red)
{
    return Picture(ImageFile("PNG", width, height, colour));
}
