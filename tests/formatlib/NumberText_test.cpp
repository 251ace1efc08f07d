/*
 * Tests the number text helpers. NumericChars keeps digits, '-' and '.'. NumberText normalises
 * into a 60-character buffer. NumTextToInt reads an integer. VarToNumber reads values through the
 * filter. FilteredNumber must match TextToFloat on the filtered text. TextToFloat is a strict
 * parser, and FloatToText writes 15 significant digits with no exponent. Random inputs check that
 * the two readings agree bit for bit.
 */
#include "ZuLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(NumberText, BothReadingsOfTheSameTexts)
{
    struct Case {
        std::string input, numericChars, numberText;
        int asInt;
    };
    // NumberText keeps at most a leading minus and adds ".0" when no point is present, so "12-34"
    // gives "1234.0". NumTextToInt cuts toward zero and keeps 32 bits, so 2147483648 wraps to the
    // lowest int.
    for (const Case& c : std::vector<Case>{
             {"", "0", "0", 0},
             {"abc", "0", ".0", 0},
             {"-12.5", "-12.5", "-12.5", -12},
             {"12-34", "12-34", "1234.0", 1234},
             {" 1,234 ", "1234", "1234.0", 1234},
             {"x-5", "-5", "-5.0", -5},
             {"--5", "--5", "-5.0", -5},
             {"2003-01-05", "2003-01-05", "20030105.0", 20030105},
             {"  \t ", "0", "0", 0},
             {"3.99", "3.99", "3.99", 3},
             {"-3.99", "-3.99", "-3.99", -3},
             {"4294967296", "4294967296", "4294967296.0", 0},       // only the low 32 bits remain
             {"2147483648", "2147483648", "2147483648.0", -2147483647 - 1},
         }) {
        EXPECT_EQ(NumericChars(c.input), c.numericChars) << c.input;
        EXPECT_EQ(NumberText(c.input), c.numberText) << c.input;
        EXPECT_EQ(NumTextToInt(c.input), c.asInt) << c.input;
    }
}

TEST(NumberText, BufferHoldsSixtyCharacters)
{
    // The sign counts within the 60 characters. Fifty-nine digits leave room only for ".", so the
    // appended ".0" is cut to fit.
    const std::string seventyDigits(70, '7');
    EXPECT_EQ(NumberText(seventyDigits), std::string(60, '7'));
    EXPECT_EQ(NumberText("-" + seventyDigits), "-" + std::string(59, '7'));
    EXPECT_EQ(NumberText(std::string(59, '7')), std::string(59, '7') + ".");
    EXPECT_EQ(NumberText(std::string(58, '7')), std::string(58, '7') + ".0");
}

TEST(NumTextToInt, FailsOnTwoDotsAndBeyondSixtyFourBits)
{
    EXPECT_THROW(NumTextToInt("1.2.3"), NumberConversionError);
    // Seventy digits exceed 64 bits, which is a range error rather than a conversion error.
    EXPECT_THROW(NumTextToInt(std::string(70, '7')), InvalidFloatOperationError);
}

TEST(VarToNumber, ReadsThroughTheDigitsFilter)
{
    struct Case {
        Variant value;
        double expected;
    };
    // A double reads as its 15-digit text would, so 1/3 gives 0.333333333333333 and 0.1+0.7 gives
    // exactly 0.8. 9007199254740993 reads as the nearest double, 9007199254740992.
    for (const Case& c : std::vector<Case>{
             {"", 0}, {"abc", 0}, {".", 0}, {Variant(), 0}, {"1,250.00", 1250}, {"x-5", -5},
             {1234.5, 1234.5}, {1.0 / 3, 0.333333333333333}, {"5.", 5}, {".5", 0.5},
             {0.1 + 0.7, 0.8}, {"- 1,250.5", -1250.5},
             // Either side of 15 significant digits, 22 decimals and 19 digits in all.
             {"123456789012345", 123456789012345.0}, {"1,234,567,890,123,456", 1234567890123456.0},
             {"9007199254740993", 9007199254740992.0}, {"0.0000000000000000000001", 1e-22},
             {"0.00000000000000000000001", 1e-23}, {"000000000000000000000012.5", 12.5},
         })
        EXPECT_EQ(VarToNumber(c.value), c.expected) << c.value.toText();
}

TEST(VarToNumber, RaisesTheConversionErrorWithTheFilteredText)
{
    // Each of these survives the filter and then fails to convert, and the message quotes the
    // filtered text.
    for (const char* text : {"-", "1.2.3", "12-34", "--5"})
        EXPECT_THROW(VarToNumber(text), NumberConversionError) << text;
    try {
        VarToNumber("on 2003-01-05");
        FAIL();
    } catch (const NumberConversionError& error) {
        EXPECT_STREQ(error.what(), "'2003-01-05' is not a valid floating point value");
    }
}

