// The loader against hostile grid files: each shape is written to a file, then read and written as a
// workbook in a fresh process of this program, so that the peak resident size is that one run's. The
// parent prints the file's size, the child's peak, its time and how the run ended.
//
//   loader_hostile_bench                 every shape
//   loader_hostile_bench --load FILE     one run (the child)
#include "FixedTextMetrics.h"
#include "LoaderGrid.h"
#include "WorkbookFile.h"

#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

// This is passed to posix_spawn, so the child gets this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A child still running after this many seconds is killed, and its outcome says so.
constexpr int kChildSeconds = 300;

// The child: read the file and write its workbook beside it, as the loader does. The outcome goes to
// stdout.
int LoadOnce(const fs::path& file)
{
    // Any std::exception from loading or writing is reported as "refused", with the message cut to
    // 160 characters, and the child exits with 1. A crash is caught by the parent instead, through
    // the signal status.
    try {
        FixedTextMetrics metrics;
        LoaderGrid loaded;
        loaded.StringGrid1.SetTextMetrics(&metrics);
        LoadGridFile(file, loaded);
        ::setenv("SHEETFEEDER_OUTPUT_DIR", file.parent_path().c_str(), 1);
        // The workbook goes to the folder the environment variable set just above names, the
        // hostile file's own temporary folder.
        WriteWorkbook(loaded, metrics);
        // This line, or the refusal, is the child's whole stdout, which the parent uses as the
        // label.
        std::cout << "written, " << loaded.StringGrid1.RowCount() << " x " << loaded.StringGrid1.ColCount() << std::flush;
        return 0;
    } catch (const std::exception& error) {
        std::string text = error.what();
        std::cout << "refused: " << text.substr(0, 160) << std::flush;
        return 1;
    }
}

using Writer = std::function<void(std::ostream&)>;

// Streams text the given number of times, so building a multi-megabyte file never holds it whole
// in memory.
void Repeat(std::ostream& out, std::string_view text, long long times)
{
    for (long long i = 0; i < times; ++i)
        out << text;
}

struct Shape {
    const char* name;
    Writer write;
};

const std::string kCrLf = "\r\n";

