// Input: one byte choosing the slot count, the separator, a newline, the line.
#include "ZuLib.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static constexpr std::size_t kSlotCounts[] = {0, 6, 101, 257, 513};
    // The first byte picks one of the five slot counts by remainder. For example, byte 7 gives 7 %
    // 5 = 2, which means 101 slots. The zero-slot case checks a split that has no room at all.
    std::vector<std::string> parts(kSlotCounts[data[0] % std::size(kSlotCounts)]);
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = input.find('\n');
    if (split == std::string_view::npos)
        return 0;
    const std::string_view sep = input.substr(0, split);
    const std::string_view line = input.substr(split + 1);

    const auto count = static_cast<std::size_t>(SplitBySeparator(line, sep, parts));
    // Only a one-byte separator has a known field count: the number of separators plus one, so
    // "a^b^c" with "^" gives 3. For an empty or longer separator the expected count is 0, so the
    // split must report no fields at all.
    const std::size_t fields = sep.size() == 1 ? std::count(line.begin(), line.end(), sep[0]) + 1 : 0;
    if (count != std::min(fields, parts.size()))
        std::abort();
    // Slots after the reported count must come back empty.
    for (std::size_t i = count; i < parts.size(); ++i)
        if (!parts[i].empty())
            std::abort();
    return 0;
}
