#include "PrintDialog.h"

#include "Application.h"
#include "SystemPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <atomic>

namespace {

QAbstractPrintDialog::PrintRange ToQt(TPrintRange range)
{
    switch (range) {
    case TPrintRange::prSelection:
        return QAbstractPrintDialog::Selection;
    case TPrintRange::prPageNums:
        return QAbstractPrintDialog::PageRange;
    default:
        return QAbstractPrintDialog::AllPages;
    }
}

TPrintRange FromQt(QAbstractPrintDialog::PrintRange range)
{
    switch (range) {
    case QAbstractPrintDialog::Selection:
        return TPrintRange::prSelection;
    case QAbstractPrintDialog::PageRange:
        return TPrintRange::prPageNums;
    default:
        return TPrintRange::prAllPages;
    }
}

// With printers but none of them the default, Qt's dialog starts on the first printer; for the PDF
// printer it starts on "print to file", the last entry of its printer list.
void StartOnPrintToFile(QPrintDialog& box)
{
    if (auto* printers = box.findChild<QComboBox*>("printers"); printers && printers->count() > 0)
        printers->setCurrentIndex(printers->count() - 1);
}

class QtPrintDialogService final : public PrintDialogService {
public:
    bool Execute(TPrintDialog& dialog, Printer& printer) override
    {
        // A dialog needs the widget application; a batch run must never wait for a click.
        if (BatchMode() || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !OnApplicationThread())
            return false;
        auto* system = dynamic_cast<SystemPrinter*>(&printer);
        QPrinter other(QPrinter::HighResolution);
        QPrinter& settings = system ? system->DialogSettings() : other;
        settings.setCollateCopies(dialog.Collate);

        // Read before the dialog: showing it puts its first printer in the settings.
        const bool toFile = settings.outputFormat() == QPrinter::PdfFormat;
        QWidget* over = QApplication::activeModalWidget();
        if (!over)
            over = QApplication::activeWindow();
        QPrintDialog box(&settings, over);
        box.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                       | QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintCollateCopies);
        // Qt asserts ordered bounds; the window's own numbers are left as they are.
        const int low = std::max(0, dialog.MinPage);
        const int high = std::max(low, dialog.MaxPage);
        box.setMinMax(low, high);
        box.setFromTo(std::clamp(dialog.FromPage, low, high), std::clamp(dialog.ToPage, low, high));
        box.setPrintRange(ToQt(dialog.PrintRange));
        box.setWindowModality(Qt::ApplicationModal);
        box.show(); // lists "print to file" among the printers
        if (toFile)
            StartOnPrintToFile(box);
        if (box.exec() != QDialog::Accepted)
            return false;

        dialog.PrintRange = FromQt(box.printRange());
        if (dialog.PrintRange == TPrintRange::prPageNums) {
            dialog.FromPage = box.fromPage();
            dialog.ToPage = box.toPage();
        }
        dialog.Collate = settings.collateCopies();
        if (system)
            system->TakeDialogSettings();
        return true;
    }
};

QtPrintDialogService defaultService;
std::atomic<PrintDialogService*> current{nullptr};

} // namespace

bool TPrintDialog::Execute(Printer& printer)
{
    return PrintDialogs().Execute(*this, printer);
}

PrintDialogService& PrintDialogs()
{
    PrintDialogService* service = current.load();
    return service ? *service : defaultService;
}

PrintDialogService* SetPrintDialogService(PrintDialogService* service)
{
    return current.exchange(service);
}
