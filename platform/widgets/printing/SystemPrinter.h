#pragma once
// The system's printer: the CUPS default printer when there is one, else PDF files (PdfOutput.h).
// Every job is drawn into a PDF first and handed to CUPS only when it ended, so an aborted job never
// reaches the printer. The print dialog edits its settings: another printer, copies, collating, or
// "print to file", whose file then holds for the rest of the run.
#include "PdfPrinter.h"

#include <QPrinter>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QPrinterInfo;

class SystemPrinter final : public PdfPrinter {
public:
    // A CUPS printer with its own paper, printable area and resolution; a null one writes PDF files on
    // A4.
    explicit SystemPrinter(const QPrinterInfo& printer);

    // The settings for the print dialog to edit, prepared for it (the PDF file and the orientation in
    // force preset).
    QPrinter& DialogSettings();
    // Takes what the dialog chose: the destination, the paper, the resolution, and an orientation
    // other than the one preset; a file named for "print to file" goes in force for the run. EPrinter
    // while a job is open.
    void TakeDialogSettings();

    std::optional<TPrinterOrientation> ChosenOrientation() const override { return chosenOrientation_; }

    // The CUPS printer jobs go to; empty when they go to PDF files.
    const std::string& Destination() const { return destination_; }

protected:
    std::filesystem::path JobFolder() const override;
    std::filesystem::path Deliver(const std::filesystem::path& finished) override;

private:
    void UseSettings();

    QPrinter settings_;
    std::string destination_;
    QString presetFile_;
    QPageLayout::Orientation presetOrientation_ = QPageLayout::Portrait;
    std::optional<TPrinterOrientation> chosenOrientation_;
};

// Selects the system's default printer: the CUPS default, or PDF files when there is none. With
// LEDGERLENS_NO_PRINTER=1 the system has no printer at all, and this raises EPrinter.
std::unique_ptr<Printer> SelectDefaultPrinter();
