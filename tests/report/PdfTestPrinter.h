/*
 * A Printer whose job lives between BeginDoc and EndDoc: BeginDoc makes the PDF writer, a painter
 * on it and a painter canvas, and starts the first page; NewPage moves writer and canvas on
 * together; EndDoc drops all three. Canvas() gives the painter canvas only while a job is open and
 * the measuring canvas otherwise. SetOrientation has to come before BeginDoc for the PDF, since
 * only BeginDoc turns it into the page layout.
 */
#pragma once
// A printer that prints into a PDF file through QPdfWriter and the platform's painter canvas: A4 at
// 600 pixels per inch, no margins. Outside a job it measures with Qt's fonts at that resolution.
// Needs the Qt GUI application.
#include "PainterCanvas.h"
#include "Printer.h"
#include "QtTextMetrics.h"
#include "RecordingCanvas.h"
#include "ReportRenderer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class PdfTestPrinter : public Printer {
public:
    // measuring_ always gets the portrait size; metrics_ is declared before it, so it is built
    // before measuring_ receives it.
    explicit PdfTestPrinter(const QString& fileName) : fileName_(fileName), measuring_(PageWidthFor(), PageHeightFor(), metrics_) {}

    // Landscape swaps the A4 sides: 4960 x 7016 becomes 7016 x 4960.
    int PageWidth() const override { return landscape() ? PageHeightFor() : PageWidthFor(); }
    int PageHeight() const override { return landscape() ? PageWidthFor() : PageHeightFor(); }
    int PixelsPerInchX() const override { return kResolution; }
    int PixelsPerInchY() const override { return kResolution; }
    int PhysicalOffsetX() const override { return 0; }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
    void SetTitle(const std::string&) override {}

    void BeginDoc() override
    {
        writer_ = std::make_unique<QPdfWriter>(fileName_);
        writer_->setResolution(kResolution);
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                           landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
        // The painter paints on the writer, so the writer must live as long as the painter does.
        painter_.emplace(writer_.get());
        canvas_ = std::make_unique<PainterCanvas>(*painter_, kResolution);
        canvas_->StartPage();
    }
    void NewPage() override
    {
        writer_->newPage();
        canvas_->StartPage();
    }
    void EndDoc() override
    {
        // Each part goes before what it uses: the canvas holds the painter, the painter paints on
        // the writer.
        canvas_.reset();
        painter_->end();
        painter_.reset();
        writer_.reset();
    }
    // Aborting closes the file with the pages drawn so far, just as EndDoc does.
    void Abort() override { EndDoc(); }
    bool Printing() const override { return writer_ != nullptr; }
    ::Canvas& Canvas() override { return canvas_ ? static_cast<::Canvas&>(*canvas_) : measuring_; }

private:
    static constexpr int kResolution = 600;
    // 210 mm is 8.27 inches, times 600 gives 4960; 297 mm gives 7016.
    static int PageWidthFor() { return 4960; }  // A4, 210 mm
    static int PageHeightFor() { return 7016; } // 297 mm
    bool landscape() const { return orientation_ == TPrinterOrientation::poLandscape; }

    QString fileName_;
    QtTextMetrics metrics_{kResolution};
    RecordingCanvas measuring_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    std::unique_ptr<QPdfWriter> writer_;
    std::optional<QPainter> painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

// Prints every page of a paginated report on the printer, as a print run does.
inline void PrintAllPages(ReportRenderer& renderer, Printer& printer)
{
    printer.BeginDoc();
    for (int page = 0; page < renderer.PageTotal(); ++page) {
        // BeginDoc already opened page one, so N pages take N - 1 calls to NewPage.
        if (page > 0)
            printer.NewPage();
        renderer.RenderPage(page, RenderMode::PrinterCanvas);
    }
    printer.EndDoc();
}
