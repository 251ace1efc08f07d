#pragma once
// Where the loader puts the workbook it writes, and what opens it afterwards.
//   SHEETFEEDER_OUTPUT_DIR  the folder for workbooks; unset: a new private folder under the temporary
//                           folder, one per run
//   SHEETFEEDER_OPEN        the program that opens a written workbook, started with its path as the only
//                           argument (no shell, no PATH search); "none" opens nothing; unset: the
//                           desktop's handler for the file
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The folder for this run's workbook. Throws FileError when it cannot be made or is no folder.
std::filesystem::path WorkbookFolder();

// A file name (UTF-8, without extension) made of a title in code page 949: characters a file name cannot
// hold (the folder separator, control characters, unreadable bytes) become "_", a leading dot too, blanks
// around are dropped, at most 200 bytes cut on a character boundary; "Sheetfeeder" when nothing is left.
std::string WorkbookFileStem(std::string_view title);

// Takes a new file in Folder for the title's workbook, "STEM.xlsx" or, when taken, "STEM-2.xlsx" and so
// on: made empty here, so that no other file is ever overwritten. Throws FileError.
std::filesystem::path ReserveWorkbookFile(const std::filesystem::path& folder, std::string_view title);

// Opens a written workbook as SHEETFEEDER_OPEN says, with DesktopOpen for the desktop's handler. False
// when nothing was started to open it.
bool OpenWorkbookFile(const std::filesystem::path& file,
                      const std::function<bool(const std::filesystem::path&)>& desktopOpen);
