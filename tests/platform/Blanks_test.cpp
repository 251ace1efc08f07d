#include "Blanks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Blanks and control characters go, however long their run; a double-byte character's bytes, all
// above 0x80, and marks from '!' on stay. Spaces alone: a control character at either end is text.
TEST(Blanks, EachTrimDropsItsOwnBlanksOnly)
{
    using Trim = std::string_view (*)(std::string_view);
    const struct {
        Trim trim;
        std::string text;
        std::string trimmed;
    } cases[] = {
        {TrimRightBlanks, "", ""},
        {TrimRightBlanks, "        ", ""},
        {TrimRightBlanks, "abc" + std::string(21, ' '), "abc"},
        {TrimRightBlanks, "abc\t\r\n \x01\x1F" + std::string(8, ' '), "abc"},
        {TrimRightBlanks, "12345678" + std::string(16, ' '), "12345678"},
        {TrimRightBlanks, "x!       ", "x!"},
        {TrimRightBlanks, std::string("\xC7\xD1\xB1\xB9") + "          ", "\xC7\xD1\xB1\xB9"},
        {TrimRightBlanks, "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1", "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"},
        {TrimRightBlanks, "a\x7F       ", "a\x7F"},
        {TrimRightBlanks, "   lead", "   lead"},
        {TrimLeftBlanks, "\x01\t lead \r", "lead \r"},
        {TrimBlanks, "  \t mid dle \r\n", "mid dle"},
        {TrimSpaces, "", ""},
        {TrimSpaces, "     ", ""},
        {TrimSpaces, "  mid dle  ", "mid dle"},
        {TrimSpaces, " \tcell\r ", "\tcell\r"},
        {TrimSpaces, " \xC7\xD1 ", "\xC7\xD1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.trim(c.text), c.trimmed) << '"' << c.text << '"';
}

} // namespace
