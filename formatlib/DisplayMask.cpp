// Display masks: a mask's prefix, core and suffix, and the treatments of text and numeric cores.

#include "DecimalDigits.h"
#include "ZuLib.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// A character of a numeric core as an integer place: a digit place ('#'), a '9' (a digit place as the
// first or second place, else a mark), a mark shown beside digits (',', '.'), or no core character.
enum class PlaceKind : unsigned char { Trail, Digit, Nine, Mark };

constexpr auto kPlaceKinds = [] {
    std::array<PlaceKind, 256> table{};
    table['#'] = PlaceKind::Digit;
    table['9'] = PlaceKind::Nine;
    table[','] = PlaceKind::Mark;
    table['.'] = PlaceKind::Mark;
    return table;
}();

MaskByte ClassOf(char c) { return kMaskBytes[static_cast<unsigned char>(c)]; }

PlaceKind KindOf(char c) { return kPlaceKinds[static_cast<unsigned char>(c)]; }

bool IsNumericCoreChar(char c) { return KindOf(c) != PlaceKind::Trail; }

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

// The texts of Amount / 10^4, negative when Negative and not zero.
FixedPointText FixedPointFromAmount(bool negative, std::uint64_t amount)
{
    FixedPointText text;
    std::uint64_t fraction = amount % 10000;
    for (int i = kFixedDecimals - 1; i >= 0; --i, fraction /= 10)
        text.fraction[i] = static_cast<char>('0' + fraction % 10);
    char* out = text.integer;
    if (negative && amount != 0)
        *out++ = '-';
    out = std::to_chars(out, text.integer + sizeof text.integer, amount / 10000).ptr;
    text.integerLength = static_cast<int>(out - text.integer);
    return text;
}

// Rounds to four decimals (ties to even) on the number's 15 significant digits, so the decimal
// digits a user wrote decide, not the binary approximation.
FixedPointText ToFixedPoint(const DecimalDigits& number)
{
    // A number of at most four decimals and fourteen integer digits needs no rounding and is far inside
    // the range: its texts are its digits, laid out around the point.
    if (number.count > 0 && number.count - number.pointPos <= kFixedDecimals && number.pointPos <= 14) {
        FixedPointText text;
        char* out = text.integer;
        if (number.negative)
            *out++ = '-';
        if (number.pointPos <= 0) {
            *out++ = '0';
        } else {
            out = std::copy_n(number.digits, std::min(number.pointPos, number.count), out);
            out = std::fill_n(out, std::max(number.pointPos - number.count, 0), '0');
        }
        text.integerLength = static_cast<int>(out - text.integer);
        std::fill_n(text.fraction, kFixedDecimals, '0');
        const int firstDecimal = std::max(number.pointPos, 0);
        if (number.count > firstDecimal)
            std::copy(number.digits + firstDecimal, number.digits + number.count,
                      text.fraction + (firstDecimal - number.pointPos));
        return text;
    }
    const int keptDigits = number.pointPos + kFixedDecimals; // digits of value x 10^4
    if (keptDigits > 19)
        throw InvalidFloatOperationError();
    std::uint64_t amount = 0;
    const int digitsKept = std::min(keptDigits, number.count);
    for (int i = 0; i < digitsKept; ++i)
        amount = amount * 10 + static_cast<std::uint64_t>(number.digits[i] - '0');
    for (int i = std::max(digitsKept, 0); i < keptDigits; ++i)
        amount *= 10;
    if (keptDigits >= 0 && keptDigits < number.count) {
        const int roundingDigit = number.digits[keptDigits] - '0';
        const bool moreDigits = keptDigits + 1 < number.count;
        if (roundingDigit > 5 || (roundingDigit == 5 && (moreDigits || amount % 2 == 1)))
            ++amount;
    }
    if (amount > kFixedPointLimit)
        throw InvalidFloatOperationError();
    return FixedPointFromAmount(number.negative, amount);
}

// ToFixedPoint(DecimalDigits(Value)). An amount of at most four decimals, the usual number, is its
// scaled integer already, without its digits.
FixedPointText FixedPointOf(double value)
{
    std::uint64_t scaled = 0;
    if (value != 0 && ScaleAmount(std::fabs(value), scaled))
        return FixedPointFromAmount(std::signbit(value), scaled);
    return ToFixedPoint(DecimalDigits(value));
}

