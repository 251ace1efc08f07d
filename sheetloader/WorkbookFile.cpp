/*
 * Decides where the sheet loader's workbook file goes and what opens it. WorkbookFolder takes the
 * folder from an environment variable or makes a new private folder under the temporary folder.
 * ReserveWorkbookFile turns a title into a name stem through WorkbookFileStem and claims the first
 * free numbered name by creating that file empty. OpenWorkbookFile hands the written file to the
 * program another environment variable names, or to a desktop callback. A file can only be
 * reserved in a folder that already exists.
 */
#include "WorkbookFile.h"

#include "Codec.h"
#include "FileError.h"
#include "FileWriting.h"
#include "Process.h"
#include "WindowsPath.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStemMax = 200;
constexpr int kMaxNumber = 9999;
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Trimmed(std::string text)
{
    // Only spaces are trimmed. Tabs have already become "_" in a stem, so they stay as that.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

fs::path WorkbookFolder()
{
    const std::string chosen = Environment("SHEETFEEDER_OUTPUT_DIR");
    if (!chosen.empty()) {
        std::error_code error;
        // The error code keeps the check from throwing: a path that cannot be examined counts as
        // no folder.
        if (!fs::is_directory(chosen, error))
            throw FileError("SHEETFEEDER_OUTPUT_DIR names no folder: " + FileNameText(chosen));
        return chosen;
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    // Falls back to /tmp when the temporary folder cannot be found. mkdtemp replaces the XXXXXX in
    // place and creates the folder for the owner alone, so pattern then holds the new folder's
    // name.
    std::string pattern = ((error ? fs::path("/tmp") : temp) / "Sheetfeeder-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw FileError("cannot make a folder for the workbook (" + FileNameText(pattern) + "): " + std::strerror(errno));
    return pattern;
}

std::string WorkbookFileStem(std::string_view title)
{
    // The title is converted first so the loop below sees UTF-8 characters; bytes that cannot be
    // read come back as the replacement character.
    const std::string utf8 = Cp949ToUtf8(title);
    std::string stem;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        // Each step takes one lead byte plus its 10xxxxxx continuation bytes, so a multibyte
        // character is kept or replaced whole.
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        const std::string_view character(utf8.data() + i, end - i);
        const auto first = static_cast<unsigned char>(character[0]);
        // Only the first byte is tested, so every multibyte character other than the replacement
        // is kept.
        if (character == kReplacement || first < 0x20 || first == 0x7F || first == '/')
            stem += '_';
        else
            stem.append(character);
        i = end;
    }
    stem = Trimmed(std::move(stem));
    if (stem.size() > kStemMax) {
        std::size_t cut = kStemMax;
        // Backs off over continuation bytes so the cut falls on a lead byte: if byte 200 is the
        // middle of a 3-byte character starting at 199, cut becomes 199 and that character is
        // dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem = Trimmed(stem.substr(0, cut));
    }
    // This runs after trimming, so a dot that only became leading once the blanks were dropped is
    // replaced too.
    if (!stem.empty() && stem[0] == '.')
        stem[0] = '_';
    return stem.empty() ? "Sheetfeeder" : stem;
}

fs::path ReserveWorkbookFile(const fs::path& folder, std::string_view title)
{
    const std::string stem = WorkbookFileStem(title);
    for (int number = 1; number <= kMaxNumber; ++number) {
        // Number 1 uses the bare stem, then "-2" up to "-9999": when "Sales.xlsx" is taken,
        // "Sales-2.xlsx" is tried next.
        const fs::path file = folder / (stem + (number == 1 ? "" : "-" + std::to_string(number)) + ".xlsx");
        const int error = CreateNewFile(file, {}, 0666);
        if (error == 0)
            return file;
        // EEXIST means the name is taken and the next number is tried; any other error ends the
        // search.
        if (error != EEXIST)
            throw FileError("cannot make the workbook file " + FileNameText(file) + ": " + std::strerror(error));
    }
    throw FileError("every name for the workbook " + FileNameText(stem) + " is taken in " + FileNameText(folder));
}

bool OpenWorkbookFile(const fs::path& file, const std::function<bool(const fs::path&)>& desktopOpen)
{
    const std::string program = Environment("SHEETFEEDER_OPEN");
    if (program == "none")
        return false;
    if (program.empty())
        return desktopOpen && desktopOpen(file);
    // Program arguments travel as code page 949; a path that does not survive that is not passed on.
    const std::string argument = FileNameText(file);
    // The path is converted to text and back; a path that comes back different is not passed on.
    if (FileSystemName(argument) != file)
        return false;
    return StartProgram(program, {argument});
}
