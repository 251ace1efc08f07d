#pragma once
// The offscreen platform's screen is 800 x 600 unless told otherwise; windows designed for a larger
// screen get one through the platform's screen configuration file. Call before the Qt application is made.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline bool UseOffscreenScreen(int width, int height)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string_view(platform) != "offscreen")
        return false;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("ledgerlens-screen-" + size + ".json");
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid());
    std::ofstream(part) << R"({"screens":[{"name":"Screen)" << size << R"(","x":0,"y":0,"width":)" << width
                        << R"(,"height":)" << height << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    std::filesystem::rename(part, file); // whole, also when test programs run side by side
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
    return true;
}
