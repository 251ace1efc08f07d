// Merge pages: golden dumps of recorded pages for tiling, group mode and the line modes, and the
// limits that keep a bad merge file from dividing by zero or drawing millions of tiles.
#include "MergeRenderer.h"

#include "FormatErrors.h"
#include "GoldenFiles.h"
#include "ImageBytes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Joined(std::initializer_list<std::string> fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "^") + field;
    return line;
}

struct Box {
    int top, left, bottom, right;
};

// An ordinary field: mask, source column, alignment and box; 10-point "Arial".
std::string Fld(const std::string& mask, int column, const std::string& align, Box b, const std::string& size = "10",
                const std::string& start = "0")
{
    return Joined({"<FLD", mask, std::to_string(column), align, std::to_string(b.top), std::to_string(b.left),
                   std::to_string(b.bottom), std::to_string(b.right), "", "Arial", size, "", "", "", "255", start});
}

// A group field with its line mode, divisor and span (no offsets).
std::string GroupFld(int column, Box b, int mode, int divisor, int span, const std::string& off = "")
{
    return Joined({"<FLD", "########", std::to_string(column), "L", std::to_string(b.top), std::to_string(b.left),
                   std::to_string(b.bottom), std::to_string(b.right), "", "Arial", "10", "BOLD", "", "", "0", "0",
                   std::to_string(mode), "G", off, "0", "0", std::to_string(divisor), std::to_string(span)});
}

std::string Shp(const std::string& kind, Box b, int pen = 1)
{
    return Joined({"<SHP", "", std::to_string(pen), std::to_string(b.left), std::to_string(b.top),
                   std::to_string(b.right), std::to_string(b.bottom), "16711680", kind});
}

MergeSheet Tiles(int cols, int rows, const std::string& file, bool show = true)
{
    MergeSheet sheet;
    sheet.BaseSheetFile = file;
    sheet.MergeCols = cols;
    sheet.MergeRows = rows;
    sheet.ShowBaseSheet = show;
    return sheet;
}

// A bitmap base sheet in a folder of its own, made once.
const std::string& SheetFile()
{
    static const std::string file = [] {
        const fs::path folder = MakeTempFolder("merge-sheet");
        const fs::path path = folder / "SHEET.BMP";
        std::ofstream(path, std::ios::binary) << ImageFile("BMP", 40, 30);
        return path.string();
    }();
    return file;
}

// Rows "KEY VAL" with their row attributes (a header row first).
ReportObject GroupGrid(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::vector<std::vector<std::string>> cells{{"KEY", "VAL"}};
    std::vector<std::string> attrs{""};
    for (const auto& [key, attr] : rows) {
        cells.push_back({key, "v" + key});
        attrs.push_back(attr);
    }
    ReportObject grid = MakeGrid(cells, {60, 60});
    grid.RowAttrs = attrs;
    return grid;
}

struct MergeRun {
    Report report;
    MeasuringPrinter printer{1600, 2200, 192};
    Picture baseSheet;
    std::vector<std::string> messages;
    std::unique_ptr<MergeRenderer> merge;

    explicit MergeRun(Report r) : report(std::move(r))
    {
        report.HasMergeFile = true;
        merge = std::make_unique<MergeRenderer>(report, printer, SmallProbe(), baseSheet,
                                                [this](const std::string& text) { messages.push_back(text); });
    }

    std::string Page(int page)
    {
        merge->RenderMergePage(page, RenderMode::PageMetafile);
        const auto recording = merge->TakePageMetafile();
        return recording ? recording->Dump() : std::string("(no recording)\n");
    }
};

Report MergeReport(ReportObject grid, MergeSheet sheet, std::vector<std::string> items)
{
    Report report = MakeReport(std::move(grid));
    report.Merge = std::move(sheet);
    report.MergeItems = std::move(items);
    return report;
}

struct GoldenCase {
    std::string name;
    std::function<Report()> build;
    std::vector<int> pages; // dumped, 0-based
};

