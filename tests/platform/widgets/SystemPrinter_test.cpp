/*
 * Tests for choosing the default printer and for the print dialog that runs in front of a job.
 * Each test sets environment variables through ScopedVariable, and several point the PDF output at
 * a folder with UsePdfOutput. A SystemPrinter with no queue writes PDF files on A4 at 600 dpi. A
 * file chosen through DialogSettings and TakeDialogSettings holds across jobs, with later jobs
 * numbered beside it. Tests that show the real dialog queue a zero-delay QTimer before Execute,
 * because Execute runs the dialog's modal loop and the timer fires inside it.
 */
#include "SystemPrinter.h"

#include "PdfOutput.h"
#include "PdfTools.h"
#include "PrintDialog.h"
#include "QtTestApplication.h"
#include "ScriptedPrintDialogs.h"
#include "TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value unsets the variable for the test, so LEDGERLENS_BATCH or
        // LEDGERLENS_NO_PRINTER can be removed and not just emptied.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // The variable is unset again when no old value was saved; otherwise the saved text is put
    // back.
    ~ScopedVariable() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }

private:
    // Only the pointer is kept, so the name must outlive the object; every test here passes a
    // string literal.
    const char* name_;
    std::string old_;
};

// Each call is one whole job, so with a chosen output file every call writes a file of its own.
void PrintOnePage(Printer& printer, const std::string& text)
{
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, text);
    printer.EndDoc();
}

TEST(SelectDefaultPrinter, WithoutAnyPrinterRaises)
{
    ScopedVariable none("LEDGERLENS_NO_PRINTER", "1");
    EXPECT_THROW(SelectDefaultPrinter(), EPrinter);
}

TEST(SelectDefaultPrinter, WithoutACupsDefaultWritesPdfFilesOnA4)
{
    // Where the system has a default printer, SelectDefaultPrinter would return that printer and
    // not the PDF fallback this test checks.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a default printer";
    const fs::path folder = MakeTempFolder("system-printer");
    // The empty last component makes the target a folder, and jobs are named from the title plus a
    // counter: title "Report" gives Report-1.pdf.
    UsePdfOutput(folder / "");
    ScopedVariable none("LEDGERLENS_NO_PRINTER", nullptr);
    const std::unique_ptr<Printer> printer = SelectDefaultPrinter();
    auto* system = dynamic_cast<SystemPrinter*>(printer.get());
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->Destination().empty());
    EXPECT_EQ(printer->PageWidth(), PdfPrinter().PageWidth());
    EXPECT_EQ(printer->PixelsPerInchX(), 600);
    EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poPortrait);

    printer->SetTitle("Report");
    PrintOnePage(*printer, "to the folder");
    EXPECT_EQ(PdfPageCount(folder / "Report-1.pdf"), 1);

    // A file chosen for "print to file" holds for the run: its first job writes it, later ones beside it.
    const fs::path chosen = folder / "chosen.pdf";
    // DialogSettings hands out the QPrinter the dialog edits, and TakeDialogSettings applies it.
    // Jobs then go to chosen.pdf, then chosen-2.pdf, then chosen-3.pdf.
    QPrinter& settings = system->DialogSettings();
    settings.setOutputFileName(QString::fromStdString(chosen.string()));
    system->TakeDialogSettings();
    PrintOnePage(*printer, "alpha");
    PrintOnePage(*printer, "beta");
    EXPECT_THAT(PdfText(chosen), testing::HasSubstr("alpha"));
    EXPECT_THAT(PdfText(folder / "chosen-2.pdf"), testing::HasSubstr("beta"));
    // Confirming the dialog with the file it showed changes nothing.
    system->DialogSettings();
    // Taking back unchanged settings must not restart the numbering, so "gamma" lands in
    // chosen-3.pdf and not over chosen.pdf.
    system->TakeDialogSettings();
    PrintOnePage(*printer, "gamma");
    EXPECT_TRUE(fs::exists(folder / "chosen-3.pdf"));

    // Puts the output back in the working directory before the folder is removed, so later tests
    // do not write into a folder that is gone.
    UsePdfOutput(fs::current_path() / "");
    fs::remove_all(folder);
}

TEST(PrintDialog, ScriptedAnswersInPlaceOfTheDialog)
{
    PdfPrinter printer;
    TPrintDialog dialog;
    dialog.MinPage = 1;
    dialog.MaxPage = 6;
    dialog.FromPage = 1;
    dialog.ToPage = 6;
    {
        ScriptedPrintDialogs dialogs;
        // Each Execute uses up one answer in order, and false means cancelled. The fourth call
        // finds none left and also returns false.
        dialogs.Answers = {{true, TPrintRange::prPageNums, 2, 3}, {false}, {true, TPrintRange::prAllPages}};
        EXPECT_TRUE(dialog.Execute(printer));
        EXPECT_EQ(dialog.PrintRange, TPrintRange::prPageNums);
        EXPECT_EQ(dialog.FromPage, 2);
        EXPECT_EQ(dialog.ToPage, 3);
        EXPECT_FALSE(dialog.Execute(printer));
        EXPECT_TRUE(dialog.Execute(printer));
        EXPECT_EQ(dialog.PrintRange, TPrintRange::prAllPages);
        EXPECT_FALSE(dialog.Execute(printer)); // no answer left: cancelled

        // Every Execute is recorded, including the one that had no answer, which makes four.
        ASSERT_EQ(dialogs.ShownDialogs.size(), 4u);
        // First shown preset to the selection, later with the choice made last.
        EXPECT_EQ(dialogs.ShownDialogs[0].Range, TPrintRange::prSelection);
        EXPECT_EQ(dialogs.ShownDialogs[0].MaxPage, 6);
        EXPECT_EQ(dialogs.ShownDialogs[1].Range, TPrintRange::prPageNums);
        EXPECT_EQ(dialogs.ShownDialogs[1].FromPage, 2);
        // While the scripted object lives, PrintDialogs returns it; once it leaves the scope, the
        // platform dialogs are back.
        EXPECT_EQ(&PrintDialogs(), &dialogs);
    }
    EXPECT_EQ(dynamic_cast<ScriptedPrintDialogs*>(&PrintDialogs()), nullptr);
}

