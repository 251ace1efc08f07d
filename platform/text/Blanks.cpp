/*
 * Blank trims drop bytes up to 0x20 from either end. For "  ab ", TrimSpaces finds the first
 * non-space byte at 2 and the last at 3, which gives "ab".
 */
#include "Blanks.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

std::string_view TrimLeftBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRightBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text)
{
    return TrimRightBlanks(TrimLeftBlanks(text));
}

std::string_view TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // An empty or all-space text gives an empty view.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
