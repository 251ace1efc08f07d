// TZuStringGrid: loading a data file, one row per line.
#include "ZuStringGrid.h"

#include "PlacedError.h"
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

bool IsRepaintRow(int row) { return row == 100 || row == 200 || row == 300; }

} // namespace

void TZuStringGrid::LoadFromTextFile(std::string_view FileName, std::string_view Separator)
{
    const std::filesystem::path file = ResolvePath(FileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    // Read a block at a time: the file is never held whole beside the grid it fills.
    TextLineReader lines(file);

    SetRowCount(FirstRowStep);
    int row = FixedRows();
    // Only fields that reach a column are needed; they count the same as with every slot. They are
    // viewed in the line, which stays until the next one is read.
    std::vector<std::string_view> fields(std::min(ColCount(), MaxLineFields));
    // The header row stays: the row count never drops to the fixed rows alone.
    const auto cutToRows = [this](int usedRows) { SetRowCount(std::max(usedRows, FixedRows() + 1)); };
    std::size_t lineNumber = 0;
    try {
        std::string_view line;
        while (lines.NextLine(line)) {
            ++lineNumber;
            const int count = SplitBySeparator(line, Separator, fields);
            row = AddTextRow(row, fields, std::min(count, ColCount()) - 1);
            IntakeCol = -1;
            if (row > RowCount() - 1)
                SetRowCount(RowCount() + NextRowStep);
            if (IsRepaintRow(row))
                Refresh();
        }
    } catch (...) {
        // row is still the failing line's first row: the rows before it stay; no final totals.
        cutToRows(row);
        const std::string place = std::string(FileName) + ", line " + std::to_string(lineNumber) + IntakeColumnPlace();
        try {
            throw;
        } catch (const std::exception& error) {
            throw PlacedError(error.what(), place);
        }
    }
    cutToRows(row);
    if (TotalsOn)
        WriteFinalTotals(row);
}
