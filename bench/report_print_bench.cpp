// The report window's printing and preview: 1,000 pages printed to PDF through the window's print run,
// against replaying the same recorded pages into QPdfWriter directly (the run's cost over the bare
// writer, which should stay within 1.2 times); and page turns in the preview at the first fit.
#include "Application.h"
#include "Codec.h"
#include "MessageService.h"
#include "PagewrightP.h"
#include "PainterCanvas.h"
#include "PdfOutput.h"
#include "PdfPrinter.h"
#include "ScriptedPrintDialogs.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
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

constexpr int kPages = 1'000;
constexpr int kRowsAPage = 59; // A4 portrait at 600 pixels per inch, rows 18 screen pixels high

class QuietMessages : public MessageService {
public:
    void ShowMessage(std::string_view) override {}
    void ShowError(std::string_view text) override { throw std::runtime_error(std::string(text)); }
};

class Folder {
public:
    Folder()
    {
        std::string name = (fs::temp_directory_path() / "report_print_XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("cannot make a temporary folder");
        path_ = name;
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A grid of sales lines long enough for `pages` pages.
fs::path WriteReport(const fs::path& folder, int pages)
{
    const int rows = pages * kRowsAPage;
    std::string text = "<TITLES>^MONTHLY SALES^[ YEAR : 2002 ]\r\n<BEGINGRID>^" + std::to_string(rows + 1) + "\r\n";
    text += "<FONT>^" + Utf8ToCp949("굴림체") + "^9^^^^0\r\n<FIXED>^12632256^1^0\r\n<COLWIDTHS>^80^220^100^100\r\n";
    text += "<CELLALIGNS>^1^1^3^3\r\n<CELLMERGES>^-1^-1^-1^-1\r\nCODE^NAME^AMOUNT^TAX^20\r\n";
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        text += "A" + n + "^" + Utf8ToCp949("상품 ") + n + "^" + std::to_string(r * 37) + "^" + std::to_string(r * 3) +
                "^18\r\n";
    }
    text += "<END>\r\n";
    const fs::path file = folder / "sales.grd";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// The window with the report laid out, printing PDF files into folder.
struct LoadedWindow {
    explicit LoadedWindow(const fs::path& folder, int pages) : output(folder / "")
    {
        SetPrinterSelector([this] { return std::make_unique<PdfPrinter>(PdfPrinter::DefaultLayout(), 600, &output); });
        form.LoadGridFile(WriteReport(folder, pages));
        if (form.PageTotal() < pages)
            throw std::runtime_error("the report has fewer pages than wanted");
    }
    ~LoadedWindow() { SetPrinterSelector({}); }
    PdfOutput output;
    TReportForm form;
};

void PrintPathAgainstReplay(benchmark::State& state)
{
    QuietMessages messages;
    const MessageService* previous = SetMessageService(&messages);
    Folder folder;
    LoadedWindow window(folder.Path(), kPages);
    TReportForm& form = window.form;
    std::vector<Recording> pages;
    for (int i = 0; i < kPages; ++i)
        pages.push_back(*form.RenderAnyPage(i, RenderMode::PageMetafile));

    double printSeconds = 0;
    double replaySeconds = 0;
    for (auto _ : state) {
        // The window's run: page range from the dialog, each page drawn on the printer's canvas.
        ScriptedPrintDialogs dialogs;
        dialogs.Answers.push_back({true, TPrintRange::prPageNums, 1, kPages});
        const auto start = std::chrono::steady_clock::now();
        form.PrintOutButton->click();
        const auto printed = std::chrono::steady_clock::now();

        // The same pages replayed into a bare writer on the same paper.
        {
            QPdfWriter writer(QString::fromStdString((folder.Path() / "replay.pdf").string()));
            writer.setResolution(600);
            writer.setPageLayout(PdfPrinter::DefaultLayout());
            QPainter painter(&writer);
            PainterCanvas canvas(painter, 600);
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                pages[i].Replay(canvas);
            }
        }
        const auto replayed = std::chrono::steady_clock::now();
        printSeconds += std::chrono::duration<double>(printed - start).count();
        replaySeconds += std::chrono::duration<double>(replayed - printed).count();
        state.SetIterationTime(std::chrono::duration<double>(printed - start).count());
        for (const auto& file : fs::directory_iterator(folder.Path()))
            if (file.path().extension() == ".pdf")
                fs::remove(file.path());
    }
    state.counters["print_s"] = benchmark::Counter(printSeconds / state.iterations());
    state.counters["replay_s"] = benchmark::Counter(replaySeconds / state.iterations());
    state.counters["ratio"] = benchmark::Counter(printSeconds / replaySeconds);
    state.counters["pages"] = kPages;
    SetMessageService(const_cast<MessageService*>(previous));
}
BENCHMARK(PrintPathAgainstReplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// "Next PG" at the first fit: the page drawn into its recording, put into the page picture and shown zoomed.
void PageTurnAtFirstFit(benchmark::State& state)
{
    Folder folder;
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
