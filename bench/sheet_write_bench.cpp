// Writing a grid of 100,000 (and 50,000) rows by 10 columns (numbers and Hangul texts) to .xlsx: the
// loader's writer through the automation objects against bare libxlsxwriter in constant-memory mode
// writing the same cells with one format object per distinct format. Each measurement is a fresh run
// of this program that builds the grid and writes it once: the time of the writing, and the peak
// memory of the whole program, the grid's included. The two take turns, round after round.
//   sheet_write_bench [ROUNDS]
#include "BenchSupport.h"
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "XLib.h"
#include "XlsxSink.h"
#include "ZuXLLib.h"
#include "Codec.h"
#include "TempFolder.h"

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The number of columns in every grid row; Masks and both writers' column loops depend on it.
constexpr int kColumns = 10;

// Two of these texts are picked at random for each data row, one for column 1 and one as the first
// part of column 6.
const char* const Companies[] = {
    "\xC7\xD1\xB1\xB9\xBB\xF3\xBB\xE7",
    "\xB4\xEB\xC7\xD1\xB9\xAB\xBF\xAA\xC1\xD6\xBD\xC4\xC8\xB8\xBB\xE7",
    "\xBC\xAD\xBF\xEF\xBB\xF3\xC8\xB8",
    "\x28\xC1\xD6\x29\xB9\xCC\xB7\xA1\xC0\xFC\xC0\xDA",
};
const char* const Contacts[] = {"\xC8\xAB\xB1\xE6\xB5\xBF", "\xB1\xE8\xC3\xB6\xBC\xF6", "\xC0\xCC\xBF\xB5\xC8\xF1"};
// One mask per column. The bare writer treats a mask whose first character is '9' as numeric, so
// only columns 3, 4, 7 and 9 can become numbers; the others are always written as text.
const char* const Masks[kColumns] = {"########", "####################", "##########", "9#,###,###", "9#,###.##",
                                     "####/##/##", "####################", "9#,###,###", "####", "9####"};

// Inserts a comma every three digits, counting from the right. For example, 1234567 has 7 digits:
// a comma goes in at 4, giving "1234,567", then at 1, giving "1,234,567".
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

