// A report printed into a PDF file through the painter canvas, read back with poppler.
#include "GridFileReader.h"
#include "ImageBytes.h"
#include "MergeRenderer.h"
#include "PdfOutput.h"
#include "PdfPictures.h"
#include "PdfPrinter.h"
#include "PdfTestPrinter.h"
#include "QtTestApplication.h"
#include "QtTextMetrics.h"
#include "ReportTestSupport.h"
#include "SheetLayout.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace {

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ReportPdfTest, PrintedPagesHoldTheFooterAndTheCells)
{
    const std::filesystem::path folder = MakeTempFolder("report-pdf");
    const QString file = QString::fromStdString((folder / "report.pdf").string());
    auto grid = MakeNumberedGrid(150);
    grid.CellAligns[2] = 3;
    grid.RowAttrs.assign(151, "");
    grid.RowAttrs[150] = "<GTL2>";
    grid.Grid->SetCells(1, 150, "TOTAL");
    Report report = MakeReport(std::move(grid), MakeList({"<FONT16><B>AAAAAAAAAAAAAAAAAAA", "<B>AAAAAAB", ">>AAAAAAB"}));
    report.Titles = {"MONTHLY SALES", Utf8ToCp949("[ 2002년 ]"), ""};
    PdfTestPrinter printer(file);
    PrinterProbe probe;
    probe.PageWidthBase = printer.PageWidth();
    probe.PageHeightBase = printer.PageHeight();
    probe.RatioX = probe.RatioY = 600 / 96;
    ReportRenderer renderer(report, printer, probe, {}, FixedClockFrame());
    renderer.BuildPages();
    ASSERT_GE(renderer.PageTotal(), 2);
    PrintAllPages(renderer, printer);

    const QString info = Output("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+" + QString::number(renderer.PageTotal()) + "\\n")))
        << info.toStdString();
    // Blanks come back as white space or as control characters, depending on the embedded face:
    // compare without them.
    QString text = Output("pdftotext", {"-layout", file, "-"});
    text.remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* expected : {"PAGE : 1", "PAGE : 2", "MONTHLY SALES", "[ 2002년 ]", "CODE", "R1", "TOTAL", "15000",
                                 "AAAAAAB", "2002-05-31 14:03:09"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).remove(' '))) << expected;
    // The header row repeats on page 2.
    EXPECT_EQ(text.count("CODE"), renderer.PageTotal());
    if (const char* keep = std::getenv("REPORT_PDF_KEEP"))
        std::filesystem::copy_file(folder / "report.pdf", keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
}