// A numeric core's places, found from the mask once: the characters before the first place, the
// integer places from right to left ('#' a digit place, any other character the mark shown beside
// digits), the decimal places after the point, and the characters outside the core (the trail),
// which follow the field.
struct NumberFieldLayout {
    bool hasPlaces = false; // false: the mask has no core character
    std::size_t lead = 0;
    std::string integerPlaces;
    bool hasPoint = false;
    int decimalPlaces = 0;
    std::string trail;
};

// With firstIsDigitPlace the mask's first character counts as a '#' place (the caller's '9' or 'Z'
// lead).
NumberFieldLayout LayoutNumberField(std::string_view mask, bool firstIsDigitPlace)
{
    NumberFieldLayout layout;
    std::size_t first = 0;
    if (!firstIsDigitPlace)
        while (first < mask.size() && !IsNumericCoreChar(mask[first]))
            ++first;
    if (first == mask.size())
        return layout;
    layout.hasPlaces = true;
    layout.lead = first;
    // From here on mask[first] is read only through its place, which firstIsDigitPlace may override.
    const char firstPlace = firstIsDigitPlace ? '#' : mask[first];

    // The integer places end at the core's first '.' (there are none when the first place is that '.').
    // A '9' is a digit place as the first place and as the second.
    const std::size_t point = firstPlace == '.' ? first : std::min(mask.find('.', first + 1), mask.size());
    std::size_t secondPlace = first + 1;
    while (secondPlace < point && !IsNumericCoreChar(mask[secondPlace]))
        ++secondPlace;
    for (std::size_t i = point; i-- > first + 1;) {
        const PlaceKind kind = KindOf(mask[i]);
        if (kind == PlaceKind::Digit || (kind == PlaceKind::Nine && i == secondPlace))
            layout.integerPlaces += '#';
        else if (kind != PlaceKind::Trail)
            layout.integerPlaces += mask[i];
    }
    if (firstPlace != '.')
        layout.integerPlaces += firstPlace == '#' || firstPlace == '9' ? '#' : firstPlace;
    layout.hasPoint = point < mask.size();
    for (std::size_t i = point + 1; i < mask.size(); ++i)
        layout.decimalPlaces += IsNumericCoreChar(mask[i]) ? 1 : 0;
    for (std::size_t i = first + 1; i < mask.size(); ++i)
        if (!IsNumericCoreChar(mask[i]))
            layout.trail += mask[i];
    return layout;
}

// Writes lead + field + trail of Mask, laid out as Layout, for Number at Out, at most Mask's length + 1
// characters; returns their end.
char* WriteNumberField(char* out, const FixedPointText& number, std::string_view mask, const NumberFieldLayout& layout)
{
    if (!layout.hasPlaces) {
        out = std::copy(mask.begin(), mask.end(), out);
        *out++ = '0';
        return out;
    }
    // The field is never wider than the core, so lead + field + trail fit in the mask's length.
    char* const fieldStart = std::copy_n(mask.data(), layout.lead, out);

    // Integer places from right to left against the integer text padded with blanks in front, written
    // from the right end of the room before the point. A digit place takes the next character to its
    // left; a mark shows itself beside a digit, else that blank or '-', which it takes. (A view, as the
    // characters written could be the string's own as far as the compiler knows.)
    const std::string_view places = layout.integerPlaces;
    char* const integerEnd = fieldStart + places.size();
    char* slot = integerEnd;
    std::size_t i = 0;
    for (int cursor = number.integerLength; i < places.size() && cursor > 0; ++i) {
        const char left = number.integer[cursor - 1];
        if (places[i] == '#' || left == '-') {
            *--slot = left;
            --cursor;
        } else {
            *--slot = places[i];
        }
    }
    // The padding has a blank for every place left when they are no more than its blanks.
    if (const std::size_t rest = places.size() - i; rest <= kIntegerPadding) {
        slot -= rest;
        std::fill_n(slot, rest, ' ');
        i = places.size();
    }
    for (int blanks = kIntegerPadding; i < places.size() && blanks > 0; ++i) {
        *--slot = ' ';
        blanks -= places[i] == '#' ? 1 : 0;
    }
    // Past the padding a mark has nothing beside it and shows itself; a digit place adds nothing.
    for (; i < places.size(); ++i)
        if (places[i] != '#')
            *--slot = places[i];
    char* p = slot == fieldStart ? integerEnd : std::copy(slot, integerEnd, fieldStart);

    if (layout.hasPoint) {
        *p++ = '.';
        p = std::copy_n(number.fraction, std::min(layout.decimalPlaces, kFixedDecimals), p);
        p = std::fill_n(p, std::max(layout.decimalPlaces - kFixedDecimals, 0), '0');
    }
    return std::copy(layout.trail.begin(), layout.trail.end(), p);
}

