#pragma once
// Deterministic measurement for layout tests, independent of installed fonts: every byte is half the
// font's character height wide (so a Hangul syllable is as wide as it is high) and every text is the
// character height high. Style and face do not count. Control characters are not measured.
#include "TextMetrics.h"

class FixedTextMetrics : public TextMetrics {
public:
    explicit FixedTextMetrics(int pixelsPerInch = kScreenPixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}

    int TextWidth(const TFont& font, std::string_view text) const override;
    int TextHeight(const TFont& font, std::string_view text) const override;
    int PixelsPerInch() const override { return pixelsPerInch_; }

private:
    int pixelsPerInch_;
};
