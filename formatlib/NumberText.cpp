// Number texts: the plain decimal form numbers are written in, and the two readings of texts as
// numbers (the digits filter and the number text).

#include "DecimalDigits.h"
#include "ZuLib.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsNumericChar(char c) { return IsDigit(c) || c == '-' || c == '.'; }

// A digit's value; above 9 for any other character.
unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; }

// Blanks, as they stand before a right-aligned amount, passed over eight at a time.
const char* SkipBlanks(const char* p, const char* end)
{
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    for (std::uint64_t word; end - p >= static_cast<std::ptrdiff_t>(sizeof word); p += sizeof word) {
        std::memcpy(&word, p, sizeof word);
        if (word != kBlanks) {
            // The first byte in memory that is no blank is the lowest differing byte on a little-endian
            // machine, the highest on a big-endian one.
            const std::uint64_t differences = word ^ kBlanks;
            const int bits = std::endian::native == std::endian::little ? std::countr_zero(differences)
                                                                        : std::countl_zero(differences);
            return p + bits / 8;
        }
    }
    while (p != end && *p == ' ')
        ++p;
    return p;
}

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

// Blanks around and an optional sign taken off; the body is not checked yet.
NumberTextParts SplitSign(std::string_view text)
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
    parts.body = body;
    return parts;
}

NumberTextParts SplitNumberText(std::string_view text)
{
    const NumberTextParts parts = SplitSign(text);
    bool hasPoint = false;
    for (char c : parts.body) {
        if (c == '.' && !hasPoint)
            hasPoint = true;
        else if (!IsDigit(c))
            throw NumberConversionError(text);
    }
    if (parts.body.empty())
        throw NumberConversionError(text);
    return parts;
}

// The powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual amounts, of at most 15 significant digits and 22 decimals, read without the general
// conversion: their digits as an integer and the power of ten are exact doubles, so the one division
// rounds exactly as the conversion of the text would.
class ShortDecimal {
public:
    void AddDigit(unsigned digit)
    {
        digits_ = digits_ * 10 + digit;
        ++count_;
    }
    void AddPoint()
    {
        hasPoint_ = true;
        countAtPoint_ = count_;
    }
    bool HasPoint() const { return hasPoint_; }
    bool Empty() const { return count_ == 0 && !hasPoint_; }
    // False when there are too many digits or decimals for this reading. Up to 19 digits the integer
    // cannot wrap, and below 10^15 it has at most 15 significant digits.
    bool Read(double& value) const
    {
        constexpr std::uint64_t kSignificantLimit = 1'000'000'000'000'000;
        const int decimals = hasPoint_ ? count_ - countAtPoint_ : 0;
        if (count_ > 19 || digits_ >= kSignificantLimit || decimals >= static_cast<int>(std::size(kExactPowersOfTen)))
            return false;
        value = static_cast<double>(digits_) / kExactPowersOfTen[decimals];
        return true;
    }

private:
    std::uint64_t digits_ = 0;
    int count_ = 0;
    int countAtPoint_ = 0;
    bool hasPoint_ = false;
};

// A body that SplitNumberText accepted.
bool ReadShortBody(std::string_view body, double& value)
{
    ShortDecimal number;
    for (char c : body) {
        if (c == '.')
            number.AddPoint();
        else
            number.AddDigit(DigitValue(c));
    }
    return number.Read(value);
}

// TextToFloat(NumericChars(S)) for the usual texts, where the kept characters are an optional leading
// '-' and a short body (or nothing, which reads as 0). False for any other text.
bool ReadShortFiltered(std::string_view s, double& value)
{
    // The characters the filter drops (blanks, ',' marks) are passed over wherever they stand; a '-'
    // is kept only before the body.
    const char* const end = s.data() + s.size();
    const char* p = SkipBlanks(s.data(), end);
    while (p != end && !IsNumericChar(*p))
        ++p;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    ShortDecimal number;
    for (; p != end; ++p) {
        const char c = *p;
        if (const unsigned digit = DigitValue(c); digit <= 9) {
            number.AddDigit(digit);
        } else if (c == '.') {
            if (number.HasPoint())
                return false;
            number.AddPoint();
        } else if (c == '-') {
            return false;
        }
    }
    if (number.Empty()) {
        value = 0;
        return !negative;
    }
    if (!number.Read(value))
        return false;
    value = negative ? -value : value;
    return true;
}

