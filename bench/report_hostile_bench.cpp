// What hostile grid files, merge files, settings files and logos cost the report library: for each
// shape the file's size and the peak resident size of a fresh process that shows it through
// ZuReportN1 and closes the window, with the time it took and what the window said.
//
//     report_hostile_bench [--cap-mb N] [--timeout S] [shape ...]
//     report_hostile_bench --write SHAPE FOLDER    (the shape's files only, to look at with heaptrack:
//     report_hostile_bench --run FOLDER             the window over them in this process)
//
// Each shape runs in a child process of its own, under an address-space cap (3 GiB unless --cap-mb
// says otherwise), so that a shape that is not bounded ends in an out-of-memory message rather than
// in the machine's out-of-memory killer. A child that has not closed its window after --timeout
// seconds (300) is killed and reported so.
#include "Application.h"
#include "Codec.h"
#include "MessageService.h"
#include "Pagewright.h"
#include "PagewrightP.h"
#include "PdfOutput.h"
#include "PdfPrinter.h"

#include "TempFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one grid file name every shape writes; the child opens it by this relative name after moving
// into the shape's folder.
constexpr char kGridFile[] = "HOSTILE.GRD";

// One hostile input, selected on the command line by its name, both in the shape list and after
// --write.
struct Shape {
    const char* name;
    const char* what;
    // Writes the shape's files into the folder; returns the file whose size is the input's.
    std::function<fs::path(const fs::path&)> write;
};

// Binary mode keeps each "\r" and "\r\n" exactly as the shape spells it, and a failed flush throws
// rather than leaving a short file to be measured.
void WriteText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

// A grid file repeating one piece until it is about `bytes` long, after a head.
fs::path RepeatedGridFile(const fs::path& folder, const std::string& head, const std::string& piece, std::size_t bytes)
{
    std::string text = head;
    // The last piece can carry the text up to piece.size() - 1 bytes past `bytes`, so reserving
    // that much more keeps the loop to one allocation; with `bytes` at 0 the file is the head
    // alone.
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    WriteText(folder / kGridFile, text);
    return folder / kGridFile;
}

// A Windows bitmap of 24 bits a pixel, width x height, grey.
std::string Bitmap(int width, int height)
{
    // Each row of pixels is padded to a multiple of 4 bytes: width 2 gives 6 bytes, rounded up to
    // 8; width 1824 gives 5,472, already a multiple.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    // For 1824 x 1824 this is 5,472 x 1,824 = 9,980,928 bytes; for 30,000 x 30,000 it is
    // 2,700,000,000, still within 32 bits.
    const std::uint32_t pixels = rowBytes * static_cast<std::uint32_t>(height);
    // The 54 bytes are the BMP file header of 14 bytes and its 40-byte information header; any
    // field not put below stays zero.
    std::string bytes(54, '\0');
    auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + pixels, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixels, 4);
    // Every channel byte is 0x80, so every pixel is the same mid grey.
    bytes.append(pixels, '\x80');
    return bytes;
}

// A small report whose settings name Logo as its logo.
fs::path ReportWithLogo(const fs::path& folder, const std::string& logo)
{
    // The settings file sits beside the grid file and names the logo by a bare file name; the
    // caller, not this function, writes the logo.
    WriteText(folder / "Pagewright.ini", "[USER]\r\nLOGO-FILE=" + logo + "\r\n");
    WriteText(folder / kGridFile, "<TITLES>^LOGO^\r\n<BEGINGRID>^2\r\n<COLWIDTHS>^80\r\nHEAD^20\r\nROW^20\r\n<END>\r\n");
    return folder / logo;
}

// A grid file of `rows` data rows naming a merge file of `items` copies of Item on cols x rows tiles.
fs::path MergeReport(const fs::path& folder, int rows, int tileCols, int tileRows, const std::string& item, std::size_t bytes)
{
    // The declared row count is rows + 1: the HEAD row plus the R1 to Rrows lines written below.
    std::string grid = "<TITLES>^MERGE^<MERGEFILE>^HOSTILE.MRG\r\n<BEGINGRID>^" + std::to_string(rows + 1) + "\r\n";
    grid += "<FIXED>^0^1^0\r\n<COLWIDTHS>^80\r\nHEAD^20\r\n";
    for (int r = 1; r <= rows; ++r)
        grid += "R" + std::to_string(r) + "^20\r\n";
    grid += "<END>\r\n";
    WriteText(folder / kGridFile, grid);
    std::string merge = "<BASESHEET^^^^" + std::to_string(tileCols) + "^" + std::to_string(tileRows) + "^0^0^^WITHOUT\r\n";
    while (merge.size() < bytes)
        merge += item;
    WriteText(folder / "HOSTILE.MRG", merge);
    return folder / "HOSTILE.MRG";
}

