/*
 * Decides the file each finished PDF job goes to and moves it there without replacing anything. A
 * target is read once as a folder or a file. Each title (folder) or the one file (file mode) gives
 * a sequence of numbered names, and Publish tries them from a per-sequence counter that it
 * advances. PrintJobFile holds a job's file in a private folder until then. A process-wide
 * PdfOutput, made lazily or by UsePdfOutput, is what printers use by default.
 */
#include "PdfOutput.h"

#include "FileError.h"
#include "FileWriting.h"
#include "NewFileNames.h"
#include "WindowsPath.h"
#include "Printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Enough for any folder a person keeps; a folder that holds more is a fault, not a reason to loop on.
constexpr int kMaxNumbersTried = 1000000;

bool EndsWithSlash(const fs::path& path)
{
    const std::string& text = path.native();
    return !text.empty() && text.back() == '/';
}

// The finished file is removed before raising, so a failed publish leaves nothing behind.
[[noreturn]] void FailMove(const fs::path& finished, const fs::path& to, int error)
{
    ::unlink(finished.c_str());
    throw EPrinter("Cannot write the printed file " + FileNameText(to) + ": " + ErrorText(error));
}

// "name.pdf" becomes "name-2.pdf"; a name without ".pdf" gets the number at its end.
fs::path Numbered(const fs::path& file, int number)
{
    std::string name = file.filename().string();
    const std::string suffix = "-" + std::to_string(number);
    const std::size_t length = name.size();
    // The ".pdf" test ignores case by setting the 0x20 bit: "Sales.PDF" with 2 gives
    // "Sales-2.PDF", while "out" gives "out-2".
    if (length > 4 && (name[length - 4] == '.') && (name[length - 3] | 0x20) == 'p' && (name[length - 2] | 0x20) == 'd'
        && (name[length - 1] | 0x20) == 'f')
        name.insert(length - 4, suffix);
    else
        name += suffix;
    return file.parent_path() / name;
}

std::unique_ptr<PdfOutput>& OutputInForce()
{
    static std::unique_ptr<PdfOutput> output;
    return output;
}

} // namespace

PdfOutput::PdfOutput(const fs::path& target)
{
    std::error_code error;
    // An empty target, a trailing slash or an existing folder makes a folder; a folder check that
    // fails reads as a file.
    isFolder_ = target.empty() || EndsWithSlash(target) || fs::is_directory(target, error);
    target_ = fs::absolute(target.empty() ? fs::path(".") : target, error);
    // Without an absolute form the target is kept as given.
    if (error)
        target_ = target;
    // Normalising keeps a trailing slash as an empty last component, which Folder() allows for.
    if (isFolder_)
        target_ = target_.lexically_normal();
}

PdfOutput PdfOutput::FromEnvironment()
{
    const char* target = std::getenv("LEDGERLENS_PRINT_TO");
    // An unset or empty variable gives "./", a folder.
    return PdfOutput(target && *target ? fs::path(target) : fs::path("./"));
}

fs::path PdfOutput::Folder() const
{
    if (!isFolder_)
        return target_.parent_path();
    // A normalised "dir/" keeps an empty last component; the folder is the same.
    return target_.filename().empty() ? target_.parent_path() : target_;
}

std::string PdfOutput::SequenceKey(std::string_view title) const
{
    // In file mode every job shares one sequence under the empty key.
    return isFolder_ ? FileStemFromTitle(title, "print") : std::string();
}

fs::path PdfOutput::SequenceName(const std::string& key, int number) const
{
    if (isFolder_)
        return Folder() / (key + "-" + std::to_string(number) + ".pdf");
    // The file sequence starts with the target itself.
    return number == 1 ? target_ : Numbered(target_, number);
}

int PdfOutput::FirstNumber(const std::string& key) const
{
    const auto next = nextNumber_.find(key);
    return next == nextNumber_.end() ? 1 : next->second;
}

