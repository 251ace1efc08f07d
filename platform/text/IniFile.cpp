/*
 * Reads and edits ini files as raw bytes. FindKey walks the contents a line at a time with LineAt,
 * tracking whether it is inside the wanted section, and records where the first matching key's
 * value lies and where the section's last non-blank line ends. ReadString slices, trims and
 * unquotes that value. WriteString either replaces the value bytes in place or inserts a key line,
 * and a header when the section is absent, at the recorded spot, then saves through QSaveFile.
 * Every call rereads the file, so nothing is cached between calls.
 */
#include "IniFile.h"

#include "FileError.h"
#include "TextFile.h"
#include "WindowsPath.h"

#include <QSaveFile>
#include <QString>

#include <optional>
#include <system_error>

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kNewLine = "\r\n";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // first exists, so find_last_not_of finds a byte too: "  ab " gives first 2, last 3, length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Only a to z are folded; bytes 0x80 and above pass unchanged.
unsigned char FoldAscii(unsigned char b) { return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b; }

// ASCII letters regardless of case; a double-byte character exactly, so that its trail byte (which can
// be an ASCII letter) is not folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // A lead byte with a byte after it is compared as an exact pair; a lead byte at the very
        // end falls through to the single-byte compare.
        if (x >= 0x81 && x <= 0xFE && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(x) != FoldAscii(y)) {
            return false;
        }
    }
    return true;
}

// One line of the file: its text from begin to end (line end excluded), the next line from next.
struct LineSpan {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// The line that starts at Begin; the file is walked a line at a time, never split into a list.
LineSpan LineAt(std::string_view contents, std::size_t begin)
{
    const std::size_t newline = contents.find('\n', begin);
    const std::size_t next = newline == std::string_view::npos ? contents.size() : newline + 1;
    std::size_t end = newline == std::string_view::npos ? contents.size() : newline;
    // Strips one CR before the LF, and also at the end of a file whose last line has no LF.
    if (end > begin && contents[end - 1] == '\r')
        --end;
    return {begin, end, next};
}

std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    // Text after the closing bracket is ignored; with no ']' find gives npos and the rest of the
    // line is the name.
    return Trim(line.substr(0, line.find(']')));
}

// Where a key's line and its value lie in the file, and where the section ends.
struct KeyPlace {
    std::optional<std::size_t> valueBegin; // after the '=' of the key's line
    std::size_t valueEnd = 0;
    std::optional<std::size_t> sectionEnd; // after the section's last line that is not blank
};

KeyPlace FindKey(std::string_view contents, std::string_view section, std::string_view key)
{
    KeyPlace place;
    bool inSection = false;
    for (std::size_t begin = 0; begin < contents.size();) {
        const LineSpan span = LineAt(contents, begin);
        begin = span.next;
        const std::string_view line = contents.substr(span.begin, span.end - span.begin);
        if (const auto name = SectionName(line)) {
            // The next header after the wanted section ends the search, so a later section of the
            // same name is never read and the first one wins.
            if (inSection)
                break;
            inSection = EqualsIgnoringCase(*name, section);
            // A matching header alone sets sectionEnd to the line after it, so a key added to an
            // empty section goes right under its header.
            if (inSection)
                place.sectionEnd = span.next;
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move sectionEnd, so a new key goes before the section's trailing
        // blank lines.
        if (!Trim(line).empty())
            place.sectionEnd = span.next;
        const std::size_t equals = line.find('=');
        // The line holds '=', so its trimmed text is not empty; a line starting with ';' is a
        // comment even with '=' in it.
        if (equals == std::string_view::npos || Trim(line).front() == ';')
            continue;
        if (EqualsIgnoringCase(Trim(line.substr(0, equals)), key)) {
            // valueEnd stops before the line end, so replacing the value keeps the line's CR LF or
            // LF.
            place.valueBegin = span.begin + equals + 1;
            place.valueEnd = span.end;
            break;
        }
    }
    return place;
}

std::string_view Unquoted(std::string_view value)
{
    // Only one pair of equal quotes around the whole value goes; a lone or mismatched quote stays
    // in the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(std::filesystem::path file, LinkRule links) : file_(std::move(file)), links_(links) {}

std::string IniFile::ReadContents() const
{
    std::error_code error;
    // A missing file reads as empty. With Refuse, a link counts as present, so ReadFileBytes
    // refuses it with FileError. Other failures of the status call also fall through to
    // ReadFileBytes, which raises FileError.
    const auto status = links_ == LinkRule::Follow ? std::filesystem::status(file_, error)
                                                   : std::filesystem::symlink_status(file_, error);
    if (!std::filesystem::exists(status))
        return {};
    return ReadFileBytes(file_, links_);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const std::string contents = ReadContents();
    const KeyPlace place = FindKey(contents, section, key);
    if (!place.valueBegin)
        return std::string(defaultValue);
    const std::string_view value = std::string_view(contents).substr(*place.valueBegin, place.valueEnd - *place.valueBegin);
    return std::string(Unquoted(Trim(value)));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string contents = ReadContents();
    const KeyPlace place = FindKey(contents, section, key);
    if (place.valueBegin) {
        // Everything between '=' and the line end is replaced, so blanks and quotes around the old
        // value go with it.
        contents.replace(*place.valueBegin, place.valueEnd - *place.valueBegin, value);
    } else {
        std::string added;
        // With the section found, the new line goes after its last non-blank line; otherwise the
        // header and key go at the end of the file.
        std::size_t at = place.sectionEnd.value_or(contents.size());
        // A spot not following a line feed means the last line had no line end. For example, a
        // file ending in "x=1" gets CR LF before the new "y=2" line.
        if (at > 0 && contents[at - 1] != '\n')
            added += kNewLine;
        if (!place.sectionEnd)
            added.append("[").append(section).append("]").append(kNewLine);
        added.append(key).append("=").append(value).append(kNewLine);
        contents.insert(at, added);
    }

    const std::string name = file_.string();
    // The path reaches Qt as the UTF-8 reading of its native byte string.
    QSaveFile out(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // commit puts the new file in place only after every byte was written; an uncommitted
    // QSaveFile drops its temporary file.
    if (!out.open(QIODevice::WriteOnly)
        || out.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size())
        || !out.commit())
        throw FileError("Cannot write \"" + FileNameText(file_) + "\"");
}
