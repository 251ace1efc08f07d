#include "ZuFileLib.h"

#include "FileError.h"
#include "FileWriting.h"
#include "WindowsPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void ThrowWriteError(const std::filesystem::path& file, int error)
{
    throw FileError("Cannot add to \"" + FileNameText(file) + "\": " + ErrorText(error));
}

// True when the file is empty or its last line is ended: by CR LF or by a lone CR.
bool EndsLine(int fd, off_t size)
{
    if (size == 0)
        return true;
    char tail[2] = {0, 0};
    const off_t from = size >= 2 ? size - 2 : 0;
    const ssize_t got = ::pread(fd, tail + (size >= 2 ? 0 : 1), size >= 2 ? 2 : 1, from);
    if (got <= 0)
        return true;
    return tail[1] == '\r' || (tail[0] == '\r' && tail[1] == '\n');
}

} // namespace

void AppendLinesToFile(std::string_view Lines, const std::filesystem::path& FileName)
{
    const int fd = ::open(FileName.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowWriteError(FileName, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        ThrowWriteError(FileName, errno);
    if (!S_ISREG(info.st_mode))
        ThrowWriteError(FileName, EISDIR);
    // Released when the descriptor closes.
    if (::flock(fd, LOCK_EX) != 0)
        ThrowWriteError(FileName, errno);
    if (::fstat(fd, &info) != 0)
        ThrowWriteError(FileName, errno);
    const off_t before = info.st_size;

    int error = EndsLine(fd, before) ? 0 : WriteAllBytes(fd, kLineEnd);
    if (error == 0)
        error = WriteAllBytes(fd, Lines);
    if (error != 0) {
        // Never half a block: another reader of the file would take its tail for a report.
        while (::ftruncate(fd, before) != 0 && errno == EINTR) {
        }
        ThrowWriteError(FileName, error);
    }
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