// Rounds a magnitude from 1 up to 10^15 to 15 significant digits: Digits receives the rounded value
// x 10^Decimals. The scaled magnitude is High + Low exactly, so its nearest integer is found without
// error. False at an exact tie, which the general rounding decides.
bool RoundToSignificantDigits(double magnitude, std::uint64_t& digits, int& decimals)
{
    int exponent = 0; // the magnitude lies in [10^exponent, 10^(exponent + 1))
    while (exponent < kSignificantDigits - 1 && magnitude >= kExactPowersOfTen[exponent + 1])
        ++exponent;
    decimals = kSignificantDigits - 1 - exponent;
    const double power = kExactPowersOfTen[decimals];
    const double high = magnitude * power;
    const double low = std::fma(magnitude, power, -high);
    const double nearest = std::nearbyint(high);
    // high - nearest is exact and within 0.5; below 10^15 low is within 1/16.
    const double offset = (high - nearest) + low;
    if (offset == 0.5 || offset == -0.5)
        return false;
    digits = static_cast<std::uint64_t>(nearest) + (offset > 0.5 ? 1 : 0) - (offset < -0.5 ? 1 : 0);
    return true;
}

// A magnitude rounded to 15 significant digits as Scaled / 10^Decimals, for the usual magnitudes:
// amounts with at most four decimals as their scaled integer, other magnitudes from 1 up to 10^15,
// computed amounts above all, rounded on their scaled value. False for the others.
bool ScaleToSignificantDigits(double magnitude, std::uint64_t& scaled, int& decimals)
{
    decimals = 4;
    if (ScaleAmount(magnitude, scaled))
        return true;
    return magnitude >= 1 && magnitude < 1e15 && RoundToSignificantDigits(magnitude, scaled, decimals);
}

// TextToFloat(WriteFloatText(Number)): with at most 22 decimals, its digits read as ShortDecimal reads
// their text, without the text.
double ReadBack(const DecimalDigits& number)
{
    const int decimals = number.count - number.pointPos;
    if (decimals < 0 || decimals >= static_cast<int>(std::size(kExactPowersOfTen))) {
        FloatTextBuffer buffer;
        return TextToFloat(WriteFloatText(number, buffer));
    }
    std::uint64_t digits = 0;
    for (int i = 0; i < number.count; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(number.digits[i] - '0');
    const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[decimals];
    return number.negative ? -magnitude : magnitude;
}

} // namespace

bool ScaleAmount(double magnitude, std::uint64_t& scaled)
{
    // A decimal of at most 15 digits that reads back as a double is that double rounded to 15 digits.
    if (!(magnitude < 1e11))
        return false;
    scaled = static_cast<std::uint64_t>(magnitude * 10000.0 + 0.5);
    return static_cast<double>(scaled) / 10000.0 == magnitude;
}

bool IsKeptWholeByFilter(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsNumericChar);
}

double FilteredNumber(std::string_view s)
{
    double value = 0;
    if (ReadShortFiltered(s, value))
        return value;
    return TextToFloat(NumericChars(s));
}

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
    std::uint64_t scaled = 0;
    int decimals = 0;
    if (ScaleToSignificantDigits(magnitude, scaled, decimals)) {
        exact = static_cast<double>(scaled) / kExactPowersOfTen[decimals] == magnitude;
        // The trailing zeros go before the digits are written.
        for (; scaled % 10000 == 0; scaled /= 10000)
            decimals -= 4;
        for (; scaled % 10 == 0; scaled /= 10)
            --decimals;
        count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
        pointPos = count - decimals;
        return;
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
    // The body is checked as SplitNumberText checks it, in the same passes that read its digits.
    const NumberTextParts parts = SplitSign(numberText);
    if (!ReadBody(parts.body, parts.negative, numberText))
        throw NumberConversionError(numberText);
}

