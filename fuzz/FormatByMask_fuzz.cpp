// Input: value text, a newline, the mask. The value goes in as text and, when it is a plain number
// text, as a number too.
#include "ZuLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    if (split == std::string_view::npos)
        return 0;
    const std::string_view value = input.substr(0, split);
    const std::string_view mask = input.substr(split + 1);

    const bool hasPlaceholder = mask.find_first_of("#9Z") != std::string_view::npos;
    try {
        const std::string masked = FormatByMask(value, mask);
        if (!hasPlaceholder && masked != mask)
            std::abort();
    } catch (const NumberConversionError&) {
    } catch (const InvalidFloatOperationError&) {
    }
    try {
        // A number and its own text must show alike under every mask.
        const double number = TextToFloat(value);
        if (FormatByMask(number, mask) != FormatByMask(FloatToText(number), mask))
            std::abort();
        FormatNumber(number, mask);
        FormatZeroBlank(number, mask);
    } catch (const NumberConversionError&) {
    } catch (const InvalidFloatOperationError&) {
    }
    if (MaskText(value, mask).size() != (mask.empty() ? value.size() : mask.size()))
        std::abort();
    MaskFromSample(value);
    return 0;
}
