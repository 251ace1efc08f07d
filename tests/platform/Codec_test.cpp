#include "Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct RoundTrip {
    const char* utf8;
    std::string cp949;
};

TEST(Codec, ConvertsBothWays)
{
    const RoundTrip cases[] = {
        {"", ""},
        {"Select * from biolife", "Select * from biolife"},
        {"가", "\xB0\xA1"},
        {"굴림체", "\xB1\xBC\xB8\xB2\xC3\xBC"},
        {"똠", "\x8C\x63"},          // extended (UHC) syllable, missing from IBM's code page
        {"A똠b", "A\x8C\x63" "b"},
        {"€", "\xA2\xE6"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp949(c.utf8), c.cp949);
        EXPECT_EQ(Cp949ToUtf8(c.cp949), c.utf8);
        EXPECT_EQ(ToQString(c.cp949), QString::fromUtf8(c.utf8));
        EXPECT_EQ(FromQString(QString::fromUtf8(c.utf8)), c.cp949);
    }
}

TEST(Codec, MalformedBytesBecomeReplacementCharacters)
{
    const QString bad(QChar::ReplacementCharacter);
    const struct {
        std::string cp949;
        QString expected;
    } cases[] = {
        {"\x80", bad},
        {"\xFF", bad},
        {"a\xB0", "a" + bad},                               // lead byte at the end
        {"\xB0 b", bad + " b"},                             // lead byte before a byte that is no trail byte
        {"\xA1[", bad + "["},                               // the ASCII character after it survives
        {"\xB0\0A"s, bad + QChar(0) + "A"},                  // NUL is kept
        {"\xA2\xF0\xB0\xA1", bad + QString::fromUtf8("가")}, // well formed but no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cp949));
        EXPECT_EQ(ToQString(c.cp949), c.expected);
    }
}

// Cells are converted through a table of pairs; it must read every text as the decoder does.
TEST(Codec, Utf8OfEveryPairAndMalformedByteIsTheDecodersReading)
{
    std::string utf8 = "room to be replaced";
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string text = {'a', static_cast<char>(lead), static_cast<char>(trail), 'b'};
            Cp949ToUtf8(text, utf8);
            ASSERT_EQ(utf8, ToQString(text).toUtf8().toStdString()) << testing::PrintToString(text);
        }
    for (const std::string& text : {"\xB0"s, "\xB0\xA1\xB0"s, "\xA2\xF0\xB0\xA1"s, "\xB0\0A"s, "\xFF\xFF\x81"s}) {
        Cp949ToUtf8(text, utf8);
        EXPECT_EQ(utf8, ToQString(text).toUtf8().toStdString()) << testing::PrintToString(text);
    }
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp949("caf\u00E9!"), "caf?!");
    EXPECT_EQ(Utf8ToCp949("\xFF" "a"), "?a"); // invalid UTF-8
}

} // namespace
