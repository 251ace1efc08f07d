// The workbook sink: addresses, what it refuses, and how the puts fold into the written cells.
#include "Automation.h"
#include "FixedTextMetrics.h"
#include "RecordingSink.h"
#include "TempFolder.h"
#include "WorkbookDump.h"
#include "XlsxSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Areas come back as first row, first column, last row, last column, with the corners put in
// order, so "c3:a1" gives rows and columns 1 to 3, and lower-case letters are accepted. The
// largest address is column XFD, 16384, at row 1048576; row 0, a leading zero, a fourth letter, a
// trailing space and an unfinished range are refused.
TEST(SheetAddress, ParsesCellsAndRangesAndRefusesTheRest)
{
    EXPECT_EQ(ParseSheetArea("A1"), (SheetArea{1, 1, 1, 1}));
    EXPECT_EQ(ParseSheetArea("XFD1048576"), (SheetArea{1048576, 16384, 1048576, 16384}));
    EXPECT_EQ(ParseSheetArea("c3:a1"), (SheetArea{1, 1, 3, 3}));
    for (const char* bad : {"", "A", "1", "A0", "A01", "XFE1", "AAAA1", "A1048577", "A1:", "A1:B", "A-1", "A1 "})
        EXPECT_THROW(ParseSheetArea(bad), AutomationError) << bad;
}

class XlsxSinkTest : public testing::Test {
protected:
    // Each test gets a new folder for its workbook and removes it afterwards, so a file left by
    // one test cannot satisfy another.
    void SetUp() override { folder_ = MakeTempFolder("xlsxsink"); }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path File() const { return folder_ / "book.xlsx"; }

    // Text measurement for column widths and row heights, handed to every sink these tests make.
    FixedTextMetrics metrics_;
    fs::path folder_;
};

TEST_F(XlsxSinkTest, RefusesWhatTheWriterCannotDo)
{
    using automation::Application;
    // A sequence of calls that must be refused, with a piece of the error text it must produce.
    struct Case {
        const char* name;
        std::function<void(Application&)> calls;
        const char* says;
    };
    const Case cases[] = {
        {"before a workbook", [](Application& a) { a.GetSheets(1).GetRange("A1").Merge(); }, "no workbook"},
        {"a second workbook", [](Application& a) { a.GetWorkBooks().Add(); a.GetWorkBooks().Add(); }, "one workbook only"},
        {"a written row",
         [](Application& a) {
             a.GetWorkBooks().Add();
             a.GetSheets(1).SetCells(2, 1, std::string("x"));
             a.GetSheets(1).SetCells(3, 1, std::string("y"));
             // Once row 3 has a value, row 2 counts as written, so formatting a range that starts
             // at row 2 is refused; the next case reaches the same refusal by writing row 2 after
             // row 3.
             a.GetSheets(1).GetRange("A2:B4").SetHorizontalAlignment(3);
         },
         "row 2 has been written"},
        {"a value above",
         [](Application& a) {
             a.GetWorkBooks().Add();
             a.GetSheets(1).SetCells(3, 1, std::string("y"));
             a.GetSheets(1).SetCells(2, 1, std::string("x"));
         },
         "row 2 has been written"},
        {"a merge over rows", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).GetRange("A1:B2").Merge(); },
         "one row only"},
        {"overlapping merges",
         [](Application& a) {
             a.GetWorkBooks().Add();
             a.GetSheets(1).GetRange("A1:C1").Merge();
             a.GetSheets(1).GetRange("C1:D1").Merge();
         },
         "another merge"},
        {"a name after contents",
         [](Application& a) {
             a.GetWorkBooks().Add();
             a.GetSheets(1).SetCells(1, 1, 1.0);
             a.WorkBooks(1).WorkSheets(2).SetName("late");
         },
         "before their contents"},
        {"a name taken",
         [](Application& a) {
             a.GetWorkBooks().Add();
             a.WorkBooks(1).WorkSheets(2).SetName("sheet1");
         },
         "another sheet has the name"},
        {"the last sheet",
         [](Application& a) {
             // A new workbook has three sheets here, so deleting all of them reaches the last one.
             a.GetWorkBooks().Add();
             a.GetSheets(3).Delete();
             a.GetSheets(2).Delete();
             a.GetSheets(1).Delete();
         },
         "at least one sheet"},
        {"no such sheet", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(4).SetCells(1, 1, 1.0); }, "no such sheet"},
        {"font size 0", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).Cells(1, 1).GetFont().SetSize(0); },
         "1 to 409"},
        {"empty face", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).Cells(1, 1).GetFont().SetName(""); },
         "not empty"},
        {"width 256", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).GetRange("A1").SetColumnWidth(256); },
         "0 to 255"},
        {"border item 7",
         [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).GetRange("A1").Borders(7).SetLineStyle(1); },
         "items 1 to 4"},
        {"alignment 9", [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).GetRange("A1").SetHorizontalAlignment(9); },
         "no such value"},
        {"values that do not fit",
         [](Application& a) {
             a.GetWorkBooks().Add();
             // Two values for a range of three cells.
             const AutomationValue two[] = {1.0, 2.0};
             a.GetSheets(1).GetRange("A1:C1").SetValue(two);
         },
         "do not match"},
        {"an undefined number",
         [](Application& a) { a.GetWorkBooks().Add(); a.GetSheets(1).SetCells(1, 1, std::nan("")); }, "undefined"},
        {"a cell past the sheet", [](Application& a) { a.GetSheets(1).Cells(1048577, 1); }, "outside the sheet"},
    };
    // A new sink and application for each case, so no case depends on what an earlier one left
    // behind.
    for (const Case& c : cases) {
        XlsxSink sink(File(), metrics_);
        Application application(sink);
        try {
            c.calls(application);
            // Reaching this line means the whole sequence was accepted.
            ADD_FAILURE() << c.name << ": taken";
        } catch (const AutomationError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.says)) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(File())) << "a workbook that is not closed is not written";
}

