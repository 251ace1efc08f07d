#pragma once
// A printer for tests: it prints nothing and records every job (title, orientation, each page as a
// Recording that a test can dump), with a page size, resolution and offset of the test's choice and
// failures on demand. Text is measured by FixedTextMetrics at the printer's resolution, so layouts do
// not depend on installed fonts.
#include "FixedTextMetrics.h"
#include "Printer.h"
#include "PrinterCanvas.h"
#include "Recording.h"
#include "RecordingCanvas.h"

#include <memory>
#include <string>
#include <vector>

class FakePrinter : public Printer {
public:
    struct Job {
        enum class TState { Open, Ended, Aborted };
        std::string Title;
        TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
        std::vector<Recording> Pages; // an open job's page in hand is not among them yet
        TState State = TState::Open;
    };

    // Raise EPrinter at these calls, while set.
    struct Failures {
        bool BeginDoc = false;
        bool NewPage = false;
        bool EndDoc = false;   // the job then ends unprinted (Aborted)
        bool PageSize = false; // PageWidth and PageHeight
        bool Offset = false;   // PhysicalOffsetX
    };
    Failures Fail;

    // The PDF printer's page: A4 at 600 pixels per inch less 1/6 inch on each side (4758 x 6817, offset 100).
    FakePrinter();

    // Page size in portrait; landscape swaps the two.
    void SetPageSize(int portraitWidth, int portraitHeight);
    void SetResolution(int pixelsPerInch);
    void SetPhysicalOffsetX(int offset) { offsetX_ = offset; }

    const std::vector<Job>& Jobs() const { return jobs_; }
    // The jobs that ended, in order: what a real printer would have printed.
    std::vector<const Job*> PrintedJobs() const;

    int PageWidth() const override;
    int PageHeight() const override;
    int PixelsPerInchX() const override { return pixelsPerInch_; }
    int PixelsPerInchY() const override { return pixelsPerInch_; }
    int PhysicalOffsetX() const override;

    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation) override;
    void SetTitle(const std::string& title) override { title_ = title; }

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return page_ != nullptr; }

    ::Canvas& Canvas() override { return canvas_; }

private:
    void RequirePrinting() const;
    void FinishJob(Job::TState state);

    int portraitWidth_;
    int portraitHeight_;
    int pixelsPerInch_;
    int offsetX_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    std::string title_;
    FixedTextMetrics metrics_;
    PrinterCanvas canvas_;
    std::unique_ptr<RecordingCanvas> page_;
    std::vector<Job> jobs_;
};
