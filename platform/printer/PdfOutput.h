#pragma once
// Where the PDF printer's jobs are written: a folder or a file, from LEDGERLENS_PRINT_TO (the current
// folder when unset), until a print dialog's "print to file" names a file for the rest of the run.
//
// A job is drawn into a file of its own in a private folder (PrintJobFile) and moved to its destination
// only when it ended, so an aborted or failed job leaves no file, a reader never sees half a document,
// and no one else can read a job while it is drawn. No job ever replaces a file: each takes the first
// free name of its sequence.
// - Folder: each job a file named after its title and a number: "Sales-1.pdf", "Sales-2.pdf", ...
// - File: the file itself, then "name-2.pdf", "name-3.pdf" beside it.
#include <sys/types.h>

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

    // The file a job of this title (code page 949; a folder's files are named after it) would be
    // written to now: the first name of its sequence that is free.
    std::filesystem::path NextFile(std::string_view title) const;
    // Moves a finished job's file to the first free name of its sequence, never replacing a file, and
    // returns that name. EPrinter when it cannot be moved; the finished file is then removed.
    std::filesystem::path Publish(const std::filesystem::path& finished, std::string_view title);

private:
    // The sequence of a title's names: its key among the numbers tried, and its number-th name (from 1).
    std::string SequenceKey(std::string_view title) const;
    std::filesystem::path SequenceName(const std::string& key, int number) const;
    int FirstNumber(const std::string& key) const;

    std::filesystem::path target_;
    bool isFolder_;
    std::map<std::string, int> nextNumber_; // where each sequence goes on: the run's names before it are taken
};

// A print job's file while it is drawn: a new file that only the user may read (0600), in a new folder
// that only the user may enter, made in the given folder. The folder, and the file unless it was moved
// away, are removed when the object ends. EPrinter when either cannot be made.
class PrintJobFile {
public:
    explicit PrintJobFile(const std::filesystem::path& folder);
    ~PrintJobFile();
    PrintJobFile(const PrintJobFile&) = delete;
    PrintJobFile& operator=(const PrintJobFile&) = delete;

    const std::filesystem::path& Path() const { return file_; }
    // Gives the finished file the permissions of any new file of the user, before it is handed over.
    void GiveUsersMode() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    mode_t usersMode_ = 0600;
};

// The output in force for this run: from the environment when first asked.
PdfOutput& PdfOutputInForce();
// Puts a file or folder in force for the rest of the run. Naming the same target again keeps where its
// names go on.
void UsePdfOutput(const std::filesystem::path& target);
// The file the next job would be written to once target is put in force.
std::filesystem::path NextFileOnceInForce(const std::filesystem::path& target);
