// Display masks: a mask's prefix, core and suffix, and the treatments of text and numeric cores.

#include "DecimalDigits.h"
#include "ZuLib.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace {

constexpr int kIntegerPadding = 22;
constexpr int kFixedDecimals = 4;
constexpr std::uint64_t kFixedPointLimit = 9223372036854775807ULL;

// Mask characters are classified on every call, hence tables.
enum class MaskByte : unsigned char { Other, Placeholder, LeadByte };

constexpr auto kMaskBytes = [] {
    std::array<MaskByte, 256> table{};
    for (unsigned char c : {'#', '9', 'Z'})
        table[c] = MaskByte::Placeholder;
    for (int c = 0x81; c <= 0xFE; ++c)
        table[c] = MaskByte::LeadByte;
    return table;
}();

constexpr auto kNumericCoreChars = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'#', ',', '.', '9'})
        table[c] = true;
    return table;
}();

MaskByte ClassOf(char c) { return kMaskBytes[static_cast<unsigned char>(c)]; }

bool IsNumericCoreChar(char c) { return kNumericCoreChars[static_cast<unsigned char>(c)]; }

bool IsDateCore(std::string_view core) { return core.starts_with("####/##/##"); }

bool IsTelephoneCore(std::string_view core)
{
    return core.starts_with("####)####-####") || core.starts_with("###)####-####")
        || core.starts_with("###-####-####") || core.starts_with("####-####-####");
}

// A number as the four-decimal fixed-point amount, split into its texts.
struct FixedPointText {
    char integer[24]; // optional '-' and the integer digits
    int integerLength = 0;
    char fraction[kFixedDecimals]; // always four digits
};

// Rounds to four decimals (ties to even) on the number's 15 significant digits, so the decimal
// digits a user wrote decide, not the binary approximation.
FixedPointText ToFixedPoint(const DecimalDigits& number)
{
    const int keptDigits = number.pointPos + kFixedDecimals; // digits of value x 10^4
    if (keptDigits > 19)
        throw InvalidFloatOperationError();
    std::uint64_t amount = 0;
    for (int i = 0; i < keptDigits; ++i)
        amount = amount * 10 + (i < number.count ? number.digits[i] - '0' : 0);
    if (keptDigits >= 0 && keptDigits < number.count) {
        const int roundingDigit = number.digits[keptDigits] - '0';
        const bool moreDigits = keptDigits + 1 < number.count;
        if (roundingDigit > 5 || (roundingDigit == 5 && (moreDigits || amount % 2 == 1)))
            ++amount;
    }
    if (amount > kFixedPointLimit)
        throw InvalidFloatOperationError();

    FixedPointText text;
    std::uint64_t fraction = amount % 10000;
    for (int i = kFixedDecimals - 1; i >= 0; --i, fraction /= 10)
        text.fraction[i] = static_cast<char>('0' + fraction % 10);
    char* out = text.integer;
    if (number.negative && amount != 0)
        *out++ = '-';
    out = std::to_chars(out, text.integer + sizeof text.integer, amount / 10000).ptr;
    text.integerLength = static_cast<int>(out - text.integer);
    return text;
}

// Appends lead + field + trail of Mask for Value. With firstIsDigitPlace the mask's first character
// counts as a '#' place (the caller's '9' or 'Z' lead).
void AppendNumberField(std::string& out, const DecimalDigits& value, std::string_view mask, bool firstIsDigitPlace)
{
    const FixedPointText number = ToFixedPoint(value);
    std::size_t first = 0;
    if (!firstIsDigitPlace)
        while (first < mask.size() && !IsNumericCoreChar(mask[first]))
            ++first;
    if (first == mask.size()) {
        out.append(mask);
        out += '0';
        return;
    }
    // From here on mask[first] is read only through its place, which firstIsDigitPlace may override.
    const char firstPlace = firstIsDigitPlace ? '#' : mask[first];

    std::size_t point = first;
    int integerPlaces = 0;
    if (firstPlace != '.') {
        for (point = first + 1, integerPlaces = 1; point < mask.size() && mask[point] != '.'; ++point)
            integerPlaces += IsNumericCoreChar(mask[point]);
    }

    // The field is never wider than the core, so lead + field + trail fit in the mask's length.
    const std::size_t start = out.size();
    out.resize(start + mask.size());
    char* const fieldStart = std::copy_n(mask.data(), first, out.data() + start);

    // Integer places from right to left against the integer text padded with blanks in front,
    // written into their slots from the right end.
    char* const integerEnd = fieldStart + integerPlaces;
    char* slot = integerEnd;
    int cursor = kIntegerPadding + number.integerLength;
    const auto paddedAt = [&](int i) { return i < kIntegerPadding ? ' ' : number.integer[i - kIntegerPadding]; };
    const auto fillPlace = [&](char place, int ordinal) {
        if (place == '#' || (place == '9' && ordinal < 2)) {
            if (cursor > 0)
                *--slot = paddedAt(--cursor);
            return;
        }
        const char left = cursor > 0 ? paddedAt(cursor - 1) : '\0';
        if (left == '-')
            --cursor;
        *--slot = left == ' ' || left == '-' ? left : place;
    };
    int ordinal = integerPlaces;
    for (std::size_t i = point; i-- > first + 1;)
        if (IsNumericCoreChar(mask[i]))
            fillPlace(mask[i], --ordinal);
    if (integerPlaces > 0)
        fillPlace(firstPlace, 0);
    // Places left over once the padded integer text is used up add nothing.
    char* p = std::copy(slot, integerEnd, fieldStart);

    if (point < mask.size()) {
        *p++ = '.';
        int place = 0;
        for (std::size_t i = point + 1; i < mask.size(); ++i)
            if (IsNumericCoreChar(mask[i]))
                *p++ = place++ < kFixedDecimals ? number.fraction[place - 1] : '0';
    }
    for (std::size_t i = first + 1; i < mask.size(); ++i)
        if (!IsNumericCoreChar(mask[i]))
            *p++ = mask[i];
    out.resize(static_cast<std::size_t>(p - out.data()));
}

