/*
 * Fuzz target running CalcExpression on raw bytes. Its three documented exceptions count as
 * outcomes, and a non-finite result aborts so the fuzzer reports it.
 */
#include "ZuLib.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view expr(reinterpret_cast<const char*>(data), size);
    try {
        if (!std::isfinite(CalcExpression(expr)))
            std::abort();
    } catch (const NumberConversionError&) {
    } catch (const DivisionByZeroError&) {
    } catch (const InvalidFloatOperationError&) {
    }
    return 0;
}
