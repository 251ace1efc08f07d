#include "FileDeletion.h"

#include <sys/stat.h>
#include <unistd.h>

void DeleteRegularFile(const std::filesystem::path& file) noexcept
{
    struct stat status {};
    // lstat looks at the name itself; unlink never follows a link, so a link put there meanwhile is
    // at worst removed, never its target.
    if (::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        ::unlink(file.c_str());
}
