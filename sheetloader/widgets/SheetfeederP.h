#pragma once
// Module SheetfeederP: the loader's window. Shown with the grid file's path, it reads the file into its
// invisible grid with a progress display, writes the workbook, deletes the grid file, opens the
// workbook and closes, which ends the program.
#include "Form.h"
#include "LoaderGrid.h"
#include "QtTextMetrics.h"

#include <filesystem>
#include <string>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TZuExcelLoader : public TForm, private IntakeProgress {
public:
    // FileName: the program's argument; empty when it has none.
    explicit TZuExcelLoader(std::string fileName, QWidget* owner = nullptr);

    // 0 when the workbook was written and the grid file deleted; 1 on any failure.
    int ExitStatus() const { return exitStatus_; }
    const std::filesystem::path& WrittenFile() const { return writtenFile_; }
    const LoaderGrid& Loaded() const { return loaded_; }

    QFrame* ProgressPanel;
    QLabel* ProgressLabel;
    QLabel* PrintingPageLabel;
    QProgressBar* ProgressBar1;
    QPushButton* CancelButton;

protected:
    void FormActivate() override;

private:
    void ExportToExcel();
    void SectionBegun(int rows) override;
    void RowTaken() override;
    void ShowRowsTaken();

    std::string fileName_;
    LoaderGrid loaded_;
    QtTextMetrics metrics_;
    std::filesystem::path writtenFile_;
    int exitStatus_ = 1;
    // Rows taken in the section being read; the bar shows them every so many.
    int rowsTaken_ = 0;
    int rowsPerStep_ = 1;
};
