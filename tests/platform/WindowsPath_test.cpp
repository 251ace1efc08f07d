#include "WindowsPath.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A name the caller gives is only turned into a Linux path; the names of programs and libraries the
// system looks for also lose ".exe" and become "libX.so".
TEST(NativeFileName, MapsSeparatorsAndOnlyProgramNames)
{
    const struct {
        const char* windows;
        const char* file;
        const char* program;
    } cases[] = {
        {".\\DATA001.TXT", "./DATA001.TXT", "./DATA001.TXT"},
        {"sub\\dir\\File.txt", "sub/dir/File.txt", "sub/dir/File.txt"},
        {".\\Sheetfeeder.exe", "./Sheetfeeder.exe", "./Sheetfeeder"},
        {"C:\\Tools\\ECHOLIST.EXE", "C:/Tools/ECHOLIST.EXE", "C:/Tools/ECHOLIST"},
        {".\\Ledgerlens.dll", "./Ledgerlens.dll", "./libLedgerlens.so"},
        {"PagewrightFunc.DLL", "PagewrightFunc.DLL", "libPagewrightFunc.so"}, // bare: left to the library search
        {"REP.EXE", "REP.EXE", "REP"},
        {"report.exe.txt", "report.exe.txt", "report.exe.txt"},
        {"\xB0\xA1.txt", "가.txt", "가.txt"}, // code page 949 names become UTF-8
        {"\xB0\xA1\\\xB3\xAA.exe", "가/나.exe", "가/나"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(NativeFileName(c.windows), fs::path(c.file));
        EXPECT_EQ(ProgramFileName(c.windows), fs::path(c.program));
    }
}

// Names go to the file system and back as text through one conversion; Hangul survives both ways.
TEST(FileSystemName, ConvertsCodePage949AndUtf8BothWays)
{
    const struct {
        const char* cp949;
        const char* utf8;
    } cases[] = {
        {"/tmp/\xB8\xC5\xC3\xE2 \xBA\xB8\xB0\xED\xBC\xAD.GRD", "/tmp/매출 보고서.GRD"},
        {"plain.grd", "plain.grd"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FileSystemName(c.cp949), fs::path(c.utf8));
        EXPECT_EQ(FileNameText(fs::path(c.utf8)), c.cp949);
    }
}

// Runs each test in a fresh current folder, since the system's names are relative to it.
class WindowsPathInFolder : public testing::Test {
protected:
    static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

    const TempFolder folder_{"winpath"};
    const InFolder inFolder_{folder_};
};

TEST_F(WindowsPathInFolder, MatchesEachComponentRegardlessOfCase)
{
    fs::create_directories("Data/Sub");
    Touch("Data/Sub/Manual.TXT");
    Touch("Sheetfeeder");
    Touch("libLedgerlens.so");
    Touch("가나.txt");

    EXPECT_EQ(ResolvePath(".\\data\\SUB\\manual.txt"), fs::path("./Data/Sub/Manual.TXT"));
    EXPECT_EQ(ResolveProgramPath(".\\SHEETFEEDER.EXE"), fs::path("./Sheetfeeder"));
    EXPECT_EQ(ResolveProgramPath(".\\LEDGERLENS.DLL"), fs::path("./libLedgerlens.so"));
    EXPECT_EQ(ResolvePath("\xB0\xA1\xB3\xAA.TXT"), fs::path("가나.txt"));
    EXPECT_EQ(ResolvePath(".\\Data\\New.ini"), fs::path("./Data/New.ini")); // a file to create
    EXPECT_EQ(ResolvePath(".\\Nowhere\\x.txt"), fs::path("./Nowhere/x.txt"));
    EXPECT_TRUE(FileExists(".\\data\\sub\\MANUAL.TXT"));
    EXPECT_TRUE(ProgramFileExists(".\\Sheetfeeder.exe"));
}

// A file named for reading, writing or deleting is the file named: "REP.EXE" is not "REP", and
// "Pagewright.dll" is not the library beside it.
TEST_F(WindowsPathInFolder, FileNamesAreNeverMappedToPrograms)
{
    Touch("REP");
    Touch("libPagewright.so");

    EXPECT_EQ(ResolvePath("REP.EXE"), fs::path("REP.EXE"));
    EXPECT_EQ(ResolvePath(".\\Pagewright.dll"), fs::path("./Pagewright.dll"));
    EXPECT_FALSE(FileExists("REP.EXE"));
    EXPECT_FALSE(FileExists("Pagewright.dll"));
    EXPECT_TRUE(ProgramFileExists("REP.EXE"));
    EXPECT_TRUE(ProgramFileExists("Pagewright.dll"));

    Touch("rep.exe");
    EXPECT_EQ(ResolvePath("REP.EXE"), fs::path("rep.exe"));
}

TEST_F(WindowsPathInFolder, ExactNameWinsAndTiesGoByName)
{
    Touch("report.txt");
    Touch("REPORT.TXT");
    Touch("Report.Txt");
    EXPECT_EQ(ResolvePath("report.txt"), fs::path("report.txt"));
    EXPECT_EQ(ResolvePath("rePort.txt"), fs::path("REPORT.TXT"));
}

TEST_F(WindowsPathInFolder, OnlyRegularFilesExist)
{
    fs::create_directory("Sheetfeeder");
    ASSERT_EQ(::mkfifo("Pagewright.ini", 0600), 0);
    Touch("target.txt");
    fs::create_symlink("target.txt", "link.txt");

    EXPECT_FALSE(ProgramFileExists(".\\Sheetfeeder.exe"));
    EXPECT_FALSE(FileExists(".\\pagewright.ini"));
    EXPECT_FALSE(FileExists(".\\missing.txt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(".\\LINK.TXT"));
}

} // namespace
