#include "Colour.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorToRGB, LooksUpSystemColoursInTheClassicPalette)
{
    const struct {
        TColor colour;
        std::int32_t rgb;
    } cases[] = {
        {0x00FAFAFA, 0xFAFAFA},
        {0x000000FF, 0x0000FF},
        {0x02123456, 0x123456},  // a high byte other than 0x80 is no system colour
        {-2147483633, 0xC8D0D4}, // button face as scripts write it
        {clHighlight, 0x6A240A},
        {clHighlightText, 0xFFFFFF},
        {clBtnShadow, 0x808080},
        {clBtnHighlight, 0xFFFFFF},
        {clWindowText, 0x000000},
        {SystemColour(24), 0xE1FFFF},
        {SystemColour(31), 0}, // beyond the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(ColorToRGB(c.colour), c.rgb);
    }
}

} // namespace
