#pragma once
// Starting another program as the system starts its call program: the program file and an argument
// vector, with no shell between them and no search of PATH, and nobody waiting for the program.
#include <filesystem>
#include <string>
#include <vector>

// Starts the regular file Program (a relative name counts from the current folder; it is never looked
// up in PATH) with Arguments, code page 949 texts that each reach the program as one argument exactly
// as they stand: no shell reads them. The program runs on by itself and is not left behind as a zombie.
// False when Program is no regular file or could not be started; nothing is shown.
bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
