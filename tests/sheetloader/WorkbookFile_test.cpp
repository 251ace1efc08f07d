// Where the loader's workbook goes: under a name that is free when the finished file is put there,
// whatever someone else puts at that name while the workbook is written.
#include "FixedTextMetrics.h"
#include "ScopedChanges.h"
#include "TempFolder.h"
#include "WorkbookDump.h"
#include "WorkbookFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Reads the file in binary mode, so the comparisons below see exactly the bytes on disk, with no
// line-ending conversion.
std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lists only the entries directly in the folder, so a test can require exactly the expected
// workbook names and notice any leftover entry, such as a temporary folder.
std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test gets a fresh temporary folder holding an "out" folder for the workbook and a victim
// file beside it, whose contents must survive every write.
class WorkbookFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The output folder exists and is empty before any write, which lets the tests compare its
        // full list of names afterwards.
        fs::create_directory(Out());
        std::ofstream(Victim()) << "someone else's";
        // The first title, "REPORT", is what the expected names REPORT.xlsx and REPORT-2.xlsx are
        // built from.
        loaded_.Titles = {"REPORT", ""};
        loaded_.StringGrid1.SetTextMetrics(&metrics_);
        // One data cell at column 0, row 1, which the tests find again at A4.
        loaded_.StringGrid1.SetCells(0, 1, "value");
    }
    // The placing hook is set with a free function and outlives the test, so it is cleared here;
    // otherwise one test's hook would keep running in later tests.
    void TearDown() override { SetWorkbookPlacingHook({}); }

    fs::path Out() const { return folder_ / "out"; }
    fs::path Victim() const { return folder_ / "victim.txt"; }

    TempFolder folder_{"workbookfile"};
    // Members are initialised in declaration order, so folder_ already exists when its path is
    // used to build this variable's value.
    ScopedEnv output_{"SHEETFEEDER_OUTPUT_DIR", (folder_ / "out").string()};
    FixedTextMetrics metrics_;
    LoaderGrid loaded_;
};

TEST_F(WorkbookFileTest, WhatAppearsAtTheWorkbooksNameMeanwhileIsNeitherFollowedNorReplaced)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> putThere;
        std::function<void(const fs::path&)> stillThere;
    };
    // Nothing is ever created at this path, so the second case's link dangles; the check that it
    // still does not exist shows the writer never wrote through the link.
    const fs::path planted = folder_ / "planted.xlsx";
    const Case cases[] = {
        {"a link to another file", [&](const fs::path& at) { fs::create_symlink(Victim(), at); },
         [&](const fs::path& at) { EXPECT_EQ(fs::read_symlink(at), Victim()); }},
        {"a link to a file not there yet", [&](const fs::path& at) { fs::create_symlink(planted, at); },
         [&](const fs::path& at) { EXPECT_EQ(fs::read_symlink(at), planted); }},
        {"a file", [](const fs::path& at) { std::ofstream(at) << "theirs"; },
         [](const fs::path& at) { EXPECT_EQ(Contents(at), "theirs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty output folder, so files from the previous case cannot
        // take REPORT.xlsx or REPORT-2.xlsx.
        fs::remove_all(Out());
        fs::create_directory(Out());
        const fs::path taken = Out() / "REPORT.xlsx";
        // The hook receives each name the writer is about to use. When that name is REPORT.xlsx,
        // the case puts its object there first, so the writer must fall back to REPORT-2.xlsx and
        // leave the object as it found it.
        SetWorkbookPlacingHook([&](const fs::path& name) {
            if (name == taken)
                c.putThere(name);
        });
        const WrittenWorkbook written = WriteWorkbook(loaded_, metrics_);
        EXPECT_EQ(written.File, Out() / "REPORT-2.xlsx");
        // symlink_status does not follow links, so this requires the workbook itself to be a
        // regular file and not a link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written.File)));
        EXPECT_EQ(ReadWorkbook(written.File).Value("A4"), "s:\"value\"") << "under two title rows and the header";
        c.stillThere(taken);
        EXPECT_EQ(Contents(Victim()), "someone else's");
        EXPECT_FALSE(fs::exists(planted));
        EXPECT_EQ(Names(Out()), (std::set<std::string>{"REPORT.xlsx", "REPORT-2.xlsx"})) << "no private folder left";
    }
}

TEST_F(WorkbookFileTest, AFailedExportLeavesNothingBehind)
{
    // A hook that throws makes the write fail at the moment of placing. The exception must reach
    // the caller, and neither the output folder nor the victim may keep any trace of the write.
    SetWorkbookPlacingHook([](const fs::path&) { throw std::runtime_error("stopped"); });
    EXPECT_THROW(WriteWorkbook(loaded_, metrics_), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(Out()));
    EXPECT_EQ(Contents(Victim()), "someone else's");
}

} // namespace
