// The real programs, each a process of its own, against the bare limits on the same cells:
// - grid file to PDF: the report library printing a grid file through its entry point (print_grid_file)
//   against QPdfWriter drawing the same texts, rules and fills in the same fonts, page by page
//   (bare_pdf_pages);
// - grid file to xlsx: Sheetfeeder against libxlsxwriter in constant-memory mode writing the same cells
//   with one format per distinct format (bare_xlsx_cells).
// The grid file is the demonstration's orders report (DemoReport.h), written for the report library or
// for the loader. Each measurement is a fresh program: its time from start to exit and its peak memory
// (the child's ru_maxrss). The programs run in turn, round after round, and the summary gives medians
// with their spread and the ratio of each round's times; also of their processor times, which other
// work on a shared machine disturbs less than the times from start to exit.
//
//   end_to_end_bench [--rounds N] [--pdf | --xlsx] [ROWS...]
//
// Default: 5 rounds of both sides at 10000 and 100000 rows. --pdf or --xlsx measures one side only,
// for instance `end_to_end_bench --xlsx 1000000`. Run it from a Release build, pinned to two cores:
//   taskset -c 2,3 build-rel/bench/end_to_end_bench --rounds 5
// The cells of the bare workbook are read from the loader's own workbook with python3 and openpyxl
// (workbook_cells.py), once for each row count.
// This program stays small while it measures: the grid files and the bare pages are made by a run of
// its own (--prepare), since a child's peak memory counts the memory of the process that started it.
#include "BenchSupport.h"
#include "TempFolder.h"

#include "Application.h"
#include "DemoReport.h"
#include "PagewrightP.h"
#include "RecordedPages.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Which programs a run measures.
struct Sides {
    bool Pdf = true;
    bool Xlsx = true;
};

