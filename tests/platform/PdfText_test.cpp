// Text printed into PDF files reads back as it was printed: every face the font aliases give, with its
// blanks, its Hangul and its words where the page shows them; an underline runs under the blanks too.
#include "PdfPrinter.h"

#include "Codec.h"
#include "PdfOutput.h"
#include "PdfTools.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr int kResolution = 600;
constexpr double kPointsAPixel = 72.0 / kResolution;

std::vector<std::string> SplitPages(const std::string& text)
{
    std::vector<std::string> pages;
    std::istringstream in(text);
    for (std::string page; std::getline(in, page, '\f');)
        pages.push_back(page);
    return pages;
}

// Prints one page for each Windows face name the aliases map, plain and bold, at 10 points: Draw draws
// the page in that font.
void PrintEveryAliasedFace(PdfPrinter& printer, const std::function<void(::Canvas&, const QString& face, bool bold)>& draw)
{
    printer.BeginDoc();
    ::Canvas& canvas = printer.Canvas();
    bool firstPage = true;
    for (const QString& alias : QFont::substitutions()) {
        for (const bool bold : {false, true}) {
            if (!std::exchange(firstPage, false))
                printer.NewPage();
            canvas.Font.Name = Utf8ToCp949(alias.toStdString());
            canvas.Font.Size = 10;
            canvas.Font.Bold = bold;
            draw(canvas, alias, bold);
        }
    }
    printer.EndDoc();
}

TEST(PdfText, EveryAliasedFaceReadsBackWithItsBlanksWhereThePageShowsThem)
{
    const TempFolder folder("pdf-text");
    PdfOutput output(folder.Path() / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), kResolution, &output);
    const std::string line = "MONTHLY SALES  " + Utf8ToCp949("월간 매출 합계") + " PAGE : 1";
    // Each Windows face name the aliases map, plain and bold, on a page of its own.
    struct Printed {
        std::string face;
        bool bold;
        std::vector<int> wordStarts; // printer pixels from the line's start
    };
    std::vector<Printed> printed;
    printer.SetTitle("Faces");
    PrintEveryAliasedFace(printer, [&](::Canvas& canvas, const QString& face, bool bold) {
        canvas.TextOut(300, 300, line);
        Printed& page = printed.emplace_back(Printed{face.toStdString(), bold, {}});
        for (std::size_t start = 0; start != std::string::npos; start = line.find_first_not_of(' ', line.find(' ', start)))
            page.wordStarts.push_back(canvas.TextWidth(line.substr(0, start)));
    });
    ASSERT_GE(printed.size(), 2u);

    const fs::path file = printer.LastFile();
    // The faces whose blank glyph the control characters share are among those printed.
    const std::string fonts = PdfToolOutput("pdffonts", file);
    EXPECT_THAT(fonts, HasSubstr("NanumGothic "));
    EXPECT_THAT(fonts, HasSubstr("NanumGothicCoding "));

    const std::vector<std::string> pages = SplitPages(PdfText(file));
    const std::vector<PdfWord> words = PdfWords(file);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(printed[i].face + (printed[i].bold ? " bold" : ""));
        ASSERT_LT(i, pages.size());
        EXPECT_THAT(pages[i], HasSubstr("MONTHLY SALES"));
        EXPECT_THAT(pages[i], HasSubstr("월간 매출 합계 PAGE : 1"));
        EXPECT_EQ(pages[i].find('\x01'), std::string::npos);
        // Each word starts where the line's layout puts it: the blanks kept their width.
        std::vector<PdfWord> onPage;
        std::copy_if(words.begin(), words.end(), std::back_inserter(onPage),
                     [&](const PdfWord& w) { return w.page == static_cast<int>(i) + 1; });
        ASSERT_EQ(onPage.size(), printed[i].wordStarts.size());
        for (std::size_t w = 0; w < onPage.size(); ++w)
            EXPECT_NEAR(onPage[w].xMin - onPage[0].xMin, printed[i].wordStarts[w] * kPointsAPixel, 0.1) << onPage[w].text;
    }
}

// A masked amount, its blanks before and after it: it starts where its blanks end and reads back
// without them, in every face the aliases give, beside a text that starts at the same place.
TEST(PdfText, AnAmountAfterItsBlanksStartsWhereTheBlanksEnd)
{
    const TempFolder folder("pdf-amount");
    PdfOutput output(folder.Path() / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), kResolution, &output);
    const std::string blanks = "       ";
    const std::string amount = "1,000.50US$";
    std::vector<int> blankWidths;
    printer.SetTitle("Amounts");
    PrintEveryAliasedFace(printer, [&](::Canvas& canvas, const QString&, bool) {
        canvas.TextOut(300, 300, "Start");
        canvas.TextOut(300, 600, blanks + amount + "  ");
        blankWidths.push_back(canvas.TextWidth(blanks));
    });

    const std::vector<std::string> pages = SplitPages(PdfText(printer.LastFile()));
    const std::vector<PdfWord> words = PdfWords(printer.LastFile());
    ASSERT_EQ(words.size(), 2 * blankWidths.size());
    for (std::size_t i = 0; i < blankWidths.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const PdfWord& start = words[2 * i];
        const PdfWord& shown = words[2 * i + 1];
        EXPECT_EQ(start.text, "Start");
        EXPECT_EQ(shown.text, amount);
        EXPECT_NEAR(shown.xMin - start.xMin, blankWidths[i] * kPointsAPixel, 0.1);
        ASSERT_LT(i, pages.size());
        EXPECT_EQ(pages[i].find('\x01'), std::string::npos);
    }
}

// Rendered at the printer's own resolution: the longest dark row in the lower half of the text and below
// it is the underline (the face's own underline position may lie below the text's height).
TEST(PdfText, AnUnderlineRunsUnderTheBlanksAroundTheText)
{
    const TempFolder folder("pdf-underline");
    PdfOutput output(folder.Path() / "");
    PdfPrinter printer(PdfPrinter::DefaultLayout(), kResolution, &output);
    ::Canvas& canvas = printer.Canvas();
    canvas.Font.Name = Utf8ToCp949("굴림");
    canvas.Font.Size = 24;
    canvas.Font.Underline = true;
    const std::string text = "   A   ";
    const int left = 600;
    const int top = 600;
    printer.SetTitle("Underline");
    printer.BeginDoc();
    canvas.TextOut(left, top, text);
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(text);
    printer.EndDoc();

    // The text's box and a margin around it, in printer pixels from the paper's corner.
    const int margin = 40;
    const int offset = printer.PhysicalOffsetX();
    const fs::path image = folder.Path() / "text";
    PdfToolOutput("pdftoppm -gray -png -singlefile -r " + std::to_string(kResolution), printer.LastFile(),
                  "-x " + std::to_string(offset + left - margin) + " -y " + std::to_string(offset + top - margin) +
                      " -W " + std::to_string(width + 2 * margin) + " -H " + std::to_string(height + 2 * margin) +
                      " " + image.string());
    const QImage box(QString::fromStdString(image.string() + ".png"));
    ASSERT_EQ(box.width(), width + 2 * margin);
    int bestRow = -1;
    int bestFirst = 0;
    int bestLast = -1;
    for (int y = margin + height / 2; y < box.height(); ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < box.width(); ++x) {
            if (qGray(box.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (last - first > bestLast - bestFirst) {
            bestRow = y;
            bestFirst = first;
            bestLast = last;
        }
    }
    ASSERT_GE(bestRow, 0);
    EXPECT_NEAR(bestFirst, margin, 2);
    EXPECT_NEAR(bestLast + 1, margin + width, 2);
}

} // namespace
