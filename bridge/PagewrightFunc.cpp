// libPagewrightFunc.so: the bridge that Print and Excel of the browse window hand the window to. It
// writes the window's grid as a grid file and gives it to the report library's preview (Print) or to the
// spreadsheet loader (Excel). A site may replace it with a bridge of its own.
#include "PagewrightFunc.h"

#include "FileError.h"
#include "FileWriting.h"
#include "GridFileWriter.h"
#include "Pagewright.h"
#include "SharedLibrary.h"
#include "WatchedProgram.h"
#include "WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char ReportLibrary[] = "libPagewright.so";
constexpr char SpreadsheetLoader[] = ".\\Sheetfeeder.exe";
constexpr char ReportFileName[] = "REPORT.GRD";
constexpr char WorkbookFileName[] = "EXCEL.GRD";
constexpr std::string_view SkipInquiryTitle = "<SKIPINQUIRY>";

std::vector<std::string> OpenArray(const char* const* first, int high)
{
    std::vector<std::string> texts;
    for (int i = 0; first && i <= high; ++i)
        texts.emplace_back(first[i] ? first[i] : "");
    return texts;
}

std::string WrittenGridFile(const LedgerlensForm* form, const char* const* titles, int titlesHigh,
                            const char* const* params, int paramsHigh, int sheetsPerPage,
                            GridFileFor reader = GridFileFor::Report)
{
    return WriteGridFileText(form, OpenArray(titles, titlesHigh), OpenArray(params, paramsHigh), sheetsPerPage,
                             reader);
}

// Messages are code page 949, as the browse window shows them; file names are the file system's.
[[noreturn]] void Fail(const std::string& what, const fs::path& file, int error)
{
    throw std::runtime_error(what + " " + FileNameText(file) + ": " + ErrorText(error));
}

// The system's temporary folder; one that is not there is an error that names it.
fs::path TemporaryFolder()
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error) {
        const char* named = std::getenv("TMPDIR");
        throw std::runtime_error("Cannot write the grid file into the temporary folder " +
                                 FileNameText(named ? named : "/tmp") + ": " + ErrorText(error.value()));
    }
    return folder;
}

// A new private folder under the system's temporary folder, removed with everything in it when the
// object ends, on every way out, unless it was released to another owner.
class PrivateFolder {
public:
    PrivateFolder()
    {
        if (const int error = MakePrivateFolder(TemporaryFolder(), "Ledgerlens-", path_); error != 0)
            Fail("Cannot make a folder for the grid file", path_, error);
    }
    ~PrivateFolder()
    {
        std::error_code ignored;
        if (!released_)
            fs::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& Path() const { return path_; }
    void Release() { released_ = true; }

private:
    fs::path path_;
    bool released_ = false;
};

// The folder this library was loaded from: the deliverables lie together.
fs::path OwnFolder()
{
    const fs::path folder = ModuleFolder();
    return folder.empty() ? fs::current_path() : folder;
}

void PreviewGrid(const LedgerlensForm* form, const char* const* titles, int titlesHigh, const char* const* params,
                 int paramsHigh, int sheetsPerPage)
{
    const fs::path libraryFile = OwnFolder() / ReportLibrary;
    const SharedLibrary library(libraryFile);
    // The no-inquiry mode prints by itself: the report prints without its window.
    const std::vector<std::string> titleTexts = OpenArray(titles, titlesHigh);
    const bool printOnly = std::ranges::find(titleTexts, SkipInquiryTitle) != titleTexts.end();
    auto* const report = library.Procedure<decltype(ZuReportN2)>(printOnly ? "ZuReportPrint" : "ZuReportN2");
    if (!report)
        throw std::runtime_error("Cannot load the report library " + FileNameText(libraryFile));

    const std::string text = WrittenGridFile(form, titles, titlesHigh, params, paramsHigh, sheetsPerPage);
    // The pictures of the grid's picture cells, by grid row; they stay ours until the preview returns.
    std::vector<std::string> pictures;
    for (int i = 0; i <= paramsHigh && params; ++i)
        if (const LedgerlensGrid* grid = LedgerlensFormGrid(form, params[i])) {
            pictures = RowPictures(grid);
            break;
        }
    std::vector<PagewrightPicture> images;
    for (const std::string& picture : pictures)
        images.push_back({picture.empty() ? nullptr : reinterpret_cast<const unsigned char*>(picture.data()),
                          static_cast<int>(picture.size())});

    // The report window deletes the file it shows; the folder goes when the preview returns, also with a
    // file the grouping view left behind.
    const PrivateFolder folder;
    const fs::path file = folder.Path() / ReportFileName;
    if (const int error = CreateNewFile(file, text, 0600); error != 0)
        Fail("Cannot write the grid file", file, error);
    report(FileNameText(file).c_str(), images.empty() ? nullptr : images.data(),
           static_cast<int>(images.size()) - 1);
}

void LoadIntoWorkbook(const LedgerlensForm* form, const char* const* titles, int titlesHigh,
                      const char* const* params, int paramsHigh, int sheetsPerPage)
{
    const fs::path loader = ResolveProgramPath(SpreadsheetLoader);
    if (!ProgramFileExists(SpreadsheetLoader))
        throw std::runtime_error(std::string(SpreadsheetLoader) + " does not exist");
    const std::string text =
        WrittenGridFile(form, titles, titlesHigh, params, paramsHigh, sheetsPerPage, GridFileFor::Loader);

    // The loader deletes the file once it has read it; its folder goes when the loader ends, however
    // it ends.
    PrivateFolder folder;
    const fs::path file = folder.Path() / WorkbookFileName;
    if (const int error = CreateNewFile(file, text, 0600); error != 0)
        Fail("Cannot write the grid file", file, error);
    StartProgramRemovingFile(fs::absolute(loader), {file.string()}, file);
    folder.Release();
}

// Only exceptions derived from std::exception leave a procedure.
template <class Action>
void Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        throw std::runtime_error("Unknown error in the bridge library");
    }
}

} // namespace

// The library's code is hidden; the export list names these two, which must be visible to be exported.
#define BRIDGE_PROCEDURE extern "C" __attribute__((visibility("default")))

BRIDGE_PROCEDURE void ZuReportGRIDByName(const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                         const char* const* Params, int ParamsHigh, const char* const*, int,
                                         int SheetsPerPage)
{
    Guarded([&] { PreviewGrid(Form, Titles, TitlesHigh, Params, ParamsHigh, SheetsPerPage); });
}

BRIDGE_PROCEDURE void SheetfeederByName(const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                        const char* const* Params, int ParamsHigh, const char* const*, int,
                                        int SheetsPerPage)
{
    Guarded([&] { LoadIntoWorkbook(Form, Titles, TitlesHigh, Params, ParamsHigh, SheetsPerPage); });
}
