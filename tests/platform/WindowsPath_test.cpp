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

TEST(NativeFileName, MapsSeparatorsProgramsAndLibraries)
{
    const struct {
        const char* windows;
        const char* native;
    } cases[] = {
        {".\\DATA001.TXT", "./DATA001.TXT"},
        {"sub\\dir\\File.txt", "sub/dir/File.txt"},
        {".\\Sheetfeeder.exe", "./Sheetfeeder"},
        {"C:\\Tools\\ECHOLIST.EXE", "C:/Tools/ECHOLIST"},
        {".\\Ledgerlens.dll", "./libLedgerlens.so"},
        {"PagewrightFunc.DLL", "libPagewrightFunc.so"}, // bare: left to the library search
        {"report.exe.txt", "report.exe.txt"},
        {"\xB0\xA1.txt", "가.txt"},                     // code page 949 names become UTF-8
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(NativeFileName(c.windows), fs::path(c.native));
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
    EXPECT_EQ(ResolvePath(".\\SHEETFEEDER.EXE"), fs::path("./Sheetfeeder"));
    EXPECT_EQ(ResolvePath(".\\LEDGERLENS.DLL"), fs::path("./libLedgerlens.so"));
    EXPECT_EQ(ResolvePath("\xB0\xA1\xB3\xAA.TXT"), fs::path("가나.txt"));
    EXPECT_EQ(ResolvePath(".\\Data\\New.ini"), fs::path("./Data/New.ini")); // a file to create
    EXPECT_EQ(ResolvePath(".\\Nowhere\\x.txt"), fs::path("./Nowhere/x.txt"));
    EXPECT_TRUE(FileExists(".\\data\\sub\\MANUAL.TXT"));
    EXPECT_TRUE(FileExists(".\\Sheetfeeder.exe"));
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

    EXPECT_FALSE(FileExists(".\\Sheetfeeder.exe"));
    EXPECT_FALSE(FileExists(".\\pagewright.ini"));
    EXPECT_FALSE(FileExists(".\\missing.txt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(".\\LINK.TXT"));
}

} // namespace
