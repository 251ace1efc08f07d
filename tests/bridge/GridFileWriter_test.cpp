// The browse window written as a grid file for each reader: what each record holds, the texts that the
// format cannot carry written as texts that stay one cell and show the same, and the browse grid's
// markers written as what they stand for.
#include "BridgeCall.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The file's lines; every line must end with CR LF, with no CR or LF inside.
Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "the last line has no CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
        start = end + 2;
    }
    return lines;
}

Lines Fields(const std::string& line)
{
    Lines fields(1);
    for (const char c : line) {
        if (c == '^')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The line of the record Tag, or the empty text.
std::string Record(const Lines& lines, const std::string& tag)
{
    for (const std::string& line : lines)
        if (Fields(line)[0] == tag)
            return line;
    return {};
}

// The grid section's rows, each as its fields: the lines after its records up to its "<END>".
std::vector<Lines> GridRows(const Lines& lines)
{
    static const Lines records = {"<BEGINGRID>", "<FONT>", "<HEADERFONT>", "<FIXED>", "<COLWIDTHS>", "<MASKS>",
                                  "<CELLLINES>", "<LINESTYPE>", "<CENTERHEADER>", "<CELLALIGNS>", "<CELLMERGES>",
                                  "<CELLCLEARS>", "<COLCOLORS>", "<ROWATTRS>"};
    std::vector<Lines> rows;
    auto line = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("<BEGINGRID>"); });
    for (; line != lines.end() && *line != "<END>"; ++line)
        if (std::ranges::find(records, Fields(*line)[0]) == records.end())
            rows.push_back(Fields(*line));
    return rows;
}

constexpr GridFileFor Readers[] = {GridFileFor::Report, GridFileFor::Loader};

const char* NameOf(GridFileFor reader) { return reader == GridFileFor::Report ? "report" : "loader"; }

