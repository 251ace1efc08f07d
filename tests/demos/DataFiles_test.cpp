/*
 * Checks the demonstration's data files in the programs' run folder. The first test checks that
 * the examples' relative Windows-style names resolve from that folder. The second reads each data
 * file as raw bytes and checks three things: every line ends in CR LF, the bytes decode without a
 * replacement character, and each caret-separated field fits the byte width of its column mask.
 */
#include "Codec.h"
#include "TextFile.h"
#include "WindowsPath.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path RunFolder = RUN_FOLDER;

TEST(DataFiles, ExamplesFindTheirFilesInTheProgramsFolder)
{
    // Saved so the working folder can be restored; a failing EXPECT does not return early, so the
    // restore below still runs.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder);
    for (const char* name : { ".\\DATA001.TXT", ".\\Manual.TXT" })
        EXPECT_TRUE(FileExists(name)) << name;
    EXPECT_TRUE(ProgramFileExists(".\\ECHOLIST.EXE")); // the example scripts' call program
    std::filesystem::current_path(previous);
}

struct DataFileCase {
    const char* name;
    std::vector<std::size_t> widths; // bytes each column's mask shows; 0 for a number column
};

// A field longer than its "X(n)" mask would be cut, a Hangul syllable maybe in half.
TEST(DataFiles, RowsAreCodePage949WithCrLfAndFitTheirColumns)
{
    const DataFileCase cases[] = {
        { "DATA001.TXT", { 10, 10, 40, 40, 0, 0 } },
        { "Manual.TXT", { 20, 40, 36, 80 } },
    };
    for (const DataFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = ReadFileBytes(RunFolder / c.name);
        ASSERT_TRUE(bytes.ends_with("\r\n"));
        // Checks every line feed in the file, not only the last one.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            ASSERT_EQ(bytes[at - 1], '\r') << "byte " << at;
        EXPECT_FALSE(ToQString(bytes).contains(QChar::ReplacementCharacter));

        const std::vector<std::string> lines = SplitTextLines(bytes);
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            std::vector<std::string> fields;
            // Splits on '^'; the last search returns npos, so substr takes the rest. For example,
            // "a^^b" gives "a", "", "b", and a trailing '^' gives an empty last field.
            for (std::size_t start = 0;;) {
                const std::size_t end = line.find('^', start);
                fields.push_back(line.substr(start, end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            // Each row must have exactly one field per mask.
            ASSERT_EQ(fields.size(), c.widths.size()) << line;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (c.widths[i]) {
                    // Counts bytes, not characters, so a two-byte syllable uses two of the mask's
                    // width.
                    EXPECT_LE(fields[i].size(), c.widths[i]) << fields[i];
                }
            }
        }
    }
    // Manual.TXT must hold exactly 28 rows.
    EXPECT_EQ(SplitTextLines(ReadFileBytes(RunFolder / "Manual.TXT")).size(), 28u) << "one row a builder";
}

} // namespace