std::vector<GoldenCase> GoldenCases()
{
    const std::vector<std::pair<std::string, std::string>> partExample{
        {"1", ""}, {"2", ""}, {"ST3", "<STL1>"}, {"4", ""}, {"ST5", "<STL1>"}, {"GT6", "<GTL1>"}};
    const std::vector<std::string> modeFields{GroupFld(0, {10, 10, 30, 100}, 0, 4, 60), GroupFld(1, {100, 10, 120, 100}, 1, 4, 60),
                                              GroupFld(1, {150, 10, 170, 100}, 2, 4, 60)};
    const std::vector<std::pair<std::string, std::string>> threeRows{{"a", ""}, {"b", ""}, {"c", ""}, {"ST", "<STL1>"}};
    return {
        {"merge_tiles_3x2",
         [] {
             return MergeReport(MakeNumberedGrid(10), Tiles(3, 2, SheetFile()),
                                {Fld("########", 0, "L", {10, 10, 30, 100}), Fld("9#,###", 2, "R", {10, 100, 30, 150}),
                                 Shp("RECT", {5, 5, 100, 150})});
         },
         {1}},
        {"merge_group_example",
         [=] { return MergeReport(GroupGrid(partExample), Tiles(1, 1, "", false), modeFields); },
         {0, 1, 2}},
        // A sub-total row followed by a total row: the group after the sub-total runs to the next
        // sub-total, so row "4" belongs to it and prints.
        {"merge_group_three_levels",
         [=] {
             return MergeReport(GroupGrid({{"1", ""}, {"ST2", "<STL1>"}, {"TT3", "<TTL1>"}, {"4", ""}, {"ST5", "<STL1>"},
                                           {"GT6", "<GTL1>"}}),
                                Tiles(1, 1, "", false), modeFields);
         },
         {0, 1, 2}},
        {"merge_line_mode0_span60_divisor4",
         [=] { return MergeReport(GroupGrid(threeRows), Tiles(1, 1, "", false), {GroupFld(0, {10, 10, 30, 100}, 0, 4, 60)}); },
         {0}},
        // The divisor-0 line steps by 0; the other field keeps group mode on.
        {"merge_divisor0",
         [=] {
             return MergeReport(GroupGrid(threeRows), Tiles(1, 1, "", false),
                                {GroupFld(0, {10, 10, 30, 100}, 0, 0, 60), GroupFld(1, {100, 10, 120, 100}, 1, 4, 60)});
         },
         {0}},
        // No "<BASESHEET" line: no tiles, one blank page per record.
        {"merge_no_basesheet",
         [] { return MergeReport(MakeNumberedGrid(3), MergeSheet{}, {Fld("########", 0, "L", {10, 10, 30, 100}), Shp("LINE", {1, 1, 9, 9})}); },
         {0, 2}},
        {"merge_roundrect_40x20",
         [] {
             return MergeReport(MakeNumberedGrid(1), Tiles(1, 1, "", false),
                                {Shp("ROUNDRECT", {10, 10, 20, 30}, 2), Shp("CIRCLE", {40, 10, 60, 30}), Shp("OVAL", {1, 1, 9, 9})});
         },
         {0}},
        // Characters 5 to 8 of the cell, blanks where it ends; right, centred and left alignment.
        {"merge_start5_mask4",
         [] {
             return MergeReport(MakeGrid({{"TEXT"}, {"ABCDEFGHIJ"}, {"ABCDEF"}}, {80}), Tiles(1, 2, "", false),
                                {Fld("####", 0, "C", {10, 10, 30, 100}, "10", "5"), Fld("####", 0, "R", {40, 10, 60, 100}, "0", "5"),
                                 Fld("####", 0, "L", {70, 10, 90, 100}, "-3", "5")});
         },
         {0}},
        {"merge_without_missing_file",
         [] {
             return MergeReport(MakeNumberedGrid(2), Tiles(2, 1, "NO SUCH SHEET.BMP", false),
                                {Fld("########", 1, "L", {10, 10, 30, 100})});
         },
         {0}},
    };
}

