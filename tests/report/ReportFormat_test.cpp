/*
 * Checks number reading and mask formatting for reports: VarToNumberRpt, FormatByMaskRpt,
 * zero-blank formatting and VarBetween, and which inputs throw.
 */
#include "ReportFormat.h"

#include <gtest/gtest.h>

namespace {

std::string Blanks(int count) { return std::string(count, ' '); }

TEST(ReportFormat, VarToNumberRptReadsThroughTheNumberText)
{
    struct Case {
        Variant value;
        double expected;
    };
    // Hyphens between digits are skipped ("2003-01-05" reads 20030105) and a trailing minus is
    // dropped, yet "--5" gives -5; empty, blank and letter texts and a null variant read as 0.
    for (const Case& c : std::vector<Case>{
             {"12-34", 1234}, {"2003-01-05", 20030105}, {"1,234-", 1234}, {"--5", -5},
             {"", 0}, {"  ", 0}, {"abc", 0}, {-2.5, -2.5}, {Variant(), 0},
         })
        EXPECT_EQ(VarToNumberRpt(c.value), c.expected) << c.value.toText();
    EXPECT_THROW(VarToNumberRpt("1.2.3"), NumberConversionError);
}

TEST(ReportFormat, FormatByMaskRptKeepsTheSuffixAndReadsNumberTexts)
{
    struct Case {
        Variant value;
        std::string mask, expected;
    };
    // A trailing blank in the mask stays after the number, an empty value under a date mask leaves
    // only that blank, "<R>" stays as text, and a mask without # comes back unchanged.
    for (const Case& c : std::vector<Case>{
             {1234, "9#,### ", " 1,234 "},
             {"1,234-", "9#,###", " 1,234"},
             {"-12", "9#,###", "   -12"},
             {"", "Z#,###", Blanks(6)},
             {"   ", "Z#,###", Blanks(6)},
             {"2003-01-05", "Z#,###,###", "20,030,105"},
             {"20030105", "####/##/##  ", "2003/01/05  "},
             {"", "####/##/## ", " "},
             {"5", "<R>##### ", "<R>5     "},
             {"x", "no places ", "no places "},
         })
        EXPECT_EQ(FormatByMaskRpt(c.value, c.mask), c.expected) << c.value.toText() << " / " << c.mask;
    EXPECT_THROW(FormatByMaskRpt("1.2.3", "9#,###"), NumberConversionError);
    EXPECT_THROW(FormatByMask("1,234-", "9#,###"), NumberConversionError); // the shared formatter differs here
}

TEST(ReportFormat, FormatZeroBlankRpt)
{
    // Z blanks a zero across the whole mask width, 6 blanks for "Z#,###", also for the text
    // "0.00"; -0.5 is not zero and prints.
    EXPECT_EQ(FormatZeroBlankRpt(0, "Z#,###"), Blanks(6));
    EXPECT_EQ(FormatZeroBlankRpt(1234, "Z#,###"), " 1,234");
    EXPECT_EQ(FormatZeroBlankRpt(-0.5, "Z#.##"), "-0.50");
    EXPECT_EQ(FormatZeroBlankRpt("0.00", "Z#.##"), Blanks(5));
}

TEST(ReportFormat, VarBetweenTakesBoundsInEitherOrder)
{
    // The bounds count in either order and are inclusive; the text "12" converts, other text
    // throws a conversion error and a null variant an invalid-operation error.
    EXPECT_TRUE(VarBetween(7, 5, 90));
    EXPECT_TRUE(VarBetween(7, 90, 5));
    EXPECT_TRUE(VarBetween(5, 5, 90));
    EXPECT_TRUE(VarBetween(90, 90, 5));
    EXPECT_FALSE(VarBetween(4, 5, 90));
    EXPECT_FALSE(VarBetween(91, 5, 90));
    EXPECT_TRUE(VarBetween("12", 5, 90));
    EXPECT_THROW(VarBetween("big", 5, 90), NumberConversionError);
    EXPECT_THROW(VarBetween(Variant(), 5, 90), InvalidVariantOperationError);
}

} // namespace
