#pragma once
// A new private folder under the system's temporary folder, for tests that need files of their own.
// The test removes it when it is done.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

inline std::filesystem::path MakeTempFolder(std::string_view prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder for " + std::string(prefix));
    return pattern;
}