fs::path PdfOutput::NextFile(std::string_view title) const
{
    const std::string key = SequenceKey(title);
    const int first = FirstNumber(key);
    // Only reads: the counter stays put, so two calls with no Publish between give the same name.
    for (int number = first; number < first + kMaxNumbersTried; ++number) {
        const fs::path name = SequenceName(key, number);
        std::error_code error;
        // A link counts as taken, even one that leads nowhere.
        if (!fs::exists(fs::symlink_status(name, error)))
            return name;
    }
    // When every number tried is taken, the first name is returned though it exists.
    return SequenceName(key, first);
}

fs::path PdfOutput::Publish(const fs::path& finished, std::string_view title)
{
    const std::string key = SequenceKey(title);
    // next refers into the map, so each taken name and each success advance the sequence for the
    // run's later jobs. For example, with Sales-1 existing, the first job takes Sales-2 and the
    // next one starts trying at 3.
    int& next = nextNumber_.try_emplace(key, 1).first->second;
    const int first = next;
    for (; next < first + kMaxNumbersTried; ++next) {
        const fs::path to = SequenceName(key, next);
        const int error = MoveWithoutReplacing(AT_FDCWD, finished, AT_FDCWD, to);
        if (error == 0) {
            ++next;
            return to;
        }
        // Any error other than an existing name ends the job at once.
        if (error != EEXIST)
            FailMove(finished, to, error);
    }
    FailMove(finished, SequenceName(key, first), EEXIST);
}

PrintJobFile::PrintJobFile(const fs::path& folder)
{
    if (const int error = MakePrivateFolder(folder, ".ledgerlens-print-", folder_); error != 0)
        throw EPrinter("Cannot write in the folder " + FileNameText(folder) + ": " + ErrorText(error));
    file_ = folder_ / "job.pdf";
    // Made as any new file of the user, which tells the mode it gets once published; private until then.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    struct stat made {};
    if (fd < 0 || ::fstat(fd, &made) != 0 || ::fchmod(fd, 0600) != 0) {
        // errno is read first, since close, unlink and rmdir may change it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(file_.c_str());
        ::rmdir(folder_.c_str());
        throw EPrinter("Cannot write in the folder " + FileNameText(folder) + ": " + ErrorText(error));
    }
    ::close(fd);
    // The mode created with 0666 under the user's umask is kept for GiveUsersMode.
    usersMode_ = made.st_mode & 0777;
}

// The file goes first because rmdir removes only an empty folder; a file already moved away is
// simply not there.
PrintJobFile::~PrintJobFile()
{
    ::unlink(file_.c_str());
    ::rmdir(folder_.c_str());
}

void PrintJobFile::GiveUsersMode() const
{
    // Inside the private folder nobody else can put another file in its place.
    ::chmod(file_.c_str(), usersMode_);
}

PdfOutput& PdfOutputInForce()
{
    std::unique_ptr<PdfOutput>& output = OutputInForce();
    if (!output)
        output = std::make_unique<PdfOutput>(PdfOutput::FromEnvironment());
    return *output;
}

namespace {

bool InForce(const PdfOutput& named)
{
    const std::unique_ptr<PdfOutput>& output = OutputInForce();
    // The same target and kind count as the output in force, whose counters are then kept.
    return output && output->Target() == named.Target() && output->IsFolder() == named.IsFolder();
}

} // namespace

void UsePdfOutput(const fs::path& target)
{
    PdfOutput next(target);
    // A different target replaces the output in force and drops its counters.
    if (!InForce(next))
        OutputInForce() = std::make_unique<PdfOutput>(std::move(next));
}

fs::path NextFileOnceInForce(const fs::path& target)
{
    const PdfOutput named(target);
    // A target in force answers with its counters; any other starts its sequence at 1, with an
    // empty title as the key's source.
    return (InForce(named) ? *OutputInForce() : named).NextFile({});
}
