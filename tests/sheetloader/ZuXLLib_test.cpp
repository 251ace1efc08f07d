// Cell addresses, number formats from masks, and the row calls of the sheet writer.
#include "FixedTextMetrics.h"
#include "RecordingSink.h"
#include "ZuXLLib.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using testing::ElementsAre;

namespace {

// Columns are named in base 26 without a zero: 26 is Z and 27 is AA. Column 0 and anything past
// 16384 have no letters and give an empty string.
TEST(ZuXLLib, ColumnLettersAndCellNames)
{
    const std::pair<int, const char*> cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"},    {52, "AZ"},
                                                 {53, "BA"},   {702, "ZZ"},   {703, "AAA"},  {728, "AAZ"},
                                                 {16384, "XFD"}, {0, ""},     {16385, ""}};
    for (const auto& [col, letters] : cases)
        EXPECT_EQ(ColumnLetters(col), letters) << col;
    // The row comes first and the column second: column 28 is 26 + 2, which gives "AB".
    EXPECT_EQ(CellName(5, 28), "AB5");
    RecordingSink sink;
    automation::Application application(sink);
    // The arguments are the top row, the left column, the bottom row and the right column: (1, 1)
    // to (3, 2) gives "A1:B3".
    SheetRange(application.GetSheets(1), 1, 1, 3, 2).Select();
    EXPECT_THAT(sink.Calls(), ElementsAre("Application.Sheets[1].Range[\"A1:B3\"].Select"));
}

// The digits of a mask become a format: "#,###" keeps its separators and ends in 0, and each digit
// after the point becomes a 0. Text around the digits is dropped, and a mask with no digits gives
// an empty format.
TEST(ZuXLLib, NumberFormatOfAMask)
{
    const std::pair<const char*, const char*> cases[] = {
        {"9#,###", "#,##0"},         {"9#,###.##", "#,##0.00"}, {"9####", "0"},
        {"USD 9#,###,###.##", "#,##0.00"}, {"9#,###,###,###.##US$", "#,##0.00"}, {"9.9999", "0.0000"},
        {"abc", ""},
    };
    for (const auto& [mask, format] : cases)
        EXPECT_EQ(MaskNumberFormat(mask), format) << mask;
}

// A text becomes a number only when formatting that number gives back the same text, apart from
// surrounding spaces. "1200" under "#,##0" would read "1,200", so it remains a text.
TEST(ZuXLLib, ACellIsANumberOnlyWhenItsFormatShowsItAsItReads)
{
    struct Case {
        const char* text;
        const char* format;
        const char* shown; // the number in the format; nullptr: the cell stays a text
    };
    const Case cases[] = {
        {"1,200", "#,##0", "1,200"},
        {"  -12  ", "0", "-12"},
        {"-1,234,567.50", "#,##0.00", "-1,234,567.50"},
        {"0.00", "0.00", "0.00"},
        {"999,999,999,999,999", "#,##0", "999,999,999,999,999"},
        {"1,2,3", "#,##0", nullptr},
        {"00012", "0", nullptr},
        {"-0", "0", nullptr},
        {"-0.00", "0.00", nullptr},
        {"1200", "#,##0", nullptr},
        {"1,200", "0", nullptr},
        {"1.5", "0", nullptr},
        {"1.50", "0.0", nullptr},
        {".5", "0.0", nullptr},
        {"1.", "0", nullptr},
        {"1 200", "0", nullptr},
        {"1,234,567,890,123,456", "#,##0", nullptr},
        {"inf", "0", nullptr},
        {"1e5", "0", nullptr},
        {"", "0", nullptr},
        {"12", "", nullptr},
    };
    for (const Case& c : cases) {
        double number = 0;
        const bool taken = CellNumber(c.text, c.format, number);
        // The check compares only whether the text was taken, so a number is accepted only where
        // the case expects one.
        EXPECT_EQ(taken, c.shown != nullptr) << "«" << c.text << "» in " << c.format;
        if (taken && c.shown) {
            // The formatted number must be the exact text the cell shows, for example "-12" from "
            // -12  ".
            EXPECT_EQ(FormattedNumber(number, c.format), c.shown) << c.text;
        }
    }
}

// 247 grid rows under three title rows end at sheet row 250. Rows go one call each, every
// hundredth sheet row is selected, and the last row is selected too. AD is column 30.
TEST(ZuXLLib, RowsGoOneCallEachAndEveryHundredthIsSelected)
{
    FixedTextMetrics metrics;
    TStringGrid grid;
    grid.SetTextMetrics(&metrics);
    grid.SetColCount(30);
    grid.SetRowCount(247);
    RecordingSink sink;
    automation::Application application(sink);
    automation::Sheet sheet = application.GetSheets(1);
    const std::vector<std::string> titles{"T", "", ""};
    // The range passed is the whole grid, from (0, 0) to the last row and column.
    GridToSheet(titles, grid, "", sheet, 0, 0, grid.RowCount() - 1, grid.ColCount() - 1, {});
    std::vector<std::string> selections;
    std::copy_if(sink.Calls().begin(), sink.Calls().end(), std::back_inserter(selections),
                 [](const std::string& call) { return call.ends_with(".Select"); });
    EXPECT_THAT(selections, ElementsAre("Application.Sheets[1].Range[\"A100\", \"AD100\"].Select",
                                        "Application.Sheets[1].Range[\"A200\", \"AD200\"].Select",
                                        "Application.Sheets[1].Range[\"A250\", \"AD250\"].Select"));
}

} // namespace
