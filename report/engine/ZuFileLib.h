#pragma once
// Module ZuFileLib: appending lines to a text file that several windows, also of other programs, may
// add to at once (the grouping file). An append either lands whole or not at all.
#include <filesystem>
#include <string>
#include <string_view>

// Appends Line followed by CR LF, creating the file when it does not exist. True on success, false on
// any error (nothing is raised); after a failure the file holds what it held before.
bool AppendLineToFile(std::string_view Line, const std::filesystem::path& FileName);

// Appends Lines, whole lines each ended by CR LF, as one block under an exclusive lock, creating the
// file when it does not exist. A file whose last line has no line end gets CR LF first, so the block
// starts a line of its own. Only regular files are written; a link is never followed. On a failure the
// file is cut back to its length before the call and FileError (naming the file) is raised.
void AppendLinesToFile(std::string_view Lines, const std::filesystem::path& FileName);