double NumberOfVariant(const Variant& value)
{
    if (value.isNumber())
        return value.number();
    if (value.isText())
        return TextToFloat(value.text());
    return 0;
}

// The value's text without copying a text value.
std::string_view TextOf(const Variant& value, FloatTextBuffer& buffer)
{
    if (value.isNumber())
        return WriteFloatText(DecimalDigits(value.number()), buffer);
    return value.isText() ? std::string_view(value.text()) : std::string_view();
}

// The number a numeric core shows. A number's text has only '-', '.' and digits and always passes
// either filter unchanged in its digits, so a number needs no text.
DecimalDigits ReadNumber(const Variant& value, NumberTextFilter toNumberText)
{
    if (value.isNumber())
        return DecimalDigits(value.number());
    return DecimalDigits(toNumberText(value.isText() ? std::string_view(value.text()) : std::string_view()));
}

void AppendMaskText(std::string& out, std::string_view text, std::string_view mask)
{
    std::size_t next = 0;
    for (char c : mask)
        out += c != '#' ? c : next < text.size() ? text[next++] : ' ';
}

} // namespace

std::string FormatNumber(const Variant& value, std::string_view mask)
{
    std::string out;
    AppendNumberField(out, DecimalDigits(NumberOfVariant(value)), mask, false);
    return out;
}

std::string FormatZeroBlankWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText)
{
    if (ReadNumber(value, toNumberText).count == 0)
        return std::string(mask.size(), ' ');
    std::string out;
    AppendNumberField(out, DecimalDigits(NumberOfVariant(value)), mask, true);
    return out;
}

std::string FormatZeroBlank(const Variant& value, std::string_view mask)
{
    return FormatZeroBlankWith(value, mask, NumericChars);
}

std::string MaskText(std::string_view text, std::string_view mask)
{
    if (mask.empty())
        return std::string(text);
    std::string out;
    out.reserve(mask.size());
    AppendMaskText(out, text, mask);
    return out;
}

std::string FormatByMaskWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText,
                             SuffixRule suffixRule)
{
    // Placeholders are found byte by byte, skipping the trail byte of a double-byte character.
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const MaskByte kind = ClassOf(mask[i]);
        if (kind == MaskByte::LeadByte) {
            ++i;
        } else if (kind == MaskByte::Placeholder) {
            if (first == std::string_view::npos)
                first = i;
            last = i;
        }
    }
    if (first == std::string_view::npos)
        return std::string(mask);

    const std::string_view core = mask.substr(first, last - first + 1);
    std::string_view suffix = mask.substr(last + 1);
    if (suffixRule == SuffixRule::TrimTrailingBlanks)
        while (!suffix.empty() && static_cast<unsigned char>(suffix.back()) <= ' ')
            suffix.remove_suffix(1);

    std::string out;
    out.reserve(mask.size() + 1);
    out.append(mask.substr(0, first));
    if (core.front() == '9' || core.front() == 'Z') {
        const DecimalDigits number = ReadNumber(value, toNumberText);
        if (core.front() == 'Z' && number.count == 0)
            out.append(core.size(), ' ');
        else
            AppendNumberField(out, number, core, true);
    } else {
        FloatTextBuffer buffer;
        const std::string_view text = TextOf(value, buffer);
        const bool keepsText = (IsDateCore(core) && (text.empty() || static_cast<unsigned char>(text.front()) > '9'))
            || (IsTelephoneCore(core) && text.empty());
        if (keepsText)
            out.append(text);
        else
            AppendMaskText(out, text, core);
    }
    out.append(suffix);
    return out;
}

std::string FormatByMask(const Variant& value, std::string_view mask)
{
    return FormatByMaskWith(value, mask, NumericChars, SuffixRule::TrimTrailingBlanks);
}

std::string NumberMask(int intDigits, int decimals)
{
    std::string mask;
    const int places = intDigits >= 2 && intDigits <= 17 ? intDigits : 1;
    for (int i = places; i > 0; --i) {
        mask += '#';
        if (i > 1 && (i - 1) % 3 == 0)
            mask += ',';
    }
    if (decimals >= 1 && decimals <= 15) {
        mask += '.';
        mask.append(decimals, '#');
    }
    mask.front() = '9';
    return mask;
}

std::string HashMask(int count)
{
    return std::string(std::max(count, 0), '#');
}

std::string MaskFromSample(const Variant& sample)
{
    const std::string text = sample.toText();
    if (text.empty())
        return {};
    std::string mapped = text;
    bool numeric = true;
    for (char& c : mapped) {
        const auto byte = static_cast<unsigned char>(c);
        const bool digit = c >= '0' && c <= '9';
        numeric = numeric && (digit || c == ',' || c == '-' || c == '.');
        if (c == ' ' || digit || byte >= 'A')
            c = '#';
    }
    if (!numeric)
        return mapped;
    mapped.front() = '9';
    if (mapped.find(',') != std::string::npos)
        return mapped;

    // Rebuild the integer places with group marks, at most four of them.
    const std::size_t point = std::min(mapped.find('.'), mapped.size());
    const int integerPlaces = static_cast<int>(point);
    std::string mask;
    for (int i = integerPlaces; i > 0; --i) {
        mask += '#';
        if (i > 1 && (i - 1) % 3 == 0 && i - 1 <= 12)
            mask += ',';
    }
    mask.append(mapped, point);
    mask.front() = '9';
    return mask;
}
