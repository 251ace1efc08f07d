#include "CellText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Blanks and control characters go from the end, however long their run; a double-byte
// character's bytes, all above 0x80, and marks from '!' on stay.
TEST(CellText, TrimRightBlanksDropsBlanksAndControlsOnly)
{
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},
        {"        ", ""},
        {"abc" + std::string(21, ' '), "abc"},
        {"abc\t\r\n \x01\x1F" + std::string(8, ' '), "abc"},
        {"12345678" + std::string(16, ' '), "12345678"},
        {"x!       ", "x!"},
        {std::string("\xC7\xD1\xB1\xB9") + "          ", "\xC7\xD1\xB1\xB9"},
        {std::string("\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"), "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"},
        {std::string("a\x7F       "), "a\x7F"},
        {"   lead", "   lead"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimRightBlanks(c.text), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(TrimBlanks("  \t mid dle \r\n"), "mid dle");
}

} // namespace
