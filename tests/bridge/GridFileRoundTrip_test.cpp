// Each demonstration example's browse window, written as a grid file by the bridge's writer and read
// back by the report library's reader, gives the same cells, total rows, widths, titles and lists.
#include "BridgeCall.h"
#include "DemodeckForm.h"
#include "ExampleRun.h"
#include "GridFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using Button = QPushButton* Demodeck::TForm1::*;

const fs::path RunFolder = RUN_FOLDER;

// A report's grid, titles and lists.
struct Shown {
    std::vector<Texts> Cells;
    Texts RowAttrs;
    std::vector<int> Widths;
    Texts Titles;
    Texts Comments;
    Texts Tails;
    int Grids = 0;
};

// What the browse window showed, as the report is to show it: a memo's line breaks as the format's line
// separator, and a stacked column's values in its cell.
Shown ExpectedOf(const TZuBrowseForm& form)
{
    const TZuStringGrid& grid = form.ZuStringGrid1;
    Shown expected;
    expected.Grids = 1;
    for (int row = 0; row < grid.RowCount(); ++row) {
        Texts cells;
        for (int col = 0; col < grid.ColCount(); ++col) {
            std::string text(grid.Cells(col, row));
            std::ranges::replace(text, '\r', '`');
            for (int k = 1; k < grid.ColumnLines(col); ++k)
                text += "`" + std::string(grid.Cells(col + k, row));
            cells.push_back(text);
        }
        expected.Cells.push_back(cells);
        expected.RowAttrs.push_back(grid.GetRowAttr(row));
    }
    for (int col = 0; col < grid.ColCount(); ++col)
        expected.Widths.push_back(grid.ColWidths(col));
    for (const std::string& title : form.Titles)
        if (title != "<SKIPINQUIRY>")
            expected.Titles.push_back(title);
    if (!expected.Titles.empty())
        expected.Titles.emplace_back(); // the reader's empty last title
    expected.Comments = form.Comments;
    if (form.Tails.size() > 1)
        expected.Tails.assign(form.Tails.begin() + 1, form.Tails.end());
    return expected;
}

Shown ReadReport(const Report& report)
{
    Shown read;
    read.Titles = report.Titles;
    for (const ReportObject& object : report.Objects) {
        if (object.Kind == ReportObjectKind::List) {
            (read.Grids == 0 ? read.Comments : read.Tails) = object.List->Lines;
            continue;
        }
        ++read.Grids;
        const TStringGrid& grid = *object.Grid;
        for (int row = 0; row < grid.RowCount(); ++row) {
            Texts cells;
            for (int col = 0; col < grid.ColCount(); ++col)
                cells.emplace_back(grid.Cells(col, row));
            read.Cells.push_back(cells);
        }
        for (int col = 0; col < grid.ColCount(); ++col)
            read.Widths.push_back(grid.ColWidths(col));
        read.RowAttrs = object.RowAttrs;
    }
    return read;
}

class GridFileRoundTrip : public testing::Test {
protected:
    GridFileRoundTrip() : folder_(MakeTempFolder("grid_file_round_trip")) { form.show(); }
    ~GridFileRoundTrip() override { fs::remove_all(folder_); }

    // Runs the example and writes its window as a grid file; the window as the report is to show it.
    Shown WriteExample(Button button, const fs::path& file)
    {
        Shown expected;
        EXPECT_TRUE(ActOnExample(form.*button, [&](TZuBrowseForm& browse) {
            expected = ExpectedOf(browse);
            std::ofstream(file, std::ios::binary) << WrittenGridFile(browse);
        }));
        return expected;
    }

    Demodeck::TForm1 form;
    fs::path folder_;
};

TEST_F(GridFileRoundTrip, EachExampleReadsBackIntoTheSameCellsTotalsAndLists)
{
    const InFolder in(RunFolder);
    const struct {
        const char* name;
        Button button;
    } examples[] = {{"Ex.0", &Demodeck::TForm1::Ex0},
                    {"Ex.1", &Demodeck::TForm1::Ex1},
                    {"Ex.2", &Demodeck::TForm1::Ex2},
                    {"Ex.3", &Demodeck::TForm1::Ex3},
                    {"Func Manual", &Demodeck::TForm1::Ex5}};
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        const fs::path file = folder_ / "example.grd";
        const Shown expected = WriteExample(example.button, file);
        ASSERT_FALSE(expected.Cells.empty());

        Report report;
        ASSERT_TRUE(LoadGridFile(report, file));
        const Shown read = ReadReport(report);
        EXPECT_EQ(read.Grids, expected.Grids);
        ASSERT_EQ(read.Cells.size(), expected.Cells.size());
        for (std::size_t row = 0; row < read.Cells.size(); ++row)
            EXPECT_EQ(read.Cells[row], expected.Cells[row]) << "row " << row;
        EXPECT_EQ(read.RowAttrs, expected.RowAttrs);
        EXPECT_EQ(read.Titles, expected.Titles);
        EXPECT_EQ(read.Comments, expected.Comments);
        EXPECT_EQ(read.Tails, expected.Tails);
        // The report shows the browse widths; a stacked column's companions are hidden.
        ASSERT_EQ(read.Widths.size(), expected.Widths.size());
        for (std::size_t col = 0; col < read.Widths.size(); ++col)
            EXPECT_EQ(read.Widths[col], expected.Widths[col] > 0 ? std::max(expected.Widths[col], 7) : expected.Widths[col])
                << "column " << col;
    }
}

// A row of texts that the format cannot carry as they are: one cell each, shown as listed.
TEST_F(GridFileRoundTrip, HostileCellsReadBackAsListed)
{
    TZuBrowseForm browse;
    browse.RunScript(Texts{"<QUERY>,select 1", "<HEADER>,A,B,C,D,E"});
    const Texts cells = {"<END>", "a^b", "x\r\ny", "`", "=1+1"};
    for (int col = 0; col < 5; ++col)
        browse.ZuStringGrid1.SetCells(col, 1, cells[col]);
    const fs::path file = folder_ / "hostile.grd";
    std::ofstream(file, std::ios::binary) << WriteGridFileText(Handle(browse), {}, ParamsOf(browse), 0);

    Report report;
    ASSERT_TRUE(LoadGridFile(report, file));
    const Shown read = ReadReport(report);
    ASSERT_EQ(read.Cells.size(), 2u);
    EXPECT_EQ(read.Cells[1], (Texts{" <END>", "a\xA3\xDE" "b", "x`y", "\xA3\xE0", "=1+1"}));
}

} // namespace
