#include "TextMetrics.h"

#include <algorithm>
#include <iterator>

std::string OneLineText(std::string_view text)
{
    std::string visible;
    visible.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(visible), [](char c) { return static_cast<unsigned char>(c) >= 32; });
    return visible;
}
