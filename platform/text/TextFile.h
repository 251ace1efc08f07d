#pragma once
// Reading the system's text files. Lines come back as code page 949 bytes without their line ends.
// A last line without a line end is a line; an empty file has no lines.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whether a name that is a symbolic link is followed when a file is opened for reading. A file the
// system keeps for itself (its settings file) is read only when the name is the file itself.
enum class LinkRule { Follow, Refuse };

// The whole file. Only regular files are opened (never a FIFO or a device, which could block or have
// side effects). Throws FileError when the file is missing, not a regular file (with LinkRule::Refuse,
// a link is none), larger than mostBytes or cannot be read; the size is checked before anything is read.
std::string ReadFileBytes(const std::filesystem::path& file, LinkRule links = LinkRule::Follow,
                          std::size_t mostBytes = SIZE_MAX);

// Script and data files: CR LF or LF ends a line; a lone CR stays in the line.
std::vector<std::string> SplitTextLines(std::string_view bytes);
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);

// How lines end: Text as in SplitTextLines, Grid as in SplitGridLines.
enum class LineRules { Text, Grid };

// A text file read line by line, a block at a time, so that a large file is never held whole.
class TextLineReader {
public:
    // Opens the file as ReadFileBytes does and throws FileError alike.
    explicit TextLineReader(const std::filesystem::path& file, LineRules rules = LineRules::Text);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line, valid until the next call; false after the last line. Throws FileError when the
    // file cannot be read.
    bool NextLine(std::string_view& line);

private:
    void ReadMore();

    bool NextGridLine(std::string_view& line);

    std::filesystem::path file_;
    LineRules rules_;
    int fd_;
    std::string buffer_;
    std::size_t unreadStart_ = 0;
    std::size_t readEnd_ = 0;
    bool atEnd_ = false;
};

// Grid files: CR LF or a lone CR ends a line; a lone LF stays in the line; byte 26 ends the file.
std::vector<std::string> SplitGridLines(std::string_view bytes);
std::vector<std::string> ReadGridLines(const std::filesystem::path& file);
