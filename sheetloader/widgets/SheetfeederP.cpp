/*
 * Runs the loader's window. The constructor builds a fixed, centred window with a sunken panel
 * holding two captions, a progress bar and a Cancel button, which is disabled once loading starts.
 * On activation it checks that the path names a regular file and reads the grid file through
 * LoadGridFile, with the form as the progress sink. After a good read, ExportToExcel writes the
 * workbook, deletes the grid file, opens the workbook and gathers its notes into one message.
 * exitStatus_ starts at 1 and becomes 0 only once the workbook is written and the grid file is
 * removed.
 */
#include "SheetfeederP.h"

#include "Application.h"
#include "Codec.h"
#include "FormControls.h"
#include "MessageService.h"
#include "QtMapping.h"
#include "WindowsPath.h"
#include "WorkbookFile.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 465;
constexpr int kHeight = 89;
constexpr TColor kPanelColour = 13031391;
// More steps than the bar has pixels; a bar set for each of a million rows costs more than the rows.
constexpr int kProgressSteps = 1000;

QLabel* CaptionLabel(QWidget* parent, const char* text, TColor colour, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ScreenFont({.Name = "MS Sans Serif", .Size = 8, .Bold = true}));
    SetTextColour(label, colour);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The error_code overload makes a missing or unreadable path give false instead of throwing; an
// empty path is false without a check.
bool RegularFile(const fs::path& file)
{
    std::error_code error;
    return !file.empty() && fs::is_regular_file(file, error);
}

} // namespace

TZuExcelLoader::TZuExcelLoader(std::string fileName, QWidget* owner) : TForm(owner), fileName_(std::move(fileName))
{
    SetCaption("ZuExcelLoader");
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    ProgressPanel = new QFrame(this);
    ProgressPanel->setGeometry(0, 0, 457, 62);
    ProgressPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ProgressPanel->setAutoFillBackground(true);
    QPalette palette = ProgressPanel->palette();
    palette.setColor(QPalette::Window, ToQColor(kPanelColour));
    ProgressPanel->setPalette(palette);

    ProgressLabel = CaptionLabel(ProgressPanel, "Preparing", clRed, 16, 10);
    PrintingPageLabel = CaptionLabel(ProgressPanel, "for EXCEL", clBlue, 96, 10);
    ProgressBar1 = new QProgressBar(ProgressPanel);
    ProgressBar1->setGeometry(16, 32, 330, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    CancelButton = new QPushButton("Cancel", ProgressPanel);
    CancelButton->setGeometry(360, 28, 75, 25);
    CancelButton->setAutoDefault(false);

    // The loaded grid keeps a pointer to metrics_, a member of this form, and the same metrics_ is
    // later passed to WriteWorkbook.
    loaded_.StringGrid1.SetTextMetrics(&metrics_);
}

void TZuExcelLoader::SectionBegun(int rows)
{
    ProgressBar1->setRange(0, rows);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    rowsTaken_ = 0;
    // For example, 250,000 rows give 250 rows per step, so the bar moves about 1000 times; any
    // count under 2000 gives 1, so every row is shown.
    rowsPerStep_ = std::max(1, rows / kProgressSteps);
}

void TZuExcelLoader::RowTaken()
{
    // The bar moves only at whole steps; rows after the last full step are shown by the
    // ShowRowsTaken call that follows loading.
    if (++rowsTaken_ % rowsPerStep_ == 0)
        ShowRowsTaken();
}

void TZuExcelLoader::ShowRowsTaken()
{
    // Clamped, so that rows beyond the count SectionBegun was given keep the bar at its end.
    ProgressBar1->setValue(std::min(rowsTaken_, ProgressBar1->maximum()));
}

void TZuExcelLoader::FormActivate()
{
    const fs::path path(fileName_);
    if (!RegularFile(path)) {
        Messages().ShowMessage("File not exist");
        close();
        return;
    }
    // Draws the panel before the blocking read begins.
    repaint();
    CancelButton->setEnabled(false);
    try {
        LoadGridFile(path, loaded_, this);
        ShowRowsTaken();
    } catch (...) {
        ShowRowsTaken();
        // The window stays with its progress display until it is closed; with nobody to close it, now.
        ShowCurrentException();
        if (BatchMode())
            close();
        return;
    }
    // Reached only after a read that threw nothing; a failed read leaves the grid file in place.
    ExportToExcel();
    close();
}

void TZuExcelLoader::ExportToExcel()
{
    const fs::path gridFile(fileName_);
    int cutTexts = 0;
    std::string firstCut;
    try {
        const WrittenWorkbook written = WriteWorkbook(loaded_, metrics_);
        writtenFile_ = written.File;
        cutTexts = written.CutTexts;
        firstCut = written.FirstCutCell;
    } catch (const std::bad_alloc&) {
        Messages().ShowError("Not enough memory to write the workbook.\nThe grid file is kept: " + FileNameText(gridFile));
        return;
    } catch (const std::exception& error) {
        Messages().ShowError(std::string(error.what()) + "\nThe grid file is kept: " + FileNameText(gridFile));
        return;
    }

    std::string closing;
    std::error_code error;
    // Removal also returns false when the file is already gone, and the error_code keeps it from
    // throwing; either way exitStatus_ stays 1.
    if (!fs::remove(gridFile, error))
        closing += "The grid file could not be deleted: " + FileNameText(gridFile) + "\n";
    else
        exitStatus_ = 0;
    if (cutTexts > 0)
        closing += std::to_string(cutTexts) + " text(s) longer than a cell holds (32,767 characters) were cut, the first in " +
                   Utf8ToCp949(firstCut) + ".\n";
    const WorkbookOpening opening = OpenWorkbookFile(writtenFile_, OpenLocalFile);
    if (!opening.FailedProgram.empty())
        closing += "The program in SHEETFEEDER_OPEN could not be started: " + FileNameText(opening.FailedProgram) + "\n";
    if (!opening.Opened)
        closing += "The workbook is " + FileNameText(writtenFile_) + "\n";
    if (!closing.empty()) {
        // Every note ends with a line feed, so this drops only the last one before the message is
        // shown.
        closing.pop_back();
        Messages().ShowMessage(closing);
    }
}
