// The workbook writer: the calls it makes for a grid, and the workbook those calls give.
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "QtTestApplication.h"
#include "QtTextMetrics.h"
#include "RecordingSink.h"
#include "SheetTestSupport.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "WorkbookDump.h"
#include "XLib.h"
#include "XlsxSink.h"

#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The environment is registered during static initialisation, so the GUI application exists before
// any test runs, including the tests that measure with installed fonts.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

class WorkbookWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A new folder for each test, removed with everything in it by TearDown.
        folder_ = MakeTempFolder("workbookwriter");
        // The grid and the sink in Written both measure through metrics_, so widths the grid
        // computes and widths the workbook computes agree.
        grid_.StringGrid1.SetTextMetrics(metrics_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Load(const fs::path& file) { LoadGridFile(file, grid_); }
    // Writes the given lines as a grid file with CR LF endings and loads it, so a test can state
    // its grid inline.
    void Load(std::initializer_list<std::string_view> lines)
    {
        WriteGridFile(folder_ / "grid.txt", lines);
        Load(folder_ / "grid.txt");
    }

    // Writes the loaded grid to a workbook and reads it back.
    WorkbookDump Written(bool withXml = false)
    {
        const fs::path file = folder_ / "out.xlsx";
        XlsxSink sink(file, *metrics_);
        ExportToExcel(sink, grid_);
        // The sink is closed before the file is read back. The count of cut texts and the first
        // cut cell are copied from it for the tests of long texts.
        sink.Close();
        cutTexts_ = sink.CutTexts();
        firstCut_ = sink.FirstCutCell();
        return ReadWorkbook(file, withXml);
    }

    // The grid and the workbook measure alike: fixed metrics, or the installed fonts.
    void MeasureWithFonts()
    {
        // The pointer and the grid's metrics are changed together. Changing only one would make
        // the grid and the workbook measure with different fonts.
        metrics_ = &fontMetrics_;
        grid_.StringGrid1.SetTextMetrics(metrics_);
    }

    FixedTextMetrics fixedMetrics_;
    QtTextMetrics fontMetrics_;
    const TextMetrics* metrics_ = &fixedMetrics_;
    fs::path folder_;
    LoaderGrid grid_;
    int cutTexts_ = 0;
    std::string firstCut_;
};

// The recorded call log must match the stored calls file byte for byte, so any change in the order
// or the arguments of the calls makes this test fail.
TEST_F(WorkbookWriterTest, WorkedExampleMakesTheDesignedCalls)
{
    Load(kMonthlySales);
    RecordingSink sink;
    ExportToExcel(sink, grid_);
    EXPECT_EQ(sink.Log(), ReadFileBytes(kData / "monthly_sales.calls"));
}

TEST_F(WorkbookWriterTest, WorkedExampleReadsBackFromTheWrittenFile)
{
    Load(kMonthlySales);
    const WorkbookDump book = Written();
    // Each of the three sheets is named by its number, a dot and the title.
    EXPECT_THAT(book.Sheets, ElementsAre("1.MONTHLY SALES", "2.MONTHLY SALES", "3.MONTHLY SALES"));
    EXPECT_EQ(book.Cell("A1"), "s:\"MONTHLY SALES\"|@|궁서|20|b0|u0|center|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("A2"), "s:\"[ YEAR : 2002 ]\"|@|굴림체|9|b0|u0|center|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("A3"), "-:-|General|굴림체|9|b0|u0|-|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("C4"), "s:\"AMOUNT\"|@|굴림체|9|b0|u0|center|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("A5"), "s:\"A01\"|@|굴림체|9|b0|u0|left|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("C5"), "s:\"1,200\"|@|굴림체|9|b0|u0|right|w0|hair|hair|-|-") << "a text column keeps texts";
    EXPECT_EQ(book.Cell("C6"), "s:\"900\"|@|굴림체|9|b0|u0|right|w0|hair|hair|-|-");
    // 86, 126 and 66 pixels in "W"s of 6 pixels, times 0.8, give 12, 16 and 8 characters of 7.5 pixels;
    // the columns hold one more and the padding of 5 pixels.
    EXPECT_THAT(book.Widths, ElementsAre(std::pair<const std::string, std::string>("A", "14|103|h0"),
                                         std::pair<const std::string, std::string>("B", "18.29|133|h0"),
                                         std::pair<const std::string, std::string>("C", "9.71|73|h0")));
    // 21.75 points is 29 pixels at 0.75 points per pixel.
    EXPECT_THAT(book.Heights, ElementsAre(std::pair<const int, double>(1, 21.75))) << "the 20-point title";
    EXPECT_THAT(book.Merges, ElementsAre("A1:C1", "A2:C2", "A3:C3"));
    EXPECT_EQ(book.Selection, "A6:C6");
    // 0.0138889 is 1/72, so the margin is stated in inches: 1 point at 72 points per inch.
    EXPECT_EQ(book.Page, "0.0138889|c1") << "a top margin of 1 point";
}

