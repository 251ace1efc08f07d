#include "CellText.h"

#include <algorithm>

namespace {

bool IsPlaceholder(char c) { return c == '#' || c == '9' || c == 'Z'; }

} // namespace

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
