#pragma once
// Internal to the formatting library: a finite number as its 15 significant decimal digits, the form
// every number text of the library is written from, and the digits filter's reading of texts.

#include <cstdint>
#include <optional>
#include <string_view>

struct DecimalDigits {
    char digits[16];  // significant digits, no trailing zeros
    int count = 0;    // 0 for zero
    int pointPos = 0; // value = 0.digits x 10^pointPos
    bool negative = false;
    bool exact = false; // the digits read back as the value itself

    // Throws InvalidFloatOperationError for infinity or NaN.
    explicit DecimalDigits(double value);
    // The digits of TextToFloat(NumberText), read from the text itself where that gives the same
    // digits. Throws NumberConversionError as TextToFloat.
    explicit DecimalDigits(std::string_view numberText);

    // The digits of a text the digits filter keeps whole that is a number: an optional '-', then
    // digits with at most one '.'. Nothing for any other text, which the constructor reads.
    static std::optional<DecimalDigits> FromPlainText(std::string_view text);

private:
    DecimalDigits() = default;
    // Reads Body, digits with at most one '.'; false when it is empty or holds anything else.
    // NumberText is the whole text, read through the double at the far ends of the range.
    bool ReadBody(std::string_view body, bool isNegative, std::string_view numberText);
};

// Room for the plain text of any double: "-0." + 323 zeros + 15 digits.
struct FloatTextBuffer {
    char chars[352];
};

// The plain text of FloatToText written into Buffer; the view points into it.
std::string_view WriteFloatText(const DecimalDigits& number, FloatTextBuffer& buffer);

// Magnitude x 10^4 as Scaled, when that is a whole number that reads back as Magnitude and
// Magnitude is below 10^11: an amount of at most four decimals, its 15-digit rounding exact.
bool ScaleAmount(double magnitude, std::uint64_t& scaled);

// True when the digits filter keeps S whole: S is not empty and holds only '-', '.' and digits.
bool IsKeptWholeByFilter(std::string_view s);
