#include "ZuFileLib.h"

#include "FileError.h"
#include "FileWriting.h"
#include "WindowsPath.h"


namespace {

constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void ThrowWriteError(const std::filesystem::path& file, int error)
{
    throw FileError("Cannot add to \"" + FileNameText(file) + "\": " + ErrorText(error));
}

// True when the file is empty or its last line is ended: by CR LF or by a lone CR.
bool EndsLine(std::string_view tail)
{
    return tail.empty() || tail.back() == '\r' || tail == kLineEnd;
}

} // namespace

void AppendLinesToFile(std::string_view Lines, const std::filesystem::path& FileName)
{
    LockedAppendFile file;
    if (const int error = file.Open(FileName, 0644); error != 0)
        ThrowWriteError(FileName, error);
    // Never half a block: a failed append cuts the file back, as another reader would take its tail
    // for a report.
    int error = EndsLine(file.Tail(kLineEnd.size())) ? 0 : file.Append(kLineEnd);
    if (error == 0)
        error = file.Append(Lines);
    if (error != 0)
        ThrowWriteError(FileName, error);
}

bool AppendLineToFile(std::string_view Line, const std::filesystem::path& FileName)
{
    try {
        std::string line(Line);
        line += kLineEnd;
        AppendLinesToFile(line, FileName);
        return true;
    } catch (const FileError&) {
        return false;
    }
}