double NumberOfVariant(const Variant& value)
{
    if (value.isNumber())
        return value.number();
    if (value.isText())
        return TextToFloat(value.text());
    return 0;
}

// A value as the mask treatments read it: a number, or a text viewed where it stands (empty for
// nothing), so that a caller's text is formatted without first being copied into a Variant.
struct MaskValue {
    bool isNumber = false;
    double number = 0;
    std::string_view text;
};

MaskValue ViewOf(const Variant& value)
{
    if (value.isNumber())
        return {true, value.number(), {}};
    return {false, 0, value.isText() ? std::string_view(value.text()) : std::string_view()};
}

// The value's text without copying a text value.
std::string_view TextOf(const MaskValue& value, FloatTextBuffer& buffer)
{
    return value.isNumber ? WriteFloatText(DecimalDigits(value.number), buffer) : value.text;
}

// The number a numeric core shows. A number's text has only '-', '.' and digits and always passes
// either filter unchanged in its digits, so a number needs no text.
DecimalDigits ReadNumber(const MaskValue& value, NumberTextFilter toNumberText)
{
    if (value.isNumber)
        return DecimalDigits(value.number);
    // A text the digits filter keeps whole is read as it stands, without the filter's copy; the usual
    // plain number is checked in the pass that reads it.
    if (toNumberText == NumericChars) {
        if (const std::optional<DecimalDigits> plain = DecimalDigits::FromPlainText(value.text))
            return *plain;
        if (IsKeptWholeByFilter(value.text))
            return DecimalDigits(value.text);
    }
    return DecimalDigits(toNumberText(value.text));
}

// The texts a numeric core shows for Value, and whether it is zero. A number is laid out from its
// value, a text from the digits it reads as. A zero's texts never fail, so they are made even where
// a 'Z' core shows blanks.
struct CoreNumber {
    FixedPointText text;
    bool zero = false;
};

CoreNumber ReadCoreNumber(const MaskValue& value, NumberTextFilter toNumberText)
{
    if (value.isNumber)
        return {FixedPointOf(value.number), value.number == 0};
    const DecimalDigits digits = ReadNumber(value, toNumberText);
    return {ToFixedPoint(digits), digits.count == 0};
}

// The bytes of S xor Byte, or-ed together eight at a time: 0 when every byte is Byte, and with a high
// bit set when some byte differs from Byte in its high bit. The last bytes are read as one word that
// overlaps the ones before, which the or does not mind.
std::uint64_t DifferenceBits(std::string_view s, unsigned char byte)
{
    const std::uint64_t repeated = 0x0101010101010101ULL * byte;
    std::uint64_t bits = 0;
    std::uint64_t word;
    if (s.size() < sizeof word) {
        for (const char c : s)
            bits |= static_cast<unsigned char>(c) ^ byte;
        return bits;
    }
    for (std::size_t i = 0; i + sizeof word <= s.size(); i += sizeof word) {
        std::memcpy(&word, s.data() + i, sizeof word);
        bits |= word ^ repeated;
    }
    std::memcpy(&word, s.data() + s.size() - sizeof word, sizeof word);
    return bits | (word ^ repeated);
}

// Whether any byte is 0x80 or above, as every lead byte of a double-byte character is.
bool HasHighBytes(std::string_view s) { return (DifferenceBits(s, 0) & 0x8080808080808080ULL) != 0; }

bool IsAllPlaces(std::string_view s) { return DifferenceBits(s, '#') == 0; }

struct PlaceholderSpan {
    std::size_t first = std::string_view::npos; // npos: the mask has no placeholder
    std::size_t last = 0;
};

// Placeholders are found byte by byte, skipping the trail byte of a double-byte character. A mask
// without double-byte characters, the usual case, is searched from both ends instead.
PlaceholderSpan FindPlaceholders(std::string_view mask)
{
    PlaceholderSpan span;
    if (!HasHighBytes(mask)) {
        for (std::size_t i = 0; i < mask.size() && span.first == std::string_view::npos; ++i)
            if (ClassOf(mask[i]) == MaskByte::Placeholder)
                span.first = i;
        for (std::size_t i = mask.size(); span.first != std::string_view::npos && i-- > span.first;)
            if (ClassOf(mask[i]) == MaskByte::Placeholder) {
                span.last = i;
                break;
            }
        return span;
    }
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const MaskByte kind = ClassOf(mask[i]);
        if (kind == MaskByte::LeadByte) {
            ++i;
        } else if (kind == MaskByte::Placeholder) {
            if (span.first == std::string_view::npos)
                span.first = i;
            span.last = i;
        }
    }
    return span;
}

