#include "PrintDialog.h"

#include "Application.h"
#include "PdfOutput.h"
#include "SystemPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <filesystem>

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

// Qt's print dialog asks whether to replace a file named for "print to file" that exists. No job ever
// replaces a file: the question is kept from showing and answered No, and the name becomes the one the
// job will write, for the user to confirm.
class FileReplaceQuestion final : public QObject {
public:
    explicit FileReplaceQuestion(QPrintDialog& dialog)
        : dialog_(dialog), fileName_(dialog.findChild<QLineEdit*>("filename"))
    {
        if (fileName_)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~FileReplaceQuestion() override { QCoreApplication::instance()->removeEventFilter(this); }
    FileReplaceQuestion(const FileReplaceQuestion&) = delete;
    FileReplaceQuestion& operator=(const FileReplaceQuestion&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* question = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (!question || question->parentWidget() != &dialog_
            || question->standardButtons() != (QMessageBox::Yes | QMessageBox::No))
            return false;
        // The show event comes before the window is mapped; the answer waits for the question's own loop.
        question->setAttribute(Qt::WA_DontShowOnScreen);
        const std::filesystem::path named = QFile::encodeName(fileName_->text()).toStdString();
        fileName_->setText(QFile::decodeName(NextFileOnceInForce(named).c_str()));
        QMetaObject::invokeMethod(question, [question] { question->button(QMessageBox::No)->click(); },
                                  Qt::QueuedConnection);
        return false;
    }

private:
    QPrintDialog& dialog_;
    QLineEdit* fileName_;
};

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
        // A dialog needs the widget application; a batch run must never wait for a click. Where none
        // can show, the dialog counts as confirmed with all pages.
        if (BatchMode() || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !OnApplicationThread()) {
            dialog.PrintRange = TPrintRange::prAllPages;
            return true;
        }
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
        const FileReplaceQuestion neverReplace(box);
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
