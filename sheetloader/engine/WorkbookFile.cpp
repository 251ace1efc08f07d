#include "WorkbookFile.h"

#include "FileError.h"
#include "FileWriting.h"
#include "NewFileNames.h"
#include "Process.h"
#include "WindowsPath.h"
#include "XLib.h"
#include "XlsxSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumber = 9999;
constexpr char kDraftName[] = "workbook.xlsx";

std::function<void(const fs::path&)>& PlacingHook()
{
    static std::function<void(const fs::path&)> hook;
    return hook;
}

[[noreturn]] void ThrowFileError(const std::string& what, int error)
{
    throw FileError(what + ": " + ErrorText(error));
}

// A path that reaches Name inside the folder open as Fd, whatever happens to the folder's own name.
std::string ThroughDescriptor(int fd, std::string_view name)
{
    return "/proc/self/fd/" + std::to_string(fd) + "/" + std::string(name);
}

class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Take(-1); }
    // Holds Fd from now on, closing the one held before.
    void Take(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int Get() const { return fd_; }

private:
    int fd_ = -1;
};

// The workbook while it is written: a private folder (0700) inside the chosen folder, both held open, so
// that every later step goes through the descriptors and never through a name.
class WorkbookDraft {
public:
    explicit WorkbookDraft(const fs::path& folder) : folder_(folder)
    {
        folderFd_.Take(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folderFd_.Get() < 0)
            ThrowFileError("cannot open the folder for the workbook " + folder.string(), errno);
        fs::path draft;
        if (const int error = MakePrivateFolder(ThroughDescriptor(folderFd_.Get(), ""), ".Sheetfeeder-", draft); error != 0)
            ThrowFileError("cannot make a private folder in " + folder.string(), error);
        draftName_ = draft.filename().string();
        draftFd_.Take(::openat(folderFd_.Get(), draftName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (draftFd_.Get() < 0 || ::fstat(draftFd_.Get(), &status) != 0 || status.st_uid != ::geteuid() ||
            (status.st_mode & 0777) != 0700)
            throw FileError("the private folder " + (folder / draftName_).string() + " was changed by someone else");
    }

    WorkbookDraft(const WorkbookDraft&) = delete;
    WorkbookDraft& operator=(const WorkbookDraft&) = delete;

    // Removes the private folder with what is left in it; only the folder it made.
    ~WorkbookDraft()
    {
        if (draftFd_.Get() < 0)
            return;
        ::unlinkat(draftFd_.Get(), kDraftName, 0);
        struct stat made {}, there {};
        if (::fstat(draftFd_.Get(), &made) == 0 &&
            ::fstatat(folderFd_.Get(), draftName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            made.st_dev == there.st_dev && made.st_ino == there.st_ino)
            ::unlinkat(folderFd_.Get(), draftName_.c_str(), AT_REMOVEDIR);
    }

    // Where the workbook is written.
    std::string File() const { return ThroughDescriptor(draftFd_.Get(), kDraftName); }

    // Puts the written workbook in the folder under the first free name of the title's.
    fs::path Place(std::string_view title)
    {
        const std::string stem = FileStemFromTitle(title, "Sheetfeeder");
        for (int number = 1; number <= kMaxNumber; ++number) {
            std::string name = stem;
            if (number > 1)
                name += '-' + std::to_string(number);
            name += ".xlsx";
            if (PlacingHook())
                PlacingHook()(folder_ / name);
            const int error = PutInPlace(name);
            if (error == 0)
                return folder_ / name;
            if (error != EEXIST)
                ThrowFileError("cannot put the workbook in place as " + (folder_ / name).string(), error);
        }
        throw FileError("every name for the workbook " + stem + " is taken in " + folder_.string());
    }

private:
    int PutInPlace(const std::string& name) const
    {
        return MoveWithoutReplacing(draftFd_.Get(), kDraftName, folderFd_.Get(), name);
    }

    fs::path folder_;
    Descriptor folderFd_;
    std::string draftName_;
    Descriptor draftFd_;
};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

fs::path WorkbookFolder()
{
    const std::string chosen = Environment("SHEETFEEDER_OUTPUT_DIR");
    if (!chosen.empty()) {
        std::error_code error;
        if (!fs::is_directory(chosen, error))
            throw FileError("SHEETFEEDER_OUTPUT_DIR names no folder: " + FileNameText(chosen));
        return chosen;
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    fs::path made;
    if (const int failed = MakePrivateFolder(error ? fs::path("/tmp") : temp, "Sheetfeeder-", made); failed != 0)
        ThrowFileError("cannot make a folder for the workbook (" + FileNameText(made) + ")", failed);
    return made;
}

WrittenWorkbook WriteWorkbook(const LoaderGrid& loaded, const TextMetrics& metrics)
{
    WorkbookDraft draft(WorkbookFolder());
    XlsxSink sink(draft.File(), metrics);
    ExportToExcel(sink, loaded);
    sink.Close();
    WrittenWorkbook written;
    written.CutTexts = sink.CutTexts();
    written.FirstCutCell = sink.FirstCutCell();
    written.File = draft.Place(loaded.Titles.empty() ? std::string_view() : std::string_view(loaded.Titles[0]));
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
    if (!opening.Opened)
        opening.FailedProgram = program;
    return opening;
}
