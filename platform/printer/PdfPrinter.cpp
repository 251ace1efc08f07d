/*
 * Prints through a QPainter on a QPdfWriter. BeginDoc makes the job's PrintJobFile, opens the
 * writer on it and attaches a PainterCanvas to the PrinterCanvas callers draw on. EndDoc detaches
 * the canvas, ends the painter, checks the file and hands it to Deliver. Abort and the destructor
 * tear down the same way without delivering. Page sizes are the layout's paint rectangle in
 * printer pixels, read anew at each call.
 */
#include "PdfPrinter.h"

#include "Codec.h"
#include "WindowsPath.h"
#include "PainterCanvas.h"
#include "PdfOutput.h"
#include "QtTextMetrics.h"

#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>

namespace fs = std::filesystem;

namespace {

// 1/6 inch: the unprintable edge of common office printers.
constexpr double kMarginPoints = 12;

QString NativeName(const fs::path& path)
{
    // decodeName turns the local 8-bit file name into the QString that QPdfWriter takes.
    return QFile::decodeName(path.c_str());
}

} // namespace

QPageLayout PdfPrinter::DefaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point);
}

PdfPrinter::PdfPrinter(const QPageLayout& layout, int pixelsPerInch, PdfOutput* output)
    : layout_(layout), pixelsPerInch_(pixelsPerInch), output_(output),
      canvas_(std::make_unique<QtTextMetrics>(pixelsPerInch))
{
}

PdfPrinter::~PdfPrinter()
{
    // An open job's file and folder are removed rather than left behind.
    Abort();
}

void PdfPrinter::SetPaper(const QPageLayout& layout, int pixelsPerInch)
{
    if (printing_)
        throw EPrinter("Printing in progress");
    layout_ = layout;
    pixelsPerInch_ = pixelsPerInch;
    // Text is measured at the new resolution from now on.
    canvas_.SetMetrics(std::make_unique<QtTextMetrics>(pixelsPerInch));
}

QPageLayout PdfPrinter::OrientedLayout() const
{
    QPageLayout layout = layout_;
    layout.setOrientation(orientation_ == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    return layout;
}

QRect PdfPrinter::PrintableArea() const
{
    const QPageLayout layout = OrientedLayout();
    // An invalid layout or a resolution of 0 or less gives an empty rectangle, which is refused
    // below.
    const QRect area = layout.isValid() && pixelsPerInch_ > 0 ? layout.paintRectPixels(pixelsPerInch_) : QRect();
    if (area.width() <= 0 || area.height() <= 0)
        throw EPrinter("The printer's paper size cannot be read");
    return area;
}

void PdfPrinter::SetOrientation(TPrinterOrientation orientation)
{
    if (orientation == orientation_)
        return;
    if (printing_)
        throw EPrinter("Printing in progress");
    orientation_ = orientation;
}

PdfOutput& PdfPrinter::Output() const
{
    // Looked up at each call, so JobFolder at BeginDoc and Deliver at EndDoc each use the output
    // in force at their own time.
    return output_ ? *output_ : PdfOutputInForce();
}

fs::path PdfPrinter::JobFolder() const
{
    return Output().Folder();
}

fs::path PdfPrinter::Deliver(const fs::path& finished)
{
    return Output().Publish(finished, title_);
}

void PdfPrinter::BeginDoc()
{
    if (printing_)
        throw EPrinter("Printing in progress");
    PrintableArea(); // a paper that cannot be read begins no job
    job_ = std::make_unique<PrintJobFile>(JobFolder());
    writer_ = std::make_unique<QPdfWriter>(NativeName(job_->Path()));
    writer_->setResolution(pixelsPerInch_);
    writer_->setPageLayout(OrientedLayout());
    writer_->setTitle(ToQString(title_));
    if (!painter_.begin(writer_.get())) {
        // The writer goes before the job, whose destructor removes the file the writer had open.
        writer_.reset();
        job_.reset();
        throw EPrinter("Cannot begin the print job in " + FileNameText(JobFolder()));
    }
    page_ = std::make_unique<PainterCanvas>(painter_, pixelsPerInch_);
    // The first page is started here; NewPage starts each later one.
    page_->StartPage();
    canvas_.DrawOn(page_.get());
    printing_ = true;
}

void PdfPrinter::NewPage()
{
    if (!printing_)
        throw EPrinter("Printing not in progress");
    // A failed new page leaves the job open.
    if (!writer_->newPage())
        throw EPrinter("Cannot start a new page");
    page_->StartPage();
}

void PdfPrinter::CloseJob()
{
    canvas_.DrawOn(nullptr);
    page_.reset();
    printing_ = false;
}

void PdfPrinter::EndDoc()
{
    if (!printing_)
        throw EPrinter("Printing not in progress");
    CloseJob();
    // Ending the painter finishes the PDF, and resetting the writer closes the file before its
    // size is checked.
    const bool written = painter_.end();
    writer_.reset();
    // The job's file and its folder go on every way out.
    const std::unique_ptr<PrintJobFile> job = std::move(job_);
    std::error_code error;
    // An empty file, or one whose size cannot be read, counts as a failed job.
    if (!written || fs::file_size(job->Path(), error) == 0 || error)
        throw EPrinter("Cannot write the print job in " + FileNameText(JobFolder()));
    job->GiveUsersMode();
    // lastFile_ changes only when delivery succeeds.
    lastFile_ = Deliver(job->Path());
}

void PdfPrinter::Abort()
{
    if (!printing_)
        return;
    CloseJob();
    // The painter's result is ignored, since the unfinished file is removed with job_.
    painter_.end();
    writer_.reset();
    job_.reset();
}
