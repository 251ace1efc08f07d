/*
 * Checks the string helpers from ZuLib.h: prefix tests, padding and alignment to a width,
 * repetition, blank tests, word wrapping, counting and replacing substrings, and splitting a line
 * into a fixed set of slots. Each test feeds literal inputs and compares exact outputs. The
 * expected strings pin down the edge cases, such as negative counts giving empty text and a split
 * clearing every slot it does not fill.
 */
#include "ZuLib.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(TextHelpers, StartsWith)
{
    EXPECT_TRUE(StartsWith("<GTL3>", "<GTL"));
    // An empty prefix matches any text, and matching is case sensitive.
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_FALSE(StartsWith("<gtl3>", "<GTL"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
}

TEST(TextHelpers, PadCopy)
{
    struct Case {
        std::string s;
        int from, count;
        std::string expected;
    };
    // PadCopy copies count characters from a 1-based From and pads past the end with blanks. For
    // example, "abc" from 2 for 5 gives "bc" and three blanks. From 4, just past the end, gives
    // only blanks, while From 6 gives nothing.
    for (const Case& c : std::vector<Case>{
             {"abc", 2, 5, "bc   "},
             {"abc", 1, 0, ""},
             {"abc", 1, -2, ""},
             {"abc", 4, 2, "  "},
             {"abc", 0, 3, "ab"},  // a From below 1 shortens the result
             {"abc", -1, 3, "a"},
             {"abc", 6, 2, ""},
         })
        EXPECT_EQ(PadCopy(c.s, c.from, c.count), c.expected) << c.s << " " << c.from << " " << c.count;
}

TEST(TextHelpers, AlignRightAndCenter)
{
    // AlignRight keeps the text's own leading and trailing blanks and pads on the left only.
    // Over-long text keeps its first width characters, and a negative width gives empty text.
    EXPECT_EQ(AlignRight("  ab", 5), "   ab");
    EXPECT_EQ(AlignRight("ab ", 5), "  ab ");
    EXPECT_EQ(AlignRight("abcdef", 4), "abcd");
    EXPECT_EQ(AlignRight("ab", -1), "");
    // AlignCenter puts the odd blank on the right: "ab" in 7 leaves 5 blanks, split as 2 on the
    // left and 3 on the right.
    EXPECT_EQ(AlignCenter("ab", 7), "  ab   ");
    EXPECT_EQ(AlignCenter(" ab  ", 4), " ab ");
    EXPECT_EQ(AlignCenter("abcdef", 4), "abcd");
    EXPECT_EQ(AlignCenter("", 3), "   ");
}

TEST(TextHelpers, RepeatTextAndIsBlank)
{
    // With empty text RepeatText repeats a blank, so 3 gives three blanks.
    EXPECT_EQ(RepeatText(3, ""), "   ");
    EXPECT_EQ(RepeatText(2, "ab"), "abab");
    EXPECT_EQ(RepeatText(0, "x"), "");
    EXPECT_EQ(RepeatText(-1, "x"), "");
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_FALSE(IsBlank(" a"));
    // Bytes above 0x7F count as text, never as blanks.
    EXPECT_FALSE(IsBlank("\xB0\xA1"));
}

TEST(TextHelpers, WrapWords)
{
    // Each word keeps the blank after it, so "one two " fills the width of 8 exactly and a break
    // comes before "three".
    EXPECT_EQ(WrapWords("one two three", 8), "one two \rthree");
    EXPECT_EQ(WrapWords("abcdefghij", 4), "\rabcdefghij"); // a first word too long starts with a break
    EXPECT_EQ(WrapWords("a\r\nb", 10), "a  b");             // line breaks become blanks
    // The trailing line break becomes a blank. "ab " fills the width of 3, then a break comes
    // before "cd ".
    EXPECT_EQ(WrapWords("ab cd\r", 3), "ab \rcd ");
    EXPECT_EQ(WrapWords("", 5), "");
}

TEST(TextHelpers, CountOccurrences)
{
    EXPECT_EQ(CountOccurrences("a\rb", "\r"), 1);
    // Overlapping matches are counted: "aa" is found at offsets 0, 1 and 2 of "aaaa".
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 3);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    EXPECT_EQ(CountOccurrences("ab", "abc"), 0);
    // Counting is case sensitive, unlike ReplaceAllText below.
    EXPECT_EQ(CountOccurrences("aA", "a"), 1);
}

TEST(TextHelpers, ReplaceAllText)
{
    struct Case {
        std::string s, oldText, newText, expected;
    };
    // Matching ignores case ("LL" replaces "ll"), and the search resumes after the inserted text.
    // An empty search text leaves the input unchanged.
    for (const Case& c : std::vector<Case>{
             {"a<R>b<r>", "<R>", "", "ab"},
             {"x", "x", "xx", "xx"},          // inserted text is not searched again
             {"%0001", "%00", "%", "%01"},
             {"abc", "", "z", "abc"},
             {"Hello", "LL", "l", "Helo"},
             {"\xB0\x61", "A", "-", "\xB0-"},  // the trail byte of a Korean character matches too
             {"\xB0\xA1x\xB0\xA1", "\xB0\xA1", "k", "kxk"},
         })
        EXPECT_EQ(ReplaceAllText(c.s, c.oldText, c.newText), c.expected) << c.s;
}

TEST(SplitBySeparator, FieldsBetweenSeparators)
{
    struct Case {
        std::string s, sep;
        std::vector<std::string> fields;
    };
    // An empty input still gives one empty field, and a trailing separator gives a trailing empty
    // field. An empty or multi-character separator splits nothing and returns 0.
    for (const Case& c : std::vector<Case>{
             {"a^b^^c", "^", {"a", "b", "", "c"}},
             {"", "^", {""}},
             {"a^b^", "^", {"a", "b", ""}},
             {"a^b", "", {}},
             {"a^b", "^^", {}},
         }) {
        // The slots start as "old" so the loop below proves that every slot past the count is
        // cleared.
        std::array<std::string, 6> parts;
        parts.fill("old");
        const int count = SplitBySeparator(c.s, c.sep, parts);
        ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.s;
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i], i < c.fields.size() ? c.fields[i] : "") << c.s << " slot " << i;
    }
}

