// Input: the bytes of a grid file, read by the loader. A file it takes, when small enough to write
// quickly, is written as a workbook too: the writer must never make the workbook refuse a call.
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "XLib.h"
#include "XlsxSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long long kWrittenCells = 2000;

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "loadergrid-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Lists the reader fills end with one empty element.
template <class List>
bool EndsEmpty(const List& list)
{
    return list.empty() || list.back().empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = Folder() / "input.grd";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
            std::abort();
    }
    const FixedTextMetrics metrics;
    LoaderGrid loaded;
    loaded.StringGrid1.SetTextMetrics(&metrics);
    try {
        LoadGridFile(file, loaded);
    } catch (const LoaderGridError&) {
        return 0; // a fault in the file is reported, never a crash
    }
    const TStringGrid& grid = loaded.StringGrid1;
    const long long rows = static_cast<long long>(loaded.Titles.size()) + grid.RowCount();
    Check(rows <= kLoaderMaxRows && grid.ColCount() <= GridFile::MaxGridColumns &&
          rows * grid.ColCount() <= kLoaderMaxCells);
    Check(EndsEmpty(loaded.Titles) && EndsEmpty(loaded.Masks) && EndsEmpty(loaded.Aligns));
    Check(loaded.CellLines.size() == static_cast<std::size_t>(grid.ColCount()));
    Check(loaded.Hint.empty() || loaded.Hint.starts_with("ALIGN:"));
    if (rows * grid.ColCount() <= kWrittenCells) {
        XlsxSink sink(Folder() / "output.xlsx", metrics);
        ExportToExcel(sink, loaded);
        sink.Close();
    }
    return 0;
}