TEST_F(XlsxSinkTest, PutsFoldPerCellAndSheetsAreNamedBeforeTheirContents)
{
    XlsxSink sink(File(), metrics_);
    automation::Application application(sink);
    application.GetWorkBooks().Add();
    // Adds a fourth sheet and deletes the second, leaving three; the empty name given next does
    // not replace the second sheet's name.
    application.ActiveWorkBook().GetSheets().Add();
    application.GetSheets(2).Delete();
    // Each of the characters ' : [ / ] ? * and backslash becomes an underscore, the apostrophes at
    // both ends included; the third name keeps its first character and 30 of the 40 z's, 31
    // characters in all.
    application.WorkBooks(1).WorkSheets(1).SetName("'Q1: [a/b]?*\\'");
    application.WorkBooks(1).WorkSheets(2).SetName("");
    application.WorkBooks(1).WorkSheets(3).SetName("\xC7\xD1" + std::string(40, 'z'));
    const automation::Sheet sheet = application.GetSheets(1);
    // 36 points are half an inch, which the page dump reads back as 0.5.
    sheet.PageSetUp().SetTopMargin(36);
    // Alignment 2 reads back as left and 4 as right; the later put on column B replaces the
    // earlier one.
    sheet.GetRange("A2:C4").SetHorizontalAlignment(2);
    sheet.GetRange("B2:B4").SetHorizontalAlignment(4);
    sheet.GetRange("A3:C3").SetNumberFormat("0.00");
    // A weight and then line style 0 on the same border item leave no border, while item 1 with
    // style 1 gives A2 to A4 a thin edge.
    sheet.GetRange("A2:C4").Borders(3).SetWeight(4);
    sheet.GetRange("A2:C4").Borders(3).SetLineStyle(0);
    sheet.GetRange("A2:A4").Borders(1).SetLineStyle(1);
    // Bold on and then off leaves b0: puts fold per cell, and the last value of each property
    // wins.
    sheet.GetRange("C2:C4").GetFont().SetBold(true);
    sheet.GetRange("C2:C4").GetFont().SetBold(false);
    sheet.GetRange("B1:B1").Merge();
    sheet.SetCells(1, 1, std::string("title"));
    sheet.Cells(1, 1).GetFont().SetUnderline(true);
    // A line feed in a text turns wrapping on for that cell, as the w1 of B3 shows.
    const AutomationValue row[] = {1.5, std::string("a\nb"), std::string("")};
    sheet.GetRange("A3", "C3").SetValue(row);
    sheet.GetRange("A3:C3").Select();
    // Nothing is on disk until Close writes the workbook.
    sink.Close();

    const WorkbookDump book = ReadWorkbook(File());
    EXPECT_THAT(book.Sheets, ElementsAre("_Q1_ _a_b_____", "Sheet3", "\xED\x95\x9C" + std::string(30, 'z')));
    EXPECT_EQ(book.Cell("A1"), "s:\"title\"|General|Calibri|11|b0|u1|-|w0|-|-|-|-") << "a put after the value";
    EXPECT_EQ(book.Cell("A2"), "-:-|General|Calibri|11|b0|u0|left|w0|thin|-|-|-") << "formatted and blank";
    EXPECT_EQ(book.Cell("B2"), "-:-|General|Calibri|11|b0|u0|right|w0|-|-|-|-") << "the last put wins";
    EXPECT_EQ(book.Cell("A3"), "n:1.5|0.00|Calibri|11|b0|u0|left|w0|thin|-|-|-");
    EXPECT_EQ(book.Cell("B3"), "s:\"a\\nb\"|0.00|Calibri|11|b0|u0|right|w1|-|-|-|-");
    EXPECT_EQ(book.Cell("C4"), "-:-|General|Calibri|11|b0|u0|left|w0|-|-|-|-");
    EXPECT_TRUE(book.Merges.empty()) << "a merge of one cell changes nothing";
    EXPECT_EQ(book.Selection, "A3:C3");
    EXPECT_EQ(book.Page, "0.5|c0");
}

