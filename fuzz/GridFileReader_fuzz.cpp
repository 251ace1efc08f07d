// Input: the bytes of a grid file. When it names a merge file, the same bytes are read as that file.
#include "GridFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Creates one temporary file the first time it is called and hands back the same path on every
// later run, so the file is never created twice. mkstemp creates the file and returns an open
// descriptor; only the name is kept, so the descriptor is closed at once. If creation fails the
// process aborts, because no run could go on without a file.
const std::filesystem::path& InputFile()
{
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridfile-fuzz-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        return std::filesystem::path(pattern);
    }();
    return file;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& file = InputFile();
    {
        // Mode "wb" truncates the file, so each run's bytes fully replace the ones before. A short
        // write or a failed close aborts, since the reader would otherwise see a partial file as
        // if it were the input.
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
            std::abort();
    }
    Report report;
    try {
        Check(LoadGridFile(report, file));
        // A loaded report may only have one, two or four sheets per page.
        Check(report.SheetsPerPage == 1 || report.SheetsPerPage == 2 || report.SheetsPerPage == 4);
        SizeObjectArrays(report);
        for (const ReportObject& object : report.Objects) {
            const bool grid = object.Kind == ReportObjectKind::Grid;
            // The kind decides which pointer is set: a grid object has only Grid and a width of
            // zero or more, and any other object has only List and a width of exactly zero.
            Check(grid ? object.Grid && !object.List && object.Width >= 0 : object.List && !object.Grid && object.Width == 0);
            if (grid)
                Check(object.HeaderFont.Size >= 1 && object.HeaderFont.Size <= 409 && object.Grid->Font().Size <= 409);
        }
        if (report.HasMergeFile) {
            // The merge file name points back at the same temporary file, so the same bytes are
            // parsed a second time, this time as a merge file.
            report.MergeFileName = file.string();
            ReadMergeFile(report);
        }
    } catch (const std::exception&) {
        // A fault in the file is reported, never a crash.
    }
    return 0;
}