// A landscape merge page of 2 x 2 forms: base sheet, Hangul and formatted numbers, frames and ellipses.
TEST(ReportPdfTest, MergePagePrintsItsFormsInLandscape)
{
    const std::filesystem::path folder = MakeTempFolder("merge-pdf");
    const QString file = QString::fromStdString((folder / "merge.pdf").string());
    std::ofstream(folder / "FORM.BMP", std::ios::binary) << ImageFile("BMP", 64, 40, QColor(235, 245, 255));
    Report report = MakeReport(MakeGrid({{"NAME", "AMOUNT"}, {"김철수", "1234567"}, {"이영희", "89000"}, {"박민수", "5"}}, {80, 80}));
    report.HasMergeFile = true;
    report.Merge.BaseSheetFile = (folder / "FORM.BMP").string();
    report.Merge.MergeLandscape = 1;
    report.Merge.MergeCols = report.Merge.MergeRows = 2;
    report.Merge.MergeTop = 10;
    report.Merge.ShowBaseSheet = true;
    report.MergeItems = {
        Utf8ToCp949("<FLD^########^0^L^40^30^70^250^^굴림체^16^BOLD^^^0^0"),
        "<FLD^9#,###,###^1^R^90^30^120^250^^Arial^12^^ITALIC^UNDERLINE^128^0",
        "<FLD^Tom && Jerry^0^C^140^30^170^250^^Arial^10^^^^0^0",
        "<SHP^^2^20^30^260^190^0^ROUNDRECT",
        "<SHP^^1^270^40^330^100^255^CIRCLE",
        "<SHP^^1^30^80^250^80^8421504^LINE",
    };
    PdfTestPrinter printer(file);
    PrinterProbe probe;
    probe.RatioX = probe.RatioY = 600 / 96;
    Picture baseSheet;
    MergeRenderer merge(report, printer, probe, baseSheet, [](const std::string& text) { ADD_FAILURE() << text; });
    merge.BuildMergePages();
    ASSERT_EQ(merge.PageTotal(), 1);
    printer.BeginDoc();
    merge.RenderMergePage(0, RenderMode::PrinterCanvas);
    printer.EndDoc();

    const QString info = Output("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12][.0-9]* x 595"))) << info.toStdString();
    const QString text = Output("pdftotext", {"-layout", file, "-"});
    for (const char* expected : {"김철수", "이영희", "박민수", "1,234,567", "89,000", "Tom & Jerry"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    if (const char* keep = std::getenv("REPORT_PDF_KEEP"))
        std::filesystem::copy_file(folder / "merge.pdf", keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
}

// A word as pdftotext -bbox reads it: its text (UTF-8) and its box in points from the page's corner.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<PdfWord> PdfWords(const std::filesystem::path& file)
{
    std::vector<PdfWord> words;
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    const QString html = Output("pdftotext", {"-bbox", QString::fromStdString(file.string()), "-"});
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        QString text = found.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        words.push_back({text, found.captured(1).toDouble(), found.captured(2).toDouble(), found.captured(3).toDouble(),
                         found.captured(4).toDouble()});
    }
    return words;
}

// The rules down of a recorded page, and the box they enclose.
struct PageRules {
    std::vector<Recording::Line> down;
    TRect table{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
};

PageRules RulesDown(const Recording& page)
{
    PageRules rules;
    for (const Recording::Op& op : page.Ops()) {
        const auto* line = std::get_if<Recording::Line>(&op);
        if (!line || line->From.X != line->To.X)
            continue;
        rules.down.push_back(*line);
        rules.table = {std::min(rules.table.Left, line->From.X), std::min({rules.table.Top, line->From.Y, line->To.Y}),
                       std::max(rules.table.Right, line->From.X), std::max({rules.table.Bottom, line->From.Y, line->To.Y})};
    }
    return rules;
}

// An orders report written by hand: dates, amounts with and without the mask's "US$", a name with a
// Hangul word, each column as narrow as the page's cell margins let its widest text be (two screen
// pixels before a text, four after a right-aligned one, one for the rule, and one to spare so that
// the words of neighbouring cells stand apart), measured on the screen in the window's fonts. Code
// page 949.
std::string TightOrdersFile()
{
    const std::vector<std::vector<std::string>> rows = {
        {"SALE DATE", "CUST NO", "COMPANY", "AMT of SALE", "AMT of PAID"},
        {"2003/01/05", "1001", "Coral Reef Supply, Ltd.", "1,000.50US$", "500.00"},
        {"2003/01/12", "1351", "Blue Lagoon Outfitters", "12,075.25US$", "USD 24,150.50"},
        {"2003/02/28", "2156", Utf8ToCp949("한빛 해양레저"), "899.99US$", "USD 1,799.98"},
    };
    const std::vector<int> aligns = {1, 2, 1, 3, 3};
    TFont font;
    font.Size = 9;
    TFont header = font;
    header.Bold = true;
    const QtTextMetrics screen;
    std::string widths = "<COLWIDTHS>";
    std::string alignments = "<CELLALIGNS>";
    for (std::size_t col = 0; col < aligns.size(); ++col) {
        int widest = 0;
        for (std::size_t row = 0; row < rows.size(); ++row)
            widest = std::max(widest, screen.TextWidth(row == 0 ? header : font, rows[row][col]));
        // The file holds each width 6 narrower: the reader widens it again.
        widths += "^" + std::to_string(widest + (aligns[col] == 3 ? 5 : 4) - 6);
        alignments += "^" + std::to_string(aligns[col]);
    }
    std::string text = "<TITLES>^ORDERS BY HAND\r\n<BEGINGRID>^" + std::to_string(rows.size()) +
                       "\r\n<FONT>^MS Sans Serif^9^^^^0\r\n<HEADERFONT>^MS Sans Serif^9^BOLD^^^0\r\n<FIXED>^13160660^1^0\r\n" +
                       widths + "\r\n" + alignments + "\r\n<CELLMERGES>^-1^-1^-1^-1^-1\r\n";
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& cell : row)
            text += cell + "^";
        text += "24\r\n";
    }
    return text + "<END>\r\n";
}

