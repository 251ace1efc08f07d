// Writing a grid of 100,000 rows by 10 columns (numbers and Hangul texts) to .xlsx: the loader's writer
// through the automation objects against bare libxlsxwriter in constant-memory mode writing the same
// cells with the same formats. Memory: the growth of the peak while writing, for two row counts.
#include "BenchSupport.h"
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "XLib.h"
#include "XlsxSink.h"
#include "ZuXLLib.h"
#include "Codec.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 10;

const char* const Companies[] = {
    "\xC7\xD1\xB1\xB9\xBB\xF3\xBB\xE7",
    "\xB4\xEB\xC7\xD1\xB9\xAB\xBF\xAA\xC1\xD6\xBD\xC4\xC8\xB8\xBB\xE7",
    "\xBC\xAD\xBF\xEF\xBB\xF3\xC8\xB8",
    "\x28\xC1\xD6\x29\xB9\xCC\xB7\xA1\xC0\xFC\xC0\xDA",
};
const char* const Contacts[] = {"\xC8\xAB\xB1\xE6\xB5\xBF", "\xB1\xE8\xC3\xB6\xBC\xF6", "\xC0\xCC\xBF\xB5\xC8\xF1"};
const char* const Masks[kColumns] = {"########", "####################", "##########", "9#,###,###", "9#,###.##",
                                     "####/##/##", "####################", "9#,###,###", "####", "9####"};

// The peak resident size is set back to the present one, so that the next reading shows what came since.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double MemoryKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size()));
    return 0;
}

