// Pages on the printer's own paper: laid out again when the print dialog changes the paper or the
// orientation, and jobs named after the grid file when the report has no title. First through the
// system's PDF printer; then against the private CUPS server of scripts/cups-fixture, reading what
// each queue received and printed.
#include "ShownReport.h"

#include "Codec.h"
#include "PdfOutput.h"
#include "PdfTools.h"
#include "ScriptedPrintDialogs.h"
#include "SharedLibrary.h"
#include "SystemPrinter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const std::string Completed = Utf8ToCp949("  출력이 완료되었습니다.  ");
const std::string Cancelled = Utf8ToCp949("  출력이 취소되었습니다.  ");

// Row 7's cell: «R007».
std::string RowCell(int row)
{
    const std::string number = std::to_string(row);
    return "R" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

// A grid of numbered rows R001, R002, ... under a header row; how many pages it takes follows the paper.
std::string RowsReport(int rows, int columnWidth, const std::string& titles)
{
    std::string text = titles.empty() ? std::string() : "<TITLES>^" + titles + "\r\n";
    text += "<BEGINGRID>^" + std::to_string(rows + 1) + "\r\n<FIXED>^12632256^1^0\r\n<COLWIDTHS>^" +
            std::to_string(columnWidth) + "\r\nROWS^20\r\n";
    for (int row = 1; row <= rows; ++row)
        text += RowCell(row) + "^18\r\n";
    return text + "<END>\r\n";
}

constexpr int kRows = 150;     // three pages and more: the print dialog shows first
constexpr int kShortRows = 40; // one page
constexpr int kNarrow = 120;  // fits a portrait page
constexpr int kWide = 900;    // wider than any portrait page: landscape

// One printed page as poppler reads it: its size in points as shown (turned by its rotation), its words,
// and the lowest word's bottom edge against the height of the page as drawn.
struct PrintedPage {
    double Width = 0;
    double Height = 0;
    std::vector<std::string> Words;
    double Bottom = 0;
    double DrawnHeight = 0;
};

std::vector<PrintedPage> ReadPages(const fs::path& file)
{
    std::vector<PrintedPage> pages;
    std::istringstream bbox(PdfToolOutput("pdftotext -bbox", file, "-"));
    static const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    static const std::regex word(R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::string line; std::getline(bbox, line);) {
        std::smatch match;
        if (std::regex_search(line, match, page))
            pages.push_back({std::stod(match[1]), std::stod(match[2]), {}, 0, std::stod(match[2])});
        else if (std::regex_search(line, match, word) && !pages.empty()) {
            pages.back().Words.push_back(match[2]);
            pages.back().Bottom = std::max(pages.back().Bottom, std::stod(match[1]));
        }
    }
    // A page turned by a quarter shows its sides the other way round.
    static const std::regex rotation(R"(Page +1 rot: +(90|270))");
    if (std::regex_search(PdfToolOutput("pdfinfo", file, "-f 1 -l 1"), rotation))
        for (PrintedPage& turned : pages)
            std::swap(turned.Width, turned.Height);
    return pages;
}

std::string PaperName(const PrintedPage& page)
{
    const double shorter = std::min(page.Width, page.Height);
    const double longer = std::max(page.Width, page.Height);
    if (std::abs(shorter - 612) < 2 && std::abs(longer - 792) < 2)
        return "Letter";
    if (std::abs(shorter - 595.3) < 2 && std::abs(longer - 841.9) < 2)
        return "A4";
    return std::to_string(page.Width) + "x" + std::to_string(page.Height);
}

bool IsLandscape(const PrintedPage& page) { return page.Width > page.Height; }

// Every row of the report and every page's footer are on the pages, nothing below the paper's edge.
void ExpectWholeReport(const std::vector<PrintedPage>& pages, int rows, const std::string& where)
{
    std::multiset<std::string> words;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        words.insert(pages[p].Words.begin(), pages[p].Words.end());
        // «PAGE : n», whose blanks may come back as U+0001 or not at all.
        std::string compact;
        for (const std::string& word : pages[p].Words)
            for (const char c : word)
                if (c != ' ' && c != '\x01')
                    compact += c;
        const std::string footer = "PAGE:" + std::to_string(p + 1);
        const std::size_t at = compact.find(footer);
        EXPECT_TRUE(at != std::string::npos && (at + footer.size() == compact.size() || !std::isdigit(static_cast<unsigned char>(compact[at + footer.size()]))))
            << where << ": no footer on page " << p + 1;
        EXPECT_LE(pages[p].Bottom, pages[p].DrawnHeight) << where << ", page " << p + 1;
    }
    for (int row = 1; row <= rows; ++row)
        EXPECT_EQ(words.count(RowCell(row)), 1u) << where << ": " << RowCell(row);
}

