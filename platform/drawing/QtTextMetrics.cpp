#include "QtTextMetrics.h"

#include "Codec.h"
#include "QtMapping.h"

namespace {

// A page holds a handful of fonts; a measurer asked for more starts again rather than searching.
constexpr std::size_t kMaxPreparedFonts = 16;
// Enough for the repeated texts of many pages; bounds the memory of a long report's unique texts.
constexpr std::size_t kMaxWidthsPerFont = 4096;

// The colour is drawn with the pen, not part of the Qt font: a colour change keeps the prepared font.
bool SameFace(const TFont& a, const TFont& b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline
           && a.Pitch == b.Pitch;
}

} // namespace

QtTextMetrics::Prepared& QtTextMetrics::Prepare(const TFont& font) const
{
    if (last_ < prepared_.size() && SameFace(prepared_[last_].font, font))
        return prepared_[last_];
    for (last_ = 0; last_ < prepared_.size(); ++last_)
        if (SameFace(prepared_[last_].font, font))
            return prepared_[last_];
    if (prepared_.size() == kMaxPreparedFonts)
        prepared_.clear();
    prepared_.reserve(kMaxPreparedFonts); // a font handed out stays where it is until the list starts again
    QFont qtFont = ToQFont(font, kScreenPixelsPerInch);
    qtFont.setPixelSize(FontPixelHeight(font, pixelsPerInch_));
    last_ = prepared_.size();
    return prepared_.emplace_back(Prepared{font, qtFont, QFontMetrics(qtFont), {}});
}

const QFont& QtTextMetrics::QtFont(const TFont& font) const
{
    return Prepare(font).qtFont;
}

const QFontMetrics& QtTextMetrics::QtMetrics(const TFont& font) const
{
    return Prepare(font).metrics;
}

int QtTextMetrics::TextWidth(const TFont& font, std::string_view text) const
{
    Prepared& prepared = Prepare(font);
    std::string visible = OneLineText(text);
    if (const auto known = prepared.widths.find(visible); known != prepared.widths.end())
        return known->second;
    if (prepared.widths.size() == kMaxWidthsPerFont)
        prepared.widths.clear();
    const int width = prepared.metrics.horizontalAdvance(ToQString(visible));
    prepared.widths.emplace(std::move(visible), width);
    return width;
}

int QtTextMetrics::TextHeight(const TFont& font, std::string_view) const
{
    return QtMetrics(font).height();
}
