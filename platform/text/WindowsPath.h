#pragma once
// File names as the system writes them (Windows style, code page 949) turned into Linux paths, and the
// one conversion between the system's code page 949 texts and file-system names (UTF-8).
#include <filesystem>
#include <string>
#include <string_view>

// A file-system name from code page 949 text, and the text of a file-system name for messages and
// program arguments. Names cross between the two only here: a name kept as a path is never rebuilt
// from its text (a character outside code page 949 becomes '?' in the text).
std::filesystem::path FileSystemName(std::string_view cp949);
std::string FileNameText(const std::filesystem::path& file);

// Mapping alone, without looking at the disk: every "\" becomes "/" (".\X" is "./X"). The name stays
// the one the caller gave: a file a caller names for reading, writing or deleting is never mapped.
std::filesystem::path NativeFileName(std::string_view windowsName);

// Where the system looks for a program or a library it starts or loads itself: NativeFileName, and a
// last component "X.exe" names the program file "X", "X.dll" the library "libX.so" (the suffixes in any
// case). A bare "X.dll" stays bare, so dlopen searches the libraries as the system's library search did.
std::filesystem::path ProgramFileName(std::string_view windowsName);

// NativeFileName, then, as Windows names ignore case: a component that does not exist as written is
// replaced by the entry of its folder that matches it regardless of case (the first by name when
// several do). Components that match nothing stay as written, so the result can name a file to create.
std::filesystem::path ResolvePath(std::string_view windowsName);
// The same over ProgramFileName.
std::filesystem::path ResolveProgramPath(std::string_view windowsName);

// True when the name resolves to a regular file or a link to one; folders, FIFOs and devices are no files.
bool FileExists(std::string_view windowsName);
// The same for a program or a library named as the system names them ("Sheetfeeder.exe").
bool ProgramFileExists(std::string_view windowsName);