// What the user does in the platform's print dialog: on its printer properties, the paper and the
// orientation when given; then "Print" for all pages. Armed before the click that shows the dialog.
void AnswerPrintDialog(std::optional<QString> paper, std::optional<QPageLayout::Orientation> orientation)
{
    QTimer::singleShot(0, [paper, orientation] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no print dialog shown";
        auto* all = dialog->findChild<QRadioButton*>("printAll");
        ASSERT_NE(all, nullptr);
        all->click();
        if (paper || orientation) {
            auto* properties = dialog->findChild<QPushButton*>("properties");
            ASSERT_NE(properties, nullptr);
            QTimer::singleShot(0, [paper, orientation] {
                QWidget* page = QApplication::activeModalWidget();
                ASSERT_NE(page, nullptr) << "no printer properties shown";
                if (paper) {
                    auto* sizes = page->findChild<QComboBox*>("pageSizeCombo");
                    ASSERT_NE(sizes, nullptr);
                    const int at = sizes->findText(*paper, Qt::MatchContains);
                    ASSERT_GE(at, 0) << paper->toStdString();
                    sizes->setCurrentIndex(at);
                }
                if (orientation) {
                    auto* choice = page->findChild<QRadioButton*>(*orientation == QPageLayout::Landscape ? "landscape" : "portrait");
                    ASSERT_NE(choice, nullptr);
                    choice->click();
                }
                qobject_cast<QDialog*>(page)->accept();
            });
            properties->click();
        }
        dialog->accept();
    });
}

struct DialogCase {
    const char* name;
    std::optional<QString> paper;
    std::optional<QPageLayout::Orientation> orientation;
    const char* printedPaper;
    bool landscape;
};

// Through the platform's dialog on the system's PDF printer (A4): the pages print as laid out on the
// paper the dialog leaves in force.
TEST(PrinterPaper, TheDialogsPaperAndOrientationLayThePagesOutAgain)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a default printer; the PDF printer is the one without";
    const std::vector<DialogCase> cases = {
        {"accepted unchanged", std::nullopt, std::nullopt, "A4", false},
        {"Letter paper", "Letter", std::nullopt, "Letter", false},
        {"landscape", std::nullopt, QPageLayout::Landscape, "A4", true},
        {"Letter landscape", "Letter", QPageLayout::Landscape, "Letter", true},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedMessages messages;
        const fs::path out = MakeTempFolder("paper-out");
        UsePdfOutput(out / "");
        ShownReport shown(RowsReport(kRows, kNarrow, "ROWS"), [] { return SelectDefaultPrinter(); });
        const int laidOutOnA4 = shown.form().PageTotal();
        ASSERT_GT(laidOutOnA4, 2);

        AnswerPrintDialog(c.paper, c.orientation);
        ClickNamed(shown.form(), "PrintOutButton");
        const fs::path printed = out / "ROWS-1.pdf";
        EXPECT_EQ(messages.messages, std::vector<std::string>{Completed + "\n" + printed.string()});
        ASSERT_TRUE(fs::exists(printed));
        const std::vector<PrintedPage> pages = ReadPages(printed);
        ASSERT_EQ(static_cast<int>(pages.size()), shown.form().PageTotal());
        EXPECT_EQ(PaperName(pages[0]), c.printedPaper);
        EXPECT_EQ(IsLandscape(pages[0]), c.landscape);
        ExpectWholeReport(pages, kRows, c.name);
        if (c.landscape) {
            EXPECT_GT(shown.form().PageTotal(), laidOutOnA4);
        } else if (!c.paper) {
            EXPECT_EQ(shown.form().PageTotal(), laidOutOnA4);
        }
        fs::remove_all(out);
    }
}

