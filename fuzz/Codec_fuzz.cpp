// Code page 949 bytes to UTF-8 and back: invalid bytes become U+FFFD (and '?' when written again), never
// a crash; UTF-8 is what the decoder reads; a second round trip changes nothing.
#include "Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = Cp949ToUtf8(bytes);
    // Cells take a faster road to UTF-8; it must read the bytes as the decoder does.
    if (utf8 != ToQString(bytes).toUtf8().toStdString())
        std::abort();
    const std::string back = Utf8ToCp949(utf8);
    if (Cp949ToUtf8(back) != Cp949ToUtf8(Utf8ToCp949(Cp949ToUtf8(back))))
        std::abort();
    // The same bytes read as UTF-8 must not fail either.
    (void)Utf8ToCp949(bytes);
    return 0;
}