// Both measurements build this grid from the same seed, so every process fills identical cells.
SalesGrid::SalesGrid(int rows)
{
    TStringGrid& grid = loaded.StringGrid1;
    grid.SetTextMetrics(&metrics);
    loaded.Titles = {"MONTHLY SALES", "[ YEAR : 2003 ]", ""};
    loaded.Masks.assign(std::begin(Masks), std::end(Masks));
    grid.SetRowCount(rows);
    grid.SetColCount(kColumns);
    grid.SetFixedCols(0);
    grid.SetFont({.Name = GulimChe, .Size = 9});
    grid.SetCanvasFont(grid.Font());
    for (int c = 0; c < kColumns; ++c)
        grid.SetColWidths(c, 60 + 10 * c);
    // A fixed seed makes each run's random cells the same, so the two writers' timings compare
    // like with like.
    std::mt19937 random(2003);
    std::vector<std::string> cells(kColumns);
    for (int c = 0; c < kColumns; ++c)
        cells[c] = "COLUMN " + std::to_string(c + 1);
    grid.WriteRow(0, cells);
    for (int r = 1; r < rows; ++r) {
        // The number is 100000 plus a value below 900000, so the cell is always "C" followed by
        // six digits.
        cells[0] = "C" + std::to_string(100000 + random() % 900000);
        cells[1] = Companies[random() % std::size(Companies)];
        cells[2] = Contacts[random() % std::size(Contacts)];
        cells[3] = Grouped(random() % 10'000'000);
        cells[4] = Grouped(random() % 100'000) + "." + std::to_string(10 + random() % 90);
        // The month runs from 10 to 12 and the day from 10 to 27, so each date has the fixed width
        // the column's "####/##/##" mask expects.
        cells[5] = "2003/" + std::to_string(10 + random() % 3) + "/" + std::to_string(10 + random() % 18);
        cells[6] = std::string(Companies[random() % std::size(Companies)]) + " " + Contacts[random() % std::size(Contacts)];
        cells[7] = Grouped(random() % 1'000'000'000);
        cells[8] = std::to_string(random() % 10000);
        cells[9] = std::to_string(random() % 100000);
        grid.WriteRow(r, cells);
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The loader's writer: the seconds it takes.
double LoaderWriter(int rows, const std::filesystem::path& folder)
{
    // The grid is built before the clock starts, so only the writing is timed, but the grid's
    // memory still counts toward the process's peak.
    SalesGrid sales(rows);
    const auto start = std::chrono::steady_clock::now();
    // The sink is opened after the start mark, so its setup and the Close that finishes the file
    // are both timed.
    XlsxSink sink(folder / "loader.xlsx", sales.metrics);
    ExportToExcel(sink, sales.loaded);
    sink.Close();
    return SecondsSince(start);
}

// The same cells with the same formats, straight into libxlsxwriter: each text made UTF-8 and each number
// read as it is written, one format object for each distinct format.
double BareLibxlsxwriter(int rows, const std::filesystem::path& folder)
{
    SalesGrid sales(rows);
    const TStringGrid& grid = sales.loaded.StringGrid1;
    // The font name is converted once, outside the timing, and every format reuses it.
    const std::string face = Cp949ToUtf8(grid.Font().Name);
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter flushes rows as they are written, so cells must come
    // in row order. The titles in rows 0 to 2 go first, and then the data from row 3 onward, row
    // by row.
    options.constant_memory = LXW_TRUE;
    const std::string file = (folder / "bare.xlsx").string();
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "1.MONTHLY SALES");
    workbook_add_worksheet(workbook, "2.MONTHLY SALES");
    workbook_add_worksheet(workbook, "3.MONTHLY SALES");
    // Keyed by alignment, number format and border. The header and the titles share alignment and
    // "@" but differ in border, so they get two formats. Columns 3 and 7 share one mask and
    // therefore one format.
    std::map<std::tuple<uint8_t, std::string, bool>, lxw_format*> formats;
    auto format = [&](uint8_t align, const std::string& numberFormat, bool box) {
        // operator[] inserts a null pointer for a new key, so a null here means that combination
        // has not been made yet.
        lxw_format*& made = formats[{align, numberFormat, box}];
        if (made)
            return made;
        made = workbook_add_format(workbook);
        format_set_align(made, align);
        format_set_num_format(made, numberFormat.c_str());
        format_set_font_name(made, face.c_str());
        format_set_font_size(made, 9);
        if (box) {
            format_set_left(made, LXW_BORDER_HAIR);
            format_set_right(made, LXW_BORDER_HAIR);
        }
        return made;
    };
    lxw_format* header = format(LXW_ALIGN_CENTER, "@", true);
    std::vector<lxw_format*> data(kColumns);
    std::vector<std::string> numberFormats(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        const bool numeric = Masks[c][0] == '9';
        numberFormats[c] = numeric ? MaskNumberFormat(Masks[c]) : "@";
        data[c] = format(numeric ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT, numberFormats[c], true);
        // Every column gets width 8 and no column format; the cells carry their own formats.
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 8, nullptr);
    }
    lxw_format* title = format(LXW_ALIGN_CENTER, "@", false);
    // Each title spans columns 0 to 9 of its row; row 2 is an empty merge with no format.
    worksheet_merge_range(sheet, 0, 0, 0, kColumns - 1, "MONTHLY SALES", title);
    worksheet_merge_range(sheet, 1, 0, 1, kColumns - 1, "[ YEAR : 2003 ]", title);
    worksheet_merge_range(sheet, 2, 0, 2, kColumns - 1, "", nullptr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // The grid is indexed column first.
            const std::string_view text = grid.Cells(c, r);
            const auto row = static_cast<lxw_row_t>(r + 3);
            const auto col = static_cast<lxw_col_t>(c);
            double number = 0;
            // Row 0 is always written as a header string. A data cell in a numeric column becomes
            // a number only if CellNumber parses it; anything else falls back to a UTF-8 string
            // with the column's format.
            if (r > 0 && Masks[c][0] == '9' && CellNumber(text, numberFormats[c], number))
                worksheet_write_number(sheet, row, col, number, data[c]);
            else
                worksheet_write_string(sheet, row, col, Cp949ToUtf8(text).c_str(), r == 0 ? header : data[c]);
        }
    // The last data row is (rows - 1) + 3, which equals rows + 2.
    worksheet_set_selection(sheet, static_cast<lxw_row_t>(rows + 2), 0, static_cast<lxw_row_t>(rows + 2), kColumns - 1);
    // Errors are only reported at close. Throwing here makes the child exit with status 1 instead
    // of printing a time.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw std::runtime_error("the workbook was not written");
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // A measurement: sheet_write_bench --loader|--bare ROWS prints the seconds of its writing.
        if (argc == 3) {
            // Each measurement gets its own temporary folder for its output file.
            const TempFolder folder("sheet_write");
            const int rows = std::stoi(argv[2]);
            const std::string writer = argv[1];
            if (writer != "--loader" && writer != "--bare")
                throw std::runtime_error("unknown writer " + writer);
            // Only the seconds go to standard output, because the parent reads this text back with
            // stod.
            std::printf("%.6f\n", writer == "--loader" ? LoaderWriter(rows, folder) : BareLibxlsxwriter(rows, folder));
            return 0;
        }
        // Without an argument, 3 rounds are run.
        const int rounds = argc > 1 ? std::stoi(argv[1]) : 3;
        // The program reruns itself, so each measurement's peak memory belongs to one process and
        // one writer only.
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        for (const int rows : {100'000, 50'000}) {
            Rounds figures;
            for (int round = 0; round < rounds; ++round) {
                // The two writers alternate within each round, so drift over the run affects both.
                for (const char* writer : {"--loader", "--bare"}) {
                    const ProgramRun run = RunProgram({self, writer, std::to_string(rows)});
                    figures.Add(std::string(writer) + " s", std::stod(run.Output));
                    figures.Add(std::string(writer) + " MiB", run.PeakMiB);
                }
                // The ratio divides this round's loader time by its bare time, taking the last
                // value just added for each.
                figures.Add("ratio", figures.Of("--loader s").back() / figures.Of("--bare s").back());
            }
            // Spread gives the median with the lowest and highest; the memory figures use "%.0f".
            std::printf("%d rows x %d columns, %d rounds, median (lowest-highest): loader's writer %s s, bare "
                        "libxlsxwriter %s s, ratio %s; whole program's peak %s MiB, bare %s MiB\n",
                        rows, kColumns, rounds, figures.Spread("--loader s").c_str(), figures.Spread("--bare s").c_str(),
                        figures.Spread("ratio").c_str(), figures.Spread("--loader MiB", "%.0f").c_str(),
                        figures.Spread("--bare MiB", "%.0f").c_str());
            // Flushing makes each row count's line appear before the next batch of child runs
            // starts.
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        // Any failure, including a bad argument to stoi, ends up here.
        std::fprintf(stderr, "sheet_write_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
