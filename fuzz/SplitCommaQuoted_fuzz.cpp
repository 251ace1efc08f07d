// Input: one byte choosing the slot count, then the line.
#include "ZuLib.h"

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
    // Same slot choice as the other split target: the first byte modulo 5 picks 0, 6, 101, 257 or
    // 513 slots.
    std::vector<std::string> parts(kSlotCounts[data[0] % std::size(kSlotCounts)]);
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto count = static_cast<std::size_t>(SplitCommaQuoted(line, parts));
    // The returned count can never be more than the number of slots it was given.
    if (count > parts.size())
        std::abort();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Slots past the count must stay empty. Their lengths are still added to the total, so any
        // text left in them would also fail the size check below.
        if (i >= count && !parts[i].empty())
            std::abort();
        kept += parts[i].size();
    }
    // Fields only lose quotes and separating commas.
    if (kept > line.size())
        std::abort();
    return 0;
}
