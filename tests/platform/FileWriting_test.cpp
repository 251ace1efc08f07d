#include "FileWriting.h"

#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A new file gets its bytes and mode; a file or a link already in its place stays as it was.
TEST(CreateNewFile, WritesOnlyAFileThatIsNotThereYet)
{
    const TempFolder folder("file_writing");
    const fs::path made = folder / "made.grd";
    ASSERT_EQ(CreateNewFile(made, "A^B\r\n", 0600), 0);
    EXPECT_EQ(ReadFileBytes(made), "A^B\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(CreateNewFile(made, "other", 0600), EEXIST);
    EXPECT_EQ(ReadFileBytes(made), "A^B\r\n");

    const fs::path target = folder / "target.txt";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, folder / "link.grd");
    EXPECT_EQ(CreateNewFile(folder / "link.grd", "other", 0600), EEXIST);
    EXPECT_EQ(ReadFileBytes(target), "kept");

    EXPECT_EQ(CreateNewFile(folder / "missing" / "x.grd", "x", 0600), ENOENT);
}

// Only a regular file is appended to; a link, a folder or a FIFO in its place is left alone.
TEST(LockedAppendFile, AppendsToARegularFileOnly)
{
    const TempFolder folder("locked_append");
    const fs::path target = folder / "target.grd";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, folder / "link.grd");
    fs::create_directory(folder / "folder.grd");
    ASSERT_EQ(::mkfifo((folder / "fifo.grd").c_str(), 0600), 0);
    for (const char* name : {"link.grd", "folder.grd", "fifo.grd"}) {
        LockedAppendFile file;
        EXPECT_NE(file.Open(folder / name, 0644), 0) << name;
    }
    EXPECT_EQ(ReadFileBytes(target), "kept");

    LockedAppendFile file;
    ASSERT_EQ(file.Open(folder / "new.grd", 0600), 0);
    EXPECT_EQ(file.Tail(2), "");
    ASSERT_EQ(file.Append("A\r"), 0);
    EXPECT_EQ(file.Tail(1), "\r");
    ASSERT_EQ(file.Append("\nB"), 0);
    EXPECT_EQ(file.Tail(2), "\nB");
    EXPECT_EQ(ReadFileBytes(folder / "new.grd"), "A\r\nB");
}

// Each folder is new and private, named after the prefix; a parent that is not there is told.
TEST(MakePrivateFolder, MakesANewFolderOnlyTheUserMayEnter)
{
    const TempFolder folder("private_folder");
    fs::path first;
    fs::path second;
    ASSERT_EQ(MakePrivateFolder(folder / "", "Job-", first), 0);
    ASSERT_EQ(MakePrivateFolder(folder / "", "Job-", second), 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::equivalent(first.parent_path(), folder / ""));
    EXPECT_TRUE(first.filename().string().starts_with("Job-"));
    EXPECT_EQ(first.filename().string().size(), 10u);
    struct stat info {};
    ASSERT_EQ(::lstat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    fs::path failed;
    EXPECT_EQ(MakePrivateFolder(folder / "missing", "Job-", failed), ENOENT);
    EXPECT_EQ(failed, folder / "missing" / "Job-XXXXXX");
}

} // namespace
