// One data-file line split and taken in by a grid with number and text masks, a computed column and
// totals: a value the intake cannot read raises its error, nothing else happens.
#include "FixedTextMetrics.h"
#include "ZuLib.h"
#include "ZuStringGrid.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    FixedTextMetrics metrics;
    TZuStringGrid grid;
    grid.SetTextMetrics(&metrics);
    grid.SetFixedCols(0);
    grid.SetColCount(6);
    grid.SetRowCount(2);
    const std::vector<std::string> masks{"X(10)", "9#,###.##", "Z#,###", "########", "<R>9,###", "9#,###.#"};
    grid.SetupColumns({}, masks);
    grid.SetColumnFormula(5, "(%1+%2)*%4/2");
    grid.SetTotalColumns(std::vector<int>{1, 2, -4, 5});
    grid.AddTotalLevel(std::vector<int>{0}, 0, "Sub #");
    grid.AddTotalLevel(std::vector<int>{-1}, 0, "All #");

    std::vector<std::string_view> fields(6);
    try {
        grid.SetRowCount(100);
        int row = grid.FixedRows();
        for (int copy = 0; copy < 2; ++copy) {
            const int count = SplitBySeparator(line, "^", fields);
            row = grid.AddTextRow(row, fields, std::min(count, grid.ColCount()) - 1);
        }
        grid.SetRowCount(row);
        grid.WriteFinalTotals(row);
    } catch (const std::exception&) {
    }
    return 0;
}
