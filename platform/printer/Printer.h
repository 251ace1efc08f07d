#pragma once
// The printer as the report library drives it: page size and resolution in printer pixels, the physical
// left offset, orientation, and print jobs begun, paged, ended and aborted, drawn through a Canvas.
// Implementations: PdfPrinter (PDF files), the system's printer (SelectDefaultPrinter in the widget
// part: the CUPS default, or PDF files when there is none), and FakePrinter, which records jobs and pages
// for tests.
#include "Canvas.h"

#include <optional>
#include <stdexcept>
#include <string>

// A failure of the printer: none to select, a size that cannot be read, a job that cannot begin.
class EPrinter : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TPrinterOrientation { poPortrait, poLandscape };

class Printer {
public:
    virtual ~Printer() = default;

    // Page size in printer pixels in the current orientation; EPrinter when it cannot be read.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // Resolution in printer pixels per inch, across and down.
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    // Left edge of the printable area from the paper's edge, printer pixels; read from the page layout,
    // never by beginning a job. EPrinter when it cannot be read.
    virtual int PhysicalOffsetX() const = 0;

    virtual TPrinterOrientation Orientation() const = 0;
    // Takes effect at once for the page size and for the next job. While a job is open a change raises
    // EPrinter (setting the orientation in force does nothing).
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;
    // The orientation the user chose for the pages in the print dialog; none when nobody chose one.
    virtual std::optional<TPrinterOrientation> ChosenOrientation() const { return std::nullopt; }

    // The job's title (the report's first title names the PDF file).
    virtual void SetTitle(const std::string& title) = 0;

    // A job: BeginDoc, the first page's drawing, NewPage before each further page, then EndDoc; or
    // Abort at any point, which leaves nothing printed. Each raises EPrinter on failure: BeginDoc while
    // a job is open, NewPage and EndDoc without one. A failed NewPage leaves the job open (Abort it);
    // a failed EndDoc ends it unprinted. Abort without a job does nothing and never raises.
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;

    // The page being printed while a job is open. Outside a job it measures text at the printer's
    // resolution and draws nowhere. The same object for the printer's life: its pen, brush and font
    // carry over from one job to the next.
    virtual ::Canvas& Canvas() = 0;
};
