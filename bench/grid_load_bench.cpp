// Loading a large data file into the browse grid, with masks, a computed column and two total levels:
// lines a second on one core, and peak memory against the file's size.
#include "BenchSupport.h"
#include "FixedTextMetrics.h"
#include "ZuStringGrid.h"

#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// This is the number of lines written, and it is also the per-iteration count behind the lines/s
// rate.
constexpr int kLines = 1'000'000;
// The day moves on every 25 lines, so each date's sub-total group holds exactly 25 lines.
constexpr int kLinesADay = 25; // one sub-total group a sale date

// Company and contact names in code page 949, of different lengths.
const char* const Companies[] = {
    "\xC7\xD1\xB1\xB9\xBB\xF3\xBB\xE7",
    "\xB4\xEB\xC7\xD1\xB9\xAB\xBF\xAA\xC1\xD6\xBD\xC4\xC8\xB8\xBB\xE7",
    "\xBC\xAD\xBF\xEF\xBB\xF3\xC8\xB8",
    "\xBA\xCE\xBB\xEA\xC7\xD8\xBF\xEE",
    "\x28\xC1\xD6\x29\xB9\xCC\xB7\xA1\xC0\xFC\xC0\xDA",
    "\xB5\xBF\xB9\xE6\xBD\xC4\xC7\xB0",
    "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7",
    "\xBB\xF5\xC7\xD1\xB0\xC7\xBC\xB3\xBB\xEA\xBE\xF7",
    "\xC7\xAA\xB8\xA5\xC7\xCF\xB4\xC3\xBF\xA9\xC7\xE0\xBB\xE7",
    "\xC3\xBB\xBC\xD6",
};
const char* const Contacts[] = {
    "\xC8\xAB\xB1\xE6\xB5\xBF", "\xB1\xE8\xC3\xB6\xBC\xF6", "\xC0\xCC\xBF\xB5\xC8\xF1",
    "\xB9\xDA\xB9\xCE\xBC\xF6", "\xC3\xD6\xC1\xF6\xBF\xEC", "\xC1\xA4\xC7\xCF\xB4\xC3",
};

// Converts non-negative cents to text with two decimals. For example, 123456 gives "1234.56" and 5
// gives "0.05". The last two digits are written one by one, so the leading zero is kept.
std::string TwoDecimals(long long cents)
{
    std::string text = std::to_string(cents / 100) + ".";
    const long long rest = cents % 100;
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

// Lines of sale date, customer code, company, contact, amount of sale and amount paid, sorted by date.
void WriteDataFile(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary);
    std::mt19937 random(2003);
    int year = 2003, month = 1, day = 1;
    std::string line;
    for (int i = 0; i < kLines; ++i) {
        // Every 25th line after the first moves the day. A day past 28 rolls over to the month,
        // and a month past 12 rolls over to the year. Keeping days to 1-28 makes every date valid
        // in any month.
        if (i > 0 && i % kLinesADay == 0 && ++day > 28) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        // The sale is 100 to 10,000,099 cents. paid subtracts 0 to sale/2, so it lies between half
        // the sale and the full sale, and the balance column is never negative.
        const long long sale = 100 + random() % 10'000'000;
        const long long paid = sale - random() % (sale / 2 + 1);
        line.clear();
        // The date is written as eight digits, year*10000 + month*100 + day, to suit the
        // "####/##/##" mask. The customer code is "C" and six digits.
        line += std::to_string(year * 10000 + month * 100 + day);
        line += "^C";
        line += std::to_string(100000 + random() % 900000);
        line += '^';
        line += Companies[random() % std::size(Companies)];
        line += '^';
        line += Contacts[random() % std::size(Contacts)];
        // Fields are separated by '^', which LoadFromTextFile is given as the delimiter. Lines end
        // in CRLF; the binary stream writes them unchanged.
        line += '^' + TwoDecimals(sale) + '^' + TwoDecimals(paid) + "\r\n";
        out << line;
    }
    // The flush is checked, so a failed write stops the benchmark before anything is timed.
    if (!out.flush())
        throw std::runtime_error("cannot write the data file");
}

// Returns the process's peak resident size so far; it only grows over a run.
double PeakMemoryBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

// The grid has seven columns. BALANCE, column 6, comes from a formula over the amount columns.
// Columns 4-6 are totalled, with one level keyed on the sale date column and one on -1, labelled
// as the grand total.
void SetUpOrdersGrid(TZuStringGrid& grid, const TextMetrics& metrics)
{
    const std::vector<std::string> headers = {"SALE DATE", "CUST NO", "COMPANY", "CONTACT", "AMT of SALE",
                                              "AMT of PAID", "BALANCE"};
    const std::vector<std::string> masks = {"####/##/##", "########", "####################", "##########",
                                            "9#,###,###.##", "9#,###,###.##", "9#,###,###.##"};
    grid.SetTextMetrics(&metrics);
    grid.SetFixedCols(0);
    grid.SetColCount(static_cast<int>(headers.size()));
    grid.SetupColumns(headers, masks);
    grid.SetColumnFormula(6, "%4-%5");
    grid.SetTotalColumns(std::vector<int>{4, 5, 6});
    grid.AddTotalLevel(std::vector<int>{0}, 1, "S.TTL # CSTS");
    grid.AddTotalLevel(std::vector<int>{-1}, 0, "G.TTL # CSTS");
}

void LoadDataFile(benchmark::State& state)
{
    // The whole run is held to one core, so lines/s is one core's rate.
    StayOnOneCore();
    const TempFolder folder("grid_load");
    const auto file = folder.Path() / "DATA001.TXT";
    WriteDataFile(file);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(file));
    // This baseline is taken after the data file is written.
    const double memoryBefore = PeakMemoryBytes();
    const FixedTextMetrics metrics;
    int rows = 0;
    // Building, configuring and loading the grid are timed. Destroying it is paused out, so
    // freeing a million rows does not count against the load.
    for (auto _ : state) {
        auto grid = std::make_unique<TZuStringGrid>();
        SetUpOrdersGrid(*grid, metrics);
        grid->LoadFromTextFile(file.string(), "^");
        rows = grid->RowCount();
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    const double peak = PeakMemoryBytes();
    // An iteration-invariant rate multiplies kLines by the iterations and divides by elapsed time,
    // which gives lines per second.
    state.counters["lines/s"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["grid_rows"] = rows;
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["before_load_MB"] = memoryBefore / 1e6;
    // This compares the process peak, over the whole run, with the data file's size in bytes.
    state.counters["peak/file"] = peak / fileBytes;
}

// A single wall-clock iteration: one load is long, and the peak counter reflects that one load.
BENCHMARK(LoadDataFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
