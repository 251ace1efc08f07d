// A report printed into a PDF file through the painter canvas, read back with poppler.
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

} // namespace
