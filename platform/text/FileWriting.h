#pragma once
// Writing the files the system makes. Each call gives 0, or the errno of what failed, so that the caller
// words the error for its own file.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

// Writes all of Bytes to the open file Fd, again after an interruption; a write that takes nothing
// counts as ENOSPC.
int WriteAllBytes(int fd, std::string_view bytes);

// WriteAllBytes, then closes Fd whatever happened; the first failure counts.
int WriteAndCloseFile(int fd, std::string_view bytes);

// Makes File, which must not exist yet (nor a link in its place), with Bytes in it and the permissions
// Mode less the umask. A file it made but could not fill is removed again.
int CreateNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

// A file held open for appending under an exclusive lock that other appenders, also of other
// programs, wait for until the object ends. The file is made with the permissions Mode less the umask
// when it is missing; a link is never followed and only a regular file is written.
class LockedAppendFile {
public:
    LockedAppendFile() = default;
    LockedAppendFile(const LockedAppendFile&) = delete;
    LockedAppendFile& operator=(const LockedAppendFile&) = delete;
    ~LockedAppendFile();

    // 0, or the errno of what failed: EISDIR when the name is no regular file.
    int Open(const std::filesystem::path& file, mode_t mode);
    // The file's last bytes, at most count of them; none when they cannot be read.
    std::string Tail(std::size_t count) const;
    // Appends all of Bytes: 0, or the errno of what failed, after which the file is cut back to the
    // length it had when it was locked, so that no reader ever sees part of a block.
    int Append(std::string_view bytes);

private:
    int fd_ = -1;
    off_t lockedSize_ = 0;
};

// Makes a new folder in Parent that only the user may enter (0700), named Prefix and six random
// characters: 0, or the errno of what failed. Made is the new folder, or after a failure the name
// tried, with six X in place of the characters.
int MakePrivateFolder(const std::filesystem::path& parent, std::string_view prefix, std::filesystem::path& made);
