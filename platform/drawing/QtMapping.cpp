#include "QtMapping.h"

#include "Codec.h"
#include "FontAliases.h"

QColor ToQColor(TColor colour)
{
    const std::int32_t rgb = ColorToRGB(colour);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TFont& font, int pixelsPerInch)
{
    InstallFontAliases();
    QFont qtFont(ToQString(font.Name));
    qtFont.setPixelSize(font.PixelHeight(pixelsPerInch));
    qtFont.setBold(font.Bold);
    qtFont.setItalic(font.Italic);
    qtFont.setUnderline(font.Underline);
    if (font.Pitch == TFontPitch::Fixed) {
        // Only matters for a face that is not installed: then a fixed-pitch one stands in.
        qtFont.setFixedPitch(true);
        qtFont.setStyleHint(QFont::TypeWriter);
    }
    return qtFont;
}
