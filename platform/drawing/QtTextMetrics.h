#pragma once
// Measurement with Qt's fonts (QFontMetrics), as the screen or a page at a resolution shows them: the
// font's screen size times the page's whole ratio to the screen (FontPixelHeight).
// Needs the Qt GUI application; not for use from several threads at once.
#include "TextMetrics.h"

#include <QFont>
#include <QFontMetrics>

#include <string>
#include <unordered_map>
#include <vector>

class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(int pixelsPerInch = kScreenPixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}

    int TextWidth(const TFont& font, std::string_view text) const override;
    // The font's height (ascent and descent), whatever the text.
    int TextHeight(const TFont& font, std::string_view text) const override;
    int PixelsPerInch() const override { return pixelsPerInch_; }

    // The Qt font and its metrics for a font at this resolution; the fonts in use are kept ready.
    const QFont& QtFont(const TFont& font) const;
    const QFontMetrics& QtMetrics(const TFont& font) const;

private:
    struct Prepared {
        TFont font;
        QFont qtFont;
        QFontMetrics metrics;
        // The widths of the texts measured in this font: a report measures the same texts row after
        // row, and each text once to place it and again to draw it.
        std::unordered_map<std::string, int> widths;
    };
    Prepared& Prepare(const TFont& font) const;

    int pixelsPerInch_;
    mutable std::vector<Prepared> prepared_;
    mutable std::size_t last_ = 0; // the one asked last
};