TEST_F(XlsxSinkTest, ColumnWidthsAndRowHeightsFollowTheFontsOfTheirCells)
{
    // The fixed metrics make every byte half the font's height wide: "W" is 6 pixels at 9 points, 7 at
    // the default 11 and 13 at 20; lines are 12, 15 and 27 pixels high.
    XlsxSink sink(File(), metrics_);
    automation::Application application(sink);
    application.GetWorkBooks().Add();
    const automation::Sheet sheet = application.GetSheets(1);
    // Sets the font size first when one is given, so the width is measured in that font; 0 leaves
    // the default of 11 points.
    auto column = [&](const char* range, int points, double width) {
        if (points > 0)
            sheet.GetRange(range).GetFont().SetSize(points);
        sheet.GetRange(range).SetColumnWidth(width);
    };
    column("A2:A9", 9, 8);   // room for 9 characters of 7.5 pixels: 68, and 5 of padding
    column("B2:B9", 0, 8);   // the default font: 9 of 8.75 pixels
    column("C2:C9", 9, 0);   // hidden
    column("D2:D9", 9, 255); // as wide as a column gets
    column("E2:E9", 20, 3);
    sheet.Cells(1, 5).GetFont().SetSize(20);
    // Row 1's only text sits in a 20-point cell, so the row takes that font's 27-pixel line.
    sheet.SetCells(1, 5, std::string("TITLE"));
    sheet.SetCells(2, 1, std::string("one\ntwo\nthree"));
    sheet.SetCells(3, 1, std::string("one line"));
    sheet.SetCells(4, 1, std::string(1000, '\n'));
    sheet.SetCells(5, 2, 12.5);
    sheet.SetCells(6, 2, std::string("a\nb"));
    // Heights come back in points, three quarters of a pixel each: the 29 pixels of row 1 are
    // 21.75, and the 40 pixels of row 2 are 30.
    sink.Close();

    const WorkbookDump book = ReadWorkbook(File());
    const std::pair<const char*, const char*> widths[] = {
        {"A", "73|h0"}, {"B", "84|h0"}, {"C", "0|h1"}, {"D", "1790|h0"}, {"E", "70|h0"}};
    // Only the end of each width entry is compared: the width in pixels and whether the column is
    // hidden.
    for (const auto& [letter, width] : widths)
        EXPECT_THAT(book.Widths.at(letter), testing::EndsWith(width)) << letter;
    // A line is its height and one pixel, a row one pixel more: 27 + 2; three lines of 12 + 1, and 1; no
    // more than 409 points; two lines of the default font.
    EXPECT_THAT(book.Heights, ElementsAre(std::pair<const int, double>(1, 21.75), std::pair<const int, double>(2, 30),
                                          std::pair<const int, double>(4, 408.75), std::pair<const int, double>(6, 24.75)));
}

