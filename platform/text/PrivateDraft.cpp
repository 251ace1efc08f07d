/*
 * Builds and removes a private draft folder through directory descriptors. The constructor opens
 * the chosen folder and makes the 0700 folder inside it through a /proc/self/fd path. It then
 * opens that folder without following links and checks its owner and mode. File and PutInPlace
 * reach the draft only through these descriptors. The destructor removes the file, then the
 * folder, but only if the name still leads to the folder it holds open.
 */
#include "PrivateDraft.h"

#include "FileError.h"
#include "FileWriting.h"
#include "NewFileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A path that reaches Name inside the folder open as Fd, whatever happens to the folder's own name.
std::string ThroughDescriptor(int fd, std::string_view name)
{
    // Resolved by Linux through the open descriptor, so a later rename of the folder does not
    // change where the path leads.
    return "/proc/self/fd/" + std::to_string(fd) + "/" + std::string(name);
}

} // namespace

void PrivateDraft::Descriptor::Take(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

PrivateDraft::PrivateDraft(const fs::path& folder, std::string_view prefix, std::string fileName,
                           std::string_view purpose)
    : folder_(folder), fileName_(std::move(fileName))
{
    folderFd_.Take(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd_.Get() < 0)
        ThrowFileError("cannot open the folder for " + std::string(purpose) + " " + folder.string(), errno);
    fs::path draft;
    // Going through the descriptor puts the new folder inside the folder already opened, even if
    // that name has been swapped since.
    if (const int error = MakePrivateFolder(ThroughDescriptor(folderFd_.Get(), ""), prefix, draft); error != 0)
        ThrowFileError("cannot make a private folder in " + folder.string(), error);
    draftName_ = draft.filename().string();
    draftFd_.Take(::openat(folderFd_.Get(), draftName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // The owner must be the effective user and the mode exactly 0700, as mkdtemp made it; anything
    // else means another folder took the name before it was opened.
    if (draftFd_.Get() < 0 || ::fstat(draftFd_.Get(), &status) != 0 || status.st_uid != ::geteuid() ||
        (status.st_mode & 0777) != 0700)
        throw FileError("the private folder " + (folder / draftName_).string() + " was changed by someone else");
}

PrivateDraft::~PrivateDraft()
{
    if (draftFd_.Get() < 0)
        return;
    ::unlinkat(draftFd_.Get(), fileName_.c_str(), 0);
    struct stat made {}, there {};
    // Equal device and inode numbers show the name still leads to the held folder; removing a
    // folder that still holds files fails.
    if (::fstat(draftFd_.Get(), &made) == 0 &&
        ::fstatat(folderFd_.Get(), draftName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        made.st_dev == there.st_dev && made.st_ino == there.st_ino)
        ::unlinkat(folderFd_.Get(), draftName_.c_str(), AT_REMOVEDIR);
}

std::string PrivateDraft::File() const
{
    return ThroughDescriptor(draftFd_.Get(), fileName_);
}

int PrivateDraft::PutInPlace(const std::string& name) const
{
    return MoveWithoutReplacing(draftFd_.Get(), fileName_, folderFd_.Get(), name);
}
