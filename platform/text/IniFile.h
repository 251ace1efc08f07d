#pragma once
// A Windows profile file (ini) in code page 949: "[section]" lines and "key=value" lines. Sections and
// keys are found regardless of case (ASCII letters; double-byte characters compare exactly); the first
// of several equal sections or keys counts. Text is kept as bytes, never converted.
#include "TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>

class IniFile {
public:
    // With LinkRule::Refuse a link in the file's place is no file to read: reading raises FileError.
    explicit IniFile(std::filesystem::path file, LinkRule links = LinkRule::Follow);

    // The value with blanks around it and enclosing quotes removed; defaultValue when the file, the
    // section or the key is missing. Throws FileError when the file exists but cannot be read.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Sets the value and writes the file at once, creating it when missing. Only the value of that key
    // changes (or one line, or a section and its line, is added with CR LF); every other byte stays.
    // The file is replaced in one step, so a failed write leaves the old file. Throws FileError.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string ReadContents() const;

    std::filesystem::path file_;
    LinkRule links_;
};