TEST(PrinterPaper, AJobWithoutATitleIsNamedAfterItsGridFile)
{
    struct Case {
        const char* titles;
        const char* file;
    };
    const Case cases[] = {
        {"MONTHLY SALES^SUB", "MONTHLY SALES-1.pdf"},
        {"", "report.grd-1.pdf"},
        {"^SECOND ONLY", "report.grd-1.pdf"},
        {"   ^SUB", "report.grd-1.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles);
        RecordedMessages messages;
        const fs::path out = MakeTempFolder("title-out");
        UsePdfOutput(out / "");
        PdfPrinter* printer = nullptr;
        ShownReport shown(RowsReport(3, kNarrow, c.titles), [&printer] {
            auto made = std::make_unique<PdfPrinter>();
            printer = made.get();
            return made;
        });
        ClickNamed(shown.form(), "PrintOutButton");
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->LastFile().filename(), c.file);
        fs::remove_all(out);
    }
}

// ---- Against the private CUPS server ----------------------------------------------------------------

const char LetterQueue[] = "LedgerlensLetter";
const char PdfQueue[] = "LedgerlensPDF";

// The spooler's job list, read through its library as the printing path reaches it.
struct CupsJob {
    int Id;
    std::string Title;
    int State; // 9 completed; 7 cancelled, 8 aborted
};

struct CupsJobRecord { // cups_job_t
    int id;
    char* dest;
    char* title;
    char* user;
    char* format;
    int state;
    int size;
    int priority;
    std::time_t completed_time;
    std::time_t creation_time;
    std::time_t processing_time;
};

std::vector<CupsJob> QueueJobs(const char* queue)
{
    static const SharedLibrary cups("libcups.so.2");
    using GetJobs = int(void* http, CupsJobRecord** jobs, const char* name, int myJobs, int whichJobs);
    using FreeJobs = void(int count, CupsJobRecord* jobs);
    auto* getJobs = cups.Procedure<GetJobs>("cupsGetJobs2");
    auto* freeJobs = cups.Procedure<FreeJobs>("cupsFreeJobs");
    std::vector<CupsJob> jobs;
    if (!getJobs || !freeJobs)
        return jobs;
    CupsJobRecord* records = nullptr;
    const int count = getJobs(nullptr, &records, queue, 0, -1); // every job, ended ones too
    for (int i = 0; i < count; ++i)
        jobs.push_back({records[i].id, records[i].title ? records[i].title : "", records[i].state});
    freeJobs(count, records);
    return jobs;
}

// Waits until the queue has ended every job and returns the last one titled so.
std::optional<CupsJob> EndedJob(const char* queue, const std::string& title)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        std::optional<CupsJob> found;
        bool pending = false;
        for (const CupsJob& job : QueueJobs(queue)) {
            pending = pending || job.State < 7;
            if (job.Title == title && (!found || job.Id > found->Id))
                found = job;
        }
        if (found && !pending)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// The queues the fixture made: the PDF printer's only when it ran as root.
bool FixtureHasQueue(const char* queue)
{
    const char* queues = std::getenv("LEDGERLENS_TEST_CUPS_QUEUES");
    std::istringstream names(queues ? queues : "");
    for (std::string name; names >> name;)
        if (name == queue)
            return true;
    return false;
}

