/*
 * Scales font heights to a resolution and strips control bytes from one-line text.
 */
#include "TextMetrics.h"

#include <algorithm>
#include <iterator>

int FontPixelHeight(const TFont& font, int pixelsPerInch)
{
    // At 600 per inch the screen height is multiplied by 600 / 96 = 6; at 72, the quotient 0
    // becomes 1.
    return font.PixelHeight(kScreenPixelsPerInch) * std::max(1, pixelsPerInch / kScreenPixelsPerInch);
}

std::string OneLineText(std::string_view text)
{
    std::string visible;
    visible.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(visible), [](char c) { return static_cast<unsigned char>(c) >= 32; });
    return visible;
}
