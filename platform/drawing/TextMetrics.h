#pragma once
// Text measurement in a font, in pixels at PixelsPerInch() (screen pixels, 96 per inch, unless the
// measurer says otherwise). Engines measure through this so that layout runs without a display;
// widgets and canvases supply the real one. Fonts come out at FontPixelHeight.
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
    // The resolution measured at (FontPixelHeight).
    virtual int PixelsPerInch() const { return kScreenPixelsPerInch; }
};

// A font's character height at a resolution: its height on the screen (96 per inch) times the whole
// ratio of the resolution to the screen's, at least 1. A report scales its cells by that same whole
// ratio (600 per inch: 6), so a printed page is the screen layout scaled and a text that fits its
// column on the screen fits it on paper.
int FontPixelHeight(const TFont& font, int pixelsPerInch);

// A text as one-line drawing shows and measures it: control characters (bytes below 32, such as the
// #13 in a header) are left out, so the text stays one line. Double-byte characters never contain them.
std::string OneLineText(std::string_view text);