TEST(MergeRenderer, GoldenPages)
{
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        MergeRun run(c.build());
        run.merge->BuildMergePages();
        std::string text = "pages " + std::to_string(run.merge->PageTotal()) + ", records per page " +
                           std::to_string(run.merge->RecordsPerPage) + ", group level " +
                           std::to_string(run.merge->GroupLevel) + ", group starts";
        for (const int start : run.merge->GroupStarts)
            text += " " + std::to_string(start);
        text += "\n";
        for (const int page : c.pages)
            text += "== page " + std::to_string(page + 1) + "\n" + run.Page(page);
        ExpectGolden(c.name, text);
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST(MergeRenderer, BuildMergePagesRecordsPage1AndTurnsThePrinter)
{
    Report report = MergeReport(MakeNumberedGrid(4), Tiles(2, 1, SheetFile()), {Fld("########", 0, "L", {10, 10, 30, 100})});
    report.Merge.MergeLandscape = 1;
    MergeRun run(std::move(report));
    run.merge->BuildMergePages();
    EXPECT_FALSE(run.merge->Geometry().PageEnlarged);
    EXPECT_EQ(run.printer.Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(run.merge->Geometry().PageWidthBase, 2200);
    EXPECT_EQ(run.merge->Geometry().PageHeightBase, 1600);
    EXPECT_EQ(run.merge->PageTotal(), 2);
    const auto first = run.merge->TakePageMetafile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Dump(), run.Page(0));
    EXPECT_EQ(first->Width(), 2200);
}

TEST(MergeRenderer, BaseSheetFiles)
{
    const fs::path folder = fs::path(SheetFile()).parent_path();
    std::ofstream(folder / "PHOTO.BMP", std::ios::binary) << ImageFile("PNG", 10, 10);
    const auto build = [](const std::string& file) {
        return MergeReport(MakeNumberedGrid(1), Tiles(1, 1, file), {});
    };
    {
        // Missing: the message, the pages built all the same, the picture held before kept.
        MergeRun run(build("MISSING.BMP"));
        run.baseSheet = Picture(ImageFile("BMP", 7, 5));
        run.merge->BuildMergePages();
        EXPECT_EQ(run.messages, std::vector<std::string>{"MISSING.BMPdoes not exist"});
        EXPECT_EQ(run.merge->PageTotal(), 1);
        EXPECT_NE(run.Page(0).find("7x5"), std::string::npos);
    }
    {
        // Not a bitmap: no picture, no message.
        MergeRun run(build((folder / "PHOTO.BMP").string()));
        run.baseSheet = Picture(ImageFile("BMP", 7, 5));
        run.merge->BuildMergePages();
        EXPECT_TRUE(run.messages.empty());
        EXPECT_TRUE(run.baseSheet.IsEmpty());
        EXPECT_EQ(run.Page(0).find("Picture"), std::string::npos);
    }
    {
        // No name: the message says which line of which merge file left it out.
        Report report = build("");
        report.MergeFileName = "FORMS\\LABEL.MRG";
        report.Merge.BaseSheetLine = 3;
        MergeRun run(std::move(report));
        run.merge->BuildMergePages();
        EXPECT_EQ(run.messages, std::vector<std::string>{"The base sheet names no file (\"FORMS/LABEL.MRG\", line 3, <BASESHEET)"});
        EXPECT_EQ(run.merge->PageTotal(), 1);
    }
    // What is no regular file is refused without waiting on it, and a picture file beyond the bound is
    // not read: a message, the pages built, no picture.
    ASSERT_EQ(::mkfifo((folder / "FIFO.BMP").c_str(), 0600), 0);
    std::ofstream(folder / "HUGE.BMP", std::ios::binary) << ImageFile("BMP", 7, 5);
    fs::resize_file(folder / "HUGE.BMP", MaxPictureFileBytes + 1);
    for (const auto& [file, said] : {std::pair("FIFO.BMP", "not a regular file"), std::pair("HUGE.BMP", "larger than 64 MB")}) {
        SCOPED_TRACE(file);
        MergeRun run(build((folder / file).string()));
        run.baseSheet = Picture(ImageFile("BMP", 7, 5));
        run.merge->BuildMergePages();
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_NE(run.messages[0].find(said), std::string::npos) << run.messages[0];
        EXPECT_TRUE(run.baseSheet.IsEmpty());
        EXPECT_EQ(run.merge->PageTotal(), 1);
    }
    fs::remove(folder / "FIFO.BMP");
    fs::remove(folder / "HUGE.BMP");
}

TEST(MergeRenderer, BadTileCountsAndColumnsDrawNothingOrAreHeld)
{
    const std::vector<std::string> items{Fld("########", 0, "L", {10, 10, 30, 100}), Shp("LINE", {1, 1, 9, 9})};
    for (const auto& [cols, rows] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-2, -3}}) {
        MergeRun run(MergeReport(MakeNumberedGrid(2), Tiles(cols, rows, SheetFile()), items));
        run.merge->BuildMergePages();
        EXPECT_EQ(run.merge->RecordsPerPage, 1) << cols << " x " << rows;
        EXPECT_EQ(run.merge->PageTotal(), 2);
        EXPECT_EQ(run.Page(0), "") << cols << " x " << rows;
    }
    {
        MergeRun run(MergeReport(MakeNumberedGrid(2), Tiles(1'000'000'000, 1'000'000'000, SheetFile()), items));
        run.merge->BuildMergePages();
        EXPECT_LE(run.merge->RecordsPerPage, MaxMergeTiles);
        EXPECT_GE(run.merge->Geometry().PageWidthBase / run.merge->TileCols, 1);
        EXPECT_GE(run.merge->Geometry().PageHeightBase / run.merge->TileRows, 1);
        EXPECT_EQ(run.merge->PageTotal(), 1);
    }
    {
        // Negative and too large source columns draw nothing.
        MergeRun run(MergeReport(MakeNumberedGrid(1), Tiles(1, 1, "", false),
                                 {Fld("########", -1, "L", {10, 10, 30, 100}), Fld("########", 3, "L", {10, 10, 30, 100})}));
        run.merge->BuildMergePages();
        EXPECT_EQ(run.Page(0).find("DrawText"), std::string::npos);
    }
}