// FilteredNumber reads the usual texts on a short way of its own; every text reads as its filtered
// text does, to the bit, or fails alike.
TEST(FilteredNumber, ReadsEveryTextAsTheFilteredTextReads)
{
    // Raw bytes are compared so -0 and 0 differ. Errors other than conversion errors escape and
    // fail the test.
    const auto reading = [](auto read, const std::string& text) {
        try {
            const double value = read(text);
            return std::string(reinterpret_cast<const char*>(&value), sizeof value);
        } catch (const NumberConversionError&) {
            return std::string("fails");
        }
    };
    const auto filtered = [](const std::string& text) { return FilteredNumber(text); };
    const auto general = [](const std::string& text) { return TextToFloat(NumericChars(text)); };
    // Edge texts: lone signs and points, integers past 16 digits, decimals past 22, leading zeros,
    // many group marks and a trailing minus.
    std::vector<std::string> texts = {
        "        36,164.88", "-0", "-.", ".", "-", "- 5", "5-", "1.2.3", "9007199254740993", "999999999999999.9",
        "0.1234567890123456789012", "12345678901234567890", "18446744073709551617", "       ", "\t-12",
        "0000000000000000000000001.5", "1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0.5", "        -", "x.5-",
    };
    std::mt19937 random(2003);
    // Digits are weighted up, with blanks, commas, points, signs and 'x' to be filtered; lengths
    // run from 0 to 25.
    const std::string alphabet = "0123456789012345678901234567890123456789   ,,..-+x";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 26, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts)
        EXPECT_EQ(reading(filtered, text), reading(general, text)) << "«" << text << "»";
}

// A number reads as its text does, without writing the text: amounts, computed results and doubles
// of every magnitude.
TEST(VarToNumber, ReadsANumberAsItsTextReads)
{
    std::mt19937_64 random(2003);
    std::vector<double> numbers = {0.1 + 0.2, 1234567.89 - 1234.56, 999999999999999.9, 99999999999.99995, 1e-22,
                                   5e-324, 1.0 / 3, -2.5, 1e15, 123456789012345678.0};
    for (int i = 0; i < 20000; ++i) {
        const double a = static_cast<double>(random() % 10'000'000'000) / 100;
        const double b = static_cast<double>(random() % 10'000'000) / 100;
        // Two-decimal amounts are combined in long double and rounded once, giving realistic
        // computed results.
        numbers.push_back(static_cast<double>(static_cast<long double>(a) - b));
        numbers.push_back(static_cast<double>(static_cast<long double>(a) * b));
        // A random 53-bit mantissa scaled by 2 to the power -150 through 49 covers a wide range of
        // magnitudes.
        numbers.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150));
    }
    for (const double number : numbers) {
        const double read = VarToNumber(number);
        const double fromText = TextToFloat(FloatToText(number));
        EXPECT_EQ(std::memcmp(&read, &fromText, sizeof read), 0) << FloatToText(number);
    }
}

TEST(TextToFloat, AcceptsExactlyPlainNumberTexts)
{
    // Surrounding blanks, a leading sign and a lone point are accepted. 400 zeros then a 1
    // underflow to 0 rather than failing. Exponents, inner blanks, hex, "inf" and a 401-digit
    // integer are refused.
    EXPECT_EQ(TextToFloat(" 5 "), 5);
    EXPECT_EQ(TextToFloat("-.5"), -0.5);
    EXPECT_EQ(TextToFloat("+5"), 5);
    EXPECT_EQ(TextToFloat("."), 0);
    EXPECT_EQ(TextToFloat("0." + std::string(400, '0') + "1"), 0);
    for (const std::string& text : {std::string(""), std::string("-"), std::string("1e5"), std::string("1 5"),
                                    std::string("0x10"), std::string("inf"), "1" + std::string(400, '0')})
        EXPECT_THROW(TextToFloat(text), NumberConversionError) << text;
}

TEST(FloatToText, PlainDecimalWithFifteenDigitsAndNoExponent)
{
    struct Case {
        double value;
        std::string expected;
    };
    // Past 15 significant digits the text is rounded and zero-filled: 123456789012345678 gives
    // "123456789012346000". -0 prints as "0", and 5e-324 is written with every leading zero.
    for (const Case& c : std::vector<Case>{
             {0, "0"}, {-0.0, "0"}, {1234567.891, "1234567.891"}, {-12.5, "-12.5"}, {0.1 + 0.2, "0.3"},
             {1.0 / 3, "0.333333333333333"}, {1e15, "1000000000000000"},
             {123456789012345678.0, "123456789012346000"}, {1e-20, "0.00000000000000000001"},
             {1234.5678, "1234.5678"}, {123456789.12345679, "123456789.123457"},
             // Shortest texts of 16 digits ending in 5: the double itself decides the direction.
             {324269040686.7125, "324269040686.713"}, {639873865188.7975, "639873865188.797"},
             {5e-324, "0." + std::string(323, '0') + "494065645841247"},
             {1234567.89 - 1234.56, "1233333.33"},
             {12345678901.03125, "12345678901.0312"}, // exactly halfway at the 15th digit: to even
             {999999999999999.9, "1000000000000000"},
         }) {
        EXPECT_EQ(FloatToText(c.value), c.expected);
        // Within the fixed-point range the number and its text show alike under a numeric mask.
        if (std::fabs(c.value) < 1e14) {
            EXPECT_EQ(FormatByMask(c.value, "9#,###.####"), FormatByMask(c.expected, "9#,###.####")) << c.expected;
        }
    }
    // Infinity and NaN have no plain decimal text and raise an invalid operation.
    EXPECT_THROW(FloatToText(std::numeric_limits<double>::infinity()), InvalidFloatOperationError);
    EXPECT_THROW(FloatToText(std::numeric_limits<double>::quiet_NaN()), InvalidFloatOperationError);
}

} // namespace
