// The workbook writer: the calls it makes for a grid, and the workbook those calls give.
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "RecordingSink.h"
#include "SheetTestSupport.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "WorkbookDump.h"
#include "XLib.h"
#include "XlsxSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class WorkbookWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = MakeTempFolder("workbookwriter");
        grid_.StringGrid1.SetTextMetrics(&metrics_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Load(const fs::path& file) { LoadGridFile(file, grid_); }
    void Load(std::initializer_list<std::string_view> lines)
    {
        WriteGridFile(folder_ / "grid.txt", lines);
        Load(folder_ / "grid.txt");
    }

    // Writes the loaded grid to a workbook and reads it back.
    WorkbookDump Written(bool withXml = false)
    {
        const fs::path file = folder_ / "out.xlsx";
        XlsxSink sink(file);
        ExportToExcel(sink, grid_);
        sink.Close();
        cutTexts_ = sink.CutTexts();
        firstCut_ = sink.FirstCutCell();
        return ReadWorkbook(file, withXml);
    }

    FixedTextMetrics metrics_;
    fs::path folder_;
    LoaderGrid grid_;
    int cutTexts_ = 0;
    std::string firstCut_;
};

TEST_F(WorkbookWriterTest, WorkedExampleMakesTheDesignedCalls)
{
    Load(kData / "monthly_sales.grd");
    RecordingSink sink;
    ExportToExcel(sink, grid_);
    EXPECT_EQ(sink.Log(), ReadFileBytes(kData / "monthly_sales.calls"));
}

TEST_F(WorkbookWriterTest, WorkedExampleReadsBackFromTheWrittenFile)
{
    Load(kData / "monthly_sales.grd");
    const WorkbookDump book = Written();
    EXPECT_THAT(book.Sheets, ElementsAre("1.MONTHLY SALES", "2.MONTHLY SALES", "3.MONTHLY SALES"));
    EXPECT_EQ(book.Cell("A1"), "s:\"MONTHLY SALES\"|@|궁서|20|b0|u0|center|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("A2"), "s:\"[ YEAR : 2002 ]\"|@|굴림체|9|b0|u0|center|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("A3"), "-:-|General|굴림체|9|b0|u0|-|w0|-|-|-|-");
    EXPECT_EQ(book.Cell("C4"), "s:\"AMOUNT\"|@|굴림체|9|b0|u0|center|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("A5"), "s:\"A01\"|@|굴림체|9|b0|u0|left|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("C5"), "s:\"1,200\"|@|굴림체|9|b0|u0|right|w0|hair|hair|-|-") << "a text column keeps texts";
    EXPECT_EQ(book.Cell("C6"), "s:\"900\"|@|굴림체|9|b0|u0|right|w0|hair|hair|-|-");
    // 86, 126 and 66 pixels in "W"s of 6 pixels, times 0.8.
    EXPECT_THAT(book.Widths, ElementsAre(std::pair<const std::string, std::string>("A", "12"),
                                         std::pair<const std::string, std::string>("B", "16"),
                                         std::pair<const std::string, std::string>("C", "8")));
    EXPECT_THAT(book.Merges, ElementsAre("A1:C1", "A2:C2", "A3:C3"));
    EXPECT_EQ(book.Selection, "A6:C6");
    EXPECT_EQ(book.Page, "0.0138889|c1") << "a top margin of 1 point";
}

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
    EXPECT_EQ(book.Cell("C2").substr(book.Cell("C2").find('|') + 1, 2), "0|");
    EXPECT_EQ(book.Cell("D2"), "-:-|@|Arial|10|b0|u0|left|w0|hair|hair|-|-") << "a blank-zero mask is a text column";
    EXPECT_EQ(book.Cell("E2"), "s:\"r\"|@|Arial|10|b0|u0|right|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("F2"), "s:\"c\"|@|Arial|10|b0|u0|center|w0|hair|hair|-|-");
    EXPECT_EQ(book.Value("A3"), "s:\"=1+1\"") << "never a formula";
    EXPECT_EQ(book.Value("B3"), "s:\"12,345,678,901,234,567.00\"") << "more digits than a number keeps";
    EXPECT_EQ(book.Value("C3"), "n:0");
    // A number only where its format shows it as the cell reads.
    EXPECT_EQ(book.Value("A4"), "s:\"-0\"");
    EXPECT_EQ(book.Value("B4"), "s:\".5\"");
    EXPECT_EQ(book.Value("C4"), "s:\"1.\"");
    EXPECT_EQ(book.Value("A5"), "s:\"1,2,3\"");
    EXPECT_EQ(book.Value("B5"), "s:\"-1,234.5\"");
    EXPECT_EQ(book.Value("C5"), "s:\"007\"");
}

TEST_F(WorkbookWriterTest, WithoutFixedRowsTheHeaderKeepsTextUnderTheDataAlignment)
{
    Load({"<BEGINGRID>^1", "<MASKS>^9#,###^X", "1,200^abc^20", "<END>"});
    ASSERT_EQ(grid_.StringGrid1.FixedRows(), 0);
    const WorkbookDump book = Written();
    EXPECT_EQ(book.Cell("A1"), "s:\"1,200\"|@|MS Sans Serif|8|b0|u0|right|w0|hair|hair|-|-");
    EXPECT_EQ(book.Cell("B1"), "s:\"abc\"|@|MS Sans Serif|8|b0|u0|left|w0|hair|hair|-|-");
    EXPECT_THAT(book.Sheets, ElementsAre("1.", "2.", "3.")) << "no titles, no title rows";
    EXPECT_TRUE(book.Merges.empty());
}

TEST_F(WorkbookWriterTest, HostileValuesAreWrittenAsTheyRead)
{
    const std::string longText(40000, 'x');
    const std::string title = "Q1[a]:b*c?d/e\\f'" + std::string(24, 'g');
    const std::string header = std::string("<TITLES>^") + title;
    const std::string row = longText + "^=cmd|' /C calc'!A0^_x0041_ _X004a_^\x80" "A\xff^" "\xC7\xD1" "`" "x^1";
    Load({header, "<BEGINGRID>^2", "<COLWIDTHS>^9999999^10^10^10^10", "<FONT>^^500^^^^0",
          "h1^h2^h3^h4^h5^1", row, "<END>"});
    const WorkbookDump book = Written(true);
    struct Case {
        const char* cell;
        std::string value;
    };
    const Case cases[] = {
        {"A4", "s:\"" + std::string(32767, 'x') + "\""},
        {"B4", "s:\"=cmd"},
        {"D4", "s:\"\xEF\xBF\xBD" "A\xEF\xBF\xBD\""},
        {"E4", "s:\"한\\nx\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.Value(c.cell).substr(0, c.value.size()), c.value) << c.cell;
    EXPECT_EQ(cutTexts_, 1);
    EXPECT_THAT(firstCut_, HasSubstr("row 4, column 1"));
    // openpyxl leaves escapes in inline texts alone, so the file itself shows the escaped underscore.
    EXPECT_THAT(book.Xml, HasSubstr("_x005F_x0041_ _x005F_X004a_"));
    EXPECT_THAT(book.Cell("E4"), HasSubstr("|w1|")) << "a line feed wraps";
    // Sheet names: forbidden characters made "_", 31 characters.
    EXPECT_EQ(book.Sheets.at(0), "1.Q1_a__b_c_d_e_f'ggggggggggggg");
    EXPECT_EQ(book.Widths.at("A"), "255");
    EXPECT_THAT(book.Cell("A3"), HasSubstr("|Calibri|11|")) << "font size 500 and an empty face are not set";
}

} // namespace
