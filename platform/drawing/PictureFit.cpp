/*
 * Integer scaling for fitting a picture into a box: FittedSize keeps the side of the box that the
 * picture fills and derives the other side through MulDiv, whose rounding sets the drawn size.
 */
#include "PictureFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c > 0 ? c : -static_cast<std::int64_t>(c);
    // Rounds the magnitude and then applies the sign, so halves go away from zero: 3×5/2 gives 8
    // and -3×5/2 gives -8.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(std::clamp<std::int64_t>(negative ? -magnitude : magnitude, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

TPoint FittedSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
    if (boxWidth <= 0 || boxHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0};
    // Box 200×100 and picture 400×300: 2 ≥ 1.33, so the height fills and the width is 40000/300
    // rounded, which is 133.
    if (static_cast<double>(boxWidth) / boxHeight >= static_cast<double>(pictureWidth) / pictureHeight)
        return {MulDiv(pictureWidth, boxHeight, pictureHeight), boxHeight};
    return {boxWidth, MulDiv(pictureHeight, boxWidth, pictureWidth)};
}