// A value a numeric mask cannot read ends the drawing of its page with the conversion error; the pages
// around it still draw.
TEST(MergeRenderer, ConversionErrorEndsOnlyItsPage)
{
    MergeRun run(MergeReport(MakeGrid({{"AMOUNT"}, {"1.5"}, {"1.2.3"}, {"7"}}, {80}), Tiles(1, 1, "", false),
                             {Fld("9#,###.##", 0, "R", {10, 10, 30, 100})}));
    run.merge->BuildMergePages();
    EXPECT_THROW(run.merge->RenderMergePage(1, RenderMode::PageMetafile), NumberConversionError);
    EXPECT_TRUE(run.merge->TakePageMetafile()) << "the failed page's recording was ended";
    EXPECT_NE(run.Page(2).find("\"7.00\""), std::string::npos);
    EXPECT_THROW(run.merge->RenderMergePage(1, RenderMode::PrinterCanvas), NumberConversionError);
}

// A grid always holds a row below its fixed rows: only a report without a grid section has no records.
TEST(MergeRenderer, NoRecordsGivesNoPagesAndABlankFirstPage)
{
    MergeRun run(MergeReport(MakeList({"only a list"}), Tiles(1, 1, SheetFile()), {Fld("########", 0, "L", {10, 10, 30, 100})}));
    run.merge->BuildMergePages();
    EXPECT_EQ(run.merge->PageTotal(), 0);
    const auto first = run.merge->TakePageMetafile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Dump(), "");
}

} // namespace
