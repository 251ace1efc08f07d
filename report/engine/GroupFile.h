#pragma once
// The grouping file: reports collected one after another into one grid file. The first report added
// is copied whole; every later one is appended without its title lines, so the collection shows the
// first report's titles and then the objects of every report in the order of adding.
#include <filesystem>

// Adds the grid file Shown to the grouping file GroupFile. Does nothing when Shown is gone or is the
// grouping file itself (under any name). The first add creates the grouping file exclusively and
// removes it again when the copy fails; later adds append one block that lands whole or not at all.
// Raises FileError, naming the file, when Shown cannot be read or the grouping file cannot be written.
void AddToGroupFile(const std::filesystem::path& Shown, const std::filesystem::path& GroupFile);

// Deletes the file when it is a regular file; a link is never followed. A failure is passed over.
void DeleteGroupFile(const std::filesystem::path& GroupFile);
