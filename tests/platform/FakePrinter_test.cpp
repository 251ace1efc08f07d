/*
 * Checks FakePrinter, which records each print job with its title, orientation, end state and
 * pages of drawing commands, read back through Dump. A job opens with BeginDoc, gains pages with
 * NewPage and closes with EndDoc or Abort. A Fail flag makes its call throw EPrinter, and calls
 * made out of that order throw as well.
 */
#include "FakePrinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::HasSubstr;
using State = FakePrinter::Job::TState;

TEST(FakePrinter, RecordsJobsWithTheirPagesAndOrientation)
{
    FakePrinter printer;
    printer.SetPageSize(1000, 1400);
    printer.SetTitle("First");
    // A font set before BeginDoc carries into the job's pages; page 0's Dump shows "20pt".
    printer.Canvas().Font.Size = 20; // set outside the job: the pages keep it
    printer.BeginDoc();
    printer.Canvas().TextOut(10, 20, "one");
    printer.NewPage();
    printer.Canvas().MoveTo(0, 0);
    printer.Canvas().LineTo(50, 0);
    printer.EndDoc();

    printer.SetOrientation(TPrinterOrientation::poLandscape);
    printer.SetTitle("Second");
    printer.BeginDoc();
    printer.Canvas().FillRect({0, 0, 5, 5});
    // An aborted job stays in Jobs but is left out of PrintedJobs.
    printer.Abort();

    ASSERT_EQ(printer.Jobs().size(), 2u);
    const FakePrinter::Job& first = printer.Jobs()[0];
    EXPECT_EQ(first.Title, "First");
    EXPECT_EQ(first.Orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(first.State, State::Ended);
    ASSERT_EQ(first.Pages.size(), 2u);
    EXPECT_EQ(first.Pages[0].Width(), 1000);
    EXPECT_EQ(first.Pages[0].PixelsPerInch(), 600);
    EXPECT_THAT(first.Pages[0].Dump(), HasSubstr("Text 10,20 \"one\""));
    EXPECT_THAT(first.Pages[0].Dump(), HasSubstr("20pt"));
    EXPECT_THAT(first.Pages[1].Dump(), HasSubstr("Line 0,0 to 50,0"));
    // Each new page starts empty, so the first page's text is not on the second.
    EXPECT_THAT(first.Pages[1].Dump(), testing::Not(HasSubstr("one")));

    const FakePrinter::Job& second = printer.Jobs()[1];
    EXPECT_EQ(second.Orientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(second.State, State::Aborted);
    EXPECT_EQ(second.Pages[0].Width(), 1400);
    ASSERT_EQ(printer.PrintedJobs().size(), 1u);
    // PrintedJobs holds pointers into Jobs, so the check compares addresses.
    EXPECT_EQ(printer.PrintedJobs()[0], &first);
}

TEST(FakePrinter, MeasuresAtItsResolutionAndDrawsNothingOutsideAJob)
{
    FakePrinter printer;
    printer.SetResolution(300);
    printer.Canvas().Font.Size = 12;
    EXPECT_EQ(printer.PixelsPerInchX(), 300);
    EXPECT_EQ(printer.Canvas().TextHeight("Y"), 48); // 12 points: 16 screen pixels, 3 times
    // Drawing outside a job is discarded.
    printer.Canvas().TextOut(0, 0, "lost");
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_THAT(printer.Jobs()[0].Pages[0].Dump(), testing::Not(HasSubstr("lost")));
}

TEST(FakePrinter, FailsWhereItIsTold)
{
    const struct {
        const char* name;
        std::function<void(FakePrinter&)> fail;
        std::function<void(FakePrinter&)> call;
        State stateAfter; // of the job begun before the call
    } cases[] = {
        {"new page", [](FakePrinter& p) { p.Fail.NewPage = true; }, [](FakePrinter& p) { p.NewPage(); }, State::Open},
        {"end", [](FakePrinter& p) { p.Fail.EndDoc = true; }, [](FakePrinter& p) { p.EndDoc(); }, State::Aborted},
        {"size", [](FakePrinter& p) { p.Fail.PageSize = true; }, [](FakePrinter& p) { p.PageHeight(); }, State::Open},
        {"offset", [](FakePrinter& p) { p.Fail.Offset = true; }, [](FakePrinter& p) { p.PhysicalOffsetX(); },
         State::Open},
    };
    // Each case gets a fresh printer so that one case's Fail flag cannot reach the next.
    for (const auto& c : cases) {
        FakePrinter printer;
        EXPECT_EQ(printer.PhysicalOffsetX(), 100) << c.name;
        printer.BeginDoc();
        c.fail(printer);
        EXPECT_THROW(c.call(printer), EPrinter) << c.name;
        // A failed EndDoc leaves the job Aborted. A failed NewPage, PageHeight or PhysicalOffsetX
        // leaves it Open.
        EXPECT_EQ(printer.Jobs().back().State, c.stateAfter) << c.name;
    }
    FakePrinter printer;
    printer.Fail.BeginDoc = true;
    // A failed BeginDoc records no job and does not start printing.
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST(FakePrinter, KeepsTheJobRulesOfARealPrinter)
{
    FakePrinter printer;
    // NewPage and EndDoc need an open job, while Abort without one does nothing.
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    EXPECT_NO_THROW(printer.Abort());
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_THROW(printer.SetOrientation(TPrinterOrientation::poLandscape), EPrinter);
    EXPECT_TRUE(printer.Printing());
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Jobs().size(), 1u);
}

} // namespace
