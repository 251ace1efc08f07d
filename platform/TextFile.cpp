/*
 * Reads whole files as bytes and splits them into lines in two ways. Text lines end at LF, with
 * one CR before it dropped. Grid lines end at CR, with one LF after it taken too, and the text
 * stops at the first end-of-file character. ReadFileBytes is the only reading path: ReadTextLines
 * and ReadGridLines each pass its result to their own splitter. Every read failure is thrown as a
 * FileError; its message holds the file name converted to code page 949 and a reason in fixed
 * wording.
 */
#include "TextFile.h"

#include "Codec.h"
#include "FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SplitGridLines drops this byte and everything after it.
constexpr char kEndOfFile = 26;

[[noreturn]] void ThrowReadError(const std::filesystem::path& file, const std::string& reason)
{
    throw FileError("Cannot read \"" + Utf8ToCp949(file.string()) + "\": " + reason);
}

// Own texts rather than strerror, whose wording follows the process locale.
[[noreturn]] void ThrowReadError(const std::filesystem::path& file, int error)
{
    // No case falls through: each call is [[noreturn]] and throws.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        ThrowReadError(file, "file not found");
    case EACCES:
    case EPERM:
        ThrowReadError(file, "access denied");
    default:
        ThrowReadError(file, "I/O error " + std::to_string(error));
    }
}

// Closes the descriptor on every way out of ReadFileBytes, including throws. Copying is deleted so
// that the descriptor is closed exactly once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { ::close(fd_); }
    int Get() const { return fd_; }

private:
    int fd_;
};

void AddLine(std::vector<std::string>& lines, std::string_view bytes, std::size_t start, std::size_t end)
{
    lines.emplace_back(bytes.substr(start, end - start));
}

} // namespace

std::string ReadFileBytes(const std::filesystem::path& file)
{
    struct stat status {};
    // The path is checked before opening so that directories, devices and FIFOs are refused by
    // name.
    if (::stat(file.c_str(), &status) != 0)
        ThrowReadError(file, errno);
    if (!S_ISREG(status.st_mode))
        ThrowReadError(file, "not a regular file");

    // O_NONBLOCK: should the name have become a FIFO since the check, opening it must not hang.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        ThrowReadError(file, errno);
    const FileDescriptor opened(fd);
    // The check is repeated on the opened descriptor, so it holds for the object actually opened,
    // even if the name was swapped after the first stat.
    if (::fstat(fd, &status) != 0)
        ThrowReadError(file, errno);
    if (!S_ISREG(status.st_mode))
        ThrowReadError(file, "not a regular file");

    std::string bytes;
    // The size is only a capacity hint. The loop reads until read returns 0, so a file that grows
    // or shrinks meanwhile is still read in full.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(opened.Get(), buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            // A read interrupted by a signal is simply retried and does not count as an error.
            if (errno == EINTR)
                continue;
            ThrowReadError(file, errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::vector<std::string> SplitTextLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        // A CR counts only when it belongs to the current line: "a\r\nb" gives "a" and "b", while
        // a line "\n" standing alone gives an empty line.
        const std::size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
        AddLine(lines, bytes, start, end);
        start = i + 1;
    }
    // Text after the last LF becomes a final line. A trailing LF adds no empty line, and empty
    // input gives no lines.
    if (start < bytes.size())
        AddLine(lines, bytes, start, bytes.size());
    return lines;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& file)
{
    return SplitTextLines(ReadFileBytes(file));
}

std::vector<std::string> SplitGridLines(std::string_view bytes)
{
    // find returns npos when the byte is absent, and substr(0, npos) then keeps every byte.
    bytes = bytes.substr(0, bytes.find(kEndOfFile));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        AddLine(lines, bytes, start, i);
        // "a\r\nb\rc" gives "a", "b" and "c". A bare LF does not end a line and stays inside it.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        AddLine(lines, bytes, start, bytes.size());
    return lines;
}

std::vector<std::string> ReadGridLines(const std::filesystem::path& file)
{
    return SplitGridLines(ReadFileBytes(file));
}
