#include "PrivateDraft.h"

#include "FileError.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::size_t Entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The file is written where nobody else can reach it, put in place under a free name only, and the
// private folder goes when the draft ends.
TEST(PrivateDraft, WritesInPrivateAndHandsOverWithoutReplacing)
{
    const TempFolder folder("private_draft");
    std::ofstream(folder / "taken.txt") << "old";
    {
        PrivateDraft draft(folder.Path(), ".Draft-", "draft.txt", "the draft");
        std::ofstream(draft.File()) << "new";
        struct stat info {};
        ASSERT_EQ(::stat(fs::path(draft.File()).parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(Entries(folder.Path()), 2u);

        EXPECT_EQ(draft.PutInPlace("taken.txt"), EEXIST);
        EXPECT_EQ(draft.PutInPlace("free.txt"), 0);
    }
    EXPECT_EQ(ReadFileBytes(folder / "taken.txt"), "old");
    EXPECT_EQ(ReadFileBytes(folder / "free.txt"), "new");
    EXPECT_EQ(Entries(folder.Path()), 2u) << "the private folder is gone";

    EXPECT_THROW(PrivateDraft(folder / "missing", ".Draft-", "draft.txt", "the draft"), FileError);
}

} // namespace
