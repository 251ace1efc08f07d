// Each demonstration example's browse window, written as a grid file by the bridge's writer and read
// back by the report library's reader, gives the same cells, total rows, widths, titles and lists.
#include "BridgeCall.h"
#include "DemodeckForm.h"
#include "ExampleRun.h"
#include "Codec.h"
#include "FakePrinter.h"
#include "GridFileReader.h"
#include "ReportRenderer.h"
#include "WorkbookCells.h"

#include <QProcess>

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
const Button Examples[] = {&Demodeck::TForm1::Ex0, &Demodeck::TForm1::Ex1, &Demodeck::TForm1::Ex2,
                           &Demodeck::TForm1::Ex3, &Demodeck::TForm1::Ex5};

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

// Per column of the browse grid: whether a stacked column to its left shows its value.
std::vector<bool> CoveredColumns(const TZuStringGrid& grid)
{
    std::vector<bool> covered(grid.ColCount());
    for (int col = 0; col < grid.ColCount(); ++col)
        for (int k = 1; !covered[col] && k < grid.ColumnLines(col) && col + k < grid.ColCount(); ++k)
            covered[col + k] = true;
    return covered;
}

// What the browse window showed, as the report is to show it: a memo's line breaks as the format's line
// separator, and a stacked column's values in its cell (none when all are empty), the columns it covers
// without values of their own.
Shown ExpectedOf(const TZuBrowseForm& form)
{
    const TZuStringGrid& grid = form.ZuStringGrid1;
    const std::vector<bool> covered = CoveredColumns(grid);
    Shown expected;
    expected.Grids = 1;
    for (int row = 0; row < grid.RowCount(); ++row) {
        Texts cells;
        for (int col = 0; col < grid.ColCount(); ++col) {
            std::string text(covered[col] ? "" : grid.Cells(col, row));
            std::ranges::replace(text, '\r', '`');
            for (int k = 1; !covered[col] && k < grid.ColumnLines(col); ++k)
                text += "`" + std::string(grid.Cells(col + k, row));
            if (text.find_first_not_of('`') == std::string::npos)
                text.clear(); // a stacked cell without values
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

// The browse window's cells as a workbook shows them, in UTF-8: the columns a stacked column covers left
// out, its values on lines of their own in its cell; a memo's and a multi-line cell's lines on lines of
// their own; a group header's caption over its column's name; a picture cell, and a stacked cell
// without values, empty.
std::vector<Texts> WorkbookCellsOf(const TZuBrowseForm& form)
{
    const TZuStringGrid& grid = form.ZuStringGrid1;
    const std::vector<bool> covered = CoveredColumns(grid);
    std::vector<Texts> rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
        Texts cells;
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (covered[col])
                continue;
            std::string cell(grid.Cells(col, row));
            if (const std::size_t mark = cell.find('\x0E'); row < grid.FixedRows() && mark != std::string::npos) {
                std::string caption = cell.substr(0, mark);
                caption.erase(0, std::min(caption.find_first_not_of(' '), caption.size()));
                caption.erase(caption.find_last_not_of(' ') + 1);
                cell = caption.empty() ? cell.substr(mark + 1) : caption + "\n" + cell.substr(mark + 1);
            } else if (cell == "[ftGraphic]" && grid.CellPicture(col, row)) {
                cell.clear();
            } else if (cell.starts_with("[ftMemo]\r")) {
                cell.erase(0, 9);
            }
            std::ranges::replace(cell, '\r', '\n');
            std::ranges::replace(cell, '\f', '\n');
            for (int k = 1; k < grid.ColumnLines(col); ++k)
                cell += "\n" + std::string(grid.Cells(col + k, row));
            if (grid.ColumnLines(col) > 1 && cell.find_first_not_of('\n') == std::string::npos)
                cell.clear(); // a stacked cell without values
            cells.push_back(Cp949ToUtf8(cell));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Runs the spreadsheet loader on the grid file; the workbook it wrote into Folder.
fs::path LoadIntoWorkbook(const fs::path& gridFile, const fs::path& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LEDGERLENS_BATCH", "1");
    environment.insert("SHEETFEEDER_OUTPUT_DIR", QString::fromStdString(folder.string()));
    environment.insert("SHEETFEEDER_OPEN", "none");
    QProcess loader;
    loader.setProcessEnvironment(environment);
    loader.start(SHEETFEEDER, {QString::fromStdString(gridFile.string())});
    EXPECT_TRUE(loader.waitForFinished(120000));
    EXPECT_EQ(loader.exitCode(), 0) << loader.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(gridFile)) << "the loader deletes the grid file";
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xlsx")
            return entry.path();
    return {};
}

class GridFileRoundTrip : public testing::Test {
protected:
    GridFileRoundTrip() : folder_(MakeTempFolder("grid_file_round_trip")) { form.show(); }
    ~GridFileRoundTrip() override { fs::remove_all(folder_); }

    // Runs the example and writes its window as a grid file for Reader; the window as the report is to
    // show it, and the cells as a workbook is to show them.
    Shown WriteExample(Button button, const fs::path& file, GridFileFor reader,
                       std::vector<Texts>* workbookCells = nullptr)
    {
        Shown expected;
        EXPECT_TRUE(ActOnExample(form.*button, [&](TZuBrowseForm& browse) {
            expected = ExpectedOf(browse);
            if (workbookCells)
                *workbookCells = WorkbookCellsOf(browse);
            std::ofstream(file, std::ios::binary) << WrittenGridFile(browse, reader);
        }));
        return expected;
    }

    // A browse window written for Reader into a file of the test's folder.
    fs::path WrittenFile(const TZuBrowseForm& browse, GridFileFor reader) const
    {
        const fs::path file = folder_ / "browse.grd";
        std::ofstream(file, std::ios::binary) << WriteGridFileText(Handle(browse), {}, ParamsOf(browse), 0, reader);
        return file;
    }

    // The workbook the spreadsheet loader makes of the grid file, read back.
    WorkbookDump WorkbookOf(const fs::path& gridFile) const
    {
        const fs::path out = folder_ / "book";
        fs::create_directories(out);
        const fs::path bookFile = LoadIntoWorkbook(gridFile, out);
        EXPECT_FALSE(bookFile.empty());
        WorkbookDump book = bookFile.empty() ? WorkbookDump() : ReadWorkbook(bookFile);
        fs::remove_all(out);
        return book;
    }

    Demodeck::TForm1 form;
    fs::path folder_;
};

TEST_F(GridFileRoundTrip, EachExampleReadsBackIntoTheSameCellsTotalsAndLists)
{
    const InFolder in(RunFolder);
    for (const Button button : Examples) {
        const fs::path file = folder_ / "example.grd";
        const Shown expected = WriteExample(button, file, GridFileFor::Report);
        SCOPED_TRACE(expected.Titles.empty() ? "(untitled)" : Cp949ToUtf8(expected.Titles[0]));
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
        // It lays out into pages.
        FakePrinter printer;
        const PrinterProbe probe = ProbePrinter(&printer, report.Merge, [](const std::string&) {});
        SizeObjectArrays(report);
        ReportRenderer renderer(report, printer, probe);
        renderer.BuildPages();
        EXPECT_GE(renderer.PageTotal(), 1);
        // The report shows the browse widths; a stacked column's companions are hidden.
        ASSERT_EQ(read.Widths.size(), expected.Widths.size());
        for (std::size_t col = 0; col < read.Widths.size(); ++col)
            EXPECT_EQ(read.Widths[col], expected.Widths[col] > 0 ? std::max(expected.Widths[col], 7) : expected.Widths[col])
                << "column " << col;
    }
}

TEST_F(GridFileRoundTrip, EachExampleLoadsIntoAWorkbookOfTheBrowseGridsCells)
{
    const InFolder in(RunFolder);
    for (const Button button : Examples) {
        const fs::path file = folder_ / "example.grd";
        std::vector<Texts> cells;
        const Shown expected = WriteExample(button, file, GridFileFor::Loader, &cells);
        SCOPED_TRACE(expected.Titles.empty() ? "(untitled)" : Cp949ToUtf8(expected.Titles[0]));
        const WorkbookDump book = WorkbookOf(file);

        // The title rows (the last one empty), then the grid from its header row on, and nothing to the
        // right of its last column.
        const int titleRows = static_cast<int>(expected.Titles.size());
        for (int t = 0; t < titleRows; ++t)
            EXPECT_EQ(WorkbookText(book, "A" + std::to_string(t + 1)), Cp949ToUtf8(expected.Titles[t]));
        for (std::size_t row = 0; row < cells.size(); ++row) {
            const std::string number = std::to_string(titleRows + static_cast<int>(row) + 1);
            Texts written;
            for (std::size_t col = 0; col < cells[row].size(); ++col)
                written.push_back(WorkbookText(book, ColumnLetter(static_cast<int>(col)) + number));
            EXPECT_EQ(written, cells[row]) << "row " << row;
            EXPECT_EQ(WorkbookText(book, ColumnLetter(static_cast<int>(cells[row].size())) + number), "");
        }
        // No cell holds a control character but the line feed.
        for (const auto& [address, cell] : book.Cells)
            EXPECT_FALSE(HoldsControlCharacter(WorkbookText(book, address))) << address << ": " << cell;
    }
}

// Rows of texts that the format cannot carry as they are, or that look like its markers: one cell
// each, read back as the same visible texts by the report and in the workbook.
TEST_F(GridFileRoundTrip, HostileCellsReadBackAsListed)
{
    struct Case {
        std::string cell;
        std::string report; // code page 949
        std::string workbook; // UTF-8
    };
    const std::vector<std::vector<Case>> rows = {
        {{"<END>", " <END>", " <END>"},
         {"a^b", "a\xA3\xDE" "b", "a＾b"},
         {"x\r\ny", "x y", "x\ny"},
         {"`", "\xA3\xE0", "｀"},
         {"=1+1", "=1+1", "=1+1"}},
        {{"<R>", "\xA3\xBCR>", "＜R>"},
         {"a<r>b", "a\xA3\xBCr>b", "a＜r>b"},
         {"[ftGraphic]", "\xA3\xDB" "ftGraphic]", "［ftGraphic]"},
         {"[ftMemo]", "\xA3\xDB" "ftMemo]", "［ftMemo]"},
         {"a\x01" "b\x0E" "c", "a\x01" "bc", "abc"}},
    };
    TZuBrowseForm browse;
    browse.RunScript(Texts{"<QUERY>,select 1", "<HEADER>,A,B,C,D,E"});
    browse.ZuStringGrid1.SetRowCount(1 + static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t col = 0; col < rows[row].size(); ++col)
            browse.ZuStringGrid1.SetCells(static_cast<int>(col), static_cast<int>(row) + 1, rows[row][col].cell);

    Report report;
    ASSERT_TRUE(LoadGridFile(report, WrittenFile(browse, GridFileFor::Report)));
    const Shown read = ReadReport(report);
    ASSERT_EQ(read.Cells.size(), rows.size() + 1);

    // The workbook holds the same texts, the line break as one, the formula as a text.
    const WorkbookDump book = WorkbookOf(WrittenFile(browse, GridFileFor::Loader));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        Texts expectedReport, expectedBook, written;
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            expectedReport.push_back(rows[row][col].report);
            expectedBook.push_back(rows[row][col].workbook);
            written.push_back(WorkbookText(book, ColumnLetter(static_cast<int>(col)) + std::to_string(row + 2)));
        }
        EXPECT_EQ(read.Cells[row + 1], expectedReport);
        EXPECT_EQ(written, expectedBook);
    }
    EXPECT_EQ(book.Value("E2"), "s:\"=1+1\"");
}

// A grid wider than a report prints: the report reads it and says that the columns after its 101st are
// not printed; the workbook holds every column.
TEST_F(GridFileRoundTrip, ColumnsPastTheReportsAreInTheWorkbookAndTheReportSaysSo)
{
    TZuBrowseForm browse;
    browse.RunScript(Texts{"<QUERY>,select 1", "<HEADER>,A"});
    browse.ZuStringGrid1.SetColCount(150);
    for (int col = 0; col < 150; ++col)
        browse.ZuStringGrid1.SetCells(col, 1, "v" + std::to_string(col + 1));

    Report report;
    Texts messages;
    ASSERT_TRUE(LoadGridFile(report, WrittenFile(browse, GridFileFor::Report), {},
                             [&](const std::string& text) { messages.push_back(text); }));
    EXPECT_EQ(messages, Texts{"Grid 1 has more than 101 columns: only its first 101 are printed."});
    ASSERT_EQ(report.Objects.size(), 1u);
    EXPECT_EQ(report.Objects[0].Grid->ColCount(), 150);

    const WorkbookDump book = WorkbookOf(WrittenFile(browse, GridFileFor::Loader));
    EXPECT_EQ(WorkbookText(book, "CW2"), "v101");
    EXPECT_EQ(WorkbookText(book, "CX2"), "v102");
    EXPECT_EQ(WorkbookText(book, "ET2"), "v150");
    EXPECT_EQ(WorkbookText(book, "EU2"), "");
}

} // namespace
