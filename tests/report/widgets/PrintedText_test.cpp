// A report printed into a PDF file through the report window reads back as the page shows it: the
// monthly sales fixture, its titles, grid, list and footer with their blanks.
#include "ShownReport.h"

#include "PdfOutput.h"
#include "PdfPrinter.h"
#include "PdfTools.h"
#include "ScriptedPrintDialogs.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

TEST(PrintedText, TheMonthlySalesReportReadsBackWithItsBlanks)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    const TempFolder out("report-text");
    UsePdfOutput(out.Path() / "");
    std::ifstream fixture(LL_TEST_SUPPORT "/data/monthly_sales.grd", std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(fixture), {}};
    ASSERT_FALSE(report.empty());
    PdfPrinter* printer = nullptr;
    ShownReport shown(report, [&printer] {
        auto made = std::make_unique<PdfPrinter>();
        printer = made.get();
        return made;
    });
    ClickNamed(shown.form(), "PrintOutButton");
    ASSERT_NE(printer, nullptr);
    const std::string text = PdfText(printer->LastFile());
    for (const char* expected : {"MONTHLY SALES", "[ YEAR : 2002 ]", "PAGE : 1", "Approved by the manager"})
        EXPECT_THAT(text, testing::HasSubstr(expected));
    EXPECT_THAT(text, testing::ContainsRegex("A01 +Apples +1,200"));
    EXPECT_EQ(text.find('\x01'), std::string::npos);
}

} // namespace
