// The grouping file on disk: the first report copied whole, later ones appended without their titles,
// the file never left holding half a report, links never followed.
#include "FileError.h"
#include "GroupFile.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "ZuFileLib.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two reports with title lines; when a report is appended, its <TITLES> line is dropped, and
// ReportB shows that a <TITLE> line is dropped too.
const std::string ReportA = "<TITLES>^SALES^2002\r\n<BEGINGRID>^2\r\nA^1^20\r\nB^2^20\r\n<END>\r\n";
const std::string ReportB = "<TITLES>^COSTS\r\n<BEGINLISTBOX>\r\n<TITLE> kept out\r\nline\r\n<END>\r\n";

class GroupFileTest : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTempFolder("group-file"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
    std::string Read(const fs::path& file) { return ReadFileBytes(file); }

    fs::path folder_;
    fs::path Group() const { return folder_ / "LEDGERLENS.ADDED"; }
};

TEST_F(GroupFileTest, FirstAddCopiesWholeLaterAddsLeaveTheirTitlesOut)
{
    const fs::path a = Write("a.grd", ReportA);
    AddToGroupFile(a, Group());
    EXPECT_EQ(Read(Group()), ReportA);

    AddToGroupFile(Write("b.grd", ReportB), Group());
    AddToGroupFile(a, Group());
    // ReportA whole, then B and A again, each without its title lines.
    EXPECT_EQ(Read(Group()), ReportA + "<BEGINLISTBOX>\r\nline\r\n<END>\r\n" +
                                 "<BEGINGRID>^2\r\nA^1^20\r\nB^2^20\r\n<END>\r\n");
}

TEST_F(GroupFileTest, CopyStopsAtEndOfFileByteAndEndsItsLastLine)
{
    struct Case {
        std::string first;
        std::string grouped; // after a second report "X^1\r\n" was added
    };
    // With no line end, CR LF is added; byte 26 ends the copy; lone CR ends are kept, and a last
    // line ended by CR needs nothing more; a lone LF ends no line, so CR LF follows it.
    const std::vector<Case> cases = {
        {"<TITLES>^T\r\nA^1", "<TITLES>^T\r\nA^1\r\nX^1\r\n"},
        {"<TITLES>^T\r\nA^1\r\n\x1A" "garbage", "<TITLES>^T\r\nA^1\r\nX^1\r\n"},
        {"<TITLES>^T\rA^1\r", "<TITLES>^T\rA^1\rX^1\r\n"},
        {"A^1\n", "A^1\n\r\nX^1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        fs::remove(Group());
        AddToGroupFile(Write("first.grd", c.first), Group());
        AddToGroupFile(Write("second.grd", "X^1\r\n"), Group());
        EXPECT_EQ(Read(Group()), c.grouped);
    }
}

TEST_F(GroupFileTest, AddingTheGroupingFileToItselfOrAGoneFileDoesNothing)
{
    AddToGroupFile(Write("a.grd", ReportA), Group());
    // The same file named directly, through ".", or through a symlink, and a file that is gone,
    // are all passed over, leaving ReportA.
    AddToGroupFile(Group(), Group());
    AddToGroupFile(folder_ / "." / "LEDGERLENS.ADDED", Group());
    fs::create_symlink(Group(), folder_ / "link.grd");
    AddToGroupFile(folder_ / "link.grd", Group());
    AddToGroupFile(folder_ / "gone.grd", Group());
    EXPECT_EQ(Read(Group()), ReportA);
}

TEST_F(GroupFileTest, FailedAppendLeavesTheFileAsItWas)
{
    AddToGroupFile(Write("a.grd", ReportA), Group());
    const fs::path big = Write("big.grd", std::string(64 * 1024, 'x') + "\r\n");
    // A file size limit stops the write part of the way, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ::getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    limit.rlim_cur = ReportA.size() + 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool failed = false;
    try {
        AddToGroupFile(big, Group());
    } catch (const FileError& error) {
        failed = std::string(error.what()).find("LEDGERLENS.ADDED") != std::string::npos;
    }
    // A 2000-byte line also passes the limit, so AppendLineToFile returns false.
    const bool appended = AppendLineToFile(std::string(2000, 'y'), Group());
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_FALSE(appended);
    // Both failed writes leave the file exactly ReportA.
    EXPECT_EQ(Read(Group()), ReportA);
}

TEST_F(GroupFileTest, FirstAddIntoAFolderThatCannotTakeItLeavesNoFile)
{
    const fs::path a = Write("a.grd", ReportA);
    // The missing folder is not created for the group file.
    EXPECT_THROW(AddToGroupFile(a, folder_ / "missing" / "LEDGERLENS.ADDED"), FileError);
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(GroupFileTest, LinksAreNeitherFollowedNorDeleted)
{
    const fs::path target = Write("target.grd", ReportA);
    fs::create_symlink(target, Group());
    // Adding through the link would write into another file.
    EXPECT_FALSE(AppendLineToFile("X^1", Group()));
    // The link is neither removed nor followed, and its target keeps ReportA.
    DeleteGroupFile(Group());
    EXPECT_TRUE(fs::is_symlink(Group()));
    EXPECT_EQ(Read(target), ReportA);

    fs::remove(Group());
    AddToGroupFile(target, Group());
    // A real group file is deleted, while the file it was copied from remains.
    DeleteGroupFile(Group());
    EXPECT_FALSE(fs::exists(Group()));
    EXPECT_TRUE(fs::exists(target));
}

} // namespace
