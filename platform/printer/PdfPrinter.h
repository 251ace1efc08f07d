#pragma once
// The printer that writes PDF files: each job one document, written through QPdfWriter to a file in a
// private folder (PrintJobFile) and handed over when it ends (by default to the PDF output in force, PdfOutput.h). Paper A4
// unless told otherwise, with a printable area 1/6 inch inside the paper's edges as an office printer
// has, at 600 printer pixels per inch across and down. Needs the Qt GUI application (fonts).
#include "Printer.h"
#include "PrinterCanvas.h"

#include <QPageLayout>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class PainterCanvas;
class PdfOutput;
class PrintJobFile;
class QPdfWriter;

class PdfPrinter : public Printer {
public:
    static constexpr int kDefaultPixelsPerInch = 600;
    // A4 portrait with the office printer's margins.
    static QPageLayout DefaultLayout();

    // Paper and margins in portrait (the orientation is the printer's own), the resolution, and where
    // the files go (null: the output in force when each job ends; else it must outlive the printer).
    explicit PdfPrinter(const QPageLayout& layout = DefaultLayout(), int pixelsPerInch = kDefaultPixelsPerInch,
                        PdfOutput* output = nullptr);
    ~PdfPrinter() override;
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    int PageWidth() const override { return PrintableArea().width(); }
    int PageHeight() const override { return PrintableArea().height(); }
    int PixelsPerInchX() const override { return pixelsPerInch_; }
    int PixelsPerInchY() const override { return pixelsPerInch_; }
    int PhysicalOffsetX() const override { return PrintableArea().left(); }

    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation) override;
    void SetTitle(const std::string& title) override { title_ = title; }

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return printing_; }

    ::Canvas& Canvas() override { return canvas_; }

    // The file the last ended job went to (empty before one ended or when it went elsewhere).
    const std::filesystem::path& LastFile() const { return lastFile_; }

protected:
    // Paper, margins and resolution from now on; EPrinter while a job is open.
    void SetPaper(const QPageLayout& layout, int pixelsPerInch);
    const std::string& Title() const { return title_; }

    // Where a job's private folder is made: the destination's folder by default.
    virtual std::filesystem::path JobFolder() const;
    // Hands a finished job's file over; by default to the PDF output, returning the file it became.
    // What it leaves of the file is removed afterwards, also when it raises.
    virtual std::filesystem::path Deliver(const std::filesystem::path& finished);

private:
    PdfOutput& Output() const;
    // The printable area in printer pixels from the paper's corner, in the orientation in force;
    // EPrinter when the paper is unknown.
    QRect PrintableArea() const;
    QPageLayout OrientedLayout() const;
    void CloseJob();

    QPageLayout layout_;
    int pixelsPerInch_;
    PdfOutput* output_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    std::string title_;
    PrinterCanvas canvas_;

    bool printing_ = false;
    std::unique_ptr<PrintJobFile> job_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::unique_ptr<PainterCanvas> page_;
    std::filesystem::path lastFile_;
};
