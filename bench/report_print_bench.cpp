// The report window's printing and preview on the demonstration's orders report (DemoReport.h): about
// 1,000 pages printed to PDF through the window's print run, with its work for each page (the progress
// panel and the event pump), against the bare limit, QPdfWriter drawing the same texts, rules, fills and
// pictures in the same fonts, page by page; and page turns in the preview at the first fit.
#include "Application.h"
#include "BarePages.h"
#include "DemoReport.h"
#include "MessageService.h"
#include "PagewrightP.h"
#include "PdfOutput.h"
#include "PdfPrinter.h"
#include "RecordedPages.h"
#include "ScriptedPrintDialogs.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The demonstration's report takes about 15 sale lines a page.
constexpr int kRowsAPage = 15;

class QuietMessages : public MessageService {
public:
    void ShowMessage(std::string_view) override {}
    void ShowError(std::string_view text) override { throw std::runtime_error(std::string(text)); }
};


// The window with the demonstration's report of about `pages` pages laid out, printing PDF files into
// folder.
struct LoadedWindow {
    explicit LoadedWindow(const fs::path& folder, int pages) : output(folder / "")
    {
        SetPrinterSelector(
            [this] { return std::make_unique<PdfPrinter>(PdfPrinter::DefaultLayout(), PdfPrinter::kDefaultPixelsPerInch, &output); });
        const fs::path file = folder / "demo.grd";
        std::ofstream(file, std::ios::binary) << DemoGridFileText(pages * kRowsAPage, GridFileFor::Report);
        form.LoadGridFile(file);
        if (!form.HasPages())
            throw std::runtime_error("the report has no pages");
    }
    ~LoadedWindow() { SetPrinterSelector({}); }
    PdfOutput output;
    TReportForm form;
};

void PrintRunAgainstBareWriter(benchmark::State& state)
{
    QuietMessages messages;
    const MessageService* previous = SetMessageService(&messages);
    const TempFolder folder("report_print");
    LoadedWindow window(folder.Path(), 1'000);
    TReportForm& form = window.form;
    const int pages = form.PageTotal();
    // The same pages for the bare drawing, as the window records them.
    QByteArray recorded;
    QBuffer buffer(&recorded);
    buffer.open(QIODevice::WriteOnly);
    WriteRecordedPages(buffer, pages, [&form](int page) { return *form.RenderAnyPage(page, RenderMode::PageMetafile); });

    double printSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        // The window's run: page range from the dialog, each page drawn on the printer's canvas.
        ScriptedPrintDialogs dialogs;
        dialogs.Answers.push_back({true, TPrintRange::prAllPages});
        const auto start = std::chrono::steady_clock::now();
        form.PrintOutButton->click();
        const auto printed = std::chrono::steady_clock::now();
        QDataStream in(recorded);
        DrawBarePages(in, QString::fromStdString((folder.Path() / "bare.pdf").string()));
        const auto drawn = std::chrono::steady_clock::now();
        printSeconds += std::chrono::duration<double>(printed - start).count();
        bareSeconds += std::chrono::duration<double>(drawn - printed).count();
        state.SetIterationTime(std::chrono::duration<double>(printed - start).count());
        for (const auto& file : fs::directory_iterator(folder.Path()))
            if (file.path().extension() == ".pdf")
                fs::remove(file.path());
    }
    state.counters["print_s"] = benchmark::Counter(printSeconds / state.iterations());
    state.counters["bare_s"] = benchmark::Counter(bareSeconds / state.iterations());
    state.counters["ratio"] = benchmark::Counter(printSeconds / bareSeconds);
    state.counters["pages"] = pages;
    SetMessageService(const_cast<MessageService*>(previous));
}
BENCHMARK(PrintRunAgainstBareWriter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// "Next PG" at the first fit: the page drawn into its recording, put into the page picture and shown zoomed.
void PageTurnAtFirstFit(benchmark::State& state)
{
    const TempFolder folder("report_print");
    LoadedWindow window(folder.Path(), 50);
    TReportForm& form = window.form;
    for (auto _ : state)
        form.NextPageButton->click();
    state.counters["zoom"] = form.Zoom;
}
BENCHMARK(PageTurnAtFirstFit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!EnsureApplication())
        return 1;
    // The window keeps its settings file in the current folder.
    const TempFolder folder("report_print_bench");
    const InFolder in(folder.Path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
