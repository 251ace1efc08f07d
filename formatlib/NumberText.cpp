// Number texts: the plain decimal form numbers are written in, and the two readings of texts as
// numbers (the digits filter and the number text).

#include "DecimalDigits.h"
#include "ZuLib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::size_t kNumberTextLimit = 60;
constexpr int kSignificantDigits = 15;

// The digits and exponent of a text "d.ddde+XX".
struct ScientificText {
    char digits[20];
    int count = 0;
    int exponent = 0;

    // Rounds half up at the 15th digit; callers make sure no digit string ends at a midpoint.
    void RoundToSignificantDigits()
    {
        const bool up = digits[kSignificantDigits] >= '5';
        count = kSignificantDigits;
        if (!up)
            return;
        int i = count - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
};

ScientificText ReadScientific(const char* text, const char* end)
{
    ScientificText result;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            result.digits[result.count++] = *p;
    const bool negativeExponent = *++p == '-';
    for (++p; p < end; ++p)
        result.exponent = result.exponent * 10 + (*p - '0');
    if (negativeExponent)
        result.exponent = -result.exponent;
    return result;
}

// A number text taken apart: blanks around, an optional sign, digits with at most one '.', at least
// one digit or the '.'.
struct NumberTextParts {
    bool negative = false;
    std::string_view body; // the digits and the '.'
};

NumberTextParts SplitNumberText(std::string_view text)
{
    NumberTextParts parts;
    std::string_view body = text;
    while (!body.empty() && body.front() == ' ')
        body.remove_prefix(1);
    while (!body.empty() && body.back() == ' ')
        body.remove_suffix(1);
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        parts.negative = body.front() == '-';
        body.remove_prefix(1);
    }
    bool hasPoint = false;
    for (char c : body) {
        if (c == '.' && !hasPoint)
            hasPoint = true;
        else if (!IsDigit(c))
            throw NumberConversionError(text);
    }
    if (body.empty())
        throw NumberConversionError(text);
    parts.body = body;
    return parts;
}

} // namespace

DecimalDigits::DecimalDigits(double value)
{
    if (!std::isfinite(value))
        throw InvalidFloatOperationError();
    negative = std::signbit(value);
    if (value == 0) {
        negative = false;
        exact = true;
        return;
    }
    const double magnitude = std::fabs(value);
    char text[32];
    // Amounts with at most four decimals, the usual case, are read off their scaled integer: a decimal
    // of at most 15 digits that reads back as a double is that double rounded to 15 digits.
    if (magnitude < 1e11) {
        const auto scaled = static_cast<std::uint64_t>(magnitude * 10000.0 + 0.5);
        if (static_cast<double>(scaled) / 10000.0 == magnitude) {
            char* const end = std::to_chars(text, text + sizeof text, scaled).ptr;
            count = static_cast<int>(end - text);
            pointPos = count - 4;
            std::copy(text, end, digits);
            while (digits[count - 1] == '0')
                --count;
            exact = true;
            return;
        }
    }
    const bool normal = magnitude >= std::numeric_limits<double>::min();
    auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    ScientificText scientific = ReadScientific(text, written.ptr);
    // The shortest text S that reads back as a normal double is that double rounded to 15 digits when
    // S has at most 15 digits (15-digit steps are wider than the double's). With 17 digits, or 16 not
    // ending in 5, no 15-digit midpoint lies between S and the value (it would be a shorter or closer S),
    // so rounding S rounds the value. A 16-digit S ending in 5 and subnormals take the exact rounding.
    if (normal && (scientific.count <= kSignificantDigits || scientific.count == 17 || scientific.digits[15] != '5')) {
        exact = scientific.count <= kSignificantDigits;
        if (!exact)
            scientific.RoundToSignificantDigits();
    } else {
        written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kSignificantDigits - 1);
        scientific = ReadScientific(text, written.ptr);
    }
    count = std::min(scientific.count, kSignificantDigits);
    std::copy_n(scientific.digits, count, digits);
    while (count > 1 && digits[count - 1] == '0')
        --count;
    pointPos = scientific.exponent + 1;
}

