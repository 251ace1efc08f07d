/*
 * Checks how colors and fonts map to Qt: a color number gives red from its low byte and blue from
 * its high byte, and a Windows face name in code page 949 becomes a Nanum family sized for a
 * resolution, keeping its styles.
 */
#include "QtMapping.h"

#include "Codec.h"
#include "QtTestApplication.h"

#include <QGuiApplication>

#include <QFontInfo>

#include <gtest/gtest.h>

// QFontInfo needs a GUI application to resolve families.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

namespace {

TFont Face(const char* utf8Name, int size = 9)
{
    TFont font;
    // Face names are kept in code page 949.
    font.Name = Utf8ToCp949(utf8Name);
    font.Size = size;
    return font;
}

TEST(ToQColor, SplitsBlueGreenRed)
{
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(212, 208, 200));
}

TEST(ToQFont, ResolvesWindowsFacesToNanumFaces)
{
    const struct {
        const char* windowsName;
        const char* face;
    } cases[] = {
        {"굴림체", "NanumGothicCoding"},
        {"궁서체", "NanumGothicCoding"},
        {"굴림", "NanumGothic"},
        {"궁서", "NanumMyeongjo"},
        {"바탕", "NanumMyeongjo"},
        {"MS Sans Serif", "NanumGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsName);
        // QFontInfo gives the family actually matched, not the one asked for.
        EXPECT_EQ(QFontInfo(ToQFont(Face(c.windowsName), 96)).family(), QString::fromLatin1(c.face));
    }
}

TEST(ToQFont, KeepsPointsAtTheResolutionAndTheStyles)
{
    TFont font = Face("굴림체", 9);
    font.Bold = true;
    font.Underline = true;
    const QFont screen = ToQFont(font, 96);
    // 9 points at 96 per inch: 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(screen.pixelSize(), 12);
    EXPECT_TRUE(screen.bold());
    EXPECT_TRUE(screen.underline());
    EXPECT_FALSE(screen.italic());
    // 9 * 600 / 72 = 75 pixels.
    EXPECT_EQ(ToQFont(font, 600).pixelSize(), 75);
    // 8 * 96 / 72 is 10.67 pixels, rounded to 11.
    EXPECT_EQ(ToQFont(Face("MS Sans Serif", 8), 96).pixelSize(), 11); // the -11 of the designed forms
}

} // namespace