TEST(SplitBySeparator, StopsAtTheLastSlot)
{
    std::vector<std::string> parts(2);
    // With two slots the text after the second field is dropped, not joined into the last slot.
    EXPECT_EQ(SplitBySeparator("a^b^c^d", "^", parts), 2);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitBySeparator("a^b", "^", std::span<std::string>()), 0);
}

TEST(SplitCommaQuoted, QuotesGroupAndAreDropped)
{
    struct Case {
        std::string s;
        std::vector<std::string> fields;
    };
    // A quote of either kind starts a group in which commas do not split. The quotes themselves
    // are dropped, and an unclosed quote runs to the end of the text.
    for (const Case& c : std::vector<Case>{
             {"<TITLE>,'Sales, 2003',x", {"<TITLE>", "Sales, 2003", "x"}},
             {"<TITLE>,\"Sales, 2003\",x", {"<TITLE>", "Sales, 2003", "x"}},
             {"a,'b", {"a", "b"}},
             {"a,b,", {"a", "b", ""}},
             {"", {""}},
             {"ab'c,d'e", {"abc,de"}},
             {"a,'", {"a"}},
             {"a,\"b'", {"a", "b"}},  // either quote closes
         }) {
        std::array<std::string, 6> parts;
        parts.fill("old");
        const int count = SplitCommaQuoted(c.s, parts);
        ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.s;
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i], i < c.fields.size() ? c.fields[i] : "") << c.s << " slot " << i;
    }
}

TEST(SplitCommaQuoted, StopsAtTheLastSlot)
{
    std::vector<std::string> parts(2);
    // SplitCommaQuoted also drops fields beyond the last slot.
    EXPECT_EQ(SplitCommaQuoted("a,b,c", parts), 2);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b"}));
}

} // namespace
