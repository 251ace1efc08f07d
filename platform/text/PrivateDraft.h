#pragma once
// A file written in private before it is handed over: a new folder (0700) made inside the chosen
// folder, both held open, so that every later step goes through the descriptors and never through a
// name that someone else could change.
#include <filesystem>
#include <string>
#include <string_view>

class PrivateDraft {
public:
    // Makes the private folder, named Prefix and six random characters, in Folder, for the file
    // FileName. Purpose ("the workbook") words the errors. Throws FileError, naming the folder.
    PrivateDraft(const std::filesystem::path& folder, std::string_view prefix, std::string fileName,
                 std::string_view purpose);
    PrivateDraft(const PrivateDraft&) = delete;
    PrivateDraft& operator=(const PrivateDraft&) = delete;
    // Removes the private folder with the file if it is still there; only the folder it made.
    ~PrivateDraft();

    const std::filesystem::path& Folder() const { return folder_; }
    // Where the file is written.
    std::string File() const;
    // Moves the written file into the folder as Name, never replacing what is there: 0, or the errno
    // of what failed, EEXIST when the name is taken.
    int PutInPlace(const std::string& name) const;

private:
    class Descriptor {
    public:
        Descriptor() = default;
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        ~Descriptor() { Take(-1); }
        // Holds Fd from now on, closing the one held before.
        void Take(int fd);
        int Get() const { return fd_; }

    private:
        int fd_ = -1;
    };

    std::filesystem::path folder_;
    std::string fileName_;
    Descriptor folderFd_;
    std::string draftName_;
    Descriptor draftFd_;
};
