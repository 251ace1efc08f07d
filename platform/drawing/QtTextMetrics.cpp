#include "QtTextMetrics.h"

#include "Codec.h"
#include "QtMapping.h"

namespace {

// The colour is drawn with the pen, not part of the Qt font: a colour change keeps the prepared font.
bool SameFace(const TFont& a, const TFont& b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline
           && a.Pitch == b.Pitch;
}

} // namespace

QtTextMetrics::Prepared& QtTextMetrics::Prepare(const TFont& font) const
{
    if (!prepared_ || !SameFace(prepared_->font, font)) {
        QFont qtFont = ToQFont(font, kScreenPixelsPerInch);
        qtFont.setPixelSize(FontPixelHeight(font, pixelsPerInch_));
        prepared_.emplace(Prepared{font, qtFont, QFontMetrics(qtFont), {}, -1});
    }
    return *prepared_;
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
    if (prepared.measuredWidth < 0 || prepared.measured != visible) {
        prepared.measuredWidth = prepared.metrics.horizontalAdvance(ToQString(visible));
        prepared.measured = std::move(visible);
    }
    return prepared.measuredWidth;
}

int QtTextMetrics::TextHeight(const TFont& font, std::string_view) const
{
    return QtMetrics(font).height();
}
