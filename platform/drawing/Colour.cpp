#include "Colour.h"

#include <array>

namespace {

constexpr std::int32_t Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// The classic Windows scheme, indexed as the system colours are: fixed, so that the look and the tests
// do not depend on the desktop's theme.
constexpr std::array<std::int32_t, 31> kClassicPalette = {
    Rgb(212, 208, 200), // scroll bar
    Rgb(58, 110, 165),  // background
    Rgb(10, 36, 106),   // active caption
    Rgb(128, 128, 128), // inactive caption
    Rgb(212, 208, 200), // menu
    Rgb(255, 255, 255), // window
    Rgb(0, 0, 0),       // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(255, 255, 255), // caption text
    Rgb(212, 208, 200), // active border
    Rgb(212, 208, 200), // inactive border
    Rgb(128, 128, 128), // application workspace
    Rgb(10, 36, 106),   // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(212, 208, 200), // button face
    Rgb(128, 128, 128), // button shadow
    Rgb(128, 128, 128), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(212, 208, 200), // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(64, 64, 64),    // 3-D dark shadow
    Rgb(212, 208, 200), // 3-D light
    Rgb(0, 0, 0),       // info text
    Rgb(255, 255, 225), // info background
    Rgb(181, 181, 181), // alternate button face
    Rgb(0, 0, 128),     // hot light
    Rgb(166, 202, 240), // gradient active caption
    Rgb(192, 192, 192), // gradient inactive caption
    Rgb(49, 106, 197),  // menu highlight
    Rgb(236, 233, 216), // menu bar
};

} // namespace

std::int32_t ColorToRGB(TColor colour)
{
    if (colour >= 0)
        return colour & 0x00FFFFFF;
    const std::size_t index = static_cast<std::uint32_t>(colour) & 0xFFu;
    return index < kClassicPalette.size() ? kClassicPalette[index] : 0;
}
