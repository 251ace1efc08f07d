/*
 * Checks that DeleteRegularFile removes a regular file and nothing else. A symbolic link, its
 * target, a folder and a FIFO all survive, and a missing path raises no error.
 */
#include "FileDeletion.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DeleteRegularFile, DeletesOnlyARegularFileItself)
{
    const fs::path folder = MakeTempFolder("file-deletion");
    const fs::path file = folder / "grid.txt";
    const fs::path target = folder / "target.txt";
    const fs::path link = folder / "link.txt";
    const fs::path sub = folder / "sub";
    const fs::path fifo = folder / "fifo";
    std::ofstream(file) << "x";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, link);
    fs::create_directory(sub);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    DeleteRegularFile(file);
    DeleteRegularFile(link);
    DeleteRegularFile(sub);
    DeleteRegularFile(fifo);
    DeleteRegularFile(folder / "missing.txt"); // silent

    EXPECT_FALSE(fs::exists(file));
    // The link itself stays, and its target is not followed and deleted.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_TRUE(fs::exists(fifo));
    // remove_all clears the link, folder and FIFO that deletion left behind.
    fs::remove_all(folder);
}

} // namespace
