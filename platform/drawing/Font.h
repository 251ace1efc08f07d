#pragma once
// The font value: what a grid, a cell or a page asks for. Names are code page 949 bytes, as the system
// writes them ("굴림체"); mapping to an installed face happens where the font meets Qt.
#include "Colour.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// The designed Korean faces.
inline constexpr char GulimChe[] = "\xB1\xBC\xB8\xB2\xC3\xBC";   // "굴림체"
inline constexpr char GungsuhChe[] = "\xB1\xC3\xBC\xAD\xC3\xBC"; // "궁서체"

enum class TFontPitch { Default, Fixed, Variable };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clWindowText;
    TFontPitch Pitch = TFontPitch::Default;

    // Character height in pixels at a resolution, rounded as the platform did (at least 1 pixel;
    // a negative size counts as its magnitude).
    int PixelHeight(int pixelsPerInch) const { return std::max(1, (std::abs(Size) * pixelsPerInch + 36) / 72); }

    bool operator==(const TFont&) const = default;
};
