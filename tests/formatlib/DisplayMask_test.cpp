/*
 * Tests the mask formatter and the helpers that build masks. FormatByMask splits a mask into a
 * prefix, a core of placeholders and a suffix. A core led by '9' or 'Z' is numeric: the value is
 * read through the digits filter, rounded, grouped and right-aligned. A '#'-led core places the
 * value's text one character per place. Further tests cover formatting into an existing string, a
 * mask rewritten in place, suffix trimming, double-byte characters, exponent-free output and
 * conversion errors. The last groups check FormatNumber, FormatZeroBlank, MaskText, NumberMask,
 * HashMask and MaskFromSample on their own.
 */
#include "ZuLib.h"

#include <gtest/gtest.h>

namespace {

// Lets expected results state their blank count, as in Blanks(5) + "1,234,567.89US$".
std::string Blanks(int count) { return std::string(count, ' '); }

// One case: a value given as text or as a number, the mask, and the exact result.
struct MaskCase {
    Variant value;
    std::string mask;
    std::string expected;
};

// Runs every case through the given formatter, so one table layout serves FormatByMask,
// FormatNumber and FormatZeroBlank. A failure shows the value as text together with the mask.
void ExpectMasked(const std::vector<MaskCase>& cases, std::string (*format)(const Variant&, std::string_view))
{
    for (const MaskCase& c : cases)
        EXPECT_EQ(format(c.value, c.mask), c.expected) << "value «" << c.value.toText() << "» mask «" << c.mask << "»";
}

TEST(FormatByMask, NumericCoresGroupRoundAndCut)
{
    // The core "9#,###,###,###.##" is 17 characters wide. 1234567.891 becomes "1,234,567.89",
    // which is twelve characters, so five blanks lead it and "US$" follows. A '9' core shows "0"
    // for zero or for text without digits, while a 'Z' core shows blanks only.
    ExpectMasked({
        {"1234567.891", "9#,###,###,###.##US$", Blanks(5) + "1,234,567.89US$"},
        {"-12.5", "9#,###,###,###.##US$", Blanks(11) + "-12.50US$"},
        {"0", "9#,###,###,###.##US$", Blanks(13) + "0.00US$"},
        {"1234567.891", "USD 9#,###,###,###.##", "USD " + Blanks(5) + "1,234,567.89"},
        {"-12.5", "USD 9#,###,###,###.##", "USD " + Blanks(11) + "-12.50"},
        {"1234.5", "9#,###", " 1,234"},
        {"1234.99", "9#,###", " 1,234"},
        {"-234.5", "9#,###", "  -234"},      // the sign takes the group mark's place
        {"-0.5", "9#,###.##", "    -0.50"},
        {"12345678", "9#,###", "45,678"},    // surplus digits dropped
        {"-1234", "9##", "234"},             // sign dropped with them
        {"abc", "9#,###", Blanks(5) + "0"},
        {"", "9#,###", Blanks(5) + "0"},
        {"1,234 won", "9#,###", " 1,234"},   // digits filter
        {1234.5, "9#,###.##", " 1,234.50"},
        {"0", "Z#,###", Blanks(6)},
        {"abc", "Z#,###", Blanks(6)},
        {"0.5", "Z#,###.##", Blanks(5) + "0.50"},
        {-7, "$Z#,###.## ", "$" + Blanks(4) + "-7.00"},
        {"0", "$Z#,###.## ", "$" + Blanks(9)},
    }, FormatByMask);
}

TEST(FormatByMask, TextCoresPlaceCharacterByCharacter)
{
    ExpectMasked({
        {"1234567.891", "##########", "1234567.89"},
        {"-12.5", "##########", "-12.5     "},
        {1234567.891, "##########", "1234567.89"},
        {"5", "<R>#####", "<R>5    "},
        {"ab", ">#####", ">ab   "},                 // '>' and '|' do not open a core
        {"ab", "|###", "|ab "},
        {0.125, "#.##", "0..1"},                     // a '#'-led core is a text core, even "#.##"
        {"20030105", "####/##/##", "2003/01/05"},
        {"", "####/##/##", ""},
        {"TBD", "####/##/##", "TBD"},
        {"\xB0\xA1\xB3\xAA", "####/##/##", "\xB0\xA1\xB3\xAA"},
        {"2003-01-05", "####/##/##", "2003/-0/1-"},
        {"2003", "####/##/##", "2003/  /  "},
        {"200301051230", "####/##/##", "2003/01/05"},
        {"0212345678", "###-####-####", "021-2345-678 "},
        {"021234", "###-####-####", "021-234 -    "},
        {"", "###-####-####", ""},
        {"", "####)####-####", ""},
        {"", "###-###", "   -   "},
        {"", "[####/##/##]", "[]"},                  // prefix and suffix on every path
    }, FormatByMask);
}

// The intake formats into the cell it fills: earlier contents never leak through, and a cell may be
// formatted from its own text.
TEST(FormatByMaskInto, OverwritesItsTargetAndMayReadFromIt)
{
    // Each mask is applied three ways, and each result must equal a fresh FormatByMask call. The
    // three ways are: into a string holding longer, unrelated text; into the very string that is
    // the source; and from a number.
    for (const auto& [text, mask] : std::vector<std::pair<std::string, std::string>>{
             {"1234567.891", "9#,###,###.##"}, {"20030105", "####/##/##"}, {"ab", "<R>#####  "}, {"7", "Z##"}}) {
        std::string out = "an earlier, longer text than any result here";
        FormatTextByMaskInto(out, text, mask);
        EXPECT_EQ(out, FormatByMask(text, mask)) << mask;
        // Source and target are now the same string, yet the result must match the one made from a
        // separate copy.
        out = text;
        FormatTextByMaskInto(out, out, mask);
        EXPECT_EQ(out, FormatByMask(text, mask)) << mask;
        FormatByMaskInto(out, 42.5, mask);
        EXPECT_EQ(out, FormatByMask(42.5, mask)) << mask;
    }
}

// A mask's layout is kept between calls: a mask rewritten where it lies, and more masks than are
// kept, are each laid out as they read now.
TEST(FormatByMask, EveryCallReadsTheMaskAsItIsNow)
{
    std::string mask = "9#,###.##";
    const char* const data = mask.data();
    EXPECT_EQ(FormatByMask(1234.5, mask), " 1,234.50");
    mask = "##/##/###";
    // The new mask sits in the same buffer, so only its contents, not its address, tell it apart
    // from the previous one.
    ASSERT_EQ(mask.data(), data);
    EXPECT_EQ(FormatByMask("1234", mask), "12/34/   ");
    // Grouping follows the mask's own comma positions, not groups of three: 1234.5 gives "
    // 12,34.5".
    mask = "Z###,##.#";
    EXPECT_EQ(FormatByMask(1234.5, mask), "  12,34.5");
    EXPECT_EQ(FormatByMask(0, mask), Blanks(9));

    std::vector<std::string> masks;
    // Twenty distinct masks, each used twice. Every one must right-align 7 across its full width,
    // however many masks came before.
    for (int places = 1; places <= 20; ++places)
        masks.push_back("9" + std::string(places, '#'));
    for (int round = 0; round < 2; ++round)
        for (const std::string& each : masks)
            EXPECT_EQ(FormatByMask(7, each), Blanks(static_cast<int>(each.size()) - 1) + "7") << each;
}

TEST(FormatByMask, MaskWithoutPlaceholdersIsItsOwnResult)
{
    // With no placeholder the mask is returned as it stands, whatever the value, and an empty mask
    // gives empty text.
    ExpectMasked({
        {"1234", "no places", "no places"},
        {Variant(), "no places", "no places"},
        {"1234", "", ""},
    }, FormatByMask);
}

TEST(FormatByMask, SuffixLosesTrailingBlanksPrefixKeepsThem)
{
    // In "  9#,###  " the leading blanks stay as prefix and the trailing ones go, giving "
    // 1,234". A trailing tab, carriage return or line feed is dropped the same way.
    ExpectMasked({
        {"1234", "  9#,###  ", "   1,234"},
        {"1234", "9#,###\t\r\n", " 1,234"},
        {"1234", "9#,### kg ", " 1,234 kg"},
    }, FormatByMask);
}

// The two bytes form one character, so the 'Z' inside it never opens a zero-blank core in either
// the prefix or the suffix.
TEST(FormatByMask, DoubleByteCharacterWithTrailByteZStaysInPrefixAndSuffix)
{
    // 0xB0 0x5A is a Hangul syllable whose trail byte is 'Z'.
    ExpectMasked({
        {"1234", "\xB0\x5A 9#,###", "\xB0\x5A  1,234"},
        {"1234", "9#,###\xB0\x5A", " 1,234\xB0\x5A"},
        {"0", "\xB0\x5AZ#,###\xB0\x5A", "\xB0\x5A" + Blanks(6) + "\xB0\x5A"},
    }, FormatByMask);
}

TEST(FormatByMask, NumbersStayFreeOfExponents)
{
    // 1e20 fills all 21 places as plain digits, and 1e-20 rounds to zero under two decimals.
    ExpectMasked({
        {1e-20, "9#,###.##", Blanks(5) + "0.00"},
        {1e20, "#####################", "100000000000000000000"},
        {"0.00000000000000000001", "9.####", "0.0000"},
    }, FormatByMask);
}

TEST(FormatByMask, NumericCoreRejectsTextThatIsNoNumber)
{
    // The digits filter keeps '-' and '.', so "2003-01-05" stays as it is and then fails to
    // convert. The error message quotes that filtered text, not the original.
    for (const char* text : {"2003-01-05", "1.2.3", "12-34"})
        EXPECT_THROW(FormatByMask(text, "9#,###"), NumberConversionError) << text;
    try {
        FormatByMask("2003-01-05", "Z#,###");
        FAIL();
    } catch (const NumberConversionError& error) {
        EXPECT_STREQ(error.what(), "'2003-01-05' is not a valid floating point value");
    }
}

TEST(FormatNumber, LaysTheRoundedValueIntoTheCore)
{
    // FormatNumber works on the core alone. It rounds to four decimals, then lays the digits in
    // from the right and drops surplus leading ones. "##9###" has five digit places, so 1234567
    // keeps 34567 and the '9' is copied in between, giving "349567".
    ExpectMasked({
        {1, "#,###", "    1"},
        {1234.5, "#,###", "1,234"},
        {0.125, "#.##", "0.12"},             // cut after the four-place rounding
        {2.99999, "#.##", "3.00"},
        {5, std::string(30, '#'), Blanks(22) + "5"},
        {7, "#." + std::string(15, '#'), "7.000000000000000"},
        {1234567, "##9###", "349567"},       // a later '9' shows like a group mark
        {12, "#A#", "12A"},                  // a letter goes to the trail
        {3, "abc", "abc0"},
        {-3, "", "0"},
        {"12.5", "##.#", "12.5"},
        {922337203685477.0, std::string(15, '#'), "922337203685477"},
        {922337203685477.0, "#", "7"},
        // Amounts of at most four decimals are laid out from their digits, around the point.
        {0.05, "#.####", "0.0500"},
        {-0.0001, "##.####", "-0.0001"},
        {100, "#,###.##", "  100.00"},
        {-1234.5, "##,###.##", "-1,234.50"},
        {12345678901234.5, "##############.#", "12345678901234.5"},
        {99999999999999.5, "##############.####", "99999999999999.5000"},
    }, FormatNumber);
}

TEST(FormatNumber, RoundsTiesToEven)
{
    // Halves at the fifth decimal go to the even fourth digit: 0.00015 and 0.00025 both give
    // 0.0002. 1.000051, just past half, rounds up.
    ExpectMasked({
        {0.00005, "#.####", "0.0000"},
        {0.00015, "#.####", "0.0002"},
        {0.00025, "#.####", "0.0002"},
        {-0.00035, "##.####", "-0.0004"},
        {1.000051, "#.####", "1.0001"},
    }, FormatNumber);
}

TEST(FormatNumber, BeyondTheFixedPointRangeIsAnInvalidOperation)
{
    // One past 922337203685477, the largest value accepted above, already throws, and so does its
    // negative side. "1,000" fails conversion instead, because FormatNumber does not drop the
    // comma the way FormatByMask's digits filter does.
    EXPECT_THROW(FormatNumber(922337203685478.0, "#"), InvalidFloatOperationError);
    EXPECT_THROW(FormatNumber(-1e15, "#"), InvalidFloatOperationError);
    EXPECT_THROW(FormatByMask(1e16, "9#,###"), InvalidFloatOperationError);
    EXPECT_THROW(FormatNumber("1,000", "#"), NumberConversionError);
}

TEST(FormatZeroBlank, BlanksForZeroElseNumberWithLeadingNine)
{
    // Zero, "0.00" included, gives blanks. Otherwise the mask's first character is replaced by
    // '9', so "$#,###" formats as "9#,###".
    ExpectMasked({
        {0, "Z#,###", Blanks(6)},
        {"0.00", "Z#,###", Blanks(6)},
        {1234, "Z#,###", " 1,234"},
        {5, "$#,###", Blanks(5) + "5"},       // the first character becomes the leading '9'
    }, FormatZeroBlank);
}

TEST(MaskText, FillsHashPlacesInOrder)
{
    struct Case {
        std::string text, mask, expected;
    };
    // Each '#' takes the next character and every other mask character is copied, '9' and 'Z'
    // included. Surplus text is dropped, missing text becomes blanks, and an empty mask returns
    // the text unchanged.
    for (const Case& c : std::vector<Case>{
             {"abc", "", "abc"},
             {"abcdef", "##-##", "ab-cd"},
             {"a", "###", "a  "},
             {"ab", "#9Z#", "a9Zb"},
         })
        EXPECT_EQ(MaskText(c.text, c.mask), c.expected) << c.text << " / " << c.mask;
}

TEST(NumberMask, GroupsIntegerPlacesAndAddsDecimals)
{
    struct Case {
        int intDigits, decimals;
        std::string expected;
    };
    // The '9' is the first integer place and commas group from the right, so 9 places give
    // "9##,###,###". 17 integer places and 15 decimals are kept in full. 18 integer places fall
    // back to "9", and 16 decimals are dropped.
    for (const Case& c : std::vector<Case>{
             {9, 0, "9##,###,###"},
             {10, 2, "9,###,###,###.##"},
             {1, 2, "9.##"},
             {0, 0, "9"},
             {2, 0, "9#"},
             {4, 0, "9,###"},
             {16, 0, "9,###,###,###,###,###"},
             {17, 15, "9#,###,###,###,###,###." + std::string(15, '#')},
             {18, 0, "9"},
             {-1, 1, "9.#"},
             {3, 16, "9##"},
         })
        EXPECT_EQ(NumberMask(c.intDigits, c.decimals), c.expected) << c.intDigits << ", " << c.decimals;
}

TEST(HashMask, CountsHashes)
{
    // Zero and negative counts both give an empty mask.
    EXPECT_EQ(HashMask(14), std::string(14, '#'));
    EXPECT_EQ(HashMask(0), "");
    EXPECT_EQ(HashMask(-3), "");
}

TEST(MaskFromSample, ShapesTheMaskLikeTheSample)
{
    struct Case {
        Variant sample;
        std::string expected;
    };
    // Numeric samples give a '9'-led mask with grouped integer places and the sample's decimals,
    // e.g. "12,345.67" to "9#,###.##", with at most four group marks. Other samples become '#' per
    // byte except separators such as '/', ':' and '-'. Empty and null samples give an empty mask.
    for (const Case& c : std::vector<Case>{
             {"12345", "9#,###"},
             {"1,234", "9,###"},
             {"12,345.67", "9#,###.##"},
             {"1234.56", "9,###.##"},
             {"-1234", "9#,###"},
             {"123", "9##"},
             {"1234567890123456789", "9######,###,###,###,###"}, // at most four group marks
             {1234.5, "9,###.#"},
             {"2003/01/05", "####/##/##"},
             {"12:30", "##:##"},
             {"ABC-12", "###-##"},
             {"a b", "###"},
             {"\xB0\xA1[1]", "#####"},
             {"", ""},
             {Variant(), ""},
         })
        EXPECT_EQ(MaskFromSample(c.sample), c.expected) << c.sample.toText();
}

} // namespace
