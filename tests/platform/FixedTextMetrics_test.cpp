#include "FixedTextMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedTextMetrics, CountsBytesAtHalfTheCharacterHeight)
{
    TFont font;
    font.Size = 9; // 12 pixels high on the screen
    const FixedTextMetrics screen;
    EXPECT_EQ(screen.TextHeight(font, ""), 12);
    EXPECT_EQ(screen.TextWidth(font, "Yy"), 12);
    EXPECT_EQ(screen.TextWidth(font, "\xB0\xA1"), 12);        // a Hangul syllable is square
    EXPECT_EQ(screen.TextWidth(font, "a\rb\x0E" "c"), 18);   // control characters take no room

    // On a page the screen's size times the page's whole ratio to the screen, as its cells are.
    const FixedTextMetrics printer(600);
    EXPECT_EQ(printer.PixelsPerInch(), 600);
    EXPECT_EQ(printer.TextHeight(font, "Y"), 72);
    EXPECT_EQ(printer.TextWidth(font, "Y"), 36);
}

} // namespace
