// Padding, aligning, wrapping, counting and replacing texts byte by byte.

#include "ZuLib.h"

#include <algorithm>

namespace {

// The platform's Blanks.h is out of this library's reach; spaces only, as masks pad.
std::string_view TrimLeadingSpaces(std::string_view s)
{
    const std::size_t start = s.find_first_not_of(' ');
    // All-space or empty input gives an empty view here rather than reaching substr(npos), which
    // would throw.
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::string_view TrimSpaces(std::string_view s)
{
    s = TrimLeadingSpaces(s);
    // When nothing is left, find_last_not_of gives npos and npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLineBreakOrBlank(char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\r'; }

} // namespace

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.starts_with(prefix);
}

std::string PadCopy(std::string_view s, int from, int count)
{
    // A start before position 1 takes the skipped positions off Count: From 0, Count 5 gives 4
    // characters from position 1.
    if (from < 1) {
        count += from - 1;
        from = 1;
    }
    if (count <= 0)
        return {};
    std::string padded(s);
    padded.append(count, ' ');
    const auto start = static_cast<std::size_t>(from - 1);
    // The padding guarantees Count characters from any start inside the copy: "ab", From 2, Count
    // 3 gives "b  ". A start past the padded end gives an empty result.
    return start < padded.size() ? padded.substr(start, count) : std::string();
}

std::string AlignRight(std::string_view s, int width)
{
    s = TrimLeadingSpaces(s);
    // A negative width counts as 0 and gives an empty result.
    const auto room = static_cast<std::size_t>(std::max(width, 0));
    if (s.size() >= room)
        return std::string(s.substr(0, room));
    return std::string(room - s.size(), ' ') + std::string(s);
}

std::string AlignCenter(std::string_view s, int width)
{
    s = TrimSpaces(s);
    const auto room = static_cast<std::size_t>(std::max(width, 0));
    if (s.size() >= room)
        return std::string(s.substr(0, room));
    // Integer halving puts the odd blank behind: "ab" in width 5 gives " ab  ".
    const std::size_t front = (room - s.size()) / 2;
    std::string out(front, ' ');
    out += s;
    out.append(room - out.size(), ' ');
    return out;
}

std::string RepeatText(int count, std::string_view s)
{
    const std::string_view unit = s.empty() ? std::string_view(" ") : s;
    std::string out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

bool IsBlank(std::string_view s)
{
    // The unsigned cast keeps bytes of 0x80 and above non-blank. An empty text counts as blank.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string WrapWords(std::string_view s, int width)
{
    std::string out;
    std::string word;
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool ender = IsLineBreakOrBlank(s[i]);
        // Each word carries its ending blank, so line lengths include it. The last character also
        // ends a word.
        word += ender ? ' ' : s[i];
        if (!ender && i + 1 < s.size())
            continue;
        // A word that would overrun Width gets '\r' ahead of it, and the new line's length is the
        // word's own.
        if (lineLength + word.size() > static_cast<std::size_t>(std::max(width, 0))) {
            out += '\r';
            lineLength = word.size();
        } else {
            lineLength += word.size();
        }
        out += word;
        word.clear();
    }
    return out;
}

int CountOccurrences(std::string_view s, std::string_view sub)
{
    if (sub.empty())
        return 0;
    int count = 0;
    // Searching again from at + 1 counts overlaps: "aa" is found twice in "aaa".
    for (std::size_t at = s.find(sub); at != std::string_view::npos; at = s.find(sub, at + 1))
        ++count;
    return count;
}

std::string ReplaceAllText(std::string_view s, std::string_view oldText, std::string_view newText)
{
    if (oldText.empty())
        return std::string(s);
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t j = 0; j < oldText.size(); ++j)
            if (UpperAscii(s[at + j]) != UpperAscii(oldText[j]))
                return false;
        return true;
    };
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // The length test runs first, so matchesAt never reads past the end of S.
        if (s.size() - i >= oldText.size() && matchesAt(i)) {
            out += newText;
            // Inserted text goes only to Out while i skips past the match in S, so it is never
            // searched again: "aAa" with "aa"→"b" gives "ba".
            i += oldText.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}