const std::vector<Shape>& Shapes()
{
    // Built once on first use; its order is the order main prints the results in.
    static const std::vector<Shape> shapes = {
        {"rows_of_height_1", "7 MB grid file: rows of height 1",
         [](const fs::path& f) { return RepeatedGridFile(f, "<BEGINGRID>^1500000\r\n<COLWIDTHS>^60\r\n", "A^1\r\n", 7'000'000); }},
        {"sections_without_end", "100,000 one-row grid sections, each with a one-line list, no <END>",
         [](const fs::path& f) {
             return RepeatedGridFile(f, "", "<BEGINGRID>^1\rA^1\r<BEGINLISTBOX>\rL\r", 100'000 * 32);
         }},
        {"wide_sections", "10,000 grid sections of 16,384 columns each",
         [](const fs::path& f) { return RepeatedGridFile(f, "", "<BEGINGRID>^2\r<FIXED>^0^0^16383\rA^20\r", 10'000 * 30); }},
        {"list_sections_10mb", "10 MB of list sections without lines",
         [](const fs::path& f) { return RepeatedGridFile(f, "", "<BEGINLISTBOX>\r", 10'000'000); }},
        {"empty_rows_10mb", "10 MB of empty data rows under one large row count",
         [](const fs::path& f) { return RepeatedGridFile(f, "<BEGINGRID>^10000000\r", "\r", 10'000'000); }},
        {"row_attrs_10mb", "10 MB of empty row attributes under one large row count",
         [](const fs::path& f) {
             // Each piece is 10 + 512 + 1 = 523 bytes, so the 10 MB holds 19,121 attribute lines.
             return RepeatedGridFile(f, "<BEGINGRID>^10000000\r", "<ROWATTRS>" + std::string(512, '^') + "\r", 10'000'000);
         }},
        {"declared_rows", "one grid section declaring 10,000,000 rows, no row given",
         [](const fs::path& f) { return RepeatedGridFile(f, "<BEGINGRID>^10000000\r\n<END>\r\n", "", 0); }},
        {"list_lines_10mb", "10 MB of empty list lines",
         [](const fs::path& f) { return RepeatedGridFile(f, "<BEGINLISTBOX>\r", "\r", 10'000'000); }},
        {"wide_rows_10mb", "10 MB of rows of 513 empty fields",
         [](const fs::path& f) {
             // 512 separators and a final 1 make 513 fields in a 514-byte piece; 10 MB holds
             // 19,456 such rows, under the 100,000 declared.
             return RepeatedGridFile(f, "<BEGINGRID>^100000\r\n<COLWIDTHS>^20\r\n", std::string(512, '^') + "1\r", 10'000'000);
         }},
        {"wide_columns", "101 columns of 2,000,000,000 pixels",
         [](const fs::path& f) {
             std::string widths = "<COLWIDTHS>";
             for (int c = 0; c < 101; ++c)
                 widths += "^2000000000";
             // Each width fits a 32-bit signed int, whose limit is 2,147,483,647, but any two of
             // them together already exceed it.
             return RepeatedGridFile(f, "<BEGINGRID>^3\r\n" + widths + "\r\nA^20\r\nB^20\r\n<END>\r\n", "", 0);
         }},
        {"dense_wide_page", "10 MB of empty rows of height 2 under 101 columns a page of 1,000,000 pixels wide",
         [](const fs::path& f) {
             std::string widths = "<COLWIDTHS>";
             for (int c = 0; c < 101; ++c)
                 widths += "^9900";
             // 101 widths of 9,900 pixels make a row 999,900 pixels wide; each 103-byte piece is
             // one row, so 10 MB gives 97,088 rows under the 100,000 declared.
             return RepeatedGridFile(f, "<BEGINGRID>^100000\r\n" + widths + "\r\n", std::string(101, '^') + "2\r", 10'000'000);
         }},
        {"merge_outlines", "35 KB merge file: 1,000 outlines over 10,000 tiles",
         [](const fs::path& f) { return MergeReport(f, 10'000, 100, 100, "<SHP^^1^0^0^10^10^0^RECT\r\n", 35'000); }},
        {"merge_fields_10mb", "10 MB merge file of fields on one tile",
         [](const fs::path& f) { return MergeReport(f, 10, 1, 1, "<FLD^####^0^^0^0^20^80\r\n", 10'000'000); }},
        {"settings_10mb", "10 MB settings file of empty lines, the logo key last",
         [](const fs::path& f) {
             // Writes the small grid file and settings, whose settings are replaced below; no
             // NONE.BMP is written, so the logo named does not exist.
             ReportWithLogo(f, "NONE.BMP");
             std::string ini(10'000'000, '\n');
             // The logo key follows ten million newline-only lines, so whatever reads it must pass
             // them all first.
             ini += "[USER]\r\nLOGO-FILE=NONE.BMP\r\n";
             WriteText(f / "Pagewright.ini", ini);
             // The settings file, not the grid file, is returned so its 10 MB is the size the
             // table reports.
             return f / "Pagewright.ini";
         }},
        {"logo_10mb", "a readable 10 MB logo",
         [](const fs::path& f) {
             const fs::path logo = ReportWithLogo(f, "LOGO.BMP");
             // 1824 x 1824 at 24 bits is 9,980,982 bytes with its header, the 10 MB of the
             // description.
             WriteText(logo, Bitmap(1824, 1824));
             return logo;
         }},
        {"logo_declaring_giant", "a 54-byte bitmap header declaring 30,000 x 30,000 pixels",
         [](const fs::path& f) {
             const fs::path logo = ReportWithLogo(f, "LOGO.BMP");
             // Only the 54-byte header is kept; it still declares 30,000 x 30,000 pixels and a
             // file of 2,700,000,054 bytes.
             WriteText(logo, Bitmap(30'000, 30'000).substr(0, 54));
             return logo;
         }},
        {"logo_3gb", "a 3 GB logo (sparse)",
         [](const fs::path& f) {
             const fs::path logo = ReportWithLogo(f, "LOGO.BMP");
             WriteText(logo, Bitmap(2, 2));
             // The header keeps its 2 x 2 size and 70-byte file size while the file is extended
             // with zero bytes to 3,000,000,000.
             fs::resize_file(logo, 3'000'000'000ULL);
             return logo;
         }},
    };
    return shapes;
}

// ---- The child: one window over one shape --------------------------------------------------------

class PrintedMessages : public MessageService {
public:
    void ShowMessage(std::string_view text) override { Print(text); }
    void ShowError(std::string_view text) override { Print(text); }

private:
    static void Print(std::string_view text)
    {
        // Each message is cut to 300 bytes and converted from CP949 to UTF-8 before it is printed.
        std::string line = Cp949ToUtf8(text.substr(0, 300));
        // Line breaks become spaces so each message is one "message: " line, which RunChild splits
        // on '\n'.
        for (char& c : line)
            if (c == '\n' || c == '\r')
                c = ' ';
        std::printf("message: %s\n", line.c_str());
        std::fflush(stdout);
    }
};

int RunShape(const fs::path& folder)
{
    // Relative names such as kGridFile and Pagewright.ini now resolve in the shape's folder.
    fs::current_path(folder);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LEDGERLENS_BATCH", "1", 1);
    // A nonzero exit here means the parent never sees "closed" and reports the shape as not
    // closed.
    if (!EnsureApplication())
        return 2;
    PrintedMessages messages;
    SetMessageService(&messages);
    PdfOutput output(folder / "");
    // The lambda keeps a pointer to `output`, which lives until ZuReportN1 has returned.
    SetPrinterSelector([&output] { return std::make_unique<PdfPrinter>(PdfPrinter::DefaultLayout(), 600, &output); });

    // Closes the window once it is shown: the close is queued behind the activation the showing queued.
    QTimer closer;
    // Set on the first close so that later ticks, while that close is still pending, do not queue
    // another.
    bool closing = false;
    QObject::connect(&closer, &QTimer::timeout, [&closing] {
        // Every 20 ms the tick looks for a shown modal window; until one is visible there is
        // nothing to close.
        QWidget* window = QApplication::activeModalWidget();
        if (closing || !window || !window->isVisible())
            return;
        closing = true;
        QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
    });
    closer.start(20);
    // "closed" is printed only once ZuReportN1 returns, and the parent requires that line.
    ZuReportN1(kGridFile);
    std::printf("closed\n");
    std::fflush(stdout);
    return 0;
}

// ---- The parent: every shape in a fresh process --------------------------------------------------

struct Outcome {
    // From the child's rusage: Linux reports the peak resident size in kilobytes, divided here by
    // 1024.
    double peakMB = 0;
    double seconds = 0;
    std::string said;
    bool closed = false;
    bool killed = false;
};

// Runs this program again with --run over `folder`, collects its output and waits for it, killing
// it once after the timeout.
Outcome RunChild(const fs::path& self, const fs::path& folder, rlim_t capBytes, int timeoutSeconds)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot make a pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process");
    // The child sends its standard output and error to the pipe and sets the address-space cap as
    // both soft and hard limit before exec, so the cap binds the re-run program; a failed exec
    // exits with 127, which reads as not closed.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        const rlimit cap{capBytes, capBytes};
        ::setrlimit(RLIMIT_AS, &cap);
        ::execl(self.c_str(), self.c_str(), "--run", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);

    Outcome outcome;
    std::string output;
    int status = 0;
    rusage usage{};
    // Reads without blocking, so each 20 ms round drains the pipe, keeping a talkative child from
    // stalling on a full pipe, and still checks for exit and the timeout.
    for (;;) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        // wait4 reaps the child and fills `usage` with its resource use; the loop ends only here,
        // a killed child included.
        if (::wait4(child, &status, WNOHANG, &usage) == child)
            break;
        // The kill is sent once; later rounds only wait for the killed child to be reaped.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(timeoutSeconds) && !outcome.killed) {
            ::kill(child, SIGKILL);
            outcome.killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char buffer[4096];
    ssize_t got;
    // Output written just before the child ended may still be in the pipe; this drains it.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);

    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // Closed needs both a clean exit and the "closed" line, so an exit with status 0 before
    // ZuReportN1 returned does not count.
    outcome.closed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && output.find("closed\n") != std::string::npos;
    std::size_t at = 0;
    // Every "message: " line is gathered without its 9-byte prefix; a last line without '\n' runs
    // to the end of the output, and `at` becoming npos ends the loop.
    while ((at = output.find("message: ", at)) != std::string::npos) {
        const std::size_t end = output.find('\n', at);
        if (!outcome.said.empty())
            outcome.said += " | ";
        outcome.said += output.substr(at + 9, end - at - 9);
        at = end;
    }
    // A child ended by a signal the timeout did not send has that signal's number added to what it
    // said.
    if (!outcome.closed && !outcome.killed && WIFSIGNALED(status))
        outcome.said += " [ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    return outcome;
}

// Decimal megabytes to three places: 10,000,000 bytes gives "10.000".
std::string Megabytes(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", bytes / 1e6);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0)
        return RunShape(argv[2]);
    // Writes only the named shape's files; an unknown name writes nothing and still exits 0.
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        for (const Shape& shape : Shapes())
            if (shape.name == std::string_view(argv[2]))
                shape.write(argv[3]);
        return 0;
    }

    // 3 << 30 is 3,221,225,472 bytes; --cap-mb 2048 gives 2048 << 20, 2 GiB.
    rlim_t capBytes = rlim_t{3} << 30;
    int timeoutSeconds = 300;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A flag given last, with no value after it, falls through and is taken as a shape name,
        // which matches none.
        if (argument == "--cap-mb" && i + 1 < argc)
            capBytes = static_cast<rlim_t>(std::stoull(argv[++i])) << 20;
        else if (argument == "--timeout" && i + 1 < argc)
            timeoutSeconds = std::stoi(argv[++i]);
        else
            wanted.push_back(argument);
    }

    // The absolute path of this binary, read from Linux's /proc, so each child can exec it however
    // this process was started.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::printf("%-22s %10s %10s %9s  %s\n", "shape", "file_MB", "peak_MB", "seconds", "outcome");
    for (const Shape& shape : Shapes()) {
        // With no names given every shape runs; names that match no shape are ignored.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shape.name) == wanted.end())
            continue;
        const TempFolder folder("report_hostile");
        // The grid file is consumed by the window: its size is taken first.
        const auto inputBytes = static_cast<double>(fs::file_size(shape.write(folder.Path())));
        const Outcome outcome = RunChild(self, folder.Path(), capBytes, timeoutSeconds);
        // The timeout is checked first, since a killed child cannot have closed.
        std::string result = outcome.killed ? "did not close within the timeout; killed"
                             : outcome.closed ? "closed"
                                              : "did not close";
        // What the window said is cut to 200 bytes to keep the table line short.
        if (!outcome.said.empty())
            result += "; said: " + outcome.said.substr(0, 200);
        std::printf("%-22s %10s %10.1f %9.1f  %s\n", shape.name, Megabytes(inputBytes).c_str(),
                    outcome.peakMB, outcome.seconds, result.c_str());
        std::fflush(stdout);
    }
    return 0;
}
