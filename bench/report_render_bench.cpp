// The report engine's pages, on the demonstration's orders report (DemoReport.h): paginating a long grid
// (rows a second), printing a whole report into a PDF by the engine alone against the bare limit (QPdfWriter
// drawing the same texts, rules, fills and pictures in the same fonts, page by page), and rendering one
// page of a long report for the preview. On an A4 page at 600 pixels per inch, text measured with Qt's
// fonts. The report window's run, with its work for each page, is report_print_bench's.
#include "Application.h"
#include "BarePages.h"
#include "DemoReport.h"
#include "GridFileReader.h"
#include "PdfPrinter.h"
#include "PdfTestPrinter.h"
#include "RecordedPages.h"
#include "ReportTestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

PrinterProbe A4Probe(Printer& printer)
{
    PrinterProbe probe;
    probe.PageWidthBase = printer.PageWidth();
    probe.PageHeightBase = printer.PageHeight();
    probe.RatioX = probe.RatioY = PdfPrinter::kDefaultPixelsPerInch / 96;
    return probe;
}

// The demonstration's report of `rows` sale lines, read from its grid file.
Report DemoReport(int rows)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("demo.grd").toStdString();
    std::ofstream(file, std::ios::binary) << DemoGridFileText(rows, GridFileFor::Report);
    Report report;
    LoadGridFile(report, file);
    SizeObjectArrays(report);
    return report;
}

// A report paginated for the PDF printer.
struct PaginatedReport {
    explicit PaginatedReport(Report from)
        : report(std::move(from)), printer(folder.filePath("report.pdf")),
          renderer(report, printer, A4Probe(printer), {}, FixedClockFrame())
    {
        renderer.BuildPages();
    }
    QTemporaryDir folder;
    Report report;
    PdfTestPrinter printer;
    ReportRenderer renderer;
};

void BM_PaginateHundredThousandRows(benchmark::State& state)
{
    const int rows = 100'000;
    PaginatedReport paginated(DemoReport(rows));
    int pages = 0;
    for (auto _ : state) {
        ReportRenderer renderer(paginated.report, paginated.printer, A4Probe(paginated.printer), {}, FixedClockFrame());
        renderer.BuildPages();
        pages = renderer.PageTotal();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateHundredThousandRows)->Unit(benchmark::kMillisecond);

void BM_EngineToPdfAgainstBareWriter(benchmark::State& state)
{
    PaginatedReport paginated(DemoReport(10'000));
    QTemporaryDir& folder = paginated.folder;
    ReportRenderer& renderer = paginated.renderer;

    // The same pages for the bare drawing, as the engine records them.
    QByteArray pages;
    QBuffer buffer(&pages);
    buffer.open(QIODevice::WriteOnly);
    WriteRecordedPages(buffer, renderer.PageTotal(), [&renderer](int page) {
        renderer.RenderPage(page, RenderMode::PageMetafile);
        return *renderer.TakePageMetafile();
    });

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PrintAllPages(renderer, paginated.printer);
        const auto printed = Clock::now();
        QDataStream in(pages);
        DrawBarePages(in, folder.filePath("bare.pdf"));
        const auto done = Clock::now();
        engineSeconds += std::chrono::duration<double>(printed - start).count();
        bareSeconds += std::chrono::duration<double>(done - printed).count();
        state.SetIterationTime(std::chrono::duration<double>(printed - start).count());
    }
    state.counters["pages"] = renderer.PageTotal();
    state.counters["bare_ms"] = 1000 * bareSeconds / state.iterations();
    state.counters["ratio"] = engineSeconds / bareSeconds;
}
BENCHMARK(BM_EngineToPdfAgainstBareWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderOnePageOfThousand(benchmark::State& state)
{
    PaginatedReport paginated(DemoReport(15'000));
    ReportRenderer& renderer = paginated.renderer;
    const int page = static_cast<int>(state.range(0) * (renderer.PageTotal() - 1) / 100);
    for (auto _ : state) {
        renderer.RenderPage(page, RenderMode::PageMetafile);
        benchmark::DoNotOptimize(renderer.TakePageMetafile());
    }
    state.counters["pages"] = renderer.PageTotal();
}
BENCHMARK(BM_RenderOnePageOfThousand)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!EnsureApplication())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