DecimalDigits::DecimalDigits(std::string_view numberText)
{
    const NumberTextParts parts = SplitNumberText(numberText);
    int significant = 0;      // digits from the first non-zero one on
    int integerDigits = 0;    // of them, those before the point
    int zerosAfterPoint = 0;  // before the first non-zero digit
    bool afterPoint = false;
    bool beyondPrecision = false;
    for (char c : parts.body) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (significant == 0 && c == '0') {
            zerosAfterPoint += afterPoint;
            continue;
        }
        integerDigits += !afterPoint;
        if (significant < kSignificantDigits)
            digits[significant] = c;
        else
            beyondPrecision = beyondPrecision || c != '0';
        ++significant;
    }
    if (significant == 0) {
        exact = true;
        return;
    }
    pointPos = integerDigits > 0 ? integerDigits : -zerosAfterPoint;
    // Up to 15 digits of a normal double read back unchanged; longer texts and the far ends of the
    // range take the way through the double.
    if (beyondPrecision || pointPos > 300 || pointPos < -290) {
        *this = DecimalDigits(TextToFloat(numberText));
        return;
    }
    count = std::min(significant, kSignificantDigits);
    while (digits[count - 1] == '0')
        --count;
    negative = parts.negative;
    exact = true;
}

std::string_view WriteFloatText(const DecimalDigits& number, FloatTextBuffer& buffer)
{
    char* out = buffer.chars;
    if (number.count == 0) {
        *out++ = '0';
        return {buffer.chars, 1};
    }
    if (number.negative)
        *out++ = '-';
    if (number.pointPos <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -number.pointPos, '0');
        out = std::copy_n(number.digits, number.count, out);
    } else if (number.pointPos >= number.count) {
        out = std::copy_n(number.digits, number.count, out);
        out = std::fill_n(out, number.pointPos - number.count, '0');
    } else {
        out = std::copy_n(number.digits, number.pointPos, out);
        *out++ = '.';
        out = std::copy(number.digits + number.pointPos, number.digits + number.count, out);
    }
    return {buffer.chars, static_cast<std::size_t>(out - buffer.chars)};
}

std::string FloatToText(double value)
{
    FloatTextBuffer buffer;
    return std::string(WriteFloatText(DecimalDigits(value), buffer));
}

double TextToFloat(std::string_view text)
{
    const NumberTextParts parts = SplitNumberText(text);
    double value = 0;
    if (parts.body != ".") {
        const char* end = parts.body.data() + parts.body.size();
        const auto parsed = std::from_chars(parts.body.data(), end, value, std::chars_format::fixed);
        if (parsed.ec == std::errc::result_out_of_range) {
            // Too many integer digits for a double is no number; too small a fraction is zero.
            const std::string_view integer = parts.body.substr(0, parts.body.find('.'));
            if (integer.find_first_not_of('0') != std::string_view::npos)
                throw NumberConversionError(text);
            value = 0;
        } else if (parsed.ec != std::errc() || parsed.ptr != end) {
            throw NumberConversionError(text);
        }
    }
    return parts.negative ? -value : value;
}

std::string NumericChars(std::string_view s)
{
    std::string kept(s.size(), '\0');
    const auto end = std::copy_if(s.begin(), s.end(), kept.begin(), [](char c) { return IsDigit(c) || c == '-' || c == '.'; });
    kept.resize(static_cast<std::size_t>(end - kept.begin()));
    return kept.empty() ? std::string("0") : kept;
}

double VarToNumber(const Variant& value)
{
    if (value.isNumber()) {
        // A number's text holds only '-', '.' and digits, so the filter keeps it whole; a text that is
        // the number's shortest reads back as the number itself.
        const DecimalDigits number(value.number());
        if (number.exact)
            return value.number() + 0.0; // -0 reads as 0
        FloatTextBuffer buffer;
        return TextToFloat(WriteFloatText(number, buffer));
    }
    if (value.isText())
        return TextToFloat(NumericChars(value.text()));
    return 0;
}

std::string NumberText(std::string_view s)
{
    while (!s.empty() && IsBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back()))
        s.remove_suffix(1);
    if (s.empty())
        return "0";
    std::string buffer;
    bool negative = false;
    for (char c : s) {
        if (c == '-' && buffer.empty())
            negative = true;
        else if ((IsDigit(c) || c == '.') && buffer.size() < kNumberTextLimit)
            buffer += c;
    }
    if (buffer.find('.') == std::string::npos)
        buffer.append(".0", 0, std::min<std::size_t>(2, kNumberTextLimit - buffer.size()));
    if (negative) {
        buffer.insert(buffer.begin(), '-');
        buffer.resize(std::min(buffer.size(), kNumberTextLimit));
    }
    return buffer;
}

int NumTextToInt(std::string_view s)
{
    const double value = std::trunc(TextToFloat(NumberText(s)));
    // 2^63: the first magnitude a 64-bit integer cannot hold.
    constexpr double kInt64Limit = 9223372036854775808.0;
    if (!(value >= -kInt64Limit && value < kInt64Limit))
        throw InvalidFloatOperationError();
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}