// The masks set each column: "9#,###" and its kin make number columns with a matching format,
// "Z###" makes a text column, and ">X" and "|X" give the right and centre alignments seen in E2
// and F2.
TEST_F(WorkbookWriterTest, NumberColumnsHoldNumbersInTheirMasksFormat)
{
    Load({"<BEGINGRID>^5",
          "<FONT>^Arial^10^BOLD^UNDERLINE^^0",
          "<FIXED>^0^1^0",
          "<COLWIDTHS>^64^64^64^64^64^64",
          "<MASKS>^9#,###^9#,###.##^9####^Z###^>X^|X",
          "2002^Price^Count^Zero^Right^Centre^20",
          "1,200^1,200.50^  -12^^r^c^18",
          "=1+1^12,345,678,901,234,567.00^0^^^^18",
          "-0^.5^1.^^^^18",
          "1,2,3^-1,234.5^007^^^^18",
          "<END>"});
    const WorkbookDump book = Written();
    EXPECT_EQ(book.Cell("A1"), "s:\"2002\"|@|Arial|10|b0|u0|center|w0|hair|hair|-|-") << "the header stays text";
    EXPECT_EQ(book.Cell("A2"), "n:1200|#,##0|Arial|10|b0|u0|right|w0|hair|hair|-|-");
    EXPECT_EQ(book.Value("B2"), "n:1200.5");
    EXPECT_EQ(book.Cell("B2").substr(book.Cell("B2").find('|') + 1, 8), "#,##0.00");
    EXPECT_EQ(book.Value("C2"), "n:-12");
    // Only the format's two characters up to the separator are compared, so the format must be
    // exactly "0".
    EXPECT_EQ(book.Cell("C2").substr(book.Cell("C2").find('|') + 1, 2), "0|");
    EXPECT_EQ(book.Cell("D2"), "-:-|@|Arial|10|b0|u0|left|w0|hair|hair|-|-") << "a blank-zero mask is a text column";
    EXPECT_EQ(book.Cell("E2"), "s:\"r\"|@|Arial|10|b0|u0|right|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("F2"), "s:\"c\"|@|Arial|10|b0|u0|center|w0|hair|hair|-|-");
    EXPECT_EQ(book.Value("A3"), "s:\"=1+1\"") << "never a formula";
    EXPECT_EQ(book.Value("B3"), "s:\"12,345,678,901,234,567.00\"") << "more digits than a number keeps";
    EXPECT_EQ(book.Value("C3"), "n:0");
    // A number only where its format shows it as the cell reads.
    EXPECT_EQ(book.Value("A4"), "s:\"-0\"");
    // ".5" would show as "0.50" and "1." as "1", so neither stays as it reads and both remain
    // texts.
    EXPECT_EQ(book.Value("B4"), "s:\".5\"");
    EXPECT_EQ(book.Value("C4"), "s:\"1.\"");
    // "1,2,3" has misplaced separators, "-1,234.5" lacks the second decimal, and "007" has leading
    // zeros; each would read differently once formatted.
    EXPECT_EQ(book.Value("A5"), "s:\"1,2,3\"");
    EXPECT_EQ(book.Value("B5"), "s:\"-1,234.5\"");
    EXPECT_EQ(book.Value("C5"), "s:\"007\"");
}

// Without a <FIXED> line there are no fixed rows, so the first row is written as data: it takes
// the number column's right alignment but remains the text it reads.
TEST_F(WorkbookWriterTest, WithoutFixedRowsTheHeaderKeepsTextUnderTheDataAlignment)
{
    Load({"<BEGINGRID>^1", "<MASKS>^9#,###^X", "1,200^abc^20", "<END>"});
    ASSERT_EQ(grid_.StringGrid1.FixedRows(), 0);
    const WorkbookDump book = Written();
    // With no <FONT> line the cells use MS Sans Serif at size 8.
    EXPECT_EQ(book.Cell("A1"), "s:\"1,200\"|@|MS Sans Serif|8|b0|u0|right|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("B1"), "s:\"abc\"|@|MS Sans Serif|8|b0|u0|left|w0|hair|hair|-|-");
    EXPECT_THAT(book.Sheets, ElementsAre("1.", "2.", "3.")) << "no titles, no title rows";
    EXPECT_TRUE(book.Merges.empty());
}