// The queues for one test at a time: the Letter queue's file holds the last job only, and the tests
// wait for a queue to have ended all its jobs. Held while it lives.
class QueuesHeld {
public:
    explicit QueuesHeld(const fs::path& server) : fd_(::open((server / "tests.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~QueuesHeld()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    QueuesHeld(const QueuesHeld&) = delete;
    QueuesHeld& operator=(const QueuesHeld&) = delete;

private:
    int fd_;
};

// The private server's queues, for one test at a time; the tests skip without the server.
class CupsQueues : public testing::Test {
protected:
    void SetUp() override
    {
        const char* server = std::getenv("CUPS_SERVER");
        const char* folder = std::getenv("LEDGERLENS_TEST_CUPS_DIR");
        if (!server || !folder)
            GTEST_SKIP() << "no private CUPS server: scripts/cups-fixture start; eval \"$(scripts/cups-fixture env)\"";
        server_ = folder;
        held_.emplace(server_);
    }

    fs::path server_; // the server's folder
    std::optional<QueuesHeld> held_;
};

// What came out of the queue for job: the Letter queue's file, or the PDF printer's file of the job.
fs::path QueueOutput(const fs::path& server, const char* queue, int job)
{
    if (std::string_view(queue) == LetterQueue)
        return server / "letter.pdf";
    for (const fs::directory_entry& entry : fs::directory_iterator(server / "pdf"))
        if (entry.path().filename().string().ends_with("job_" + std::to_string(job) + ".pdf"))
            return entry.path();
    return {};
}

struct QueueCase {
    const char* name;
    const char* queue;
    int rows; // a report of at most two pages prints without the dialog
    int columnWidth;
    bool titled; // untitled: the job is named after the grid file
    std::optional<QString> paper;
    std::optional<QPageLayout::Orientation> orientation;
    const char* paperReceived;
    bool landscape;
};

// The queue as the default printer: the report is laid out on its paper, the dialog may change it,
// and the queue receives the pages as laid out, on that paper, in that orientation, under the title.
TEST_F(CupsQueues, EachQueueReceivesThePagesOnThePaperTheyWereLaidOutFor)
{
    const std::vector<QueueCase> cases = {
        {"Letter queue, no dialog", LetterQueue, kShortRows, kNarrow, true, std::nullopt, std::nullopt, "Letter", false},
        {"Letter queue, dialog accepted unchanged", LetterQueue, kRows, kNarrow, true, std::nullopt, std::nullopt, "Letter", false},
        {"Letter queue, a wide report", LetterQueue, kRows, kWide, true, std::nullopt, std::nullopt, "Letter", true},
        {"Letter queue, A4 chosen", LetterQueue, kRows, kNarrow, true, "A4", std::nullopt, "A4", false},
        {"Letter queue, landscape chosen", LetterQueue, kRows, kNarrow, true, std::nullopt, QPageLayout::Landscape, "Letter", true},
        {"Letter queue, a report without a title", LetterQueue, kShortRows, kNarrow, false, std::nullopt, std::nullopt, "Letter", false},
        {"PDF queue, no dialog", PdfQueue, kShortRows, kNarrow, true, std::nullopt, std::nullopt, "A4", false},
        {"PDF queue, dialog accepted unchanged", PdfQueue, kRows, kNarrow, true, std::nullopt, std::nullopt, "A4", false},
        {"PDF queue, a wide report", PdfQueue, kRows, kWide, true, std::nullopt, std::nullopt, "A4", true},
        {"PDF queue, Letter chosen", PdfQueue, kRows, kNarrow, true, "Letter", std::nullopt, "Letter", false},
        {"PDF queue, a report without a title", PdfQueue, kShortRows, kNarrow, false, std::nullopt, std::nullopt, "A4", false},
    };
    int caseNumber = 0;
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!FixtureHasQueue(c.queue))
            continue;
        ScopedEnv defaultQueue("PRINTER", c.queue);
        RecordedMessages messages;
        const std::string title = c.titled ? "CASE " + std::to_string(++caseNumber) : std::string();
        ShownReport shown(RowsReport(c.rows, c.columnWidth, title), [] { return SelectDefaultPrinter(); });
        if (shown.form().PageTotal() > 2)
            AnswerPrintDialog(c.paper, c.orientation);
        ClickNamed(shown.form(), "PrintOutButton");
        ASSERT_EQ(messages.messages, std::vector<std::string>{Completed}) << (messages.errors.empty() ? "" : messages.errors[0]);

        const std::string jobTitle = c.titled ? title : "report.grd";
        const std::optional<CupsJob> job = EndedJob(c.queue, jobTitle);
        ASSERT_TRUE(job) << "no job titled " << jobTitle;
        EXPECT_EQ(job->State, 9) << "the job did not complete";
        const fs::path received = server_ / "spool" / ([&] {
            char name[16];
            std::snprintf(name, sizeof name, "d%05d-001", job->Id);
            return std::string(name);
        })();
        const std::vector<PrintedPage> pages = ReadPages(received);
        ASSERT_EQ(static_cast<int>(pages.size()), shown.form().PageTotal());
        EXPECT_EQ(PaperName(pages[0]), c.paperReceived);
        EXPECT_EQ(IsLandscape(pages[0]), c.landscape);
        ExpectWholeReport(pages, c.rows, std::string(c.name) + ", received");

        // What the printer put on paper: every page, on the paper the pages were laid out for (both
        // queues turn landscape pages onto the paper as it is fed). The PDF printer's file keeps no
        // text to read back: its fonts come back through PostScript.
        const fs::path printed = QueueOutput(server_, c.queue, job->Id);
        const std::vector<PrintedPage> output = ReadPages(printed);
        ASSERT_EQ(output.size(), pages.size());
        EXPECT_EQ(PaperName(output[0]), c.paperReceived);
        if (std::string_view(c.queue) == LetterQueue) {
            ExpectWholeReport(output, c.rows, std::string(c.name) + ", printed");
        } else {
            EXPECT_TRUE(printed.filename().string().starts_with(c.titled ? "CASE_" : "report.grd")) << printed;
        }
    }
}

// A printer that lets the test act when a job's next page begins.
class PageHookPrinter final : public Printer {
public:
    explicit PageHookPrinter(std::unique_ptr<Printer> printer) : printer_(std::move(printer)) {}
    std::function<void()> OnNewPage;

