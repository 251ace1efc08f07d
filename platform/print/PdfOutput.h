#pragma once
// Where the PDF printer's jobs are written: a folder or a file, from LEDGERLENS_PRINT_TO (the current
// folder when unset), until a print dialog's "print to file" names a file for the rest of the run.
//
// A job is written to a temporary file beside its destination and moved there only when it ended, so an
// aborted or failed job leaves no file and a reader never sees half a document.
// - Folder: each job a new file, its title made a file name, and a number: "Sales-1.pdf", "Sales-2.pdf".
//   An existing file is never replaced; the next free number is taken.
// - File: the first job of the run writes the file itself, later jobs "name-2.pdf", "name-3.pdf" beside it,
//   so a run's jobs never replace each other.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class PdfOutput {
public:
    // A folder when target ends in "/" or is an existing folder, else a file. Relative names are taken
    // against the current folder now.
    explicit PdfOutput(const std::filesystem::path& target);
    // LEDGERLENS_PRINT_TO, or the current folder.
    static PdfOutput FromEnvironment();

    bool IsFolder() const { return isFolder_; }
    const std::filesystem::path& Target() const { return target_; }
    // The folder the jobs' files go to.
    std::filesystem::path Folder() const;

    // A new empty temporary file in the destination's folder, created exclusively; EPrinter when it
    // cannot be created.
    std::filesystem::path CreateTemporary() const;
    // Moves a finished job's temporary file to the job's file and returns that file's name; the title
    // (code page 949) names it in a folder. EPrinter when it cannot be moved; the temporary is then removed.
    std::filesystem::path Publish(const std::filesystem::path& temporary, std::string_view title);

private:
    std::filesystem::path target_;
    bool isFolder_;
    int jobsPublished_ = 0;                 // file mode: jobs of this run so far
    std::map<std::string, int> nextNumber_; // folder mode: where to start looking, by file stem
};

// A new empty file, created exclusively in folder (never an existing one), readable as the user's files
// are; EPrinter when it cannot be created.
std::filesystem::path CreateExclusiveTemporary(const std::filesystem::path& folder);

// A title (code page 949) as a file name stem: UTF-8, without path separators, characters that other
// systems refuse, control characters and leading dots; cut to a length every file system takes;
// "print" when nothing is left.
std::string FileStemFromTitle(std::string_view title);

// The output in force for this run: from the environment when first asked.
PdfOutput& PdfOutputInForce();
// Puts a file or folder in force for the rest of the run. Naming the same target again keeps its count,
// so the run's earlier files are not replaced.
void UsePdfOutput(const std::filesystem::path& target);