TEST_F(WorkbookWriterTest, HostileValuesAreWrittenAsTheyRead)
{
    // 40000 characters, more than the 32767 a cell holds, so this text must be cut.
    const std::string longText(40000, 'x');
    const std::string title = "Q1[a]:b*c?d/e\\f'" + std::string(24, 'g');
    const std::string header = std::string("<TITLES>^") + title;
    // The fields are the long text, a text beginning with "=", two lookalikes of underscore
    // escapes, bytes that are not valid around an "A", and a backtick between two values, which
    // the expected value shows becoming a line feed.
    const std::string row = longText + "^=cmd|' /C calc'!A0^_x0041_ _X004a_^\x80" "A\xff^" "\xC7\xD1" "`" "x^1";
    // A column width of 9999999 and a font size of 500 are out of range; the checks at the end
    // show how each is limited or left unset.
    Load({header, "<BEGINGRID>^2", "<COLWIDTHS>^9999999^10^10^10^10", "<FONT>^^500^^^^0",
          "h1^h2^h3^h4^h5^1", row, "<END>"});
    // Written(true) also returns the sheet's XML, which the escape check below needs.
    const WorkbookDump book = Written(true);
    struct Case {
        const char* cell;
        std::string value;
    };
    // Only a prefix of each value is compared, so B4 is checked only as far as "=cmd" and the long
    // text only up to its 32767 characters.
    const Case cases[] = {
        {"A4", "s:\"" + std::string(32767, 'x') + "\""},
        {"B4", "s:\"=cmd"},
        {"D4", "s:\"\xEF\xBF\xBD" "A\xEF\xBF\xBD\""},
        {"E4", "s:\"한\\nx\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.Value(c.cell).substr(0, c.value.size()), c.value) << c.cell;
    // Exactly one text was cut: the long one, at row 4, column 1, under the title rows and the
    // header.
    EXPECT_EQ(cutTexts_, 1);
    EXPECT_THAT(firstCut_, HasSubstr("row 4, column 1"));
    // openpyxl leaves escapes in inline texts alone, so the file itself shows the escaped underscore.
    EXPECT_THAT(book.Xml, HasSubstr("_x005F_x0041_ _x005F_X004a_"));
    EXPECT_THAT(book.Cell("E4"), HasSubstr("|w1|")) << "a line feed wraps";
    // Sheet names: forbidden characters made "_", 31 characters.
    EXPECT_EQ(book.Sheets.at(0), "1.Q1_a__b_c_d_e_f'ggggggggggggg");
    // The 9999999-pixel column ends at 255 characters, 1790 pixels.
    EXPECT_EQ(book.Widths.at("A"), "255|1790|h0");
    EXPECT_THAT(book.Cell("A3"), HasSubstr("|Calibri|11|")) << "font size 500 and an empty face are not set";
}

// For each of three fonts, every column's width is measured from its own text with the real fonts,
// and the sheet column must still have room for that text plus its padding.
TEST_F(WorkbookWriterTest, TextsThatFitTheirBrowseColumnsFitTheirSheetColumnsAndRows)
{
    MeasureWithFonts();
    const std::string texts[] = {"2002-03-04", "1,234,567.89", "123,456,789,012,345,678.90", "WWWWWWWW",
                                 "\xBC\xAD\xBF\xEF\xC6\xAF\xBA\xB0\xBD\xC3 \xC1\xDF\xB1\xB8", "iiii"};
    for (const TFont& font : {TFont{.Name = "\xB1\xBC\xB8\xB2\xC3\xBC", .Size = 9}, TFont{.Name = "MS Sans Serif", .Size = 8},
                              TFont{.Name = "\xB1\xBC\xB8\xB2", .Size = 12}}) {
        // Each column just as wide as the browse window needs for its text, 3 pixels of margin either side:
        // the grid file holds the browse widths 6 pixels narrower.
        std::string widths = "<COLWIDTHS>", row;
        for (const std::string& text : texts) {
            // The width written for each column is the text's own width, with no margin added.
            widths += "^" + std::to_string(metrics_->TextWidth(font, text));
            row += text + "^";
        }
        // The last row puts three backtick-separated lines into one memo cell, so sheet row 5 must
        // be tall enough for three lines.
        Load({"<TITLES>^MONTHLY SALES", "<BEGINGRID>^3", "<FONT>^" + font.Name + "^" + std::to_string(font.Size) + "^^^^0",
              "<FIXED>^0^1^0", widths, "<MASKS>", "^^^^^^20", row + "18", "[ftMemo]`one`two`three^^^^^^36", "<END>"});
        const WorkbookDump book = Written();
        for (std::size_t c = 0; c < std::size(texts); ++c) {
            const std::string letter(1, static_cast<char>('A' + c));
            EXPECT_GE(book.Pixels(letter), metrics_->TextWidth(font, texts[c]) + 5) << font.Name << " " << texts[c];
        }
        // 0.75 points per pixel, the factor used throughout for heights.
        const double points = 0.75;
        const int titleLine = metrics_->TextHeight({.Name = "\xB1\xC3\xBC\xAD", .Size = 20}, "");
        const int gridLine = metrics_->TextHeight(font, "");
        // Sheet rows: the title, an empty title row, the header, the texts, the memo.
        ASSERT_TRUE(book.Heights.contains(1) && book.Heights.contains(5)) << font.Name;
        EXPECT_GE(book.Heights.at(1), titleLine * points) << "the title";
        EXPECT_GE(book.Heights.at(5), 3 * gridLine * points) << "three lines of a memo";
        const double defaultRow = 15;
        // Row 4 may have no height of its own and then has the default of 15 points, which must
        // still be enough for one line of the font.
        EXPECT_GE(book.Heights.contains(4) ? book.Heights.at(4) : defaultRow, gridLine * points) << "one line";
    }
}

// Column widths of -1 hide columns 3 and 4. <CELLLINES> gives column 2 three lines, which its
// backtick-separated values fill.
TEST_F(WorkbookWriterTest, AStackedColumnHoldsItsLinesWithNoColumnBesideIt)
{
    // The browse window shows NAME, CITY and STATE stacked in one column and hides the two columns it
    // covers; their cells carry nothing of their own.
    Load({"<BEGINGRID>^3", "<FIXED>^0^1^0", "<COLWIDTHS>^60^80^-1^-1^40", "<CELLLINES>^1^3^1^1^1",
          "<CELLALIGNS>^1^1^1^1^3", "CODE^NAME`CITY`STATE^^^AMOUNT^36", "A01^Kim`Seoul`KR^^^1,200^36",
          "A02^Lee``^^^900^36", "<END>"});
    const WorkbookDump book = Written();
    EXPECT_THAT(book.Cell("B2"), testing::StartsWith("s:\"Kim\\nSeoul\\nKR\"|@|"));
    EXPECT_THAT(book.Cell("B2"), HasSubstr("|w1|"));
    // Empty lines are kept: "Lee``" gives two line feeds.
    EXPECT_EQ(book.Value("B3"), "s:\"Lee\\n\\n\"");
    for (const char* cell : {"C1", "D1", "C2", "D2", "C3", "D3"})
        EXPECT_EQ(book.Value(cell), "-:-") << cell;
    // The hidden columns are written with zero pixels and marked hidden (h1); the column after
    // them is not.
    EXPECT_THAT(book.Widths.at("C"), testing::EndsWith("|0|h1"));
    EXPECT_THAT(book.Widths.at("D"), testing::EndsWith("|0|h1"));
    EXPECT_THAT(book.Widths.at("E"), testing::EndsWith("|h0"));
    EXPECT_EQ(book.Value("E2"), "s:\"1,200\"");
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(book.Heights.at(row), 27.75) << "three lines of 11 + 1 pixels and 1 below, row " << row;
}

TEST_F(WorkbookWriterTest, EveryColumnOfTheGridReachesTheSheet)
{
    std::string widths = "<COLWIDTHS>", header, row;
    // One column for each of the MaxGridColumns columns the grid allows, each 10 wide with its own
    // header and cell text.
    for (int c = 1; c <= GridFile::MaxGridColumns; ++c) {
        widths += "^10";
        header += "h" + std::to_string(c) + "^";
        row += "c" + std::to_string(c) + "^";
    }
    Load({"<BEGINGRID>^2", "<FIXED>^0^1^0", widths, header + "20", row + "18", "<END>"});
    const WorkbookDump book = Written();
    // XFD is column 16384, so the last column must reach the sheet with its own text.
    EXPECT_EQ(book.Value("XFD1"), "s:\"h16384\"");
    EXPECT_EQ(book.Value("XFD2"), "s:\"c16384\"");
    // 702 and 703 are where two letters end and three begin.
    EXPECT_EQ(book.Value("ZZ2"), "s:\"c702\"");
    EXPECT_EQ(book.Value("AAA2"), "s:\"c703\"");
    EXPECT_EQ(book.Widths.size(), static_cast<std::size_t>(GridFile::MaxGridColumns));
    // The selection covers the data row from the first column to the last.
    EXPECT_EQ(book.Selection, "A2:XFD2");
}

} // namespace
