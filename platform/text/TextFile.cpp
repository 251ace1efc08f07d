#include "TextFile.h"

#include "FileError.h"
#include "WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kEndOfFile = 26;

[[noreturn]] void ThrowReadError(const std::filesystem::path& file, const std::string& reason)
{
    throw FileError("Cannot read \"" + FileNameText(file) + "\": " + reason);
}

[[noreturn]] void ThrowReadError(const std::filesystem::path& file, int error)
{
    ThrowReadError(file, ErrorText(error));
}

[[noreturn]] void ThrowTooLarge(const std::filesystem::path& file, std::size_t mostBytes)
{
    ThrowReadError(file, "larger than " + std::to_string(mostBytes / (1024 * 1024)) + " MB");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

constexpr std::size_t kReadBlockBytes = 65536;

void AddLine(std::vector<std::string>& lines, std::string_view bytes, std::size_t start, std::size_t end)
{
    lines.emplace_back(bytes.substr(start, end - start));
}

// Script and data files: the line from Start that the line feed at LineFeed ends, without a CR before it.
std::string_view TextLineBefore(std::string_view bytes, std::size_t start, std::size_t lineFeed)
{
    const std::size_t end = (lineFeed > start && bytes[lineFeed - 1] == '\r') ? lineFeed - 1 : lineFeed;
    return bytes.substr(start, end - start);
}

struct OpenedFile {
    int fd;
    std::size_t size;
};

// Opens a regular file for reading; the caller closes it.
OpenedFile OpenRegularFile(const std::filesystem::path& file, LinkRule links)
{
    struct stat status {};
    const int looked = links == LinkRule::Follow ? ::stat(file.c_str(), &status) : ::lstat(file.c_str(), &status);
    if (looked != 0)
        ThrowReadError(file, errno);
    if (!S_ISREG(status.st_mode))
        ThrowReadError(file, "not a regular file");

    // O_NONBLOCK: should the name have become a FIFO since the check, opening it must not hang.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                            (links == LinkRule::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0)
        ThrowReadError(file, errno);
    FileDescriptor opened(fd);
    if (::fstat(fd, &status) != 0)
        ThrowReadError(file, errno);
    if (!S_ISREG(status.st_mode))
        ThrowReadError(file, "not a regular file");
    const auto size = static_cast<std::size_t>(status.st_size);
    return {opened.Release(), size};
}

// Reads into Room; 0 at the end of the file.
std::size_t ReadSome(const std::filesystem::path& file, int fd, char* room, std::size_t roomBytes)
{
    for (;;) {
        const ssize_t count = ::read(fd, room, roomBytes);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            ThrowReadError(file, errno);
    }
}

} // namespace

std::string ReadFileBytes(const std::filesystem::path& file, LinkRule links, std::size_t mostBytes)
{
    const OpenedFile source = OpenRegularFile(file, links);
    const FileDescriptor closer(source.fd);
    if (source.size > mostBytes)
        ThrowTooLarge(file, mostBytes);
    std::string bytes;
    bytes.reserve(source.size);
    char buffer[kReadBlockBytes];
    while (const std::size_t count = ReadSome(file, closer.Get(), buffer, sizeof buffer)) {
        // A file that grows while it is read is held to its bound too.
        if (count > mostBytes - bytes.size())
            ThrowTooLarge(file, mostBytes);
        bytes.append(buffer, count);
    }
    return bytes;
}

std::vector<std::string> SplitTextLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        lines.emplace_back(TextLineBefore(bytes, start, i));
        start = i + 1;
    }
    if (start < bytes.size())
        AddLine(lines, bytes, start, bytes.size());
    return lines;
}

// The buffer comes first: once the file is open, nothing may fail before the reader owns it.
TextLineReader::TextLineReader(const std::filesystem::path& file, LineRules rules)
    : file_(file), rules_(rules), buffer_(kReadBlockBytes, '\0')
{
    fd_ = OpenRegularFile(file, LinkRule::Follow).fd;
}

TextLineReader::~TextLineReader()
{
    ::close(fd_);
}

bool TextLineReader::NextLine(std::string_view& line)
{
    if (rules_ == LineRules::Grid)
        return NextGridLine(line);
    for (;;) {
        const std::string_view unread(buffer_.data() + unreadStart_, readEnd_ - unreadStart_);
        const std::size_t lineFeed = unread.find('\n');
        if (lineFeed != std::string_view::npos) {
            line = TextLineBefore(unread, 0, lineFeed);
            unreadStart_ += lineFeed + 1;
            return true;
        }
        if (atEnd_) {
            // A last line without a line end is a line.
            line = unread;
            unreadStart_ = readEnd_;
            return !line.empty();
        }
        ReadMore();
    }
}

bool TextLineReader::NextGridLine(std::string_view& line)
{
    for (;;) {
        const std::string_view unread(buffer_.data() + unreadStart_, readEnd_ - unreadStart_);
        // Two comparisons a byte: find_first_of looks each byte up in the set with a call.
        const auto at = std::find_if(unread.begin(), unread.end(), [](char c) { return c == '\r' || c == '\x1a'; });
        const std::size_t end = at == unread.end() ? std::string_view::npos : static_cast<std::size_t>(at - unread.begin());
        // A CR at the end of what was read may have its LF still to come.
        const bool endKnown = end != std::string_view::npos && (end + 1 < unread.size() || atEnd_ || unread[end] != '\r');
        if (endKnown && unread[end] == '\r') {
            line = unread.substr(0, end);
            unreadStart_ += end + (end + 1 < unread.size() && unread[end + 1] == '\n' ? 2 : 1);
            return true;
        }
        if (endKnown || atEnd_) {
            // Byte 26 or the end of the file: a last line without a line end is a line.
            line = unread.substr(0, end);
            unreadStart_ = readEnd_;
            atEnd_ = true;
            return !line.empty();
        }
        ReadMore();
    }
}

// The unread bytes move to the front, and the buffer grows for a line longer than it.
void TextLineReader::ReadMore()
{
    if (unreadStart_ > 0)
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(unreadStart_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(readEnd_), buffer_.begin());
    readEnd_ -= unreadStart_;
    unreadStart_ = 0;
    if (readEnd_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);
    const std::size_t count = ReadSome(file_, fd_, buffer_.data() + readEnd_, buffer_.size() - readEnd_);
    readEnd_ += count;
    atEnd_ = count == 0;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& file)
{
    return SplitTextLines(ReadFileBytes(file));
}

std::vector<std::string> SplitGridLines(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find(kEndOfFile));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        AddLine(lines, bytes, start, i);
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
