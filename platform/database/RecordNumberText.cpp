#include "RecordNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The shortest fixed text of Value when it has one of few decimals, worked out from the integer of the
// scaled value: far cheaper than the general conversion, which takes every other value. Below 2^50 the
// scaled value lies within a quarter of the integer that any text of that many decimals reading back
// as Value spells, and the steps between doubles are finer than a step of the last decimal, so that
// the first number of decimals whose integer reads back gives the shortest text, and the only one.
std::optional<std::string_view> FewDecimalsText(NumberBuffer& buffer, double value)
{
    constexpr int kMostDecimals = 8;
    constexpr double kPowers[kMostDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double magnitude = std::fabs(value);
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        const double scaled = magnitude * kPowers[decimals];
        if (!(scaled < 0x1p50))
            return std::nullopt;
        // The nearest integer; adding a half is exact at this size.
        auto digits = static_cast<std::uint64_t>(scaled + 0.5);
        // Both exact, so the division rounds once, as reading the text back does.
        if (static_cast<double>(digits) / kPowers[decimals] != magnitude)
            continue;
        char* const end = buffer.data() + buffer.size();
        char* at = end;
        for (int i = 0; i < decimals; ++i, digits /= 10)
            *--at = static_cast<char>('0' + digits % 10);
        if (decimals > 0)
            *--at = '.';
        do
            *--at = static_cast<char>('0' + digits % 10);
        while ((digits /= 10) > 0);
        if (std::signbit(value))
            *--at = '-';
        return std::string_view(at, static_cast<std::size_t>(end - at));
    }
    return std::nullopt;
}

template <typename Number>
std::string_view IntegerText(NumberBuffer& buffer, Number value)
{
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

} // namespace

std::string_view RecordNumberText(NumberBuffer& Buffer, double Value)
{
    if (const std::optional<std::string_view> text = FewDecimalsText(Buffer, Value))
        return *text;
    // Fixed notation never writes an exponent; it is still the shortest text that reads back.
    const char* end = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value, std::chars_format::fixed).ptr;
    return std::string_view(Buffer.data(), static_cast<std::size_t>(end - Buffer.data()));
}

std::string_view RecordNumberText(NumberBuffer& Buffer, long long Value) { return IntegerText(Buffer, Value); }

std::string_view RecordNumberText(NumberBuffer& Buffer, unsigned long long Value) { return IntegerText(Buffer, Value); }
