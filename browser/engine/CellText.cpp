#include "CellText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsPlaceholder(char c) { return c == '#' || c == '9' || c == 'Z'; }

// Whether all eight bytes of Word are blanks or control characters. A byte's low seven bits plus 0x5F
// reach the high bit from '!' on, without a carry into the next byte; a byte of 0x80 or above has it.
bool IsBlankWord(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t toHighBit = 0x5F5F5F5F5F5F5F5FULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    return ((((word & low7) + toHighBit) | word) & highBits) == 0;
}

} // namespace

std::string_view TrimRightBlanks(std::string_view text)
{
    // A text filled out to its mask's width ends in a run of blanks, taken eight at a time.
    std::uint64_t word;
    while (text.size() >= sizeof word) {
        std::memcpy(&word, text.data() + text.size() - sizeof word, sizeof word);
        if (!IsBlankWord(word))
            break;
        text.remove_suffix(sizeof word);
    }
    while (!text.empty() && IsBlankByte(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlankByte(text.front()))
        text.remove_prefix(1);
    return TrimRightBlanks(text);
}

std::string_view StripMaskAffixes(std::string_view text, std::string_view mask)
{
    // Most masks are all core: they strip nothing but blanks, and every summed cell comes here.
    if (!mask.empty() && IsPlaceholder(mask.front()) && IsPlaceholder(mask.back()))
        return TrimRightBlanks(text);
    const auto first = std::ranges::find_if(mask, IsPlaceholder);
    if (first == mask.end())
        return text;
    const auto afterLast = std::find_if(mask.rbegin(), mask.rend(), IsPlaceholder).base();
    const std::string_view prefix(mask.begin(), first);
    // The stored text lost its trailing blanks, and so may the suffix.
    const std::string_view suffix = TrimRightBlanks(std::string_view(afterLast, mask.end()));
    if (text.starts_with(prefix))
        text.remove_prefix(prefix.size());
    text = TrimRightBlanks(text);
    if (!suffix.empty() && text.ends_with(suffix))
        text.remove_suffix(suffix.size());
    return text;
}
