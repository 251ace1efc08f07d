// Any lines run as a command script against a browse grid without a display: the run may end with its
// error, but never hangs, crashes or grows without bound.
#include "FixedTextMetrics.h"
#include "OffscreenScriptWindow.h"
#include "ScriptGridOnZuStringGrid.h"
#include "ScriptInterpreter.h"
#include "ZuStringGrid.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    FixedTextMetrics metrics;
    TZuStringGrid grid;
    grid.SetTextMetrics(&metrics);
    grid.SetColCount(50);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    OffscreenScriptWindow window;
    window.Host = TRect{10, 20, 300, 200};
    ScriptGridOnZuStringGrid scriptGrid(grid);
    std::string hostTitle = "Host";
    try {
        RunCommandScript(lines, window, scriptGrid, hostTitle);
        // A row through the set-up the script made: masks, formulas and totals at work.
        const std::vector<std::string_view> values(grid.ColCount(), "12.5");
        grid.SetRowCount(3);
        const int row = grid.AddTextRow(1, values, grid.ColCount() - 1);
        grid.SetRowCount(row + 1);
        grid.WriteFinalTotals(grid.RowCount());
    } catch (const std::exception&) {
    }
    return 0;
}