TEST(GridFileWriter, TextsTheFormatCannotCarryStayOneCellAndShowTheSame)
{
    // Column C's mask shades it: its "<R>" is the mask's marker; every other "<R>" is the database's.
    struct Case {
        const char* name;
        int row; // 0 the header row, 1 a data row
        int col;
        std::string cell;
        std::string report;
        std::string loader;
    };
    const Case cases[] = {
        {"caret", 1, 1, "a^b", "a\xA3\xDE" "b", "a\xA3\xDE" "b"},
        {"line breaks", 1, 1, "a\r\nb\rc\nd", "a b c d", "a`b`c`d"},
        {"memo", 1, 1, "[ftMemo]\rfirst\rsecond", "[ftMemo]`first`second", "[ftMemo]`first`second"},
        {"multi-line cell", 1, 1, "Anchorage\f3 Last Light Lane", "Anchorage\f3 Last Light Lane",
         "Anchorage`3 Last Light Lane"},
        {"grave accent", 1, 1, "a`b", "a\xA3\xE0" "b", "a\xA3\xE0" "b"},
        {"formula", 1, 1, "=1+1", "=1+1", "=1+1"},
        {"end-of-file byte", 1, 1, "a\x1A" "b", "ab", "ab"},
        {"control bytes", 1, 1, "a\x01" "b\tc", "a\x01" "b\tc", "ab c"},
        {"group mark in a data cell", 1, 1, "a\x0E" "b", "ab", "ab"},
        {"tag as first cell", 1, 0, "<END>", " <END>", " <END>"},
        {"tag in another cell", 1, 1, "<END>", "<END>", "<END>"},
        {"Hangul", 1, 1, "\xB0\xA1\xB3\xAA", "\xB0\xA1\xB3\xAA", "\xB0\xA1\xB3\xAA"},
        {"database <R>", 1, 1, "<R>", "\xA3\xBCR>", "\xA3\xBCR>"},
        {"database <r> inside", 1, 1, "x<r>y", "x\xA3\xBCr>y", "x\xA3\xBCr>y"},
        {"database <R> as first cell", 1, 0, "<R>12", "\xA3\xBCR>12", "\xA3\xBCR>12"},
        {"mask's shade marker", 1, 2, "<R>abc", "abc<R>", "abc<R>"},
        {"database <r> after the mask's marker", 1, 2, "<R>a<r>b", "a\xA3\xBCr>b<R>", "a\xA3\xBCr>b<R>"},
        {"[ftGraphic] without a picture", 1, 1, "[ftGraphic]", "\xA3\xDB" "ftGraphic]", "\xA3\xDB" "ftGraphic]"},
        {"[ftMemo] alone", 1, 1, "[ftMemo]", "\xA3\xDB" "ftMemo]", "\xA3\xDB" "ftMemo]"},
        {"[ftMemo] inside", 1, 1, "see [ftMemo]\rx", "see \xA3\xDB" "ftMemo] x", "see \xA3\xDB" "ftMemo]`x"},
        {"header line break", 0, 1, "SALE\rDATE", "SALE DATE", "SALE DATE"},
        {"header form feed", 0, 1, "A\fB", "A B", "A B"},
        {"group header", 0, 1, "T-STYLE TEST\x0E" "example", "T-STYLE TEST\x0E" "example", "T-STYLE TEST`example"},
        {"group header without caption", 0, 1, "\x0E" "usage", "\x0E" "usage", "usage"},
        {"group header parts", 0, 1, " CAP \x0E" "name\x0E" "more", " CAP \x0E" "name\x0E" "more", "CAP`name"},
        {"header shade marker", 0, 1, "<R>NAME", "NAME", "NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZuBrowseForm form;
        form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,A,B,C", "<MASK>,X(10),X(10),<R>##########"});
        form.ZuStringGrid1.SetCells(c.col, c.row, c.cell);
        for (const GridFileFor reader : Readers) {
            SCOPED_TRACE(NameOf(reader));
            const std::vector<Lines> rows = GridRows(SplitLines(WrittenGridFile(form, reader)));
            ASSERT_EQ(rows.size(), 2u);
            const Lines& row = rows[c.row];
            ASSERT_EQ(row.size(), 4u);
            EXPECT_EQ(row[c.col], reader == GridFileFor::Report ? c.report : c.loader);
            EXPECT_EQ(row[3], std::to_string(form.ZuStringGrid1.RowHeights(c.row)));
        }
    }
}

TEST(GridFileWriter, TitlesOptionsCommentsAndTailsSurroundTheGrid)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<QUERY>,select 1", "<TITLE>,Sales,<MERGEFILE>,M.MRG,<SKIPINQUIRY>,a^b",
                         "<HEADER>,A,B,C,D", "<LINES>,1,2,1,1", "<COMMENT>,<END>,<B>bold",
                         "<TAIL>,tail one", "<SHEETSPERPAGE>,2", "<FIRSTHEADER>"});
    form.ZuStringGrid1.SetCells(1, 1, "company");
    form.ZuStringGrid1.SetCells(2, 1, "city");
    const Lines lines = SplitLines(WrittenGridFile(form, GridFileFor::Report));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "<TITLES>^Sales^<MERGEFILE>^M.MRG^a\xA3\xDE" "b");
    EXPECT_EQ(lines[1], "<SHEETS>^2");
    EXPECT_EQ(lines[2], "<FIRSTHEADER>");

    // The comments as a list before the grid, the tails as one after it; a comment that is a tag is
    // kept from being read as one.
    const auto grid = std::ranges::find(lines, "<BEGINGRID>^" + std::to_string(form.ZuStringGrid1.RowCount()));
    ASSERT_NE(grid, lines.end());
    EXPECT_EQ(Lines(lines.begin() + 3, grid), (Lines{"<BEGINLISTBOX>", " <END>", "<B>bold", "<END>"}));
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"<BEGINLISTBOX>", "tail one", "<END>"}));

    // Column 1 stacks its own value and column 2's; column 2 is hidden and carries no value of its own.
    EXPECT_EQ(Record(lines, "<CELLLINES>"), "<CELLLINES>^1^2^1^1");
    EXPECT_EQ(Fields(Record(lines, "<COLWIDTHS>"))[3], "-1");
    const int width = form.ZuStringGrid1.ColWidths(0);
    EXPECT_EQ(Fields(Record(lines, "<COLWIDTHS>"))[1], std::to_string(width - 6)) << "the readers add 6";
    const std::vector<Lines> rows = GridRows(lines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Lines{"A", "B`C", "", "D", std::to_string(form.ZuStringGrid1.RowHeights(0))}));
    EXPECT_EQ(rows[1][1], "company`city");
    EXPECT_EQ(rows[1][2], "");
}

