/*
 * Checks the two sets of line rules on bytes held in memory and then on files. Text rules end a
 * line at CR LF or at LF and treat byte 26 as text. Grid rules end a line at CR LF or at a lone
 * CR, keep a lone LF inside the line, and stop at byte 26. The file tests read through whole-file
 * readers and through the block reader TextLineReader, which must give exactly what the splitters
 * give. They also check which paths are refused with a FileError and what its message says.
 */
#include "TextFile.h"

#include "FileError.h"

#include <gmock/gmock.h>
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct SplitCase {
    std::string bytes;
    Lines lines;
};

TEST(SplitTextLines, EndsLinesAtCrLfOrLf)
{
    // Empty input gives no lines, and a final terminator adds no empty line after it; in a CR, CR
    // LF sequence only the CR directly before the LF ends the line, so the first CR stays in the
    // text.
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\n", {"a\rb"}},      // a lone CR stays
        {"a\r", {"a\r"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"a\x1A" "b\n", {"a\x1A" "b"}}, // byte 26 is text here
        {"\xB0\xA1^x\r\n", {"\xB0\xA1^x"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(SplitTextLines(c.bytes), c.lines);
    }
}

TEST(SplitGridLines, EndsLinesAtCrLfOrLoneCrAndStopsAtByte26)
{
    // Traced: "a", a CR, then CR LF and "b" gives "a" at the lone CR, an empty line at the CR LF
    // and "b" at the end. Byte 26 ends the input even in the middle of a line, so that byte alone
    // gives no lines.
    const SplitCase cases[] = {
        {"", {}},
        {"a^b^\r\n", {"a^b^"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},    // a lone LF stays in the cell
        {"\n\r\n", {"\n"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\r\n\x1A" "b\r\n", {"a"}},
        {"a\x1A" "b", {"a"}},
        {"\x1A", {}},
        {"a\r\n\0b\r\n"s, {"a", "\0b"s}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(SplitGridLines(c.bytes), c.lines);
    }
}

class TextFileOnDisk : public testing::Test {
protected:
    // Writes the bytes unchanged into the fixture's folder, which each test gets new, and returns
    // the path.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const auto file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    const TempFolder folder_{"textfile"};
};

TEST_F(TextFileOnDisk, ReadsBothKindsOfFile)
{
    const auto file = Write("mixed.txt", "<TITLE>,\xB0\xA1\r\nx\ry\nz\x1A" "tail");
    // Same file, two results: text rules keep "x", CR, "y" as one line and carry byte 26 and
    // "tail" along, while grid rules split at that CR, keep the LF inside "y", LF, "z" and stop at
    // byte 26.
    EXPECT_EQ(ReadTextLines(file), (Lines{"<TITLE>,\xB0\xA1", "x\ry", "z\x1A" "tail"}));
    EXPECT_EQ(ReadGridLines(file), (Lines{"<TITLE>,\xB0\xA1", "x", "y\nz"}));
}

TEST_F(TextFileOnDisk, ReaderEndsLinesAsTheSplittersAcrossItsBlocks)
{
    // The reader takes the file 64 KiB at a time.
    const std::string block(65536, 'x');
    const std::string cases[] = {
        "",
        "a\r\nb\n\nc",
        "a\rb\r",
        "a\r\r\nb\x1A" "c\r\n",
        "\x1A" "a",
        block.substr(1) + "\r\ny",           // the CR ends one block, the LF starts the next
        block.substr(1) + "\ry",              // a lone CR at the end of a block
        block + "\n" + block + block + "z", // a line longer than a block
        block + "\r\n" + block.substr(2) + "\x1A" "tail",
    };
    // Every case runs under both rules, each read from a newly rewritten file, and must match what
    // the matching splitter gives for the same bytes.
    for (const LineRules rules : {LineRules::Text, LineRules::Grid}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(testing::Message() << (rules == LineRules::Grid ? "grid " : "text ") << i);
            TextLineReader reader(Write("lines.txt", cases[i]), rules);
            Lines lines;
            std::string_view line;
            while (reader.NextLine(line))
                lines.emplace_back(line);
            EXPECT_EQ(lines, rules == LineRules::Grid ? SplitGridLines(cases[i]) : SplitTextLines(cases[i]));
        }
    }
}

TEST_F(TextFileOnDisk, RefusesWhatIsNoReadableRegularFile)
{
    const auto fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A named pipe, a folder and the endless device are all refused as not regular files.
    EXPECT_THAT([&] { ReadTextLines(fifo); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("not a regular file")));
    EXPECT_THAT([&] { TextLineReader reader(fifo); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("not a regular file")));
    EXPECT_THAT([&] { ReadGridLines(folder_); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("not a regular file")));
    EXPECT_THAT([&] { ReadFileBytes(folder_ / "missing.txt"); },
                testing::ThrowsMessage<FileError>(testing::AllOf(testing::HasSubstr("missing.txt"), testing::HasSubstr("file not found"))));
    EXPECT_THAT([&] { ReadFileBytes("/dev/zero"); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("not a regular file")));

    // A loop of links is no file either; a file the system keeps for itself is read only when its name
    // is the file itself, and a file beyond the bound the caller sets is not read at all.
    std::filesystem::create_symlink("loop2", folder_ / "loop1");
    std::filesystem::create_symlink("loop1", folder_ / "loop2");
    EXPECT_THAT([&] { ReadFileBytes(folder_ / "loop1"); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("not a regular file")));
    const auto real = Write("real.ini", "[USER]");
    std::filesystem::create_symlink(real, folder_ / "link.ini");
    EXPECT_EQ(ReadFileBytes(folder_ / "link.ini"), "[USER]");
    EXPECT_THAT([&] { ReadFileBytes(folder_ / "link.ini", LinkRule::Refuse); },
                testing::ThrowsMessage<FileError>(testing::HasSubstr("link.ini\": not a regular file")));
    // A bound equal to the file's 6 bytes still lets it be read.
    EXPECT_EQ(ReadFileBytes(real, LinkRule::Refuse, 6), "[USER]");
    const auto large = Write("large.bmp", "BM");
    // The file is 3 GiB and one byte, against a bound of 64 MiB, which the message writes as 64
    // MB.
    std::filesystem::resize_file(large, (std::size_t{3} << 30) + 1); // sparse: nothing is written
    EXPECT_THAT([&] { ReadFileBytes(large, LinkRule::Follow, std::size_t{64} << 20); },
                testing::ThrowsMessage<FileError>(testing::HasSubstr("large.bmp\": larger than 64 MB")));

    if (::geteuid() != 0) { // root reads anything
        const auto locked = Write("locked.txt", "x");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_THAT([&] { ReadFileBytes(locked); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("access denied")));
    }
}

} // namespace
