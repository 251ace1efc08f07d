/*
 * Turns a code page 949 title into a UTF-8 file name stem, and renames files without overwriting.
 * FileStemFromTitle converts the title first, so undecodable bytes become U+FFFD. It then walks
 * the result one UTF-8 character at a time, replacing refused ones and dropping leading dots and
 * blanks, before capping the length. MoveWithoutReplacing tries a no-replace rename and falls back
 * to a link and an unlink.
 */
#include "NewFileNames.h"

#include "Codec.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kMaxStemBytes = 200;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, what an unreadable byte became
constexpr std::string_view kRefused = "/\\:*?\"<>|";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsRefused(std::string_view character)
{
    const auto first = static_cast<unsigned char>(character.front());
    return character == kReplacement || first < 0x20 || first == 0x7F || kRefused.find(character.front()) != std::string_view::npos;
}

} // namespace

std::string FileStemFromTitle(std::string_view title, std::string_view fallback)
{
    const std::string utf8 = Cp949ToUtf8(title);
    std::string stem;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        while (end < utf8.size() && IsContinuationByte(utf8[end]))
            ++end;
        const std::string_view character(utf8.data() + i, end - i);
        i = end;
        // Only while nothing is kept yet, so "..a.b" becomes "a.b" but later dots stay.
        if (stem.empty() && (character == "." || character == " "))
            continue;
        if (IsRefused(character))
            stem += '_';
        else
            stem.append(character);
    }
    if (stem.size() > kMaxStemBytes) {
        std::size_t cut = kMaxStemBytes;
        // Backs up to a character's first byte: a three-byte character at bytes 199 to 201 leaves
        // a 199-byte stem.
        while (cut > 0 && IsContinuationByte(stem[cut]))
            --cut;
        stem.resize(cut);
    }
    // Trailing blanks go after the cut, so a blank the cut exposes is dropped too.
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    return stem.empty() ? std::string(fallback) : stem;
}

int MoveWithoutReplacing(int fromFolder, const std::filesystem::path& from, int toFolder,
                         const std::filesystem::path& to)
{
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only errors saying the rename flag is unsupported lead to the fallback; any other error,
    // EEXIST included, is returned.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A link fails on an existing name as well.
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0)
        return errno;
    ::unlinkat(fromFolder, from.c_str(), 0);
    return 0;
}
