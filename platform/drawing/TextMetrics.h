#pragma once
// Text measurement in a font, in pixels at PixelsPerInch() (screen pixels, 96 per inch, unless the
// measurer says otherwise). Engines measure through this so that layout runs without a display;
// widgets and canvases supply the real one.
#include "Font.h"

#include <string>
#include <string_view>

constexpr int kScreenPixelsPerInch = 96;

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width and height of a one-line code-page-949 text.
    virtual int TextWidth(const TFont& font, std::string_view text) const = 0;
    virtual int TextHeight(const TFont& font, std::string_view text) const = 0;
    // The resolution that turns a font's points into pixels.
    virtual int PixelsPerInch() const { return kScreenPixelsPerInch; }
};

// A text as one-line drawing shows and measures it: control characters (bytes below 32, such as the
// #13 in a header) are left out, so the text stays one line. Double-byte characters never contain them.
std::string OneLineText(std::string_view text);