// The loader's file holds what a workbook shows: the titles without the report's items, no list, and
// a stacked column's values in its own cell with the columns it covers left out.
TEST(GridFileWriter, TheLoadersFileHoldsTheColumnsAWorkbookShows)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<QUERY>,select 1", "<TITLE>,Sales,<MERGEFILE>,M.MRG,<SKIPINQUIRY>,a<R>b",
                         "<HEADER>,A,B,C,D", "<MASK>,X(4),X(8),X(8),<R>####", "<LINES>,1,2,1,1",
                         "<ALIGNS>,1,2,3,3", "<COMMENT>,a comment", "<TAIL>,tail one", "<SHEETSPERPAGE>,2",
                         "<FIRSTHEADER>"});
    TZuStringGrid& grid = form.ZuStringGrid1;
    grid.SetCells(0, 1, "k1");
    grid.SetCells(1, 1, "com\rpany");
    grid.SetCells(2, 1, "city\fstate");
    grid.SetCells(3, 1, "<R>12");
    const Lines lines = SplitLines(WrittenGridFile(form, GridFileFor::Loader));
    EXPECT_EQ(lines[0], "<TITLES>^Sales^a\xA3\xBCR>b");
    for (const char* absent : {"<SHEETS>", "<FIRSTHEADER>", "<BEGINLISTBOX>", "<CELLLINES>", "<ROWATTRS>"})
        EXPECT_EQ(Record(lines, absent), "") << absent;
    EXPECT_EQ(Record(lines, "<MASKS>"), "<MASKS>^####^########^<R>####");
    EXPECT_EQ(Record(lines, "<CELLALIGNS>"), "<CELLALIGNS>^1^2^3");
    const Lines widths = Fields(Record(lines, "<COLWIDTHS>"));
    EXPECT_EQ(widths, (Lines{"<COLWIDTHS>", std::to_string(grid.ColWidths(0) - 6), std::to_string(grid.ColWidths(1) - 6),
                             std::to_string(grid.ColWidths(3) - 6)}));
    const std::vector<Lines> rows = GridRows(lines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Lines{"A", "B`C", "D", std::to_string(grid.RowHeights(0))}));
    // Each stacked value stays one line.
    EXPECT_EQ(rows[1], (Lines{"k1", "com pany`city state", "12<R>", std::to_string(grid.RowHeights(1))}));
    EXPECT_EQ(lines.back(), "<END>");
}

// A cell "[ftGraphic]" is a picture cell in a column of pictures, also in a row whose picture is
// missing: the report draws the picture (or nothing), a workbook cell stays empty. Elsewhere it is the
// database's text.
TEST(GridFileWriter, PictureCellsAreMarkersOnlyInAColumnOfPictures)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,PICTURE,TEXT,STACK,COVERED", "<LINES>,1,1,2,1"});
    TZuStringGrid& grid = form.ZuStringGrid1;
    grid.SetRowCount(3);
    for (const int row : {1, 2})
        for (const int col : {0, 1, 3})
            grid.SetCells(col, row, "[ftGraphic]");
    grid.SetCells(2, 1, "x");
    grid.SetCells(2, 2, "y");
    grid.AddRowGraphic(1, 0, Picture("picture bytes"));
    grid.AddRowGraphic(2, 3, Picture("picture bytes"));
    const std::string text = "\xA3\xDB" "ftGraphic]";
    for (const GridFileFor reader : Readers) {
        SCOPED_TRACE(NameOf(reader));
        const std::vector<Lines> rows = GridRows(SplitLines(WrittenGridFile(form, reader)));
        ASSERT_EQ(rows.size(), 3u);
        const std::string picture = reader == GridFileFor::Report ? "[ftGraphic]" : "";
        for (const int row : {1, 2}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rows[row][0], picture);
            EXPECT_EQ(rows[row][1], text);
            EXPECT_EQ(rows[row][2], (row == 1 ? "x`" : "y`") + picture);
        }
    }
}

// The report prints 101 columns and says so of the others: its file holds as many as a line carries.
// A workbook gets every column a sheet holds.
TEST(GridFileWriter, ColumnsPastTheReportsAreWrittenForTheWorkbook)
{
    struct Case {
        int columns;
        std::size_t report;
        std::size_t loader;
    };
    for (const Case c : {Case{150, 150, 150}, Case{600, 512, 600}, Case{16500, 512, 16384}}) {
        SCOPED_TRACE(c.columns);
        TZuBrowseForm form;
        form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,A"});
        TZuStringGrid& grid = form.ZuStringGrid1;
        grid.SetColCount(c.columns);
        // The last column each file holds, and the grid's last.
        for (const int col : {static_cast<int>(c.report) - 1, static_cast<int>(c.loader) - 1, c.columns - 1})
            grid.SetCells(col, 1, "v" + std::to_string(col));
        for (const GridFileFor reader : Readers) {
            SCOPED_TRACE(NameOf(reader));
            const std::size_t expected = reader == GridFileFor::Report ? c.report : c.loader;
            const Lines lines = SplitLines(WrittenGridFile(form, reader));
            EXPECT_EQ(Fields(Record(lines, "<COLWIDTHS>")).size(), expected + 1);
            EXPECT_EQ(Fields(Record(lines, "<MASKS>")).size(), expected + 1);
            const std::vector<Lines> rows = GridRows(lines);
            ASSERT_EQ(rows.size(), 2u);
            ASSERT_EQ(rows[1].size(), expected + 1);
            EXPECT_EQ(rows[1][expected - 1], "v" + std::to_string(expected - 1));
            if (reader == GridFileFor::Report) {
                for (const std::string& line : lines)
                    EXPECT_LE(Fields(line).size(), 513u) << line.substr(0, 20);
            }
        }
    }
}

} // namespace