// --prepare ROWS FOLDER pdf|xlsx|both: for printing, FOLDER/report.grd and, from the pages the report
// window prints of it, FOLDER/pages.bin for the bare drawing, and prints the page count; for the
// loader, FOLDER/loader.grd.
int Prepare(int rows, const fs::path& folder, const std::string& sides)
{
    if (!EnsureApplication())
        return 1;
    if (sides != "pdf")
        std::ofstream(folder / "loader.grd", std::ios::binary) << DemoGridFileText(rows, GridFileFor::Loader);
    if (sides == "xlsx")
        return 0;
    const fs::path gridFile = folder / "report.grd";
    std::ofstream(gridFile, std::ios::binary) << DemoGridFileText(rows, GridFileFor::Report);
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

double MiB(const fs::path& file)
{
    return static_cast<double>(fs::file_size(file)) / (1024 * 1024);
}

void MeasureRows(int rows, int rounds, Sides sides, const std::string& self)
{
    const TempFolder folder("end_to_end");
    const std::vector<std::string> quiet = {"QT_QPA_PLATFORM=offscreen", "LEDGERLENS_BATCH=1"};
    const std::string prepared = sides.Pdf && sides.Xlsx ? "both" : sides.Pdf ? "pdf" : "xlsx";
    const std::string prepareOutput =
        RunProgram({self, "--prepare", std::to_string(rows), folder.Path().string(), prepared}, quiet, folder).Output;
    const int pages = sides.Pdf ? std::stoi(prepareOutput) : 0;
    const fs::path reportFile = folder / "report.grd";
    const fs::path loaderFile = folder / "loader.grd";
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
        figures.Add(name + " cpu s", run.ProcessorSeconds);
        figures.Add(name + " MiB", run.PeakMiB);
    };
    const auto noteRatio = [&figures](const std::string& work) {
        for (const std::string kind : {" s", " cpu s"})
            figures.Add(work + kind + " ratio", figures.Of(work + kind).back() / figures.Of("bare " + work + kind).back());
    };
    int barePages = 0;
    for (int round = 0; round < rounds; ++round) {
        // Both programs delete the grid file they were given.
        if (sides.Pdf) {
            EmptyFolder(printed);
            fs::copy_file(reportFile, run, fs::copy_options::overwrite_existing);
            note("pdf", RunProgram({PRINT_GRID_FILE, run.string()}, printing, folder));
            WrittenFile(printed);
            const ProgramRun bare =
                RunProgram({BARE_PDF_PAGES, (folder / "pages.bin").string(), (folder / "bare.pdf").string()}, quiet);
            note("bare pdf", bare);
            barePages = std::stoi(bare.Output);
            noteRatio("pdf");
        }
        if (sides.Xlsx) {
            EmptyFolder(written);
            fs::copy_file(loaderFile, run, fs::copy_options::overwrite_existing);
            note("xlsx", RunProgram({SHEETFEEDER, run.string()}, loading, folder));
            if (round == 0)
                RunProgram({"/usr/bin/python3", WORKBOOK_CELLS, WrittenFile(written).string(), cells.string()});
            note("bare xlsx", RunProgram({BARE_XLSX_CELLS, cells.string(), (folder / "bare.xlsx").string()}));
            noteRatio("xlsx");
        }
    }

    std::printf("%d rows, %d rounds, median (lowest-highest)\n", rows, rounds);
    const auto times = [&figures](const std::string& work, const char* system, const char* bare) {
        std::printf("    %s %s s, bare %s %s s, ratio %s; processor time %s s, bare %s s, ratio %s\n", system,
                    figures.Spread(work + " s").c_str(), bare, figures.Spread("bare " + work + " s").c_str(),
                    figures.Spread(work + " s ratio").c_str(), figures.Spread(work + " cpu s").c_str(),
                    figures.Spread("bare " + work + " cpu s").c_str(), figures.Spread(work + " cpu s ratio").c_str());
    };
    if (sides.Pdf) {
        std::printf("  grid file (%.1f MiB) -> PDF, %d pages (bare %d): peak %s MiB, bare %s MiB\n", MiB(reportFile),
                    pages, barePages, figures.Spread("pdf MiB", "%.0f").c_str(), figures.Spread("bare pdf MiB", "%.0f").c_str());
        times("pdf", "report library", "QPdfWriter");
    }
    if (sides.Xlsx) {
        std::printf("  grid file (%.1f MiB) -> xlsx: peak %s MiB (%.2f x the grid file), bare %s MiB\n", MiB(loaderFile),
                    figures.Spread("xlsx MiB", "%.0f").c_str(), figures.MedianOf("xlsx MiB") / MiB(loaderFile),
                    figures.Spread("bare xlsx MiB", "%.0f").c_str());
        times("xlsx", "Sheetfeeder", "libxlsxwriter");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 4 && arguments[0] == "--prepare")
            return Prepare(std::stoi(arguments[1]), arguments[2], arguments[3]);
        int rounds = 5;
        Sides sides;
        std::vector<int> rowCounts;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == "--rounds" && i + 1 < arguments.size())
                rounds = std::stoi(arguments[++i]);
            else if (arguments[i] == "--pdf")
                sides.Xlsx = false;
            else if (arguments[i] == "--xlsx")
                sides.Pdf = false;
            else if (!arguments[i].empty() && arguments[i][0] != '-')
                rowCounts.push_back(std::stoi(arguments[i]));
            else
                throw std::runtime_error("usage: end_to_end_bench [--rounds N] [--pdf | --xlsx] [ROWS...]");
        }
        if (rounds < 1 || std::ranges::any_of(rowCounts, [](int rows) { return rows < 1; }))
            throw std::runtime_error("rounds and rows are counted from 1");
        if (!sides.Pdf && !sides.Xlsx)
            throw std::runtime_error("--pdf and --xlsx exclude each other");
        if (rowCounts.empty())
            rowCounts = {10'000, 100'000};
        const std::string self = fs::canonical("/proc/self/exe").string();
        for (const int rows : rowCounts)
            MeasureRows(rows, rounds, sides, self);
    } catch (const std::exception& error) {
        std::cerr << "end_to_end_bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
