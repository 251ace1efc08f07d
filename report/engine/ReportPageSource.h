#pragma once
// What the preview and printing see of a report's pages, wherever the pages come from: the report's
// grid and list objects laid out as a table (ReportRenderer), or the rows of its first grid as
// filled-in forms (MergeRenderer). The report window picks one when it loads a file and asks it for
// every page after that.
//
// Typical use:
//     std::unique_ptr<PageSource> pages = std::make_unique<ReportRenderer>(report, printer, probe);
//     pages->BuildPages();                              // page 1 recorded
//     Recording first = *pages->TakePageMetafile();
//     pages->RenderPage(2, RenderMode::PageMetafile);   // page 3 into a new recording
//     Recording third = *pages->TakePageMetafile();
// Printing begins the printer's job and calls RenderPage(i, RenderMode::PrinterCanvas) for each page
// (with NewPage between them, or a job of its own for each when JobPerPage).
#include "Canvas.h"
#include "Printer.h"
#include "Recording.h"
#include "ReportModel.h"
#include "TextMetrics.h"

#include <memory>
#include <optional>

class RecordingCanvas;

// What the drawing code is doing; the values are the ones the system was designed with.
enum class RenderMode {
    Paginate = 0,      // measuring the whole report into pages; only page 1 is drawn, into a recording
    PreviewPage = 2,   // one page recorded for the one-page view
    PrinterCanvas = 3, // one page drawn on the printer's canvas, inside the job the caller began
    PageMetafile = 4,  // one page recorded to be framed on a view or sheet, or stretched over the paper
};

// The pages' size and scale. Lengths are printer pixels unless a name says otherwise. The Base values
// are the page as laid out; the others are what drawing uses, set from them for every page drawn.
struct PageGeometry {
    int ReportWidth = 0; // screen pixels: the widest row of objects
    int PageWidthBase = 0;
    int PageHeightBase = 0;
    int LeftMarginBase = 0;
    int FooterHeightBase = 0;
    bool PageEnlarged = false; // the report is wider than the paper: the page grew, and is printed shrunk
    double RatioX = 12.0;      // printer pixels per screen pixel, across and down
    double RatioY = 12.0;

    int PageWidth = 0;
    int PageHeight = 0;
    int LeftMargin = 0;
    int FooterHeight = 0;
    double CurRatioX = 12.0;
    double CurRatioY = 12.0;

    // The values drawing uses, taken from the page as laid out.
    void ResetForPage();
};

// The page as the printer was probed at the load, before any layout: at least one printer pixel per
// screen pixel.
PageGeometry ProbedGeometry(const PrinterProbe& probe);

class PageSource {
public:
    virtual ~PageSource() = default;

    // Lays the pages out for the printer as it is now and records page 1 (TakePageMetafile) when
    // there is one.
    virtual void BuildPages() = 0;
    virtual int PageTotal() const = 0;
    virtual const PageGeometry& Geometry() const = 0;
    // Draws page PageNo (0-based): recorded for TakePageMetafile in the preview and metafile modes, on
    // the printer's canvas in PrinterCanvas mode. A page outside the pages, or Paginate, draws nothing.
    virtual void RenderPage(int PageNo, RenderMode Mode) = 0;
    // The page recorded last, once.
    virtual std::optional<Recording> TakePageMetafile() = 0;
    // Printing gives each page a job of its own instead of one job for the run.
    virtual bool JobPerPage() const = 0;
};

// Records pages in printer pixels, measuring text as the printer's canvas does, so that a recorded
// page lays out exactly as a printed one. When the printer cannot give a canvas, Qt's fonts at the
// printer's resolution stand in.
class PageRecorder {
public:
    // printer outlives the recorder.
    PageRecorder(Printer& printer, double ratioY);
    ~PageRecorder();
    PageRecorder(const PageRecorder&) = delete;
    PageRecorder& operator=(const PageRecorder&) = delete;

    // A new recording of width x height; a page finished before and not taken is dropped.
    Canvas& Begin(int width, int height);
    // Ends the recording begun last, for Take; nothing when none is going on.
    void Finish();
    // The page finished last, once.
    std::optional<Recording> Take();
    // Text measured as on the recorded pages.
    const TextMetrics& Metrics() const;

private:
    class PrinterMetrics;
    std::unique_ptr<PrinterMetrics> metrics_;
    std::unique_ptr<RecordingCanvas> recording_;
    std::optional<Recording> page_;
};