const Shape kShapes[] = {
    {"lone_CRs_50MB", [](std::ostream& out) { Repeat(out, std::string(1000, '\r'), 50'000); }},
    {"lone_CRs_in_a_grid_10MB",
     [](std::ostream& out) {
         // The grid header declares 1048575 rows, but only bare carriage returns follow.
         out << "<BEGINGRID>^1048575\r\n";
         Repeat(out, std::string(1000, '\r'), 10'000);
     }},
    {"one_line_without_an_end_10MB", [](std::ostream& out) { Repeat(out, std::string(1000, 'x'), 10'000); }},
    {"million_rows_of_height_1_9MB",
     [](std::ostream& out) {
         out << "<BEGINGRID>^1000001\r\n<FIXED>^0^1^0\r\n<COLWIDTHS>^30^30\r\nA^B^1\r\n";
         Repeat(out, "ab^cd^1\r\n", 1'000'000);
         out << "<END>\r\n";
     }},
    {"100000_open_sections_with_a_list",
     [](std::ostream& out) { Repeat(out, "<BEGINGRID>^1\r\nx^1\r\n<BEGINLISTBOX>\r\nline\r\n", 100'000); }},
    {"16384_columns_10MB",
     [](std::ostream& out) {
         // Each row is 16384 "x" cells plus a closing field: 32,771 bytes. Three hundred rows come
         // to about 9.8 MB.
         out << "<BEGINGRID>^301\r\n<FIXED>^0^1^16383\r\n";
         std::string row;
         for (int c = 0; c < 16384; ++c)
             row += "x^";
         row += "1\r\n";
         Repeat(out, row, 300);
         out << "<END>\r\n";
     }},
    {"largest_extent_without_rows",
     [](std::ostream& out) { out << "<BEGINGRID>^1048575\r\n<FIXED>^0^1^16383\r\n<END>\r\n"; }},
    {"largest_extent_the_loader_writes",
     [](std::ostream& out) { out << "<BEGINGRID>^3050\r\n<FIXED>^0^1^16383\r\n<END>\r\n"; }},
    {"3000_titles_over_16384_columns",
     [](std::ostream& out) {
         out << "<TITLES>";
         Repeat(out, "^title", 3000);
         out << "\r\n<BEGINGRID>^1\r\n<FIXED>^0^0^16383\r\n<END>\r\n";
     }},
    {"one_10MB_cell",
     [](std::ostream& out) {
         out << "<BEGINGRID>^2\r\nhead^1\r\n";
         // The single cell is 10,000 × 1000 = 10,000,000 bytes, followed by the row's closing
         // field.
         Repeat(out, std::string(1000, 'x'), 10'000);
         out << "^1\r\n<END>\r\n";
     }},
    {"16384_titles_10MB",
     [](std::ostream& out) {
         out << "<TITLES>";
         // There are 16384 titles of 601 bytes each, about 9.8 MB, ahead of a two-row grid.
         Repeat(out, "^" + std::string(600, 't'), 16384);
         out << "\r\n<BEGINGRID>^2\r\nh^1\r\nv^1\r\n<END>\r\n";
     }},
};

struct ChildRun {
    double peakMB = 0;
    double seconds = 0;
    std::string outcome;
};

ChildRun RunChild(const fs::path& file)
{
    // The child's stdout is opened on outcome.txt, truncated for each run, and the parent reads it
    // back after the child ends.
    const fs::path output = file.parent_path() / "outcome.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // /proc/self/exe names this program's own file, so the child is the same binary running in
    // --load mode.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string load = "--load";
    std::string name = file.string();
    char* arguments[] = {self.data(), load.data(), name.data(), nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    // The clock starts before the spawn, so the reported time includes the new process's start-up.
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ) != 0)
        throw std::runtime_error("cannot start the child");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    bool killed = false;
    // The loop polls every 20 ms without blocking. Once the child is reaped, wait4 fills usage
    // with that child's own resource use. On timeout, SIGKILL and a blocking wait4 reap it, so its
    // peak is still reported.
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kChildSeconds)) {
            ::kill(child, SIGKILL);
            killed = true;
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss is in kilobytes on Linux; dividing by 1024 gives MiB.
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(output);
    // Reading up to a NUL takes the whole file, since the child writes no NUL.
    std::getline(in, run.outcome, '\0');
    // A timeout replaces whatever the child wrote. A signal is put ahead of any partial output.
    if (killed)
        run.outcome = "still running after " + std::to_string(kChildSeconds) + " s, killed";
    else if (WIFSIGNALED(status))
        run.outcome = std::string("ended by signal ") + ::strsignal(WTERMSIG(status)) + "; " + run.outcome;
    return run;
}

void HostileShape(benchmark::State& state, const Shape& shape)
{
    const TempFolder folder("loader_hostile");
    // Each shape gets its own temporary folder, so the workbook and outcome.txt of one run never
    // meet another's.
    const fs::path file = folder / "hostile.grd";
    {
        std::ofstream out(file, std::ios::binary);
        shape.write(out);
    }
    // The file is measured after the inner block has closed its stream, so its size is the final
    // one.
    const double fileMB = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    ChildRun run;
    for (auto _ : state) {
        run = RunChild(file);
        // Manual time records the child's wall time, measured by the parent, rather than the
        // benchmark thread's waiting.
        state.SetIterationTime(run.seconds);
    }
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = run.peakMB;
    state.SetLabel(run.outcome);
}

} // namespace

int main(int argc, char** argv)
{
    // The child path is checked before benchmark::Initialize, so a --load run never registers or
    // runs benchmarks.
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return LoadOnce(argv[2]);
    // Each shape runs exactly once, because each run starts a whole new process.
    for (const Shape& shape : kShapes)
        benchmark::RegisterBenchmark(shape.name, HostileShape, shape)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