// Writes Text into the '#' places of Mask at Out, exactly Mask's length; returns their end. AllPlaces
// tells that Mask is all '#'.
char* WriteMaskText(char* out, std::string_view text, std::string_view mask, bool allPlaces)
{
    // A core of places only, the usual text core, takes the text at once.
    if (allPlaces) {
        const std::size_t taken = std::min(text.size(), mask.size());
        out = std::copy_n(text.data(), taken, out);
        return std::fill_n(out, mask.size() - taken, ' ');
    }
    std::size_t i = 0;
    std::size_t next = 0;
    for (; i < mask.size(); ++i) {
        if (mask[i] != '#')
            out[i] = mask[i];
        else if (next < text.size())
            out[i] = text[next++];
        else
            break;
    }
    // The text is used up: the remaining places take blanks.
    for (; i < mask.size(); ++i)
        out[i] = mask[i] == '#' ? ' ' : mask[i];
    return out + mask.size();
}

// Out becomes the text that Write, given room for Room characters, writes there and ends where it
// returns; the text is sized once instead of growing with every append, in the room Out already has.
template <typename Writer>
void WriteInto(std::string& out, std::size_t room, Writer write)
{
    out.resize(room);
    out.resize(static_cast<std::size_t>(write(out.data()) - out.data()));
}

template <typename Writer>
std::string WrittenText(std::size_t room, Writer write)
{
    std::string text;
    WriteInto(text, room, write);
    return text;
}

char* WriteText(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

} // namespace

std::string FormatNumber(const Variant& value, std::string_view mask)
{
    const FixedPointText number = FixedPointOf(NumberOfVariant(value));
    const NumberFieldLayout layout = LayoutNumberField(mask, false);
    return WrittenText(mask.size() + 1, [&](char* out) { return WriteNumberField(out, number, mask, layout); });
}

std::string FormatZeroBlankWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText)
{
    if (ReadNumber(ViewOf(value), toNumberText).count == 0)
        return std::string(mask.size(), ' ');
    const FixedPointText number = FixedPointOf(NumberOfVariant(value));
    const NumberFieldLayout layout = LayoutNumberField(mask, true);
    return WrittenText(mask.size() + 1, [&](char* out) { return WriteNumberField(out, number, mask, layout); });
}

std::string FormatZeroBlank(const Variant& value, std::string_view mask)
{
    return FormatZeroBlankWith(value, mask, NumericChars);
}

std::string MaskText(std::string_view text, std::string_view mask)
{
    if (mask.empty())
        return std::string(text);
    return WrittenText(mask.size(), [&](char* out) { return WriteMaskText(out, text, mask, IsAllPlaces(mask)); });
}

namespace {

// What FormatInto reads from a mask: its placeholders' span (the core), the length of the suffix
// without its trailing blanks, what kind of text core it is, and a numeric core's layout.
struct MaskLayout {
    std::size_t first = std::string_view::npos; // npos: the mask has no placeholder
    std::size_t last = 0;
    std::size_t trimmedSuffix = 0;
    bool dateCore = false;
    bool telephoneCore = false;
    bool allPlaces = false;
    NumberFieldLayout numberField; // for a core led by '9' or 'Z'
};

MaskLayout LayoutMask(std::string_view mask)
{
    MaskLayout layout;
    const auto [first, last] = FindPlaceholders(mask);
    layout.first = first;
    layout.last = last;
    if (first == std::string_view::npos)
        return layout;
    const std::string_view core = mask.substr(first, last - first + 1);
    std::string_view suffix = mask.substr(last + 1);
    while (!suffix.empty() && static_cast<unsigned char>(suffix.back()) <= ' ')
        suffix.remove_suffix(1);
    layout.trimmedSuffix = suffix.size();
    layout.dateCore = IsDateCore(core);
    layout.telephoneCore = IsTelephoneCore(core);
    layout.allPlaces = IsAllPlaces(core);
    if (core.front() == '9' || core.front() == 'Z')
        layout.numberField = LayoutNumberField(core, true);
    return layout;
}

// The layout of Mask. A grid formats every row with the same masks, one a column: layouts are kept
// in slots chosen by where the mask's text lies, any of four neighbouring slots, and a kept layout
// serves only a mask whose text is still the one it was made from. It stays valid until the next call
// lays out another mask.
const MaskLayout& LayoutOf(std::string_view mask)
{
    struct Kept {
        std::string mask;
        MaskLayout layout;
        bool used = false;
    };
    constexpr std::size_t kSlotBits = 6;
    constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    constexpr std::size_t kNeighbours = 4;
    thread_local std::array<Kept, kSlots> kept;
    thread_local std::size_t turn = 0;
    const auto where = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mask.data()));
    const std::size_t home = (where * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits); // the address's bits mixed
    const auto keeps = [&](const Kept& entry) { return entry.used && entry.mask == mask; };
    if (keeps(kept[home])) // the usual case, checked first on its own
        return kept[home].layout;
    for (std::size_t i = 1; i < kNeighbours; ++i)
        if (keeps(kept[(home + i) % kSlots]))
            return kept[(home + i) % kSlots].layout;
    // A new mask takes a free slot among the four, else each of them in turn.
    std::size_t slot = (home + turn++ % kNeighbours) % kSlots;
    for (std::size_t i = 0; i < kNeighbours; ++i)
        if (!kept[(home + i) % kSlots].used) {
            slot = (home + i) % kSlots;
            break;
        }
    Kept& entry = kept[slot];
    entry = {std::string(mask), LayoutMask(mask), true};
    return entry.layout;
}

