// A program for the tests that start programs: writes the arguments it was started with, each followed
// by a NUL byte, to the file that ARGUMENT_WRITER_OUTPUT names. The file is written beside and renamed,
// so that a test sees it whole or not at all. ARGUMENT_WRITER_DELAY_MS makes it wait that long first.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* output = std::getenv("ARGUMENT_WRITER_OUTPUT");
    if (!output)
        return 2;
    if (const char* delay = std::getenv("ARGUMENT_WRITER_DELAY_MS")) {
        int milliseconds = 0;
        std::from_chars(delay, delay + std::strlen(delay), milliseconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    const std::string partial = std::string(output) + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            file << argv[i] << '\0';
        if (!file)
            return 1;
    }
    return std::rename(partial.c_str(), output) == 0 ? 0 : 1;
}
