// The platform's print dialog over the PDF printer: the file it offers is the one the job then writes, it
// never offers to replace a file, and in batch mode it shows nothing and counts as confirmed with all
// pages.
#include "PrintDialog.h"

#include "PdfOutput.h"
#include "PdfTools.h"
#include "QtTestApplication.h"
#include "ScopedChanges.h"
#include "SystemPrinter.h"
#include "TempFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

namespace {

namespace fs = std::filesystem;

// Counts the message boxes that reach the screen.
class ShownMessageBoxes : public QObject {
public:
    ShownMessageBoxes() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownMessageBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && !box->testAttribute(Qt::WA_DontShowOnScreen))
            ++count;
        return false;
    }
};

QPrintDialog* ShownPrintDialog() { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); }

QLineEdit* FileNameField(QPrintDialog* dialog) { return dialog->findChild<QLineEdit*>("filename"); }

void PressPrint(QPrintDialog* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST(PrintDialog, BatchModeShowsNothingAndConfirmsAllPages)
{
    SystemPrinter printer{QPrinterInfo()};
    const ScopedEnv batch("LEDGERLENS_BATCH", "1");
    TPrintDialog dialog;
    dialog.MaxPage = 5;
    dialog.ToPage = 5;
    bool shown = false;
    QTimer::singleShot(0, [&] { shown = ShownPrintDialog() != nullptr; });
    EXPECT_TRUE(dialog.Execute(printer));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialog.PrintRange, TPrintRange::prAllPages);
}

// The dialog's file name, as offered and as the user leaves it, is the file the job writes; a file that
// is there stays as it was.
TEST(PrintDialog, TheFileOfferedIsTheFileWritten)
{
    struct Case {
        const char* name;
        std::string output;              // LEDGERLENS_PRINT_TO, in the test's folder
        std::vector<std::string> before; // files there before
        std::string offered;
        std::string typed;               // what the user types; empty: the offer is taken
        std::string written;
    };
    const std::vector<Case> cases = {
        {"a folder with the title's first file", "./", {"REPORT-1.pdf"}, "REPORT-2.pdf", "", "REPORT-2.pdf"},
        {"a named file that is there", "out.pdf", {"out.pdf"}, "out-2.pdf", "", "out-2.pdf"},
        {"a new name typed", "./", {}, "REPORT-1.pdf", "fresh.pdf", "fresh.pdf"},
        {"a name typed that is there", "./", {"chosen.pdf", "chosen-2.pdf"}, "REPORT-1.pdf", "chosen.pdf",
         "chosen-3.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("print-dialog");
        for (const std::string& name : c.before)
            std::ofstream(folder / name) << "kept";
        UsePdfOutput(c.output == "./" ? folder.Path() / "" : folder / c.output);
        SystemPrinter printer{QPrinterInfo()};
        printer.SetTitle("REPORT");
        ShownMessageBoxes boxes;
        std::string offered;
        std::string shownAfterTyping;
        bool openAfterTyping = false;
        QTimer steps;
        QObject::connect(&steps, &QTimer::timeout, [&] {
            QPrintDialog* dialog = ShownPrintDialog();
            if (!dialog)
                return;
            steps.stop();
            offered = fs::path(FileNameField(dialog)->text().toStdString()).lexically_relative(folder).string();
            if (!c.typed.empty()) {
                FileNameField(dialog)->setText(QString::fromStdString((folder / c.typed).string()));
                PressPrint(dialog);
                openAfterTyping = dialog->isVisible();
                shownAfterTyping = fs::path(FileNameField(dialog)->text().toStdString()).lexically_relative(folder).string();
            }
            if (dialog->isVisible())
                PressPrint(dialog);
        });
        steps.start(10);
        TPrintDialog dialog;
        ASSERT_TRUE(dialog.Execute(printer));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(boxes.count, 0);
        if (!c.typed.empty()) {
            // A name that is there is turned into the one the job will write, for the user to confirm.
            const bool taken = std::find(c.before.begin(), c.before.end(), c.typed) != c.before.end();
            EXPECT_EQ(openAfterTyping, taken);
            EXPECT_EQ(shownAfterTyping, c.written);
        }
        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, "printed");
        printer.EndDoc();
        EXPECT_EQ(printer.LastFile(), folder / c.written);
        EXPECT_NE(PdfText(printer.LastFile()).find("printed"), std::string::npos);
        for (const std::string& name : c.before) {
            std::ifstream kept(folder / name);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << name;
        }
    }
    UsePdfOutput(fs::current_path() / "");
}

} // namespace
