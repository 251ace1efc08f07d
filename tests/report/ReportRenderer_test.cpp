// Pagination and page drawing: golden dumps of recorded pages, the page table, geometry and the
// limits that keep bad grid files from hanging the pass.
#include "GridFileReader.h"
#include "ReportRenderer.h"
#include "GoldenFiles.h"
#include "ReportTestSupport.h"

#include "FixedTextMetrics.h"
#include "RecordingCanvas.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <variant>

namespace {

std::string PageDump(ReportRenderer& renderer, int page)
{
    renderer.RenderPage(page, RenderMode::PageMetafile);
    const auto recording = renderer.TakePageMetafile();
    return recording ? recording->Dump() : std::string("(no recording)\n");
}

Recording RecordedPage(ReportRenderer& renderer, int page)
{
    renderer.RenderPage(page, RenderMode::PageMetafile);
    return renderer.TakePageMetafile().value_or(Recording());
}

// The rules that show on a page drawn in order: what the fills, frames and texts drawn after a rule
// leave of it. Replayed with the rules last, they are the lines at the end of the replay.
std::vector<Recording::Line> ShownRules(const Recording& page)
{
    const FixedTextMetrics metrics(page.PixelsPerInch());
    RecordingCanvas canvas(page.Width(), page.Height(), metrics);
    page.ReplayRulesOnTop(canvas);
    const Recording replayed = canvas.TakeRecording();
    std::vector<Recording::Line> rules;
    for (const Recording::Op& op : replayed.Ops()) {
        if (const auto* line = std::get_if<Recording::Line>(&op))
            rules.push_back(*line);
        else if (!std::holds_alternative<Recording::PenChange>(op))
            rules.clear();
    }
    return rules;
}

// Rules down at x show from top to bottom (bottom left out), one after another.
bool RuleDownShows(const std::vector<Recording::Line>& rules, int x, int top, int bottom)
{
    std::vector<std::pair<int, int>> spans;
    for (const Recording::Line& rule : rules)
        if (rule.From.X == x && rule.To.X == x)
            spans.emplace_back(std::min(rule.From.Y, rule.To.Y), std::max(rule.From.Y, rule.To.Y));
    std::sort(spans.begin(), spans.end());
    int shownTo = top;
    for (const auto& [from, to] : spans)
        if (from <= shownTo)
            shownTo = std::max(shownTo, to);
    return shownTo >= bottom;
}

// The one-line texts of a page whose visible part (their clip applied, measured as the page was) lies
// across a rule down drawn beside them, whether the text hides the rule or the rule cuts the text; in
// UTF-8.
std::vector<std::string> TextsOverRules(const Recording& page)
{
    const FixedTextMetrics metrics(page.PixelsPerInch());
    std::vector<Recording::Line> rules;
    for (const Recording::Op& op : page.Ops())
        if (const auto* line = std::get_if<Recording::Line>(&op))
            rules.push_back(*line);
    std::vector<std::string> over;
    TFont font;
    for (const Recording::Op& op : page.Ops()) {
        if (const auto* change = std::get_if<Recording::FontChange>(&op))
            font = change->Font;
        const auto* text = std::get_if<Recording::TextLine>(&op);
        if (!text)
            continue;
        TRect shown{text->At.X, text->At.Y, text->At.X + metrics.TextWidth(font, text->Text),
                    text->At.Y + metrics.TextHeight(font, text->Text)};
        if (text->Clip)
            shown = {std::max(shown.Left, text->Clip->Left), std::max(shown.Top, text->Clip->Top),
                     std::min(shown.Right, text->Clip->Right), std::min(shown.Bottom, text->Clip->Bottom)};
        const bool across = std::any_of(rules.begin(), rules.end(), [&](const Recording::Line& rule) {
            return rule.From.X == rule.To.X && rule.From.X >= shown.Left && rule.From.X < shown.Right &&
                   std::min(rule.From.Y, rule.To.Y) < shown.Bottom && std::max(rule.From.Y, rule.To.Y) > shown.Top;
        });
        if (across)
            over.push_back(Cp949ToUtf8(text->Text));
    }
    return over;
}

const Recording::TextLine* FindText(const Recording& page, const std::string& utf8)
{
    for (const Recording::Op& op : page.Ops())
        if (const auto* text = std::get_if<Recording::TextLine>(&op); text && text->Text == Utf8ToCp949(utf8))
            return text;
    return nullptr;
}

struct GoldenCase {
    std::string name;
    std::function<Report()> build;
    std::vector<Picture> pictures = {};
};

std::vector<GoldenCase> GoldenCases()
{
    std::vector<GoldenCase> cases;
    cases.push_back({"joins_kind1", [] {
                         auto grid = MakeGrid({{"KEY", "SUB", "VAL"}, {"A", "x", "1"}, {"A", "x", "2"}, {"A", "y", "3"},
                                               {"B", "y", "4"}, {"B", "y", "5"}},
                                              {60, 60, 60});
                         grid.CellClears[0] = 1;
                         grid.CellClears[1] = 1; // joins only while the column to its left does
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"joins_kind2", [] {
                         auto grid = MakeGrid({{"KEY", "VAL"}, {"A", "1"}, {"", "2"}, {"", "3"}, {"B", "4"}}, {60, 60});
                         grid.CellClears[0] = 2;
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"grand_total_keeps_rule", [] {
                         auto grid = MakeGrid({{"KEY", "VAL"}, {"A", "1"}, {"A", "2"}, {"A", "3"}}, {60, 60});
                         grid.CellClears[0] = 1;
                         grid.RowAttrs = {"", "", "", "<GTL1>"};
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"subtotal_name_column", [] {
                         auto grid = MakeGrid({{"A", "B", "C", "D"}, {"1", "2", "3", "4"}, {"", "", "TOTAL", "10"}},
                                              {40, 40, 60, 40});
                         grid.RowAttrs = {"", "", "<STL3>"};
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"caption_topline", [] {
                         auto grid = MakeGrid({{"A", "HIDDEN", "B"}, {"", "", ""}, {"1", "x", "2"}}, {60, -1, 60});
                         grid.RowAttrs = {"", "<CLEAR&TOPLINE>Section one", ""};
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"group_header", [] {
                         auto grid = MakeGrid({{"NO", "NAME", "\x0EQ1", "\x0EQ2", "Quarter\x0EQ3"},
                                               {"1", "Kim", "10", "20", "30"}},
                                              {30, 60, 40, 40, 40}, 1, 40);
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"lines_type3", [] {
                         auto grid = MakeGrid({{"Line1`Line2`Line3", "ONE"}, {"a`b", "c"}}, {80, 60}, 1, 60);
                         grid.LinesType = 3;
                         grid.CellLines[0] = 1;
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"aligns_13_and_minus1", [] {
                         auto grid = MakeGrid({{"R", "GAP", "L"}, {"99", "lost", "left"}}, {60, 30, 60});
                         grid.CellAligns = {};
                         grid.CellAligns[0] = 13;
                         grid.CellAligns[1] = -1;
                         grid.CellAligns[2] = 1;
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"graphic_row5",
                     [] {
                         std::vector<std::vector<std::string>> rows{{"PIC", "NAME"}};
                         for (int r = 1; r <= 5; ++r)
                             rows.push_back({r == 5 ? "[ftGraphic]" : "", "row " + std::to_string(r)});
                         return MakeReport(MakeGrid(rows, {40, 60}, 1, 30));
                     },
                     {Picture(), Picture(), Picture(), Picture(), Picture(), PngPicture(80, 20, Qt::blue)}});
    cases.push_back({"side_by_side", [] {
                         auto left = MakeGrid({{"L"}, {"1"}, {"2"}, {"3"}}, {50});
                         auto right = MakeGrid({{"R"}, {"1"}}, {50});
                         right.Position = 20;
                         return MakeReport(std::move(left), std::move(right), MakeList({"AFTER"}));
                     }});
    const auto threePages = [](bool firstHeader) {
        auto grid = MakeGrid({{"HEAD"}, {"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}}, {60}, 1, 420);
        grid.Grid->SetRowHeights(0, 30);
        Report report = MakeReport(std::move(grid));
        report.Titles = {"TITLE", "SUB", "FURTHER", ""};
        report.FirstHeader = firstHeader;
        return report;
    };
    cases.push_back({"four_titles", [=] { return threePages(false); }});
    cases.push_back({"four_titles_firstheader", [=] { return threePages(true); }});
    cases.push_back({"two_fixed_rows", [] {
                         auto grid = MakeGrid({{"H0"}, {"H1"}, {"a"}, {"b"}, {"c"}}, {60}, 2, 700);
                         grid.Grid->SetRowHeights(0, 20);
                         grid.Grid->SetRowHeights(1, 20);
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"merged_headers", [] {
                         // Column 2 names the owner on its left: drawn on its own. Column 3 belongs to
                         // column 4, which writes the text over both.
                         auto grid = MakeGrid({{"NO", "TOP`one", "LOST?`two", "`three", "OWNER`four"}, {"1", "2", "3", "4", "5"}},
                                              {30, 50, 50, 50, 50}, 1, 40);
                         grid.LinesType = 1;
                         grid.CellLines.fill(2);
                         grid.CellMerges = {};
                         grid.CellMerges[0] = -1;
                         grid.CellMerges[1] = 1;
                         grid.CellMerges[2] = 1;
                         grid.CellMerges[3] = 4;
                         grid.CellMerges[4] = 4;
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"joins_across_page", [] {
                         auto grid = MakeGrid({{"KEY", "VAL"}, {"A", "1"}, {"A", "2"}, {"A", "3"}, {"A", "4"}, {"A", "5"}},
                                              {60, 60}, 1, 400);
                         grid.Grid->SetRowHeights(0, 24);
                         grid.CellClears[0] = 1;
                         return MakeReport(std::move(grid));
                     }});
    cases.push_back({"demo_comments", [] {
                         return MakeReport(MakeList({"<FONT16><B>AAAAAAAAAAAAAAAAAAA", "<B>AAAAAAB", ">>AAAAAAB"}),
                                           MakeList({"<FONT4>small stays", "<FONT95>large stays", "<FONT1.2.3>dots",
                                                     "||Centred", "<FONT16 never closed"}));
                     }});
    cases.push_back({"skip_first_and_twice", [] {
                         return MakeReport(MakeList({"<SKIP>", "first", "<SKIP>", "<SKIP>", "second"}));
                     }});
    cases.push_back({"no_objects", [] { return MakeReport(); }});
    cases.push_back({"monthly_sales_file", [] {
                         Report report;
                         LoadGridFile(report, LL_TEST_SUPPORT "/data/monthly_sales.grd");
                         SizeObjectArrays(report);
                         return report;
                     }});
    return cases;
}

TEST(ReportRendererTest, GoldenPages)
{
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        const Report report = c.build();
        MeasuringPrinter printer(1600, 2200, 192);
        ReportRenderer renderer(report, printer, SmallProbe(), c.pictures, FixedClockFrame());
        renderer.BuildPages();
        const std::string paginated = renderer.TakePageMetafile()->Dump();
        std::string text;
        for (const TPageStart& start : renderer.PageTable())
            text += "start " + std::to_string(start.ObjectIndex) + "," + std::to_string(start.RowIndex) + "\n";
        for (int page = 0; page < renderer.PageTotal(); ++page)
            text += "== page " + std::to_string(page + 1) + "\n" + PageDump(renderer, page);
        ExpectGolden(c.name, text);
        // The pass draws page 1 with the very code that renders it.
        EXPECT_EQ(paginated, PageDump(renderer, 0));
    }
}

// A grid whose header row does not fit under the objects before it starts the next page, which shows
// the header once.
TEST(ReportRendererTest, BreakBeforeTheHeaderRowShowsItOnce)
{
    const Report report = MakeReport(MakeList(std::vector<std::string>(76, "x")), MakeNumberedGrid(3));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    ASSERT_EQ(renderer.PageTable(), (std::vector<TPageStart>{{1, -1, -1}, {1, 1, 0}}));
    const std::string page = PageDump(renderer, 1);
    int headers = 0;
    for (std::size_t at = page.find("\"CODE\""); at != std::string::npos; at = page.find("\"CODE\"", at + 1))
        ++headers;
    EXPECT_EQ(headers, 1);
    EXPECT_NE(page.find("\"R1\""), std::string::npos);
}

TEST(ReportRendererTest, HundredRowsMakeThreePages)
{
    const Report report = MakeReport(MakeNumberedGrid(100));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    std::vector<int> counted;
    renderer.PageCounted = [&](int pages) { counted.push_back(pages); };
    renderer.BuildPages();

    ASSERT_EQ(renderer.PageTotal(), 3);
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(renderer.PageTable()[0], (TPageStart{1, -1, -1}));
    const int r1 = renderer.PageTable()[1].RowIndex;
    const int r2 = renderer.PageTable()[2].RowIndex;
    EXPECT_EQ(renderer.PageTable()[1], (TPageStart{1, 0, r1}));
    EXPECT_EQ(renderer.PageTable()[2], (TPageStart{1, 0, r2}));
    EXPECT_GT(r1, 1);
    EXPECT_GT(r2, r1);

    // Page 3 rendered cold equals page 3 rendered after page 2, with the header row repeated.
    const std::string cold = PageDump(renderer, 2);
    PageDump(renderer, 1);
    EXPECT_EQ(PageDump(renderer, 2), cold);
    EXPECT_NE(cold.find("\"CODE\""), std::string::npos);
    EXPECT_NE(cold.find("\"R" + std::to_string(r2) + "\""), std::string::npos);
    EXPECT_EQ(cold.find("\"R" + std::to_string(r2 - 1) + "\""), std::string::npos);
    EXPECT_NE(cold.find("\"PAGE : 3\""), std::string::npos);
}

// A row whose bottom lies exactly at the footer's top plus 8 screen pixels goes to the next page; one
// screen pixel shorter, it fits.
TEST(ReportRendererTest, RowEndingAtTheFooterLimit)
{
    MeasuringPrinter probePrinter(1600, 2200, 192);
    const Report probeReport = MakeReport(MakeGrid({{"H"}, {"x"}}, {60}));
    ReportRenderer measure(probeReport, probePrinter, SmallProbe(), {}, FixedClockFrame());
    measure.BuildPages();
    const int uy = 2;
    const int firstRowTop = measure.PageBodyTop() + measure.Geometry().FooterHeightBase / 15;
    const int secondRowTop = firstRowTop + 24 * uy - uy;
    // A page height that lets a whole number of screen pixels reach the limit exactly.
    const int pageHeight = 2200 + (2200 - measure.Geometry().FooterHeightBase + 8 * uy - secondRowTop) % uy;
    const int limit = pageHeight - measure.Geometry().FooterHeightBase + 8 * uy;
    ASSERT_EQ((limit - secondRowTop) % uy, 0);
    const int exact = (limit - secondRowTop) / uy;

    for (const int height : {exact, exact - 1}) {
        SCOPED_TRACE(height);
        auto grid = MakeGrid({{"H"}, {"tall"}}, {60});
        grid.Grid->SetRowHeights(1, height);
        const Report report = MakeReport(std::move(grid));
        MeasuringPrinter printer(1600, pageHeight, 192);
        ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
        renderer.BuildPages();
        if (height == exact)
            EXPECT_EQ(renderer.PageTable(), (std::vector<TPageStart>{{1, -1, -1}, {1, 0, 1}}));
        else
            EXPECT_EQ(renderer.PageTotal(), 1);
    }
}

// Two grids side by side, the second 20 screen pixels to the right: the report is as wide as both and
// the gap. Exactly 10 printer pixels to spare keeps the page; fewer enlarge it to the report's width
// plus 10, and no grid is drawn past the page's right edge.
TEST(ReportRendererTest, SideBySideWidthAndEnlargement)
{
    struct Case {
        int spare;
        bool enlarged;
    };
    for (const Case c : {Case{10, false}, Case{9, true}}) {
        SCOPED_TRACE(c.spare);
        auto left = MakeGrid({{"L"}, {"1"}}, {300});
        auto right = MakeGrid({{"R"}, {"1"}}, {200});
        right.Position = 20;
        const int reportWidth = left.Width + 20 + right.Width;
        const Report report = MakeReport(std::move(left), std::move(right));
        const int pageWidth = reportWidth * 2 + c.spare;
        MeasuringPrinter printer(pageWidth, 2200, 192);
        ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
        renderer.BuildPages();
        EXPECT_EQ(renderer.Geometry().ReportWidth, reportWidth);
        EXPECT_EQ(renderer.Geometry().PageEnlarged, c.enlarged);
        if (c.enlarged) {
            EXPECT_EQ(renderer.Geometry().PageWidthBase, reportWidth * 2 + 10);
            EXPECT_EQ(renderer.Geometry().PageHeightBase, static_cast<int>(2200.0 * (reportWidth * 2 + 10) / pageWidth));
            EXPECT_EQ(renderer.Geometry().LeftMargin, 10);
        } else {
            EXPECT_EQ(renderer.Geometry().PageWidthBase, pageWidth);
        }
        const Recording page = [&] {
            renderer.RenderPage(0, RenderMode::PageMetafile);
            return *renderer.TakePageMetafile();
        }();
        for (const Recording::Op& op : page.Ops()) {
            if (const auto* line = std::get_if<Recording::Line>(&op)) {
                EXPECT_LE(std::max(line->From.X, line->To.X), renderer.Geometry().PageWidthBase);
            }
        }
    }
}

// What follows a row of grids starts below the taller of them.
TEST(ReportRendererTest, ObjectAfterBesideGridsStartsBelowBoth)
{
    auto left = MakeGrid({{"L"}, {"1"}, {"2"}, {"3"}, {"4"}}, {50});
    auto right = MakeGrid({{"R"}, {"1"}}, {50});
    right.Position = 10;
    const Report report = MakeReport(std::move(left), std::move(right), MakeList({"AFTER"}));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    int lowestRule = 0;
    int afterTop = -1;
    int rightLeft = 1 << 30;
    int leftTop = 1 << 30;
    int rightTop = -1;
    const std::optional<Recording> page = renderer.TakePageMetafile();
    for (const Recording::Op& op : page->Ops()) {
        if (const auto* line = std::get_if<Recording::Line>(&op); line && afterTop < 0 && line->From.Y < 2000)
            lowestRule = std::max(lowestRule, line->From.Y);
        if (const auto* text = std::get_if<Recording::TextLine>(&op)) {
            if (text->Text == "AFTER")
                afterTop = text->At.Y;
            if (text->Text == "L")
                leftTop = text->At.Y;
            if (text->Text == "R") {
                rightTop = text->At.Y;
                rightLeft = text->At.X;
            }
        }
    }
    EXPECT_EQ(rightTop, leftTop) << "the second grid starts at the first one's top";
    EXPECT_GT(rightLeft, renderer.Geometry().LeftMargin + 50 * 2);
    EXPECT_GT(afterTop, lowestRule);
}

// Bad sizes cannot hang the pass: fixed rows taller than the page, and a stacked line count far
// beyond what a row can show.
TEST(ReportRendererTest, OversizedRowsAndStackedCountsEnd)
{
    auto grid = MakeGrid({{"HEAD"}, {"a"}, {"b"}, {"c"}}, {60}, 1, 24);
    grid.Grid->SetRowHeights(0, 5000);
    grid.CellLines[0] = 2'000'000'000;
    const Report report = MakeReport(std::move(grid));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    EXPECT_LE(renderer.PageTotal(), 5);
    for (int page = 0; page < renderer.PageTotal(); ++page) {
        const std::string dump = PageDump(renderer, page);
        EXPECT_LT(std::count(dump.begin(), dump.end(), '\n'), 15000);
    }
}

// Rows one screen pixel high do not move down the page (each overlaps the one before by its rule), and a
// page enlarged for a wide report holds very many thin rows: a page holds at most MaxPageCells cells,
// a list line counting as one, so no page needs more drawing than that.
TEST(ReportRendererTest, APageHoldsABoundedNumberOfCells)
{
    struct Case {
        const char* name;
        std::function<ReportObject()> object;
        int cellsARow;
        int rows;
    };
    const Case cases[] = {
        {"rows of height 1", [] { return MakeNumberedGrid(50'000, 1); }, 3, 50'001},
        {"list lines on a page tall enough for all",
         [] { return MakeList(std::vector<std::string>(70'000, "x")); }, 1, 70'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = MakeReport(c.object());
        MeasuringPrinter printer(1600, 2'000'000'000, 192);
        ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
        renderer.BuildPages();
        const int rowsAPage = MaxPageCells / c.cellsARow;
        EXPECT_EQ(renderer.PageTotal(), (c.rows + rowsAPage - 1) / rowsAPage);
        ASSERT_GE(renderer.PageTotal(), 2);
        EXPECT_EQ(renderer.PageTable()[1].RowIndex, rowsAPage);
        // A page's drawing is bounded with it.
        const std::string second = PageDump(renderer, 1);
        EXPECT_LT(std::count(second.begin(), second.end(), '\n'), 6 * MaxPageCells);
    }
}

// The fit test of a list line uses the height of the line before it, so a large line at the foot of
// a page stays there; a page that starts later in the list keeps the font its earlier lines set.
TEST(ReportRendererTest, ListLineHeightsAndFontAcrossPages)
{
    std::vector<std::string> plain(200, "line");
    const Report probeReport = MakeReport(MakeList(plain));
    MeasuringPrinter probePrinter(1600, 2200, 192);
    ReportRenderer probe(probeReport, probePrinter, SmallProbe(), {}, FixedClockFrame());
    probe.BuildPages();
    ASSERT_GE(probe.PageTotal(), 2);
    const int firstOut = probe.PageTable()[1].RowIndex;

    std::vector<std::string> lines(plain.begin(), plain.begin() + firstOut + 5);
    lines[firstOut - 1] = "<FONT40>BIG";
    lines[0] = "<B>bold from here";
    const Report report = MakeReport(MakeList(lines));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    ASSERT_EQ(renderer.PageTotal(), 2);
    EXPECT_EQ(renderer.PageTable()[1].RowIndex, firstOut) << "the large line is measured by the line before it";

    renderer.RenderPage(1, RenderMode::PageMetafile);
    TFont inEffect;
    bool found = false;
    const std::optional<Recording> page = renderer.TakePageMetafile();
    for (const Recording::Op& op : page->Ops()) {
        if (const auto* font = std::get_if<Recording::FontChange>(&op))
            inEffect = font->Font;
        if (const auto* text = std::get_if<Recording::TextLine>(&op); text && text->Text == "line") {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(inEffect.Size, 40);
    EXPECT_TRUE(inEffect.Bold);
}

// A printer that cannot tell its page size: the fallback page, portrait or turned for a wide report.
TEST(ReportRendererTest, UnreadablePrinterGivesTheFallbackPage)
{
    struct SizelessPrinter : MeasuringPrinter {
        SizelessPrinter() : MeasuringPrinter(100, 100, 1152) {}
        int PageWidth() const override { throw EPrinter("no page size"); }
        int PageHeight() const override { throw EPrinter("no page size"); }
    };
    PrinterProbe probe;
    probe.PrinterError = true;
    for (const int width : {300, 1000}) {
        SCOPED_TRACE(width);
        const Report report = MakeReport(MakeGrid({{"H"}, {"x"}}, {width}));
        SizelessPrinter printer;
        ReportRenderer renderer(report, printer, probe, {}, FixedClockFrame());
        renderer.BuildPages();
        EXPECT_EQ(renderer.PageTotal(), 1);
        EXPECT_EQ(renderer.Geometry().PageWidthBase, width == 300 ? 9314 : 13598);
        EXPECT_EQ(renderer.Geometry().PageHeightBase, width == 300 ? 13598 : 9314);
    }
}

// Under a report narrower than its footer, the date, the page number and the maker's text used to be
// drawn over each other; the footer widens until they stand apart.
TEST(ReportRendererTest, NarrowReportsFooterTextsStandApart)
{
    Report report = MakeReport(MakeGrid({{"A"}, {"1"}}, {40}));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    const std::optional<Recording> page = renderer.TakePageMetafile();
    ASSERT_TRUE(page);
    Canvas& measure = printer.Canvas();
    std::vector<std::pair<int, int>> spans; // the footer texts' left and right ends, in drawing order
    for (const Recording::Op& op : page->Ops()) {
        if (const auto* font = std::get_if<Recording::FontChange>(&op))
            measure.Font = font->Font;
        if (const auto* text = std::get_if<Recording::TextLine>(&op); text && text->At.Y > 2000)
            spans.emplace_back(text->At.X, text->At.X + measure.TextWidth(text->Text));
    }
    ASSERT_EQ(spans.size(), 3u); // date, page number, maker's text
    EXPECT_LT(spans[0].second, spans[1].first);
    EXPECT_LT(spans[1].second, spans[2].first);
    EXPECT_LE(spans[2].second, 1600);
}

TEST(ReportRendererTest, FooterDateAndTime)
{
    EXPECT_EQ(FooterDateTimeText({2002, 5, 31, 14, 3, 9}, "yyyy-MM-dd", "HH:mm:ss"), "2002-05-31 14:03:09");
    EXPECT_EQ(FooterDateTimeText({2002, 5, 31, 0, 0, 0}, "yyyy-MM-dd", "HH:mm:ss"), "2002-05-31");
    EXPECT_EQ(FooterDateTimeText({2002, 5, 31, 0, 0, 1}, "yy/M/d", "H:mm:ss"), "02/5/31 0:00:01");
}

TEST(ReportRendererTest, PrintsOnThePrintersCanvas)
{
    const Report report = MakeReport(MakeNumberedGrid(100));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    const std::string recorded = PageDump(renderer, 1);
    printer.TakeRecording();
    printer.BeginDoc();
    renderer.RenderPage(1, RenderMode::PrinterCanvas);
    printer.EndDoc();
    EXPECT_FALSE(renderer.TakePageMetafile().has_value());
    EXPECT_EQ(printer.TakeRecording().Dump(), recorded);
}

// A single-line text stays inside its cell's rules, whatever its alignment: a right-aligned number
// padded wider than its column shows its last digits and neither covers the column to its left nor
// the rule between them. Only memo and block lines run on unclipped.
TEST(ReportRendererTest, SingleLineTextsStayInsideTheirCells)
{
    auto grid = MakeGrid({{"A HEADER FAR TOO WIDE", "QTY", "LEFT", "CENTRE", "SHADE", "LAST"},
                          {"        20", "       100", "a left text too long", "a centred text too long", "123456789012", "fits"},
                          {"7", "8", "[ftMemo]`a memo line running on", "x\x0C" "a block line running on", "1", "2"}},
                         {30, 30, 40, 40, 40, 60});
    grid.CellAligns[0] = grid.CellAligns[1] = 3;
    grid.CellAligns[2] = 1;
    grid.CellAligns[3] = 2;
    grid.CellAligns[4] = 13;
    const Report report = MakeReport(std::move(grid));
    MeasuringPrinter printer(1600, 2200, 192);
    ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
    renderer.BuildPages();
    const Recording page = RecordedPage(renderer, 0);

    EXPECT_EQ(TextsOverRules(page), (std::vector<std::string>{"a memo line running on", "a block line running on"}));
    const FixedTextMetrics metrics(192);
    const int ux = 2;
    struct Case {
        const char* text;
        bool clipped;
        bool endShows; // a right-aligned text keeps its last characters
    };
    for (const Case& c : {Case{"A HEADER FAR TOO WIDE", true, true}, Case{"        20", true, true},
                          Case{"       100", true, true}, Case{"a left text too long", true, false},
                          Case{"a centred text too long", true, false}, Case{"123456789012", true, true},
                          Case{"fits", false, true}, Case{"a memo line running on", false, true}}) {
        SCOPED_TRACE(c.text);
        const Recording::TextLine* text = FindText(page, c.text);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->Clip.has_value(), c.clipped);
        if (!c.clipped)
            continue;
        // The clip lies one screen pixel inside the rules around the cell.
        const std::vector<Recording::Line> rules = ShownRules(page);
        EXPECT_TRUE(RuleDownShows(rules, text->Clip->Left - ux, text->Clip->Top, text->Clip->Bottom));
        EXPECT_TRUE(RuleDownShows(rules, text->Clip->Right, text->Clip->Top, text->Clip->Bottom));
        if (c.endShows) {
            EXPECT_LE(text->At.X + metrics.TextWidth(GridFont(), text->Text), text->Clip->Right);
        }
    }
}

// A merge owner writes its caption over the stacked members just before it: a column drawn in one
// line between them ends the run, so the owner neither writes over that column's caption nor loses
// the rule at its own left.
TEST(ReportRendererTest, MergedHeaderOwnersWriteOnlyOverTheirMembers)
{
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        std::vector<int> lines;
        std::vector<int> merges;
        int firstMember; // the owner's caption lies in this column; its left rule shows
    };
    const std::vector<Case> cases = {
        {"owner after a one-line owner", {"A`a", "B", "C`c", "OWNER`d"}, {2, 1, 2, 2}, {1, 1, 3, 3}, 2},
        {"member before a one-line column", {"A`a", "ONE", "OWNER`c"}, {2, 1, 2}, {2, -1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> data(c.headers.size(), "1");
        auto grid = MakeGrid({c.headers, data}, std::vector<int>(c.headers.size(), 50), 1, 40);
        grid.LinesType = 1;
        for (std::size_t col = 0; col < c.headers.size(); ++col) {
            grid.CellLines[col] = c.lines[col];
            grid.CellMerges[col] = c.merges[col];
        }
        const Report report = MakeReport(std::move(grid));
        MeasuringPrinter printer(1600, 2200, 192);
        ReportRenderer renderer(report, printer, SmallProbe(), {}, FixedClockFrame());
        renderer.BuildPages();
        const Recording page = RecordedPage(renderer, 0);

        EXPECT_EQ(TextsOverRules(page), std::vector<std::string>());
        const Recording::TextLine* owner = FindText(page, "OWNER");
        ASSERT_NE(owner, nullptr);
        // The table starts at the left margin; columns of 50 screen pixels (100 printer pixels) share
        // their rules.
        const int x = renderer.Geometry().LeftMarginBase + c.firstMember * (100 - 2);
        EXPECT_GT(owner->At.X, x);
        EXPECT_LT(owner->At.X, x + 100);
        // The one-line column's caption is centred down the 80 pixels of the row.
        const Recording::TextLine* oneLine = FindText(page, c.headers[1]);
        ASSERT_NE(oneLine, nullptr);
        const int rowTop = oneLine->At.Y - (80 - 24) / 2;
        EXPECT_TRUE(RuleDownShows(ShownRules(page), x, rowTop, rowTop + 80));
    }
}

} // namespace
