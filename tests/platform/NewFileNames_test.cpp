/*
 * Tests two helpers for naming new files: one turns a document title into a file stem, and the
 * other moves a file to a name only if nothing is there yet.
 */
#include "NewFileNames.h"

#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(FileStemFromTitle, TitlesBecomeFileNames)
{
    // Characters that a file name cannot hold become underscores, and so does an unreadable byte.
    // Leading dots and surrounding spaces are dropped, and a title of only whitespace becomes a
    // single underscore. A title that ends up empty takes the fallback, and a stem is cut at 200
    // bytes.
    const struct {
        std::string title;
        std::string stem;
    } cases[] = {
        {"Sales 2024", "Sales 2024"},
        {"\xB8\xC5\xC3\xE2 \xC7\xF6\xC8\xB2", "매출 현황"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..hidden", "hidden"},
        {" \t", "_"},
        {"  REPORT  ", "REPORT"},
        {"A\xFF" "B", "A_B"}, // an unreadable byte
        {"", "fallback"},
        {"...", "fallback"},
        {std::string(300, 'x'), std::string(200, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileStemFromTitle(c.title, "fallback"), c.stem) << c.title;
    // A long Hangul title is cut between characters.
    std::string hangul;
    // 150 two-byte pairs make 300 input bytes. The expected first character takes 3 bytes in the
    // stem, and 198 is 66 whole characters, the most that fit under 200 bytes without splitting
    // one.
    for (int i = 0; i < 150; ++i)
        hangul += "\xB0\xA1";
    const std::string stem = FileStemFromTitle(hangul, "fallback");
    EXPECT_EQ(stem.size(), 198u);
    EXPECT_EQ(stem.substr(0, 3), "가");
}

// A file, or a link even to nowhere, under the name stays; a free name gets the file.
TEST(MoveWithoutReplacing, NeverReplacesWhatIsThere)
{
    const TempFolder folder("move_without_replacing");
    std::ofstream(folder / "finished") << "new";
    std::ofstream(folder / "taken") << "old";
    // A link whose target is missing still occupies its name.
    fs::create_symlink(folder / "nowhere", folder / "link");
    // The helper takes a directory descriptor and a path for each side, here AT_FDCWD, and returns
    // 0 or an errno value.
    EXPECT_EQ(MoveWithoutReplacing(AT_FDCWD, folder / "finished", AT_FDCWD, folder / "taken"), EEXIST);
    EXPECT_EQ(MoveWithoutReplacing(AT_FDCWD, folder / "finished", AT_FDCWD, folder / "link"), EEXIST);
    EXPECT_EQ(ReadFileBytes(folder / "taken"), "old");
    // The move fails with EEXIST rather than writing through the dangling link, so the link's
    // target is never created.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(MoveWithoutReplacing(AT_FDCWD, folder / "finished", AT_FDCWD, folder / "free"), 0);
    EXPECT_EQ(ReadFileBytes(folder / "free"), "new");
    EXPECT_FALSE(fs::exists(folder / "finished"));
}

} // namespace
