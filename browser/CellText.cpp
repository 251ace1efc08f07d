/*
 * Trims blank bytes from the ends of texts, and removes the literal prefix and suffix that a mask
 * puts around its '#', '9' and 'Z' slots.
 */
#include "CellText.h"

namespace {

// Every byte up to the space, control bytes included, counts as blank; bytes from 128 up never do.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

std::string_view TrimRightBlanks(std::string_view text)
{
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
    const auto first = mask.find_first_of("#9Z");
    if (first == std::string_view::npos)
        return text;
    const auto last = mask.find_last_of("#9Z");
    const std::string_view prefix = mask.substr(0, first);
    // The stored text lost its trailing blanks, and so may the suffix.
    const std::string_view suffix = TrimRightBlanks(mask.substr(last + 1));
    if (text.starts_with(prefix))
        text.remove_prefix(prefix.size());
    text = TrimRightBlanks(text);
    // Mask "$##9 kg" and text "$123 kg  " give prefix "$" and suffix " kg", leaving "123".
    if (!suffix.empty() && text.ends_with(suffix))
        text.remove_suffix(suffix.size());
    return text;
}