// The orders example as the bridge writes it from the browse window (the sample data's orders, amounts
// with the masks "9#,###,###,###.##US$" and "USD 9#,###,###,###.##"), and orders written by hand with
// columns as narrow as their texts allow, printed on the PDF printer: every text of the table comes
// out whole and inside its cell, none across a rule, each as wide as the screen shows it times the
// page's ratio to the screen.
TEST(ReportPdfTest, OrdersPrintEveryTextWholeInsideItsCell)
{
    const TempFolder folder("orders-pdf");
    std::ofstream(folder.Path() / "tight.grd", std::ios::binary) << TightOrdersFile();
    for (const std::filesystem::path& gridFile : {std::filesystem::path(LL_TEST_DATA) / "orders.grd", folder.Path() / "tight.grd"}) {
        SCOPED_TRACE(gridFile.filename().string());
        PdfOutput output(folder.Path() / "");
        PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
        printer.SetTitle(gridFile.stem().string());
        Report report;
        ASSERT_TRUE(LoadGridFile(report, gridFile));
        const PrinterProbe probe = ProbePrinter(&printer, report.Merge, [](const std::string& message) { ADD_FAILURE() << message; });
        ASSERT_EQ(probe.RatioX, 6);
        SizeObjectArrays(report);
        ReportRenderer renderer(report, printer, probe, {}, FixedClockFrame());
        renderer.BuildPages();
        ASSERT_EQ(renderer.PageTotal(), 1);
        renderer.RenderPage(0, RenderMode::PageMetafile);
        const PageRules rules = RulesDown(*renderer.TakePageMetafile());
        PrintAllPages(renderer, printer);

        // Points on the page to printer pixels: the printable area starts 1/6 inch in.
        const auto pixels = [](double points) { return (points - 12) * 600 / 72; };
        std::vector<PdfWord> shown;
        for (const PdfWord& word : PdfWords(printer.LastFile())) {
            const TRect box{static_cast<int>(pixels(word.xMin)) + 1, static_cast<int>(pixels(word.yMin)) + 1,
                            static_cast<int>(pixels(word.xMax)) - 1, static_cast<int>(pixels(word.yMax)) - 1};
            for (const Recording::Line& rule : rules.down)
                EXPECT_FALSE(rule.From.X > box.Left && rule.From.X < box.Right && std::min(rule.From.Y, rule.To.Y) < box.Bottom &&
                             std::max(rule.From.Y, rule.To.Y) > box.Top)
                    << word.text.toStdString() << " lies across the rule at " << rule.From.X;
            shown.push_back(word);
        }
        // No word lost or cut: every cell's words come back as they are; a cell of one word takes no more
        // room than on the screen, six times over, to within a screen pixel (the screen's hinted glyphs
        // may take a little more).
        const ReportObject& table = *std::find_if(report.Objects.begin(), report.Objects.end(),
                                                  [](const ReportObject& object) { return object.Kind == ReportObjectKind::Grid; });
        const QtTextMetrics screen;
        for (int row = 0; row < table.Grid->RowCount(); ++row) {
            const TFont& font = row < table.Grid->FixedRows() ? table.HeaderFont : table.Grid->Font();
            for (int col = 0; col < table.Grid->ColCount(); ++col) {
                if (table.Grid->ColWidths(col) <= 0)
                    continue;
                const std::string cell(table.Grid->Cells(col, row));
                for (const QString& part : QString::fromStdString(Cp949ToUtf8(cell)).split(QRegularExpression("[ `]"), Qt::SkipEmptyParts)) {
                    const auto word = std::find_if(shown.begin(), shown.end(), [&](const PdfWord& w) { return w.text == part; });
                    ASSERT_NE(word, shown.end()) << part.toStdString() << " in row " << row;
                    if (word->xMax > 0 && QString::fromStdString(Cp949ToUtf8(cell)).trimmed() == part) {
                        EXPECT_LE(pixels(word->xMax) - pixels(word->xMin), 6 * screen.TextWidth(font, Utf8ToCp949(part.toStdString())) + 6)
                            << part.toStdString();
                    }
                }
            }
        }
    }
}

// Two pages to a sheet on the PDF printer, as "2S" prints them: at a viewer's 100 pixels per inch every
// rule down of the table still shows dark all along.
TEST(ReportPdfTest, TwoToASheetKeepsEveryRuleAtAHundredPixelsPerInch)
{
    const TempFolder folder("sheets-pdf");
    PdfOutput output(folder.Path() / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), 600, &output);
    Report report;
    ASSERT_TRUE(LoadGridFile(report, std::string(LL_TEST_DATA) + "/orders.grd"));
    const PrinterProbe probe = ProbePrinter(&printer, report.Merge, [](const std::string& message) { ADD_FAILURE() << message; });
    SizeObjectArrays(report);
    ReportRenderer renderer(report, printer, probe, {}, FixedClockFrame());
    renderer.BuildPages();
    renderer.RenderPage(0, RenderMode::PageMetafile);
    const Recording page = *renderer.TakePageMetafile();

    // The sheet turned, the page in the first slot's frame.
    const int sheetHeight = printer.PageHeight();
    const int sheetWidth = printer.PageWidth();
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    const TRect frame = SheetFrame(TwoPageSlot(1, sheetHeight, sheetWidth, true), renderer.Geometry().RatioY, 10, 20);
    printer.BeginDoc();
    printer.Canvas().Pen = TPen{clBlack, 1};
    printer.Canvas().Brush = TBrush{clWhite};
    printer.Canvas().Rectangle(frame);
    printer.Canvas().StretchDraw(frame, page);
    printer.EndDoc();

    const QImage sheet = PdfPagePicture(printer.LastFile(), 100);
    ASSERT_FALSE(sheet.isNull());
    const double across = static_cast<double>(frame.Width()) / page.Width();
    const double down = static_cast<double>(frame.Height()) / page.Height();
    // Printer pixels of the sheet to the picture's pixels; the printable area starts 100 printer pixels in.
    const auto shown = [](double printerPixels) { return (printerPixels + 100) / 6; };
    const PageRules rules = RulesDown(page);
    ASSERT_GE(rules.down.size(), 6u);
    for (const Recording::Line& rule : rules.down) {
        const double x = shown(frame.Left + rule.From.X * across);
        const double top = shown(frame.Top + std::min(rule.From.Y, rule.To.Y) * down);
        const double bottom = shown(frame.Top + std::max(rule.From.Y, rule.To.Y) * down);
        if (bottom - top > 6) {
            EXPECT_GE(DarkLinesNear(sheet, false, x, top, bottom, 96), 1) << "rule at " << rule.From.X << "," << rule.From.Y;
        }
    }
}

} // namespace
