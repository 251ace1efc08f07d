// Each demonstration example's browse window, written as a grid file by the bridge's writer and read
// back by the report library's reader, gives the same cells, total rows, widths, titles and lists.
#include "BridgeCall.h"
#include "DemodeckForm.h"
#include "ExampleRun.h"
#include "Codec.h"
#include "FakePrinter.h"
#include "GridFileReader.h"
#include "ReportRenderer.h"
#include "WorkbookDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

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

// The browse window's cells as the spreadsheet loader writes them, in UTF-8: a memo's marker gone, and
// its lines, like a stacked column's values, on lines of their own.
std::vector<Texts> WorkbookCellsOf(const Shown& expected)
{
    std::vector<Texts> rows;
    for (const Texts& cells : expected.Cells) {
        Texts row;
        for (std::string cell : cells) {
            if (cell.starts_with("[ftMemo]`"))
                cell.erase(0, 9);
            std::ranges::replace(cell, '`', '\n');
            row.push_back(Cp949ToUtf8(cell));
        }
        rows.push_back(row);
    }
    return rows;
}

std::string ColumnLetter(int col) { return std::string(1, static_cast<char>('A' + col)); }

// A cell's text as written in the workbook; an empty text for no value. The text is read whole as the
// JSON text it is dumped as (it may hold the dump's bars), and the file format's escapes of control
// characters ("_x000C_"), which openpyxl leaves as they are, are read as Excel reads them.
std::string WorkbookText(const WorkbookDump& book, const std::string& address)
{
    const std::string cell = book.Cell(address);
    if (!cell.starts_with("s:\""))
        return book.Value(address) == "-:-" ? "" : book.Value(address);
    std::size_t end = 3;
    while (end < cell.size() && cell[end] != '"')
        end += cell[end] == '\\' ? 2 : 1;
    QString text = QJsonDocument::fromJson(QByteArray::fromStdString("[" + cell.substr(2, end - 1) + "]")).array().at(0).toString();
    static const QRegularExpression escape("_x([0-9A-F]{4})_");
    for (auto match = escape.match(text); match.hasMatch(); match = escape.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toUShort(nullptr, 16)));
    return text.toStdString();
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
    for (const Button button : Examples) {
        const fs::path file = folder_ / "example.grd";
        const Shown expected = WriteExample(button, file);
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
        const fs::path out = folder_ / "book";
        fs::create_directories(out);
        const fs::path file = folder_ / "example.grd";
        const Shown expected = WriteExample(button, file);
        SCOPED_TRACE(expected.Titles.empty() ? "(untitled)" : Cp949ToUtf8(expected.Titles[0]));
        const fs::path bookFile = LoadIntoWorkbook(file, out);
        ASSERT_FALSE(bookFile.empty());
        const WorkbookDump book = ReadWorkbook(bookFile);
        fs::remove_all(out);

        // The title rows (the last one empty), then the grid from its header row on.
        const int titleRows = static_cast<int>(expected.Titles.size());
        for (int t = 0; t < titleRows; ++t)
            EXPECT_EQ(WorkbookText(book, "A" + std::to_string(t + 1)), Cp949ToUtf8(expected.Titles[t]));
        const std::vector<Texts> cells = WorkbookCellsOf(expected);
        for (std::size_t row = 0; row < cells.size(); ++row) {
            Texts written;
            for (std::size_t col = 0; col < cells[row].size(); ++col)
                written.push_back(WorkbookText(book, ColumnLetter(static_cast<int>(col)) +
                                                         std::to_string(titleRows + static_cast<int>(row) + 1)));
            EXPECT_EQ(written, cells[row]) << "row " << row;
        }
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

    // The workbook holds the same texts, the line break as one, the formula as a text.
    const fs::path out = folder_ / "book";
    fs::create_directories(out);
    const fs::path bookFile = LoadIntoWorkbook(file, out);
    ASSERT_FALSE(bookFile.empty());
    const WorkbookDump book = ReadWorkbook(bookFile);
    const Texts written = {WorkbookText(book, "A2"), WorkbookText(book, "B2"), WorkbookText(book, "C2"),
                           WorkbookText(book, "D2"), WorkbookText(book, "E2")};
    EXPECT_EQ(written, (Texts{" <END>", "a＾b", "x\ny", "｀", "=1+1"}));
    EXPECT_EQ(book.Value("E2"), "s:\"=1+1\"");
}

} // namespace
