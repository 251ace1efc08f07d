/*
 * Low-level POSIX writing helpers that report an errno instead of throwing. WriteAllBytes is the
 * shared loop. WriteAndCloseFile and CreateNewFile build on it for one-shot files, and
 * LockedAppendFile uses it for appends under an flock held from Open until its destructor closes
 * the descriptor. Open records the length seen after locking so that Append can cut a failed write
 * back to it. Tail reads the current end with pread, leaving the append position alone.
 */
#include "FileWriting.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int WriteAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes without an error would loop forever, so it is reported as ENOSPC.
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int WriteAndCloseFile(int fd, std::string_view bytes)
{
    int error = WriteAllBytes(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int CreateNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    const int error = WriteAndCloseFile(fd, bytes);
    // O_EXCL proved the name was new, so the only file removed is one this call created.
    if (error != 0)
        ::unlink(file.c_str());
    return error;
}

LockedAppendFile::~LockedAppendFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int LockedAppendFile::Open(const std::filesystem::path& file, mode_t mode)
{
    fd_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EISDIR;
    // Released when the descriptor closes.
    if (::flock(fd_, LOCK_EX) != 0)
        return errno;
    // The length once locked: another appender may have added to it meanwhile.
    if (::fstat(fd_, &info) != 0)
        return errno;
    lockedSize_ = info.st_size;
    return 0;
}

std::string LockedAppendFile::Tail(std::size_t count) const
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return {};
    // At most the file's size: count 100 on a 40-byte file reads all 40 bytes from offset 0.
    std::string tail(std::min<std::size_t>(count, static_cast<std::size_t>(info.st_size)), '\0');
    const ssize_t got = ::pread(fd_, tail.data(), tail.size(), info.st_size - static_cast<off_t>(tail.size()));
    return got == static_cast<ssize_t>(tail.size()) ? tail : std::string();
}

int LockedAppendFile::Append(std::string_view bytes)
{
    const int error = WriteAllBytes(fd_, bytes);
    if (error != 0) {
        while (::ftruncate(fd_, lockedSize_) != 0 && errno == EINTR) {
        }
    }
    return error;
}

int MakePrivateFolder(const std::filesystem::path& parent, std::string_view prefix, std::filesystem::path& made)
{
    const std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    std::string name = pattern;
    // mkdtemp fills the trailing XXXXXX of name in place and creates the folder with mode 0700.
    if (::mkdtemp(name.data()) == nullptr) {
        const int error = errno;
        // The characters tried say nothing to the user.
        made = pattern;
        return error;
    }
    made = name;
    return 0;
}
