// A report printed into a PDF file through the painter canvas, read back with poppler.
#include "ImageBytes.h"
#include "MergeRenderer.h"
#include "PdfTestPrinter.h"
#include "QtTestApplication.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    ReportRenderer renderer(report, printer, probe, {}, FixedClockFrame());
    Picture baseSheet;
    MergeRenderer merge(renderer, baseSheet, [](const std::string& text) { ADD_FAILURE() << text; });
    merge.BuildMergePages();
    ASSERT_EQ(renderer.PageTotal(), 1);
    printer.BeginDoc();
    renderer.RenderMode = 3;
    merge.RenderMergePage(0);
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

} // namespace
