/*
 * Measures text with a fixed width per byte, so layout tests get the same numbers on any machine.
 */
#include "FixedTextMetrics.h"

#include <algorithm>

int FixedTextMetrics::TextWidth(const TFont& font, std::string_view text) const
{
    // A character height of 11 pixels gives 5 per byte; the max keeps a tiny font from measuring
    // 0.
    const int byteWidth = std::max(1, FontPixelHeight(font, pixelsPerInch_) / 2);
    return static_cast<int>(OneLineText(text).size()) * byteWidth;
}

int FixedTextMetrics::TextHeight(const TFont& font, std::string_view) const
{
    return FontPixelHeight(font, pixelsPerInch_);
}
