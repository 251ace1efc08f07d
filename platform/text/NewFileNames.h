#pragma once
// Naming the files the system writes for a person to find: a title made a file name, and a finished
// file moved to a name without ever replacing a file that is there.
#include <filesystem>
#include <string>
#include <string_view>

// A title (code page 949) as a file name stem in UTF-8: the folder separator, the characters other
// systems refuse (\ : * ? " < > |), control characters and unreadable bytes become "_"; leading dots and
// blanks and trailing blanks go; at most 200 bytes, a length every file system takes, cut between
// characters. Fallback when nothing is left.
std::string FileStemFromTitle(std::string_view title, std::string_view fallback);

// Renames From, in the folder open as FromFolder (AT_FDCWD: the current one), to To in ToFolder, never
// replacing a file or a link there: 0, or the errno of what failed, EEXIST when the name is taken.
// Where the file system has no such rename, a new link is made and the old name removed.
int MoveWithoutReplacing(int fromFolder, const std::filesystem::path& from, int toFolder,
                         const std::filesystem::path& to);