TEST(PrintDialog, ThePlatformsDialogShowsTheBoundsAndTheSelection)
{
    SystemPrinter printer{QPrinterInfo()}; // PDF files
    const fs::path output = PdfOutputInForce().Target();
    TPrintDialog dialog;
    dialog.MinPage = 1;
    dialog.MaxPage = 5;
    dialog.FromPage = 1;
    dialog.ToPage = 5;
    // Batch mode would skip the dialog, so the variable is removed to make it really show.
    ScopedVariable batch("LEDGERLENS_BATCH", nullptr);
    int min = 0, max = 0;
    QAbstractPrintDialog::PrintRange range = QAbstractPrintDialog::AllPages;
    // The timer fires inside the modal loop that Execute starts, so the active modal widget is the
    // print dialog.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        min = shown->minPage();
        max = shown->maxPage();
        range = shown->printRange();
        shown->accept();
    });
    EXPECT_TRUE(dialog.Execute(printer));
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 5);
    // The range is preset to Selection even though FromPage..ToPage covers every page.
    EXPECT_EQ(range, QAbstractPrintDialog::Selection);
    EXPECT_EQ(dialog.PrintRange, TPrintRange::prSelection);
    EXPECT_TRUE(printer.Destination().empty());
    // Accepting without choosing a file leaves the PDF target in force as it was.
    EXPECT_EQ(PdfOutputInForce().Target(), output); // no file was chosen
}

// The private CUPS server of scripts/cups-fixture: each queue as the default printer gives its own
// paper and printable area, which the print dialog accepted unchanged leaves as they were; the
// orientation chosen in the dialog is kept for the layout.
TEST(SystemPrinter, CupsQueuesGiveTheirOwnPaper)
{
    // Both variables come from the fixture's env script; without them no private queues exist.
    if (!std::getenv("CUPS_SERVER") || !std::getenv("LEDGERLENS_TEST_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server: scripts/cups-fixture start; eval \"$(scripts/cups-fixture env)\"";
    struct Case {
        const char* queue;
        double paperWidth; // the queue's default paper, points
        double paperHeight;
    };
    const Case cases[] = {
        {"LedgerlensLetter", 612, 792}, // Letter; A4 offered too
        {"LedgerlensPDF", 595.3, 841.9}, // A4
    };
    // Every queue the fixture made (the PDF printer's only as root) is one that Qt offers.
    const QStringList made = QString(std::getenv("LEDGERLENS_TEST_CUPS_QUEUES")).split(' ', Qt::SkipEmptyParts);
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    ASSERT_TRUE(made.contains("LedgerlensLetter")) << made.join(", ").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        // The PDF queue exists only when the fixture ran as root, so a queue that was not made is
        // skipped.
        if (!made.contains(c.queue))
            continue;
        ASSERT_TRUE(queues.contains(c.queue)) << queues.join(", ").toStdString();
        // PRINTER names the CUPS default queue, which SelectDefaultPrinter then picks up.
        ScopedVariable defaultQueue("PRINTER", c.queue);
        ScopedVariable batch("LEDGERLENS_BATCH", nullptr);
        const std::unique_ptr<Printer> printer = SelectDefaultPrinter();
        auto* system = dynamic_cast<SystemPrinter*>(printer.get());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->Destination(), c.queue);
        // The printable area lies on the paper, less than half an inch in from each edge.
        const double width = printer->PageWidth() * 72.0 / printer->PixelsPerInchX();
        const double height = printer->PageHeight() * 72.0 / printer->PixelsPerInchY();
        EXPECT_LE(width, c.paperWidth);
        EXPECT_GT(width, c.paperWidth - 72);
        EXPECT_LE(height, c.paperHeight);
        EXPECT_GT(height, c.paperHeight - 72);
        const int pageWidth = printer->PageWidth();
        const int pageHeight = printer->PageHeight();

        TPrintDialog dialog;
        for (const bool landscape : {false, true}) {
            // Clicking "properties" opens a second modal dialog. The inner timer, queued before
            // the click, runs inside that dialog's loop, picks landscape and accepts it, and then
            // the print dialog itself is accepted.
            QTimer::singleShot(0, [landscape] {
                auto* shown = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(shown, nullptr);
                if (landscape) {
                    QTimer::singleShot(0, [] {
                        QWidget* properties = QApplication::activeModalWidget();
                        ASSERT_NE(properties, nullptr);
                        properties->findChild<QRadioButton*>("landscape")->click();
                        qobject_cast<QDialog*>(properties)->accept();
                    });
                    shown->findChild<QPushButton*>("properties")->click();
                }
                shown->accept();
            });
            ASSERT_TRUE(dialog.Execute(*printer));
            EXPECT_EQ(system->Destination(), c.queue);
            // The page size stays as the queue gave it. The orientation is kept apart in
            // ChosenOrientation, which is empty when the dialog's properties were left untouched.
            EXPECT_EQ(printer->PageWidth(), pageWidth);
            EXPECT_EQ(printer->PageHeight(), pageHeight);
            EXPECT_EQ(system->ChosenOrientation(),
                      landscape ? std::optional(TPrinterOrientation::poLandscape) : std::nullopt);
        }
    }
}

} // namespace
