#include "GroupFile.h"

#include "FileDeletion.h"
#include "FileError.h"
#include "FileWriting.h"
#include "TextFile.h"
#include "WindowsPath.h"
#include "ZuFileLib.h"

#include <cerrno>

#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kEndOfFile = 26;
// A later report's titles stay out: "<TITLES>" lines as well as any line that begins with "<TITLE>".
constexpr std::string_view kTitlePrefix = "<TITLE>";
constexpr std::string_view kTitlesPrefix = "<TITLES>";

[[noreturn]] void ThrowCreateError(const fs::path& file, int error)
{
    // A new file is missing no file, only its folder.
    const std::string reason = error == ENOENT ? "folder not found" : ErrorText(error);
    throw FileError("Cannot create \"" + FileNameText(file) + "\": " + reason);
}

// The grid file as it reads: up to a byte 26, its last line ended, so later lines start lines of their own.
std::string CopiedBytes(const fs::path& shown)
{
    std::string bytes = ReadFileBytes(shown);
    if (const std::size_t end = bytes.find(kEndOfFile); end != std::string::npos)
        bytes.resize(end);
    const bool ended = bytes.empty() || bytes.back() == '\r' || bytes.ends_with("\r\n");
    if (!ended)
        bytes += "\r\n";
    return bytes;
}

void CreateGroupFile(const fs::path& shown, const fs::path& groupFile)
{
    const std::string bytes = CopiedBytes(shown);
    // Exclusive: a window of another program that made the file meanwhile keeps its report.
    if (const int error = CreateNewFile(groupFile, bytes, 0644); error != 0)
        ThrowCreateError(groupFile, error);
}

} // namespace

void AddToGroupFile(const fs::path& Shown, const fs::path& GroupFile)
{
    std::error_code error;
    if (!fs::is_regular_file(Shown, error))
        return;
    // Appending the grouping file to itself would read what it writes.
    if (fs::equivalent(Shown, GroupFile, error))
        return;
    if (!fs::exists(fs::symlink_status(GroupFile, error))) {
        CreateGroupFile(Shown, GroupFile);
        return;
    }
    // One block of the lines as they read, each ended by CR LF: the file's size, never a list of lines.
    std::string block;
    TextLineReader reader(Shown, LineRules::Grid);
    std::string_view line;
    while (reader.NextLine(line)) {
        if (line.starts_with(kTitlePrefix) || line.starts_with(kTitlesPrefix))
            continue;
        block += line;
        block += "\r\n";
    }
    AppendLinesToFile(block, GroupFile);
}

void DeleteGroupFile(const fs::path& GroupFile) { DeleteRegularFile(GroupFile); }
