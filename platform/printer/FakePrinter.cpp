/*
 * Implements the test printer by keeping, while a job is open, one RecordingCanvas behind the
 * PrinterCanvas that callers draw on. BeginDoc records an open Job and makes the page. NewPage and
 * the job's end move each page's recording into that Job. EndDoc and Abort detach the canvas and
 * drop the page, and a page in hand is exactly what Printing() tests.
 */
#include "FakePrinter.h"

#include <utility>

FakePrinter::FakePrinter()
    : portraitWidth_(4758), portraitHeight_(6817), pixelsPerInch_(600), offsetX_(100), metrics_(600),
      canvas_(std::make_unique<FixedTextMetrics>(600))
{
}

void FakePrinter::SetPageSize(int portraitWidth, int portraitHeight)
{
    portraitWidth_ = portraitWidth;
    portraitHeight_ = portraitHeight;
}

void FakePrinter::SetResolution(int pixelsPerInch)
{
    pixelsPerInch_ = pixelsPerInch;
    // Later jobs' pages measure with metrics_ and the canvas with its own copy, so both must
    // follow the resolution.
    metrics_ = FixedTextMetrics(pixelsPerInch);
    canvas_.SetMetrics(std::make_unique<FixedTextMetrics>(pixelsPerInch));
}

std::vector<const FakePrinter::Job*> FakePrinter::PrintedJobs() const
{
    std::vector<const Job*> printed;
    for (const Job& job : jobs_)
        if (job.State == Job::TState::Ended)
            printed.push_back(&job);
    return printed;
}

int FakePrinter::PageWidth() const
{
    if (Fail.PageSize)
        throw EPrinter("The printer's paper size cannot be read");
    // Landscape swaps the sides: a 4758 x 6817 portrait page reads 6817 wide.
    return orientation_ == TPrinterOrientation::poPortrait ? portraitWidth_ : portraitHeight_;
}

int FakePrinter::PageHeight() const
{
    if (Fail.PageSize)
        throw EPrinter("The printer's paper size cannot be read");
    return orientation_ == TPrinterOrientation::poPortrait ? portraitHeight_ : portraitWidth_;
}

int FakePrinter::PhysicalOffsetX() const
{
    if (Fail.Offset)
        throw EPrinter("The printer's offset cannot be read");
    return offsetX_;
}

void FakePrinter::SetOrientation(TPrinterOrientation orientation)
{
    // Naming the orientation already in force is accepted even during a job.
    if (orientation == orientation_)
        return;
    if (Printing())
        throw EPrinter("Printing in progress");
    orientation_ = orientation;
}

void FakePrinter::RequirePrinting() const
{
    if (!Printing())
        throw EPrinter("Printing not in progress");
}

void FakePrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter("Printing in progress");
    if (Fail.BeginDoc)
        throw EPrinter("Cannot begin the print job");
    // The page is made before the job is recorded, so a PageSize failure leaves no job behind.
    auto page = std::make_unique<RecordingCanvas>(PageWidth(), PageHeight(), metrics_);
    jobs_.push_back(Job{title_, orientation_, {}, Job::TState::Open});
    page_ = std::move(page);
    canvas_.DrawOn(page_.get());
}

void FakePrinter::NewPage()
{
    RequirePrinting();
    if (Fail.NewPage)
        throw EPrinter("Cannot start a new page");
    jobs_.back().Pages.push_back(page_->TakeRecording());
}

void FakePrinter::FinishJob(Job::TState state)
{
    // The page in hand becomes the last page, so a job holds one page more than its NewPage calls.
    jobs_.back().Pages.push_back(page_->TakeRecording());
    jobs_.back().State = state;
    canvas_.DrawOn(nullptr);
    page_.reset();
}

void FakePrinter::EndDoc()
{
    RequirePrinting();
    if (Fail.EndDoc) {
        // A failing end still closes the job, as Aborted, so Printing() is false after the throw.
        FinishJob(Job::TState::Aborted);
        throw EPrinter("Cannot end the print job");
    }
    FinishJob(Job::TState::Ended);
}

void FakePrinter::Abort()
{
    if (Printing())
        FinishJob(Job::TState::Aborted);
}
