#pragma once
// Text measurement in a font, in screen pixels. Engines measure through this so that layout runs
// without a display; widgets and canvases supply the real one.
#include "Font.h"

#include <string_view>

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width and height of a one-line code-page-949 text.
    virtual int TextWidth(const TFont& font, std::string_view text) const = 0;
    virtual int TextHeight(const TFont& font, std::string_view text) const = 0;
};
