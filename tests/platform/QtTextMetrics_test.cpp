#include "QtTextMetrics.h"

#include "QtTestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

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

// A measurer keeps the widths it measured for each font apart, however many fonts and texts a report
// asks for: each answer is what a measurer that saw nothing before gives.
TEST(QtTextMetrics, EveryWidthIsItsOwnFontsWhateverWasMeasuredBefore)
{
    const QtTextMetrics printer(600);
    const std::string texts[] = {"A", "WXZ", "\xB0\xA1 A", "  1,000.50US$"};
    for (int round = 0; round < 2; ++round) {
        for (int size = 6; size < 30; ++size) {
            TFont font = GulimChe(size);
            font.Bold = size % 2 == 0;
            for (const std::string& text : texts)
                EXPECT_EQ(printer.TextWidth(font, text), QtTextMetrics(600).TextWidth(font, text)) << size << " " << text;
        }
        // Many texts in one font, then the first again.
        const TFont font = GulimChe(9);
        for (int i = 0; i < 5000; ++i)
            printer.TextWidth(font, std::to_string(i));
        EXPECT_EQ(printer.TextWidth(font, "12345"), QtTextMetrics(600).TextWidth(font, "12345"));
    }
}

// A page is the screen layout scaled by the page's whole ratio to the screen: a font is its screen
// height times that ratio (not its points at the page's resolution, which make text 4% wider at 600
// per inch than the cells that hold it).
TEST(QtTextMetrics, SizesFontsByTheWholeRatioToTheScreen)
{
    struct Case {
        int points;
        int pixelsPerInch;
        int pixelHeight;
    };
    for (const Case& c : {Case{9, 96, 12}, Case{9, 600, 72}, Case{10, 600, 78}, Case{14, 600, 114}, Case{10, 300, 39},
                          Case{10, 192, 26}, Case{9, 150, 12}, Case{9, 72, 12}}) {
        SCOPED_TRACE(std::to_string(c.points) + "pt at " + std::to_string(c.pixelsPerInch));
        TFont font = GulimChe(c.points);
        EXPECT_EQ(FontPixelHeight(font, c.pixelsPerInch), c.pixelHeight);
        EXPECT_EQ(QtTextMetrics(c.pixelsPerInch).QtFont(font).pixelSize(), c.pixelHeight);
    }
    // The fixed-pitch face keeps its advances exact: the orders example's texts measure six times
    // their screen width at 600 per inch.
    const QtTextMetrics screen;
    const QtTextMetrics printer(600);
    const TFont font = GulimChe(9);
    for (const char* text : {"2003/01/05", "1,000.50US$", "500.00"})
        EXPECT_EQ(printer.TextWidth(font, text), 6 * screen.TextWidth(font, text)) << text;
    EXPECT_EQ(printer.TextHeight(font, "Y"), 6 * screen.TextHeight(font, "Y"));
    EXPECT_EQ(printer.PixelsPerInch(), 600);
}

} // namespace
