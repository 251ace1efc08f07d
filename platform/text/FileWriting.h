#pragma once
// Writing the files the system makes. Each call gives 0, or the errno of what failed, so that the caller
// words the error for its own file.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

// Writes all of Bytes to the open file Fd, again after an interruption; a write that takes nothing
// counts as ENOSPC.
int WriteAllBytes(int fd, std::string_view bytes);

// WriteAllBytes, then closes Fd whatever happened; the first failure counts.
int WriteAndCloseFile(int fd, std::string_view bytes);

// Makes File, which must not exist yet (nor a link in its place), with Bytes in it and the permissions
// Mode less the umask. A file it made but could not fill is removed again.
int CreateNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode);
