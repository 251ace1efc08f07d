/*
 * Sends print jobs either to a CUPS printer or to PDF files through PdfPrinter, depending on
 * destination_, which UseSettings derives from the QPrinter settings_. The print dialog edits
 * settings_ between two calls that must come in order: DialogSettings presets the PDF file and
 * orientation before showing, and TakeDialogSettings afterwards takes only what changed and
 * reapplies the settings. Deliver hands the finished PDF to cupsPrintFile, loaded from the
 * spooler's library on first use, and removes the file whether or not the spooler took it.
 */
#include "SystemPrinter.h"

#include "Codec.h"
#include "PdfOutput.h"
#include "SharedLibrary.h"

#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The spooler's library, loaded when the first job goes to a printer. Its two calls keep their
// interface across versions of the library.
struct CupsOption {
    char* name;
    char* value;
};
using CupsPrintFile = int(const char* printer, const char* file, const char* title, int optionCount,
                          CupsOption* options);
using CupsLastErrorString = const char*();

const SharedLibrary& Cups()
{
    // A function-local static, so the library is loaded once, on the first call; Deliver treats a
    // missing procedure as the printing system being absent.
    static const SharedLibrary library("libcups.so.2");
    return library;
}

const char* Sides(QPrinter::DuplexMode duplex)
{
    switch (duplex) {
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    default:
        return "one-sided";
    }
}

// The paper is passed upright; an orientation the dialog picks reaches jobs only through
// chosenOrientation_.
QPageLayout PaperOf(const QPrinter& settings)
{
    QPageLayout layout = settings.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    return layout;
}

int ResolutionOf(const QPrinter& settings)
{
    // A resolution of 0 or less falls back to the PDF printer's default.
    const int resolution = settings.resolution();
    return resolution > 0 ? resolution : PdfPrinter::kDefaultPixelsPerInch;
}

} // namespace

SystemPrinter::SystemPrinter(const QPrinterInfo& printer) : settings_(printer, QPrinter::HighResolution)
{
    settings_.setCollateCopies(true);
    if (printer.isNull()) {
        settings_.setOutputFormat(QPrinter::PdfFormat);
        settings_.setPageSize(QPageSize(QPageSize::A4));
    } else if (printer.defaultPageSize().isValid()) {
        // Qt keeps A4 on any printer that offers it; the pages are laid out on the printer's own paper.
        settings_.setPageSize(printer.defaultPageSize());
    }
    UseSettings();
}

void SystemPrinter::UseSettings()
{
    // Only native output to a named printer goes to CUPS. PDF output or an empty name clears
    // destination_, and then JobFolder and Deliver fall back to PdfPrinter, with the default
    // layout keeping only the chosen page size.
    if (settings_.outputFormat() == QPrinter::NativeFormat && !settings_.printerName().isEmpty()) {
        destination_ = settings_.printerName().toStdString();
        SetPaper(PaperOf(settings_), ResolutionOf(settings_));
        return;
    }
    destination_.clear();
    QPageLayout paper = DefaultLayout();
    paper.setPageSize(settings_.pageLayout().pageSize());
    SetPaper(paper, kDefaultPixelsPerInch);
}

QPrinter& SystemPrinter::DialogSettings()
{
    // Remembered so that TakeDialogSettings can tell a changed orientation from the one preset.
    presetOrientation_ = Orientation() == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    settings_.setPageOrientation(presetOrientation_);
    // Cleared so that a name preset at an earlier showing is never compared against.
    presetFile_.clear();
    if (settings_.outputFormat() == QPrinter::PdfFormat) {
        // The name the next job would write; if the user leaves it, UsePdfOutput is not called.
        const fs::path file = PdfOutputInForce().NextFile(Title());
        presetFile_ = QFile::decodeName(file.c_str());
        settings_.setOutputFileName(presetFile_);
    }
    return settings_;
}

void SystemPrinter::TakeDialogSettings()
{
    // Checked before anything the dialog chose is taken.
    if (Printing())
        throw EPrinter("Printing in progress");
    if (settings_.outputFormat() == QPrinter::PdfFormat) {
        const QString chosen = settings_.outputFileName();
        if (!chosen.isEmpty() && chosen != presetFile_)
            UsePdfOutput(QFile::encodeName(chosen).toStdString());
    }
    const QPageLayout::Orientation orientation = settings_.pageLayout().orientation();
    // If the orientation is left as preset, chosenOrientation_ keeps whatever it held before.
    if (orientation != presetOrientation_)
        chosenOrientation_ = orientation == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                   : TPrinterOrientation::poPortrait;
    // Last, so the destination and paper follow the printer chosen in the dialog.
    UseSettings();
}

fs::path SystemPrinter::JobFolder() const
{
    if (destination_.empty())
        return PdfPrinter::JobFolder();
    std::error_code error;
    // If the system temp folder cannot be found, jobs for CUPS are drawn in "/tmp".
    const fs::path folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

fs::path SystemPrinter::Deliver(const fs::path& finished)
{
    if (destination_.empty())
        return PdfPrinter::Deliver(finished);
    auto* printFile = Cups().Procedure<CupsPrintFile>("cupsPrintFile");
    auto* lastError = Cups().Procedure<CupsLastErrorString>("cupsLastErrorString");
    int job = 0;
    if (printFile) {
        // At least one copy, even if settings report 0.
        std::string copies = std::to_string(std::max(1, settings_.copyCount()));
        std::string collate = settings_.collateCopies() ? "true" : "false";
        std::string sides = Sides(settings_.duplex());
        // The paper the pages were drawn for, so that the spooler neither takes its default nor scales.
        std::string media = settings_.pageLayout().pageSize().key().toStdString();
        // The strings stay alive to the end of the block because CupsOption holds pointers into
        // them, which printFile reads.
        std::string names[] = {"copies", "collate", "sides", "media"};
        std::vector<CupsOption> options = {{names[0].data(), copies.data()},
                                           {names[1].data(), collate.data()},
                                           {names[2].data(), sides.data()},
                                           {names[3].data(), media.data()}};
        const std::string title = Cp949ToUtf8(Title());
        // cupsPrintFile returns the job number, and 0 when the job was not accepted.
        job = printFile(destination_.c_str(), finished.c_str(), title.c_str(), static_cast<int>(options.size()),
                        options.data());
    }
    ::unlink(finished.c_str());
    // The PDF is already removed at this point, so a job that failed leaves no file behind.
    if (job == 0) {
        // A null reason from the spooler becomes an empty text.
        const char* reason = printFile && lastError ? lastError() : "the printing system is not installed";
        throw EPrinter("Cannot print on " + Utf8ToCp949(destination_) + ": " + Utf8ToCp949(reason ? reason : ""));
    }
    // An empty path, since the job went to a printer and no file remains.
    return {};
}

std::unique_ptr<Printer> SelectDefaultPrinter()
{
    // Only the exact value "1" removes the printer; any other value is ignored.
    const char* none = std::getenv("LEDGERLENS_NO_PRINTER");
    if (none && std::string_view(none) == "1")
        throw EPrinter("There is no default printer");
    return std::make_unique<SystemPrinter>(QPrinterInfo::defaultPrinter());
}
