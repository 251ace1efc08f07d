// The loader's window: its looks, the progress of a run, and what a failed reading leaves open.
#include "QtTestApplication.h"
#include "RecordedMessages.h"
#include "SheetTestSupport.h"
#include "SheetfeederP.h"
#include "TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Registers the Qt application with gtest, so it is made before the first test and destroyed after
// the last.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

class ZuExcelLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh folder, and the output directory points there, so the workbook is
        // expected beside the grid copy.
        folder_ = MakeTempFolder("zuexcelloader");
        ::setenv("SHEETFEEDER_OUTPUT_DIR", folder_.c_str(), 1);
        ::setenv("SHEETFEEDER_OPEN", "none", 1);
        grid_ = folder_ / "report.grd";
        // The fixture is copied because a successful run removes the grid file it reads.
        fs::copy_file(kMonthlySales, grid_);
    }
    // Sets LEDGERLENS_BATCH back to "1" after each test, because the reading-error test unsets it.
    void TearDown() override
    {
        ::unsetenv("SHEETFEEDER_OUTPUT_DIR");
        ::unsetenv("SHEETFEEDER_OPEN");
        ::setenv("LEDGERLENS_BATCH", "1", 1);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path grid_;
};

TEST_F(ZuExcelLoaderTest, ShowsItsProgressWritesTheWorkbookAndCloses)
{
    RecordedMessages shown;
    TZuExcelLoader form(grid_.string());
    EXPECT_EQ(form.Caption(), "ZuExcelLoader");
    EXPECT_EQ(form.minimumSize(), QSize(465, 89));
    EXPECT_EQ(form.maximumSize(), QSize(465, 89));
    EXPECT_EQ(form.ProgressLabel->text(), "Preparing");
    EXPECT_EQ(form.PrintingPageLabel->text(), "for EXCEL");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    EXPECT_TRUE(form.CancelButton->isEnabled());

    form.ShowModal();
    EXPECT_EQ(form.ExitStatus(), 0);
    EXPECT_FALSE(form.CancelButton->isEnabled());
    // The maximum of 3 is the row count of the section in kMonthlySales.
    EXPECT_EQ(form.ProgressBar1->maximum(), 3) << "the section's rows";
    EXPECT_EQ(form.ProgressBar1->value(), 3);
    // The workbook takes its name from the section, not from the grid file's name.
    EXPECT_EQ(form.WrittenFile(), folder_ / "MONTHLY SALES.xlsx");
    EXPECT_TRUE(fs::is_regular_file(form.WrittenFile()));
    EXPECT_FALSE(fs::exists(grid_));
    EXPECT_THAT(shown.messages, ElementsAre("The workbook is " + form.WrittenFile().string()));
    EXPECT_TRUE(shown.errors.empty());
}

// Without LEDGERLENS_BATCH, the test expects the window to stay open after the error instead of
// closing on its own.
TEST_F(ZuExcelLoaderTest, AReadingErrorIsShownAndTheWindowStaysOpen)
{
    ::unsetenv("LEDGERLENS_BATCH");
    WriteGridFile(grid_, {"<BEGINGRID>^2", "<FIXED>^0^5^0"});
    RecordedMessages shown;
    TZuExcelLoader form(grid_.string());
    bool openAfterError = false;
    // Runs after activation, so visibility is checked once the error has been shown; closing the
    // window lets ShowModal return.
    AfterActivation(form, [&] {
        openAfterError = form.isVisible();
        form.close();
    });
    form.ShowModal();
    EXPECT_TRUE(openAfterError);
    EXPECT_NE(form.ExitStatus(), 0);
    EXPECT_THAT(shown.errors, ElementsAre(HasSubstr("report.grd, line 2:")));
    // A failed reading keeps the grid and writes no workbook.
    EXPECT_TRUE(fs::exists(grid_));
    EXPECT_TRUE(form.WrittenFile().empty());
}

} // namespace
