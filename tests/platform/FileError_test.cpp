/*
 * Checks that ErrorText turns errno values into short reasons, several codes sharing one reason.
 * Other codes read "I/O error" followed by the number.
 */
#include "FileError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ErrorText, NamesTheReasonInTheSystemsOwnWords)
{
    const struct {
        int error;
        const char* want;
    } cases[] = {
        {ENOENT, "file not found"},   {ENOTDIR, "file not found"},
        {EACCES, "access denied"},    {EROFS, "access denied"},
        {ENOSPC, "no room left"},     {EDQUOT, "no room left"},
        {ELOOP, "not a regular file"}, {EISDIR, "not a regular file"},
        {EEXIST, "it exists already"}, {ENOEXEC, "not a program"},
        {EAGAIN, "out of system resources"},
        {EIO, "I/O error 5"},         {-3, "I/O error -3"},
    };
    // EIO has no reason of its own, so it prints as "I/O error 5", and a negative code such as -3
    // prints the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ErrorText(c.error), c.want);
    }
}

} // namespace
