#pragma once
// File names as the system writes them (Windows style, code page 949) turned into Linux paths.
#include <filesystem>
#include <string_view>

// Mapping alone, without looking at the disk: every "\" becomes "/" (".\X" is "./X"); a last component
// "X.exe" names the program file "X" and "X.dll" the library "libX.so" (the suffixes in any case).
// A bare "X.dll" stays bare, so dlopen searches the libraries as the system's library search did.
std::filesystem::path NativeFileName(std::string_view windowsName);

// NativeFileName, then, as Windows names ignore case: a component that does not exist as written is
// replaced by the entry of its folder that matches it regardless of case (the first by name when
// several do). Components that match nothing stay as written, so the result can name a file to create.
std::filesystem::path ResolvePath(std::string_view windowsName);

// True when the name resolves to a regular file or a link to one; folders, FIFOs and devices are no files.
bool FileExists(std::string_view windowsName);
