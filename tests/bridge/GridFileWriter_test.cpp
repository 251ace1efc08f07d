// The browse window written as a grid file: what each record holds, and the texts that the format cannot
// carry written as texts that stay one cell and show the same.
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

TEST(GridFileWriter, TextsTheFormatCannotCarryStayOneCellAndShowTheSame)
{
    struct Case {
        const char* name;
        std::string cell;
        int col;
        std::string field;
    };
    const Case cases[] = {
        {"caret", "a^b", 1, "a\xA3\xDE" "b"},
        {"line breaks", "a\r\nb\rc\nd", 1, "a`b`c`d"},
        {"memo", "[ftMemo]\rfirst\rsecond", 1, "[ftMemo]`first`second"},
        {"grave accent", "a`b", 1, "a\xA3\xE0" "b"},
        {"formula", "=1+1", 1, "=1+1"},
        {"end-of-file byte", "a\x1A" "b", 1, "ab"},
        {"tag as first cell", "<END>", 0, " <END>"},
        {"tag in another cell", "<END>", 1, "<END>"},
        {"first cell beginning with <", "<R>12", 0, " <R>12"},
        {"multi-line cell", "a\fb", 1, "a\fb"},
        {"Hangul", "\xB0\xA1\xB3\xAA", 1, "\xB0\xA1\xB3\xAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZuBrowseForm form;
        form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,A,B"});
        form.ZuStringGrid1.SetCells(c.col, 1, c.cell);
        const Lines lines = SplitLines(WrittenGridFile(form));
        const auto header = std::ranges::find(lines, "A^B^" + std::to_string(form.ZuStringGrid1.RowHeights(0)));
        ASSERT_NE(header, lines.end());
        const Lines row = Fields(*(header + 1));
        ASSERT_EQ(row.size(), 3u) << *(header + 1);
        EXPECT_EQ(row[c.col], c.field);
        EXPECT_EQ(row[2], std::to_string(form.ZuStringGrid1.RowHeights(1)));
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
    const Lines lines = SplitLines(WrittenGridFile(form));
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

    // Column 1 stacks its own value and column 2's; column 2 is hidden.
    EXPECT_EQ(Record(lines, "<CELLLINES>"), "<CELLLINES>^1^2^1^1");
    EXPECT_EQ(Fields(Record(lines, "<COLWIDTHS>"))[3], "-1");
    const int width = form.ZuStringGrid1.ColWidths(0);
    EXPECT_EQ(Fields(Record(lines, "<COLWIDTHS>"))[1], std::to_string(width - 6)) << "the readers add 6";
    const std::string header = Record(lines, "A");
    EXPECT_EQ(Fields(header), (Lines{"A", "B`C", "C", "D", std::to_string(form.ZuStringGrid1.RowHeights(0))}));
    const auto firstRow = std::ranges::find(lines, header) + 1;
    ASSERT_NE(firstRow, lines.end());
    EXPECT_EQ(Fields(*firstRow)[1], "company`city");
}

} // namespace