void FormatInto(std::string& out, const MaskValue& value, std::string_view mask, NumberTextFilter toNumberText,
                SuffixRule suffixRule)
{
    const MaskLayout& layout = LayoutOf(mask);
    if (layout.first == std::string_view::npos) {
        out.assign(mask);
        return;
    }

    // The layout lies within the mask it was made from: the parts need no bounds checks.
    const std::string_view prefix(mask.data(), layout.first);
    const std::string_view core(mask.data() + layout.first, layout.last - layout.first + 1);
    const std::size_t suffixSize =
        suffixRule == SuffixRule::TrimTrailingBlanks ? layout.trimmedSuffix : mask.size() - layout.last - 1;
    const std::string_view suffix(mask.data() + layout.last + 1, suffixSize);
    if (core.front() == '9' || core.front() == 'Z') {
        const CoreNumber number = ReadCoreNumber(value, toNumberText);
        const bool blank = core.front() == 'Z' && number.zero;
        WriteInto(out, prefix.size() + core.size() + suffix.size(), [&](char* at) {
            at = WriteText(at, prefix);
            at = blank ? std::fill_n(at, core.size(), ' ')
                       : WriteNumberField(at, number.text, core, layout.numberField);
            return WriteText(at, suffix);
        });
        return;
    }
    FloatTextBuffer buffer;
    const std::string_view text = TextOf(value, buffer);
    const bool keepsText = (layout.dateCore && (text.empty() || static_cast<unsigned char>(text.front()) > '9'))
        || (text.empty() && layout.telephoneCore);
    // The text may live in Out itself: it is copied away before Out is written.
    if (!text.empty() && text.data() >= out.data() && text.data() < out.data() + out.size()) {
        const std::string copy(text);
        FormatInto(out, {false, 0, copy}, mask, toNumberText, suffixRule);
        return;
    }
    WriteInto(out, prefix.size() + (keepsText ? text.size() : core.size()) + suffix.size(), [&](char* at) {
        at = WriteText(at, prefix);
        at = keepsText ? WriteText(at, text) : WriteMaskText(at, text, core, layout.allPlaces);
        return WriteText(at, suffix);
    });
}

} // namespace

std::string FormatByMaskWith(const Variant& value, std::string_view mask, NumberTextFilter toNumberText,
                             SuffixRule suffixRule)
{
    std::string text;
    FormatInto(text, ViewOf(value), mask, toNumberText, suffixRule);
    return text;
}

std::string FormatByMask(const Variant& value, std::string_view mask)
{
    return FormatByMaskWith(value, mask, NumericChars, SuffixRule::TrimTrailingBlanks);
}

void FormatByMaskInto(std::string& out, const Variant& value, std::string_view mask)
{
    FormatInto(out, ViewOf(value), mask, NumericChars, SuffixRule::TrimTrailingBlanks);
}

void FormatTextByMaskInto(std::string& out, std::string_view text, std::string_view mask)
{
    FormatInto(out, {false, 0, text}, mask, NumericChars, SuffixRule::TrimTrailingBlanks);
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
