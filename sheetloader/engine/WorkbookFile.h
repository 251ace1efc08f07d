#pragma once
// Where the loader puts the workbook it writes, and what opens it afterwards.
//   SHEETFEEDER_OUTPUT_DIR  the folder for workbooks; unset: a new private folder under the temporary
//                           folder, one per run
//   SHEETFEEDER_OPEN        the program that opens a written workbook, started with its path as the only
//                           argument (no shell, no PATH search); "none" opens nothing; unset: the
//                           desktop's handler for the file
#include "LoaderGrid.h"
#include "TextMetrics.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The folder for this run's workbook. Throws FileError when it cannot be made or is no folder.
std::filesystem::path WorkbookFolder();

// A workbook written and put in place.
struct WrittenWorkbook {
    std::filesystem::path File;
    // Texts cut to what a cell holds, and where the first one was.
    int CutTexts = 0;
    std::string FirstCutCell;
};

// Writes Loaded as a new workbook in WorkbookFolder(), named "STEM.xlsx" after its first title or, when
// that name is taken, "STEM-2.xlsx" and so on. The workbook is written into a private folder made inside
// that folder and reached only through the folder's open descriptor; the finished file is then put in
// place by a rename that replaces nothing, so no file or link someone else puts there is ever followed
// or overwritten. Nothing is left behind when it fails. Metrics measure the fonts for widths and heights.
// Throws FileError or AutomationError.
WrittenWorkbook WriteWorkbook(const LoaderGrid& loaded, const TextMetrics& metrics);

// For tests: called with each name just before the finished workbook is put there; empty: none.
void SetWorkbookPlacingHook(std::function<void(const std::filesystem::path&)> hook);

// How a written workbook was opened.
struct WorkbookOpening {
    bool Opened = false;
    // The program of SHEETFEEDER_OPEN when it could not be started; empty otherwise.
    std::string FailedProgram;
};

// Opens a written workbook as SHEETFEEDER_OPEN says, with DesktopOpen for the desktop's handler.
WorkbookOpening OpenWorkbookFile(const std::filesystem::path& file,
                                 const std::function<bool(const std::filesystem::path&)>& desktopOpen);
