// The grid file's font record and width rule as the writer writes them and the readers read them back.
#include "GridFileFormat.h"
#include "ZuLib.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <string_view>

namespace {

using namespace GridFile;

// Every style the writer can write is read back as written, from the fields where the readers look.
TEST(GridFileFormat, FontRecordReadsBackAsWritten)
{
    for (const bool bold : {false, true})
        for (const bool italic : {false, true})
            for (const bool underline : {false, true}) {
                const FontStyle written{.Bold = bold, .Italic = italic, .Underline = underline};
                const std::string line = FontRecordLine(Tag::HeaderFont, "Face", 11, written, 255);
                SCOPED_TRACE(line);
                std::array<std::string, MaxLineFields> fields;
                ASSERT_EQ(SplitBySeparator(line, FieldSeparator, fields), 7);
                EXPECT_EQ(fields[0], Tag::HeaderFont);
                EXPECT_EQ(fields[FontField::Name], "Face");
                EXPECT_EQ(fields[FontField::Size], "11");
                EXPECT_EQ(fields[FontField::Colour], "255");
                const FontStyle read = ReadFontStyle(fields[FontField::Bold], fields[FontField::Styles]);
                EXPECT_EQ(read.Bold, bold);
                EXPECT_EQ(read.Italic, italic);
                EXPECT_EQ(read.Underline, underline);
            }
}

// Bold only for the exact word; italic and underline wherever their word stands in the styles.
TEST(GridFileFormat, FontStyleIsReadAsWritersSpellIt)
{
    const struct {
        std::string_view bold, styles;
        bool isBold, isItalic, isUnderline;
    } cases[] = {
        {"BOLD", "", true, false, false},
        {"bold", "UNDERLINEITALIC", false, true, true},
        {"BOLD ", "xITALICx", false, true, false},
        {"", "italic underline", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bold) + "|" + std::string(c.styles));
        const FontStyle read = ReadFontStyle(c.bold, c.styles);
        EXPECT_EQ(read.Bold, c.isBold);
        EXPECT_EQ(read.Italic, c.isItalic);
        EXPECT_EQ(read.Underline, c.isUnderline);
    }
}

// A writer that writes a browse width reads back that width; a width shown narrower than the margin
// stays shown, and a hidden one stays hidden.
TEST(GridFileFormat, WidthsReadBackAsShown)
{
    const struct {
        int shown, written, read;
    } cases[] = {
        {64, 58, 64}, {7, 1, 7}, {3, 1, 7}, {1, 1, 7}, {0, 0, 0}, {-1, -1, -1}, {INT_MAX, INT_MAX - 6, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(WrittenWidth(c.shown), c.written);
        EXPECT_EQ(ReadWidth(c.written), c.read);
    }
    EXPECT_EQ(ReadWidth(INT_MAX), INT_MAX) << "held at the largest int";
}

} // namespace