std::string Grouped(long long value)
{
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The loader's grid as a sales export fills it: a header row and rows - 1 rows of ten columns.
struct SalesGrid {
    explicit SalesGrid(int rows);
    FixedTextMetrics metrics;
    LoaderGrid loaded;
};

SalesGrid::SalesGrid(int rows)
{
    TStringGrid& grid = loaded.StringGrid1;
    grid.SetTextMetrics(&metrics);
    loaded.Titles = {"MONTHLY SALES", "[ YEAR : 2003 ]", ""};
    loaded.Masks.assign(std::begin(Masks), std::end(Masks));
    grid.SetRowCount(rows);
    grid.SetColCount(kColumns);
    grid.SetFixedCols(0);
    grid.SetFont({.Name = "\xB1\xBC\xB8\xB2\xC3\xBC", .Size = 9});
    grid.SetCanvasFont(grid.Font());
    for (int c = 0; c < kColumns; ++c)
        grid.SetColWidths(c, 60 + 10 * c);
    std::mt19937 random(2003);
    std::vector<std::string> cells(kColumns);
    for (int c = 0; c < kColumns; ++c)
        cells[c] = "COLUMN " + std::to_string(c + 1);
    grid.WriteRow(0, cells);
    for (int r = 1; r < rows; ++r) {
        cells[0] = "C" + std::to_string(100000 + random() % 900000);
        cells[1] = Companies[random() % std::size(Companies)];
        cells[2] = Contacts[random() % std::size(Contacts)];
        cells[3] = Grouped(random() % 10'000'000);
        cells[4] = Grouped(random() % 100'000) + "." + std::to_string(10 + random() % 90);
        cells[5] = "2003/" + std::to_string(10 + random() % 3) + "/" + std::to_string(10 + random() % 18);
        cells[6] = std::string(Companies[random() % std::size(Companies)]) + " " + Contacts[random() % std::size(Contacts)];
        cells[7] = Grouped(random() % 1'000'000'000);
        cells[8] = std::to_string(random() % 10000);
        cells[9] = std::to_string(random() % 100000);
        grid.WriteRow(r, cells);
    }
}

void LoaderWriter(benchmark::State& state)
{
    StayOnOneCore();
    const int rows = static_cast<int>(state.range(0));
    const TempFolder folder("sheet_write");
    SalesGrid sales(rows);
    LoaderGrid& loaded = sales.loaded;
    double growth = 0;
    for (auto _ : state) {
        const double before = MemoryKilobytes("VmRSS:");
        ResetPeakMemory();
        XlsxSink sink(folder.Path() / "loader.xlsx", sales.metrics);
        ExportToExcel(sink, loaded);
        sink.Close();
        growth = MemoryKilobytes("VmHWM:") - before;
    }
    state.counters["cells"] = static_cast<double>(rows) * kColumns;
    state.counters["peak_growth_MB"] = growth / 1024;
}

// The same cells with the same formats, straight into libxlsxwriter: texts already UTF-8, numbers already
// numbers, formats made once.
void BareLibxlsxwriter(benchmark::State& state)
{
    StayOnOneCore();
    const int rows = static_cast<int>(state.range(0));
    const TempFolder folder("sheet_write");
    SalesGrid sales(rows);
    LoaderGrid& loaded = sales.loaded;
    const TStringGrid& grid = loaded.StringGrid1;
    struct Cell {
        bool number;
        double value;
        std::string text;
    };
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(rows) * kColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            double number = 0;
            const bool numeric = r > 0 && Masks[c][0] == '9' && CellNumber(grid.Cells(c, r), MaskNumberFormat(Masks[c]), number);
            cells.push_back({numeric, number, numeric ? std::string() : Cp949ToUtf8(grid.Cells(c, r))});
        }
    const std::string face = Cp949ToUtf8(grid.Font().Name);
    double growth = 0;
    for (auto _ : state) {
        const double before = MemoryKilobytes("VmRSS:");
        ResetPeakMemory();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const std::string file = (folder.Path() / "bare.xlsx").string();
        lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "1.MONTHLY SALES");
        workbook_add_worksheet(workbook, "2.MONTHLY SALES");
        workbook_add_worksheet(workbook, "3.MONTHLY SALES");
        auto make = [&](uint8_t align, const char* numberFormat, bool box) {
            lxw_format* format = workbook_add_format(workbook);
            format_set_align(format, align);
            if (numberFormat)
                format_set_num_format(format, numberFormat);
            format_set_font_name(format, face.c_str());
            format_set_font_size(format, 9);
            if (box) {
                format_set_left(format, LXW_BORDER_HAIR);
                format_set_right(format, LXW_BORDER_HAIR);
            }
            return format;
        };
        lxw_format* header = make(LXW_ALIGN_CENTER, "@", true);
        std::vector<lxw_format*> data(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            const bool numeric = Masks[c][0] == '9';
            data[c] = make(numeric ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT,
                           numeric ? MaskNumberFormat(Masks[c]).c_str() : "@", true);
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 8, nullptr);
        }
        lxw_format* title = make(LXW_ALIGN_CENTER, "@", false);
        worksheet_merge_range(sheet, 0, 0, 0, kColumns - 1, "MONTHLY SALES", title);
        worksheet_merge_range(sheet, 1, 0, 1, kColumns - 1, "[ YEAR : 2003 ]", title);
        worksheet_merge_range(sheet, 2, 0, 2, kColumns - 1, "", nullptr);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const Cell& cell = cells[static_cast<std::size_t>(r) * kColumns + c];
                lxw_format* format = r == 0 ? header : data[c];
                const auto row = static_cast<lxw_row_t>(r + 3);
                const auto col = static_cast<lxw_col_t>(c);
                if (cell.number)
                    worksheet_write_number(sheet, row, col, cell.value, format);
                else
                    worksheet_write_string(sheet, row, col, cell.text.c_str(), format);
            }
        worksheet_set_selection(sheet, static_cast<lxw_row_t>(rows + 2), 0, static_cast<lxw_row_t>(rows + 2), kColumns - 1);
        if (workbook_close(workbook) != LXW_NO_ERROR)
            state.SkipWithError("the workbook was not written");
        growth = MemoryKilobytes("VmHWM:") - before;
    }
    state.counters["cells"] = static_cast<double>(rows) * kColumns;
    state.counters["peak_growth_MB"] = growth / 1024;
}

BENCHMARK(BareLibxlsxwriter)->Arg(100'000)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoaderWriter)->Arg(100'000)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