std::optional<DecimalDigits> DecimalDigits::FromPlainText(std::string_view text)
{
    const bool isNegative = !text.empty() && text.front() == '-';
    DecimalDigits number;
    if (!number.ReadBody(text.substr(isNegative ? 1 : 0), isNegative, text))
        return std::nullopt;
    return number;
}

bool DecimalDigits::ReadBody(std::string_view body, bool isNegative, std::string_view numberText)
{
    if (body.empty())
        return false;
    // Leading zeros, the integer digits, the point, the zeros after it when no digit came yet, and
    // the decimals, each in its own loop. Of the significant digits (from the first non-zero one on)
    // the first 15 are kept; the others only tell whether they are all zeros.
    const char* p = body.data();
    const char* const end = p + body.size();
    int significant = 0;
    bool beyondPrecision = false;
    const auto take = [&](char c) {
        if (significant < kSignificantDigits)
            digits[significant] = c;
        else
            beyondPrecision = beyondPrecision || c != '0';
        ++significant;
    };
    while (p != end && *p == '0')
        ++p;
    for (; p != end && IsDigit(*p); ++p)
        take(*p);
    const int integerDigits = significant;
    int zerosAfterPoint = 0; // before the first non-zero digit
    if (p != end && *p == '.') {
        ++p;
        if (significant == 0)
            for (; p != end && *p == '0'; ++p)
                ++zerosAfterPoint;
        for (; p != end && IsDigit(*p); ++p)
            take(*p);
    }
    if (p != end)
        return false;
    if (significant == 0) {
        exact = true;
        return true;
    }
    pointPos = integerDigits > 0 ? integerDigits : -zerosAfterPoint;
    // Up to 15 digits of a normal double read back unchanged; longer texts and the far ends of the
    // range take the way through the double.
    if (beyondPrecision || pointPos > 300 || pointPos < -290) {
        *this = DecimalDigits(TextToFloat(numberText));
        return true;
    }
    count = std::min(significant, kSignificantDigits);
    while (digits[count - 1] == '0')
        --count;
    negative = isNegative;
    exact = true;
    return true;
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
    if (parts.body != "." && !ReadShortBody(parts.body, value)) {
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
    if (IsKeptWholeByFilter(s))
        return std::string(s);
    std::string kept(s.size(), '\0');
    const auto end = std::copy_if(s.begin(), s.end(), kept.begin(), IsNumericChar);
    kept.resize(static_cast<std::size_t>(end - kept.begin()));
    return kept.empty() ? std::string("0") : kept;
}

double VarToNumber(const Variant& value)
{
    if (value.isNumber()) {
        // A number's text holds only '-', '.' and digits, so the filter keeps it whole; a text that is
        // the number's shortest reads back as the number itself. The text of the usual numbers is
        // their scaled integer over a power of ten, both exact doubles: the division rounds as the
        // reading of the text does, and gives the number itself when the digits are exact.
        std::uint64_t scaled = 0;
        int decimals = 0;
        const double magnitude = std::fabs(value.number());
        if (magnitude != 0 && std::isfinite(magnitude) && ScaleToSignificantDigits(magnitude, scaled, decimals)) {
            const double read = static_cast<double>(scaled) / kExactPowersOfTen[decimals];
            return std::signbit(value.number()) ? -read : read;
        }
        const DecimalDigits number(value.number());
        if (number.exact)
            return value.number() + 0.0; // -0 reads as 0
        return ReadBack(number);
    }
    if (value.isText())
        return FilteredNumber(value.text());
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
