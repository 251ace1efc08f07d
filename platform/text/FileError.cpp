/*
 * Maps an errno to a short English reason, several related codes sharing one wording, and raises
 * FileError with the caller's text before that reason.
 */
#include "FileError.h"

#include <cerrno>

void ThrowFileError(const std::string& what, int error)
{
    throw FileError(what + ": " + ErrorText(error));
}

std::string ErrorText(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "file not found";
    case EACCES:
    case EPERM:
    case EROFS:
        return "access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "no room left";
    case ELOOP: // a loop of links, or a link where none is followed
    case EISDIR:
        return "not a regular file";
    case EEXIST:
        return "it exists already";
    case ENOEXEC:
        return "not a program";
    case EAGAIN:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return "out of system resources";
    // Any code not listed keeps its number, so 123 gives "I/O error 123".
    default:
        return "I/O error " + std::to_string(error);
    }
}
