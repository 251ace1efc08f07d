// TZuStringGrid: loading a data file, one row per line.
#include "ZuStringGrid.h"

#include "TextFile.h"
#include "WindowsPath.h"
#include "ZuLib.h"

#include <algorithm>
#include <filesystem>

namespace {

// A line has room for this many fields; more are dropped.
constexpr int MaxLineFields = 513;
// The row count grows in steps so that the grid is not resized for every line.
constexpr int FirstRowStep = 10000;
constexpr int NextRowStep = 1000;
// Lines are split a slice of the file at a time, so that they are never all held as strings at once.
constexpr std::size_t SliceBytes = 1 << 16;

bool IsRepaintRow(int row) { return row == 100 || row == 200 || row == 300; }

} // namespace

void TZuStringGrid::LoadFromTextFile(std::string_view FileName, std::string_view Separator)
{
    const std::filesystem::path file = ResolvePath(FileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    const std::string bytes = ReadFileBytes(file);

    SetRowCount(FirstRowStep);
    int row = FixedRows();
    // Only fields that reach a column are needed; they count the same as with every slot.
    std::vector<std::string> fields(std::min(ColCount(), MaxLineFields));
    // The header row stays: the row count never drops to the fixed rows alone.
    const auto cutToRows = [this](int usedRows) { SetRowCount(std::max(usedRows, FixedRows() + 1)); };
    try {
        std::size_t sliceStart = 0;
        while (sliceStart < bytes.size()) {
            // A slice ends after a line feed, so it holds whole lines with their line ends.
            const std::size_t lineFeed = bytes.find('\n', sliceStart + SliceBytes);
            const std::size_t sliceEnd = lineFeed == std::string::npos ? bytes.size() : lineFeed + 1;
            const std::string_view slice = std::string_view(bytes).substr(sliceStart, sliceEnd - sliceStart);
            for (const std::string& line : SplitTextLines(slice)) {
                const int count = SplitBySeparator(line, Separator, fields);
                row = AddTextRow(row, fields, std::min(count, ColCount()) - 1);
                if (row > RowCount() - 1)
                    SetRowCount(RowCount() + NextRowStep);
                if (IsRepaintRow(row))
                    Refresh();
            }
            sliceStart = sliceEnd;
        }
    } catch (...) {
        // row is still the failing line's first row: the rows before it stay; no final totals.
        cutToRows(row);
        throw;
    }
    cutToRows(row);
    if (TotalsOn)
        WriteFinalTotals(row);
}