    int PageWidth() const override { return printer_->PageWidth(); }
    int PageHeight() const override { return printer_->PageHeight(); }
    int PixelsPerInchX() const override { return printer_->PixelsPerInchX(); }
    int PixelsPerInchY() const override { return printer_->PixelsPerInchY(); }
    int PhysicalOffsetX() const override { return printer_->PhysicalOffsetX(); }
    TPrinterOrientation Orientation() const override { return printer_->Orientation(); }
    void SetOrientation(TPrinterOrientation orientation) override { printer_->SetOrientation(orientation); }
    void SetTitle(const std::string& title) override { printer_->SetTitle(title); }
    void BeginDoc() override { printer_->BeginDoc(); }
    void NewPage() override
    {
        printer_->NewPage();
        if (OnNewPage)
            OnNewPage();
    }
    void EndDoc() override { printer_->EndDoc(); }
    void Abort() override { printer_->Abort(); }
    bool Printing() const override { return printer_->Printing(); }
    ::Canvas& Canvas() override { return printer_->Canvas(); }

private:
    std::unique_ptr<Printer> printer_;
};

TEST_F(CupsQueues, ACancelledJobNeverReachesTheQueue)
{
    for (const char* queue : {LetterQueue, PdfQueue}) {
        SCOPED_TRACE(queue);
        if (!FixtureHasQueue(queue))
            continue;
        ScopedEnv defaultQueue("PRINTER", queue);
        RecordedMessages messages;
        ScriptedPrintDialogs dialogs;
        dialogs.Answers = {{true, TPrintRange::prAllPages}, {true, TPrintRange::prAllPages}};
        int lastBefore = 0;
        for (const CupsJob& job : QueueJobs(queue))
            lastBefore = std::max(lastBefore, job.Id);
        const std::string title = std::string("CANCELLED ON ") + queue;
        const std::string delivered = std::string("DELIVERED AFTER ON ") + queue;
        PageHookPrinter* printer = nullptr;
        ShownReport shown(PagedReport(3), [&printer] {
            auto made = std::make_unique<PageHookPrinter>(SelectDefaultPrinter());
            printer = made.get();
            return made;
        });
        ASSERT_NE(printer, nullptr);
        // Cancel is clicked while page 2 is printed; the run sees it before page 3.
        printer->OnNewPage = [&] { QMetaObject::invokeMethod(shown.form().PrintCancelButton, "click", Qt::QueuedConnection); };
        shown.form().CurrentReport.Titles = {title};
        ClickNamed(shown.form(), "PrintOutButton");
        EXPECT_EQ(messages.messages, std::vector<std::string>{Cancelled});

        // A job printed after it is the only one that reached the queue.
        printer->OnNewPage = nullptr;
        shown.form().CurrentReport.Titles = {delivered};
        ClickNamed(shown.form(), "PrintOutButton");
        const std::optional<CupsJob> after = EndedJob(queue, delivered);
        ASSERT_TRUE(after);
        for (const CupsJob& job : QueueJobs(queue)) {
            if (job.Id > lastBefore) {
                EXPECT_EQ(job.Title, delivered) << "job " << job.Id;
            }
        }
        const std::vector<PrintedPage> output = ReadPages(QueueOutput(server_, queue, after->Id));
        EXPECT_EQ(output.size(), 3u);
    }
}

} // namespace
