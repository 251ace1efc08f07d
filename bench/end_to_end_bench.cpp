// The real programs, each a process of its own, against the bare limits on the same cells:
// - grid file to PDF: the report library printing a grid file through its entry point (print_grid_file)
//   against QPdfWriter drawing the same texts, rules and fills in the same fonts, page by page
//   (bare_pdf_pages);
// - grid file to xlsx: Sheetfeeder against libxlsxwriter in constant-memory mode writing the same cells
//   with one format per distinct format (bare_xlsx_cells).
// The grid file is the demonstration's orders report (DemoReport.h) at 10,000 and 100,000 rows. Each
// measurement is a fresh program: its time from start to exit and its peak memory. The four run in
// turn, round after round, and the summary gives medians with their spread.
//   end_to_end_bench [ROUNDS [ROWS...]]        (default: 3 rounds of 10000 and 100000 rows)
// The cells of the bare workbook are read from the loader's own workbook with python3 and openpyxl.
// This program stays small while it measures: the grid file and the bare pages are made by a run of
// its own (--prepare), since a child's peak memory counts the memory of the process that started it.
#include "BenchSupport.h"
#include "TempFolder.h"

#include "Application.h"
#include "DemoReport.h"
#include "PagewrightP.h"
#include "RecordedPages.h"

#include <QFile>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --prepare ROWS FOLDER: FOLDER/report.grd and, from the pages the report window prints of it,
// FOLDER/pages.bin for the bare drawing; prints the page count.
int Prepare(int rows, const fs::path& folder)
{
    if (!EnsureApplication())
        return 1;
    const fs::path gridFile = folder / "report.grd";
    std::ofstream(gridFile, std::ios::binary) << DemoGridFileText(rows);
    TReportForm form;
    form.LoadGridFile(gridFile);
    QFile pages(QString::fromStdString((folder / "pages.bin").string()));
    if (!form.HasPages() || !pages.open(QIODevice::WriteOnly) ||
        !WriteRecordedPages(pages, form.PageTotal(),
                            [&form](int page) { return *form.RenderAnyPage(page, RenderMode::PageMetafile); }))
        return 1;
    std::cout << form.PageTotal() << '\n';
    return 0;
}

// The only file a program wrote into Folder.
fs::path WrittenFile(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    if (files.size() != 1)
        throw std::runtime_error("expected one file in " + folder.string());
    return files.front();
}

void EmptyFolder(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void MeasureRows(int rows, int rounds, const std::string& self)
{
    const TempFolder folder("end_to_end");
    const std::vector<std::string> quiet = {"QT_QPA_PLATFORM=offscreen", "LEDGERLENS_BATCH=1"};
    const int pages = std::stoi(RunProgram({self, "--prepare", std::to_string(rows), folder.Path().string()}, quiet, folder).Output);
    const fs::path master = folder / "report.grd";
    const fs::path run = folder / "run.grd";
    const fs::path printed = folder / "printed";
    const fs::path written = folder / "written";
    const fs::path cells = folder / "cells.txt";

    std::vector<std::string> printing(quiet);
    printing.push_back("LEDGERLENS_PRINT_TO=" + (printed / "").string());
    std::vector<std::string> loading(quiet);
    loading.push_back("SHEETFEEDER_OUTPUT_DIR=" + written.string());
    loading.push_back("SHEETFEEDER_OPEN=none");

    Rounds figures;
    const auto note = [&figures](const std::string& name, const ProgramRun& run) {
        figures.Add(name + " s", run.Seconds);
        figures.Add(name + " MiB", run.PeakMiB);
    };
    int barePages = 0;
    for (int round = 0; round < rounds; ++round) {
        // Both programs delete the grid file they were given.
        EmptyFolder(printed);
        fs::copy_file(master, run, fs::copy_options::overwrite_existing);
        note("pdf", RunProgram({PRINT_GRID_FILE, run.string()}, printing, folder));
        WrittenFile(printed);
        const ProgramRun bare =
            RunProgram({BARE_PDF_PAGES, (folder / "pages.bin").string(), (folder / "bare.pdf").string()}, quiet);
        note("bare pdf", bare);
        barePages = std::stoi(bare.Output);

        EmptyFolder(written);
        fs::copy_file(master, run, fs::copy_options::overwrite_existing);
        note("xlsx", RunProgram({SHEETFEEDER, run.string()}, loading, folder));
        if (round == 0)
            RunProgram({"/usr/bin/python3", WORKBOOK_CELLS, WrittenFile(written).string(), cells.string()});
        note("bare xlsx", RunProgram({BARE_XLSX_CELLS, cells.string(), (folder / "bare.xlsx").string()}));
        for (const char* work : {"pdf", "xlsx"})
            figures.Add(std::string(work) + " ratio",
                        figures.Of(std::string(work) + " s").back() / figures.Of(std::string("bare ") + work + " s").back());
    }

    const double gridMiB = static_cast<double>(fs::file_size(master)) / (1024 * 1024);
    std::printf("%d rows (grid file %.1f MiB), %d rounds, median (lowest-highest)\n", rows, gridMiB, rounds);
    std::printf("  grid file -> PDF, %d pages (bare %d): report library %s s, bare QPdfWriter %s s, ratio %s; "
                "peak %s MiB, bare %s MiB\n",
                pages, barePages, figures.Spread("pdf s").c_str(), figures.Spread("bare pdf s").c_str(),
                figures.Spread("pdf ratio").c_str(), figures.Spread("pdf MiB", "%.0f").c_str(),
                figures.Spread("bare pdf MiB", "%.0f").c_str());
    std::printf("  grid file -> xlsx: Sheetfeeder %s s, bare libxlsxwriter %s s, ratio %s; peak %s MiB (%.2f x the "
                "grid file), bare %s MiB\n",
                figures.Spread("xlsx s").c_str(), figures.Spread("bare xlsx s").c_str(),
                figures.Spread("xlsx ratio").c_str(), figures.Spread("xlsx MiB", "%.0f").c_str(),
                figures.MedianOf("xlsx MiB") / gridMiB, figures.Spread("bare xlsx MiB", "%.0f").c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 4 && std::string(argv[1]) == "--prepare")
            return Prepare(std::stoi(argv[2]), argv[3]);
        const int rounds = argc > 1 ? std::stoi(argv[1]) : 3;
        std::vector<int> rowCounts;
        for (int i = 2; i < argc; ++i)
            rowCounts.push_back(std::stoi(argv[i]));
        if (rowCounts.empty())
            rowCounts = {10'000, 100'000};
        const std::string self = fs::canonical("/proc/self/exe").string();
        for (const int rows : rowCounts)
            MeasureRows(rows, rounds, self);
    } catch (const std::exception& error) {
        std::cerr << "end_to_end_bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
