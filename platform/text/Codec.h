#pragma once
// Conversion between the system's code page 949 text and the Unicode of Qt, files and databases.
// Used only where text leaves or enters the system. Safe on any thread.
//
// Decoding: a byte that does not start a well-formed code page 949 character (0x80, 0xFF, a lead byte
// without a valid trail byte, a lead byte at the end) becomes U+FFFD and decoding goes on with the
// next byte, so a following ASCII character is kept. A well-formed pair that names no character also
// becomes U+FFFD.
// Encoding: a character that code page 949 cannot hold becomes '?'.
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace codec_detail {

// Whether every byte is below 0x80, copying the bytes to To on the way unless To is null. Eight bytes
// at a time, the last word overlapping the one before it, so that a short text takes two loads and no
// loop over its bytes: every value a query reads passes here.
inline bool AsciiWords(std::string_view bytes, char* to)
{
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t bits = 0;
    const auto move = [from, to, &bits]<typename Word>(std::size_t at, Word) {
        Word word;
        std::memcpy(&word, from + at, sizeof word);
        bits |= word;
        if (to != nullptr)
            std::memcpy(to + at, &word, sizeof word);
    };
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8)
            move(at, std::uint64_t{});
        move(size - 8, std::uint64_t{});
    } else if (size >= 4) {
        move(0, std::uint32_t{});
        move(size - 4, std::uint32_t{});
    } else {
        for (std::size_t at = 0; at < size; ++at)
            move(at, std::uint8_t{});
    }
    return (bits & 0x8080808080808080u) == 0;
}

} // namespace codec_detail

// True when every byte is below 0x80: such text is the same in code page 949 and UTF-8.
inline bool IsAscii(std::string_view bytes) { return codec_detail::AsciiWords(bytes, nullptr); }
// The same, copying the bytes to To (room for all of them) while they are read: a copy checked
// afterwards would be read back before its stores are done.
inline bool CopyTellingAscii(std::string_view bytes, char* to) { return codec_detail::AsciiWords(bytes, to); }

QString ToQString(std::string_view cp949);
std::string FromQString(const QString& text);

std::string Cp949ToUtf8(std::string_view cp949);
// The same into Utf8, whose room is reused: plain ASCII is copied.
void Cp949ToUtf8(std::string_view cp949, std::string& utf8);
std::string Utf8ToCp949(std::string_view utf8);
// The same into Cp949, whose room is reused: plain ASCII, as most database values are, is copied.
void Utf8ToCp949(std::string_view utf8, std::string& Cp949);
