// The report's pages: paginating a long grid (rows a second), printing a whole report into a PDF
// against bare QPdfWriter drawing the same texts and rules, and rendering one page of a long report
// for the preview. On an A4 page at 600 pixels per inch, text measured with Qt's fonts.
#include "Codec.h"
#include "FontAliases.h"
#include "GridFileReader.h"
#include "PdfTestPrinter.h"
#include "ReportTestSupport.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

PrinterProbe A4Probe(Printer& printer)
{
    PrinterProbe probe;
    probe.PageWidthBase = printer.PageWidth();
    probe.PageHeightBase = printer.PageHeight();
    probe.RatioX = probe.RatioY = 600 / 96;
    return probe;
}

// rows data rows of columns columns under one header row, rowHeight screen pixels high.
ReportObject WideGrid(int rows, int columns, int rowHeight)
{
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header;
    for (int c = 0; c < columns; ++c)
        header.push_back(std::string("COL").append(std::to_string(c + 1)));
    cells.push_back(header);
    for (int r = 1; r <= rows; ++r) {
        std::vector<std::string> row;
        row.push_back(std::string("R").append(std::to_string(r)));
        for (int c = 1; c < columns; ++c)
            row.push_back(std::to_string(r * 37 + c * 1000));
        cells.push_back(row);
    }
    ReportObject grid = MakeGrid(cells, std::vector<int>(columns, 70), 1, rowHeight);
    for (int c = 1; c < columns; ++c)
        grid.CellAligns[c] = 3;
    return grid;
}

// A grid file of rows data rows of six columns under one header row, as a caller writes one.
void WriteGridFile(const QString& path, int rows)
{
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << "<TITLES>^BENCHMARK^SUBTITLE^\r\n<BEGINGRID>^" << rows + 1 << "\r\n";
    file << "<FONT>^" << Utf8ToCp949("굴림체") << "^9^^^^0\r\n<FIXED>^12632256^1^0\r\n";
    file << "<COLWIDTHS>^70^70^70^70^70^70\r\n<CELLALIGNS>^1^3^3^3^3^3\r\n<CELLMERGES>^-1^-1^-1^-1^-1^-1\r\n";
    file << "COL1^COL2^COL3^COL4^COL5^COL6^20\r\n";
    for (int r = 1; r <= rows; ++r) {
        file << 'R' << r;
        for (int c = 1; c < 6; ++c)
            file << '^' << r * 37 + c * 1000;
        file << "^20\r\n";
    }
    file << "<END>\r\n";
}

void BM_PaginateHundredThousandRows(benchmark::State& state)
{
    const int rows = 100'000;
    QTemporaryDir folder;
    WriteGridFile(folder.filePath("rows.grd"), rows);
    Report report;
    LoadGridFile(report, folder.filePath("rows.grd").toStdString());
    SizeObjectArrays(report);
    PdfTestPrinter printer(folder.filePath("unused.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ReportRenderer renderer(report, printer, A4Probe(printer), {}, FixedClockFrame());
        renderer.BuildPages();
        pages = renderer.PageTotal();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateHundredThousandRows)->Unit(benchmark::kMillisecond);

// The texts and rules of recorded pages, for the bare drawing.
struct BarePage {
    struct Text {
        QPointF at;
        QString text;
        int font;
    };
    std::vector<QLine> lines;
    std::vector<Text> texts;
};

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

void BM_ReportToPdfAgainstBareWriter(benchmark::State& state)
{
    PaginatedReport paginated(MakeReport(WideGrid(10'000, 6, 20)));
    QTemporaryDir& folder = paginated.folder;
    PdfTestPrinter& printer = paginated.printer;
    ReportRenderer& renderer = paginated.renderer;

    // The same texts and rules at the same places, read from the recorded pages.
    std::vector<BarePage> bare;
    std::vector<QFont> fonts;
    std::vector<TFont> seen;
    QtTextMetrics metrics(600);
    for (int page = 0; page < renderer.PageTotal(); ++page) {
        renderer.RenderPage(page, RenderMode::PageMetafile);
        BarePage out;
        int font = -1;
        for (const Recording::Op& op : renderer.TakePageMetafile()->Ops()) {
            if (const auto* change = std::get_if<Recording::FontChange>(&op)) {
                const auto known = std::find(seen.begin(), seen.end(), change->Font);
                font = static_cast<int>(known - seen.begin());
                if (known == seen.end()) {
                    seen.push_back(change->Font);
                    fonts.push_back(metrics.QtFont(change->Font));
                }
            } else if (const auto* line = std::get_if<Recording::Line>(&op)) {
                out.lines.emplace_back(line->From.X, line->From.Y, line->To.X, line->To.Y);
            } else if (const auto* text = std::get_if<Recording::TextLine>(&op)) {
                const int ascent = metrics.QtMetrics(seen[font]).ascent();
                out.texts.push_back({QPointF(text->At.X, text->At.Y + ascent), ToQString(text->Text), font});
            }
        }
        bare.push_back(std::move(out));
    }

    using Clock = std::chrono::steady_clock;
    double reportSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PrintAllPages(renderer, printer);
        const auto printed = Clock::now();
        {
            QPdfWriter writer(folder.filePath("bare.pdf"));
            writer.setResolution(600);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
            painter.setPen(QPen(Qt::black, 0));
            for (std::size_t page = 0; page < bare.size(); ++page) {
                if (page > 0)
                    writer.newPage();
                for (const QLine& line : bare[page].lines)
                    painter.drawLine(line);
                int font = -1;
                for (const BarePage::Text& text : bare[page].texts) {
                    if (text.font != font)
                        painter.setFont(fonts[font = text.font]);
                    painter.drawText(text.at, text.text);
                }
            }
        }
        const auto done = Clock::now();
        reportSeconds += std::chrono::duration<double>(printed - start).count();
        bareSeconds += std::chrono::duration<double>(done - printed).count();
        state.SetIterationTime(std::chrono::duration<double>(printed - start).count());
    }
    state.counters["pages"] = renderer.PageTotal();
    state.counters["bare_ms"] = 1000 * bareSeconds / state.iterations();
    state.counters["ratio"] = reportSeconds / bareSeconds;
}
BENCHMARK(BM_ReportToPdfAgainstBareWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderOnePageOfThousand(benchmark::State& state)
{
    // About 60 rows of 10 columns a page.
    PaginatedReport paginated(MakeReport(WideGrid(60'000, 10, 18)));
    ReportRenderer& renderer = paginated.renderer;
    const int page = static_cast<int>(state.range(0) * (renderer.PageTotal() - 1) / 100);
    for (auto _ : state) {
        renderer.RenderPage(page, RenderMode::PageMetafile);
        benchmark::DoNotOptimize(renderer.TakePageMetafile());
    }
    state.counters["pages"] = renderer.PageTotal();
    state.counters["rows/page"] = 60'000.0 / renderer.PageTotal();
}
BENCHMARK(BM_RenderOnePageOfThousand)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    InstallFontAliases();
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
