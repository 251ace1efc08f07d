/*
 * Tests reading and writing an INI file on disk, in a temporary folder. Reads match section and
 * key names without regard to case. A read falls back to its default when the entry or the file is
 * absent, and it can refuse to go through a symbolic link. A write creates a missing file and
 * otherwise changes only the bytes of the one entry it sets.
 */
#include "IniFile.h"

#include "FileError.h"
#include "TextFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets its own temporary folder and a file path inside it. Write replaces the file in
// binary mode, so the line endings stay exactly as given. Contents reads the bytes back unchanged.
class IniFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = folder_ / "Pagewright.ini";
    }

    void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    std::string Contents() const { return ReadFileBytes(file_); }

    const TempFolder folder_{"inifile"};
    std::filesystem::path file_;
};

TEST_F(IniFileOnDisk, ReadsValuesRegardlessOfCase)
{
    // The input mixes CRLF and LF endings and pads names and values with spaces. It also has a key
    // before any section and the same key twice in one section. The expectations show that spaces
    // are trimmed, surrounding double quotes are stripped while the spaces inside them stay, and
    // the first occurrence of a key wins.
    Write("orphan=1\r\n"
          "; comment\r\n"
          "[Other]\r\n"
          "LOGO-FILE=other.bmp\r\n"
          "[ user ]\n"
          "  logo-file  =  C:\\\xB0\xA1.bmp  \n"
          "Logo-File=second\n"
          "Quoted=\" a \"\n"
          "[\x81\x41]\r\n"
          "k=double-byte\r\n");
    const IniFile ini(file_);
    EXPECT_EQ(ini.ReadString("USER", "LOGO-FILE", "-"), "C:\\\xB0\xA1.bmp");
    EXPECT_EQ(ini.ReadString("other", "logo-file", "-"), "other.bmp");
    EXPECT_EQ(ini.ReadString("User", "quoted", "-"), " a ");
    // A key above the first section header belongs to no section, so it is not found under USER.
    EXPECT_EQ(ini.ReadString("USER", "orphan", "-"), "-");
    EXPECT_EQ(ini.ReadString("USER", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("\x81\x41", "K", "-"), "double-byte");
    // The two section names differ only in the second byte of a two-byte pair, and the lookup must
    // not treat that byte as a letter of another case.
    EXPECT_EQ(ini.ReadString("\x81\x61", "k", "-"), "-"); // a trail byte is no letter to fold
    // Opening a file that does not exist does not fail, and every read returns its default.
    EXPECT_EQ(IniFile(folder_ / "none.ini").ReadString("USER", "LOGO-FILE", "dflt"), "dflt");
}

// A file read with LinkRule::Refuse is read only when the name is the file itself; a missing one reads
// as empty either way.
TEST_F(IniFileOnDisk, ReadingWithoutFollowingLinks)
{
    const auto real = folder_ / "real.ini";
    std::ofstream(real, std::ios::binary) << "[USER]\r\nLOGO-FILE=logo.bmp\r\n";
    // file_ becomes a link to real, so the same content can be reached both through the link and
    // by its own name.
    std::filesystem::create_symlink(real, file_);
    EXPECT_EQ(IniFile(file_).ReadString("USER", "LOGO-FILE", "-"), "logo.bmp");
    // Read through the link with LinkRule::Refuse, the read raises FileError rather than returning
    // the default.
    EXPECT_THROW(IniFile(file_, LinkRule::Refuse).ReadString("USER", "LOGO-FILE", "-"), FileError);
    EXPECT_EQ(IniFile(real, LinkRule::Refuse).ReadString("USER", "LOGO-FILE", "-"), "logo.bmp");
    EXPECT_EQ(IniFile(folder_ / "none.ini", LinkRule::Refuse).ReadString("USER", "LOGO-FILE", "dflt"), "dflt");
}

TEST_F(IniFileOnDisk, WritingCreatesAMissingFile)
{
    // An empty value still writes its section and key, and a new file gets CRLF line endings.
    IniFile(file_).WriteString("USER", "LOGO-FILE", "");
    EXPECT_EQ(Contents(), "[USER]\r\nLOGO-FILE=\r\n");
    EXPECT_EQ(IniFile(file_).ReadString("USER", "LOGO-FILE", "-"), "");
}

TEST_F(IniFileOnDisk, WritingKeepsEveryOtherByte)
{
    // Each case gives the file before, the entry to set, and the exact bytes expected after. An
    // existing key keeps its text up to '=' and takes the new value right after it. A new key goes
    // after the section's last entry, ahead of its blank line. A last line without an ending gets
    // CRLF first. A new section is appended at the end.
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"; keep\n[user]\nlogo-file = old.bmp\nX=1\n", "USER", "LOGO-FILE", "\xB0\xA1.bmp",
         "; keep\n[user]\nlogo-file =\xB0\xA1.bmp\nX=1\n"},
        {"[USER]\r\nA=1\r\n\r\n[NEXT]\r\nB=2", "user", "C", "3",
         "[USER]\r\nA=1\r\nC=3\r\n\r\n[NEXT]\r\nB=2"},
        {"[USER]\nA=1", "USER", "B", "2", "[USER]\nA=1\r\nB=2\r\n"},
        {"[USER]\nA=1\n", "NEW", "K", "v", "[USER]\nA=1\n[NEW]\r\nK=v\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Write(c.before);
        IniFile(file_).WriteString(c.section, c.key, c.value);
        EXPECT_EQ(Contents(), c.after);
        // Reading back through a fresh IniFile checks that the written bytes parse to the same
        // value.
        EXPECT_EQ(IniFile(file_).ReadString(c.section, c.key, "-"), c.value);
    }
}

} // namespace
