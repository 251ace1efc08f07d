#pragma once
// A program started for a temporary file that it reads: a watcher process of the starter's own waits
// for the program and then removes the file and its folder, however the program ends, also when the
// process that started it has ended first.
#include <filesystem>
#include <string>
#include <vector>

// Starts the regular file Program (an absolute name, never looked up in PATH, no shell) with Arguments,
// each one argument exactly as it stands, in a session of its own, and returns without waiting for it.
// Once it runs, File and the folder holding it (which must hold nothing else) are the watcher's to
// remove. Throws std::runtime_error naming the program when it cannot be started; the watcher, when
// there was one, removes them then too.
void StartProgramRemovingFile(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& file);
