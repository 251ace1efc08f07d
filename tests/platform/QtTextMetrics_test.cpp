#include "QtTextMetrics.h"

#include "QtTestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

namespace {

TFont GulimChe(int size)
{
    TFont font;
    font.Name = "\xB1\xBC\xB8\xB2\xC3\xBC"; // 굴림체
    font.Size = size;
    return font;
}

TEST(QtTextMetrics, MeasuresWithTheMappedFixedPitchFace)
{
    const QtTextMetrics screen;
    const TFont font = GulimChe(9);
    const int letter = screen.TextWidth(font, "A");
    EXPECT_GT(letter, 0);
    EXPECT_EQ(screen.TextWidth(font, "\xB0\xA1"), 2 * letter); // double-byte, double width
    EXPECT_EQ(screen.TextWidth(font, "WXZ"), 3 * letter);
    EXPECT_EQ(screen.TextWidth(font, "A\rB"), 2 * letter);     // #13 in a header: one line
    // The same text again in another size, and back.
    EXPECT_GT(screen.TextWidth(GulimChe(18), "A\rB"), 3 * letter);
    EXPECT_EQ(screen.TextWidth(font, "AB"), 2 * letter);
    EXPECT_GE(screen.TextHeight(font, "Yy"), 12);
    EXPECT_EQ(screen.TextHeight(font, "Y"), screen.TextHeight(font, ""));
}

TEST(QtTextMetrics, KeepsPointsAtAPrinterResolution)
{
    const QtTextMetrics screen;
    const QtTextMetrics printer(600);
    const TFont font = GulimChe(10);
    const double ratio = static_cast<double>(printer.TextWidth(font, "Page 1")) / screen.TextWidth(font, "Page 1");
    EXPECT_NEAR(ratio, 600.0 / 96.0, 0.5);
    EXPECT_EQ(printer.PixelsPerInch(), 600);
}

} // namespace
