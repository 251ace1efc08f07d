/*
 * Writes the loader's grid as a workbook, puts it in place and opens it. WriteWorkbook gets its
 * folder from WorkbookFolder and writes through an XlsxSink into a PrivateDraft's file. It closes
 * the sink and then has PlaceWorkbook try "STEM.xlsx", "STEM-2.xlsx" and on up to number 9999
 * until one name is free. The placing hook is a function-local static that SetWorkbookPlacingHook
 * sets and that is called before each try.
 */
#include "WorkbookFile.h"

#include "FileError.h"
#include "FileWriting.h"
#include "NewFileNames.h"
#include "PrivateDraft.h"
#include "Process.h"
#include "WindowsPath.h"
#include "XLib.h"
#include "XlsxSink.h"

#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumber = 9999;

std::function<void(const fs::path&)>& PlacingHook()
{
    static std::function<void(const fs::path&)> hook;
    return hook;
}

// Puts the written workbook in the draft's folder under the first free name of the title's.
fs::path PlaceWorkbook(const PrivateDraft& draft, std::string_view title)
{
    const fs::path& folder = draft.Folder();
    const std::string stem = FileStemFromTitle(title, "Sheetfeeder");
    for (int number = 1; number <= kMaxNumber; ++number) {
        std::string name = stem;
        if (number > 1)
            name += '-' + std::to_string(number);
        name += ".xlsx";
        // The hook sees every name tried, including those that then turn out to be taken.
        if (PlacingHook())
            PlacingHook()(folder / name);
        const int error = draft.PutInPlace(name);
        if (error == 0)
            return folder / name;
        // PutInPlace returns an errno value: EEXIST only moves on to the next number, and any
        // other error stops the search.
        if (error != EEXIST)
            ThrowFileError("cannot put the workbook in place as " + (folder / name).string(), error);
    }
    throw FileError("every name for the workbook " + stem + " is taken in " + folder.string());
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as the empty string, so unset and set-to-empty are treated alike.
    return value ? value : "";
}

} // namespace

fs::path WorkbookFolder()
{
    const std::string chosen = Environment("SHEETFEEDER_OUTPUT_DIR");
    if (!chosen.empty()) {
        std::error_code error;
        // The error_code overload makes a failed check count as no folder instead of throwing.
        if (!fs::is_directory(chosen, error))
            throw FileError("SHEETFEEDER_OUTPUT_DIR names no folder: " + FileNameText(chosen));
        return chosen;
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    fs::path made;
    // When temp_directory_path fails, the private folder is made under /tmp instead.
    if (const int failed = MakePrivateFolder(error ? fs::path("/tmp") : temp, "Sheetfeeder-", made); failed != 0)
        ThrowFileError("cannot make a folder for the workbook (" + FileNameText(made) + ")", failed);
    return made;
}

WrittenWorkbook WriteWorkbook(const LoaderGrid& loaded, const TextMetrics& metrics)
{
    PrivateDraft draft(WorkbookFolder(), ".Sheetfeeder-", "workbook.xlsx", "the workbook");
    XlsxSink sink(draft.File(), metrics);
    ExportToExcel(sink, loaded);
    // Close finishes the file before the cut-text counts are read and before the file is put in
    // place.
    sink.Close();
    WrittenWorkbook written;
    written.CutTexts = sink.CutTexts();
    written.FirstCutCell = sink.FirstCutCell();
    written.File = PlaceWorkbook(draft, loaded.Titles.empty() ? std::string_view() : std::string_view(loaded.Titles[0]));
    return written;
}

void SetWorkbookPlacingHook(std::function<void(const fs::path&)> hook)
{
    PlacingHook() = std::move(hook);
}

WorkbookOpening OpenWorkbookFile(const fs::path& file, const std::function<bool(const fs::path&)>& desktopOpen)
{
    const std::string program = Environment("SHEETFEEDER_OPEN");
    if (program == "none")
        return {};
    WorkbookOpening opening;
    if (program.empty()) {
        opening.Opened = desktopOpen && desktopOpen(file);
        return opening;
    }
    // Program arguments travel as code page 949; a path that does not survive that is not passed on.
    const std::string argument = FileNameText(file);
    if (FileSystemName(argument) != file)
        return opening;
    opening.Opened = StartProgram(program, {argument});
    // FailedProgram is set only when a program was named and could not be started; a path that was
    // not passed on leaves Opened false and FailedProgram empty.
    if (!opening.Opened)
        opening.FailedProgram = program;
    return opening;
}