// The sink keeps the room of a row's cells for the next row: nothing of one row may show in another.
TEST_F(XlsxSinkTest, EachRowHoldsOnlyItsOwnValues)
{
    XlsxSink sink(File(), metrics_);
    automation::Application application(sink);
    application.GetWorkBooks().Add();
    const automation::Sheet sheet = application.GetSheets(1);
    sheet.GetRange("A1:C6").SetHorizontalAlignment(2);
    // Writes values across one row starting at column A; the last column's letter is counted from
    // A, so this reaches at most 26 values.
    auto put = [&](int row, std::vector<AutomationValue> values) {
        const std::string first = "A" + std::to_string(row);
        const std::string last = std::string(1, static_cast<char>('A' + values.size() - 1)) + std::to_string(row);
        sheet.GetRange(first, last).SetValue(values);
    };
    // Rows shrink from three values to one, so B2 and C2 must hold no leftovers from the wider row
    // above.
    put(1, {std::string("first"), 2.5, std::string("a\nb")});
    put(2, {std::string("x")});
    put(3, {1.0, std::string("\xC7\xD1\xB1\xDB"), std::string("_x0041_")});
    // A wrapping text is replaced by a single line; row 4 then has no entry among the heights.
    sheet.SetCells(4, 1, std::string("old\nline"));
    sheet.SetCells(4, 1, std::string("new"));
    // The 40000 bytes are cut to 32767, the most a cell holds, and the line feed lies past the
    // cut.
    put(5, {std::string(40000, 'a') + "\nb"});
    sink.Close();

    const WorkbookDump book = ReadWorkbook(File());
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "s:\"first\"|General|Calibri|11|b0|u0|left|w0"},
        {"B1", "n:2.5|General|Calibri|11|b0|u0|left|w0"},
        {"C1", "s:\"a\\nb\"|General|Calibri|11|b0|u0|left|w1"},
        {"A2", "s:\"x\"|General|Calibri|11|b0|u0|left|w0"},
        {"B2", "-:-|General|Calibri|11|b0|u0|left|w0"},
        {"C2", "-:-|General|Calibri|11|b0|u0|left|w0"},
        {"A3", "n:1|General|Calibri|11|b0|u0|left|w0"},
        {"B3", "s:\"\xED\x95\x9C\xEA\xB8\x80\"|General|Calibri|11|b0|u0|left|w0"},
        {"C3", "s:\"_x005F_x0041_\"|General|Calibri|11|b0|u0|left|w0"}, // escaped, read back as written
        {"A4", "s:\"new\"|General|Calibri|11|b0|u0|left|w0"},
    };
    for (const auto& [address, cell] : cells)
        EXPECT_THAT(book.Cell(address), testing::StartsWith(cell)) << address;
    // Cut to what a cell holds; its line feed was past the cut, so it does not wrap.
    EXPECT_TRUE(book.Value("A5") == "s:\"" + std::string(32767, 'a') + "\"");
    EXPECT_THAT(book.Cell("A5"), testing::EndsWith("|left|w0|-|-|-|-"));
    EXPECT_THAT(book.Heights, ElementsAre(std::pair<const int, double>(1, 24.75), std::pair<const int, double>(5, 24.75)))
        << "a value put over another leaves the row as high as the last one needs";
    // One text was cut, and the sink names it by sheet, row and column, counting from 1.
    EXPECT_EQ(sink.CutTexts(), 1);
    EXPECT_EQ(sink.FirstCutCell(), "Sheet1, row 5, column 1");
}

TEST(RecordingSink, WritesEachCallAsItWasMade)
{
    // Each call becomes one line of text, in the order the calls were made, written as an
    // assignment to a property path.
    RecordingSink sink;
    automation::Application application(sink);
    application.SetVisible(true);
    application.GetSheets(1).GetRange("A1", "B1").GetFont().SetBold(true);
    const AutomationValue row[] = {std::string("\xC7\xD1"), 1200.5, -0.25};
    application.GetSheets(1).GetRange("A2", "C2").SetValue(row);
    application.GetSheets(1).SetCells(3, 1, std::string("x"));
    EXPECT_THAT(sink.Calls(), ElementsAre("Application.Visible := True",
                                          "Application.Sheets[1].Range[\"A1\", \"B1\"].Font.Bold := True",
                                          "Application.Sheets[1].Range[\"A2\", \"C2\"].Value := (\"한\", 1200.5, -0.25)",
                                          "Application.Sheets[1].Cells[3, 1] := \"x\""));
}

} // namespace
