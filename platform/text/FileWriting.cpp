#include "FileWriting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int WriteAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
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
    if (error != 0)
        ::unlink(file.c_str());
    return error;
}
