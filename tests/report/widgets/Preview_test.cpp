// The report window's preview: the first fit, the zoom steps and their limits, the page buttons with
// wrap-around in every view, and the shapes of the two- and four-page views. A4 portrait at 600 pixels
// per inch gives a page picture of 794 x 1123 screen pixels; the preview area is 1000 x 672.
#include "ShownReport.h"

#include "Codec.h"
#include "SheetLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Printable A4 whose page picture is 794 x 1123 at 6 printer pixels per screen pixel.
PrinterSelector A4Portrait()
{
    return [] {
        auto printer = std::make_unique<FakePrinter>();
        printer->SetPageSize(4764, 6738);
        return printer;
    };
}

int ShownPage(TReportForm& form) { return FromQString(form.CurrentPagePanel->text()).empty() ? 0 : std::stoi(FromQString(form.CurrentPagePanel->text())); }

TEST(ReportPreview, FirstViewFitsThePageHeight)
{
    ShownReport shown(2, A4Portrait());
    TReportForm& form = shown.form();
    ASSERT_EQ(form.ScrollBox1->size(), QSize(1000, 672));
    EXPECT_EQ(form.PreviewImage.size(), QSize(794, 1123));
    EXPECT_DOUBLE_EQ(form.Zoom, 662.0 / 1123);
    EXPECT_TRUE(form.Image2->isVisible());
    EXPECT_EQ(form.Image2->y(), 5);
    EXPECT_EQ(form.Image2->x(), (1000 - form.Image2->width()) / 2);
    EXPECT_EQ(form.Image2->width(), 468);

    // "Normal" is one screen pixel per picture pixel; the view then starts at the top-left corner.
    form.ScrollBox1->verticalScrollBar()->setValue(200);
    ClickNamed(form, "GoodSizeButtobn");
    EXPECT_EQ(form.Image2->size(), QSize(794, 1123));
    EXPECT_EQ(form.Image2->y(), 1);
    EXPECT_EQ(form.ScrollBox1->verticalScrollBar()->value(), 0);
}

TEST(ReportPreview, ZoomStepsStopAtTheirLimits)
{
    ShownReport shown(2, A4Portrait());
    TReportForm& form = shown.form();
    const double fit = form.Zoom;
    ClickNamed(form, "EnLargeButton");
    EXPECT_DOUBLE_EQ(form.Zoom, fit * 100 / 95);
    ClickNamed(form, "ShrinkButton");
    EXPECT_NEAR(form.Zoom, fit, 1e-12);

    // At 1.95 times the picture's width one step more is allowed, then none.
    form.Zoom = 1.95;
    ClickNamed(form, "EnLargeButton");
    EXPECT_NEAR(form.Zoom, 1.95 * 100 / 95, 1e-12);
    EXPECT_GE(form.Image2->width(), 2 * 794);
    const double top = form.Zoom;
    ClickNamed(form, "EnLargeButton");
    EXPECT_EQ(form.Zoom, top);

    // Down to half the picture's width and one step past it.
    for (int i = 0; i < 100; ++i)
        ClickNamed(form, "ShrinkButton");
    EXPECT_LE(form.Image2->width(), 794 / 2);
    EXPECT_GT(form.Image2->width(), 794 / 2 * 0.9);
}

TEST(ReportPreview, PageButtonsWrapAroundInEveryView)
{
    struct Walk {
        const char* view;
        std::vector<int> next; // pages shown after each "Next PG" from page 1
        std::vector<int> prev; // after each "Prev PG" from page 1
    };
    const std::vector<Walk> walks = {
        {"RadioButton1", {2, 3, 4, 5, 1}, {5, 4, 3, 2, 1}},
        // From page 1 "Prev PG" goes to the last page itself, whatever the view's size.
        {"RadioButton2", {3, 5, 1}, {5, 3, 1}},
        {"RadioButton3", {5, 1}, {5, 1}},
    };
    ShownReport shown(5, A4Portrait());
    TReportForm& form = shown.form();
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.view);
        ClickNamed(form, walk.view);
        for (const char* button : {"NextPageButton", "PrevPageButton"}) {
            ASSERT_EQ(ShownPage(form), 1);
            std::vector<int> shownPages;
            for (std::size_t i = 0; i < (button[0] == 'N' ? walk.next : walk.prev).size(); ++i) {
                ClickNamed(form, button);
                shownPages.push_back(ShownPage(form));
                EXPECT_EQ(form.PageIndex + 1, shownPages.back());
                EXPECT_TRUE(form.Image2->isVisible());
            }
            EXPECT_EQ(shownPages, button[0] == 'N' ? walk.next : walk.prev) << button;
        }
    }
}

TEST(ReportPreview, ViewsOfTwoAndFourPagesHaveTheirShapes)
{
    ShownReport shown(5, A4Portrait());
    TReportForm& form = shown.form();
    // Portrait pages side by side: the view is turned.
    ClickNamed(form, "RadioButton2");
    EXPECT_EQ(form.SheetMode, 2);
    EXPECT_EQ(form.PreviewImage.size(), QSize(1123, 794));
    // The frames: white inside a black outline, the page's top-left corner drawn into each.
    EXPECT_EQ(form.PreviewImage.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(form.PreviewImage.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(form.PreviewImage.pixelColor(1123 / 2 + 10, 10), QColor(Qt::black));
    // Four pages in the page's own shape, and from page 3 the switch keeps the page.
    ClickNamed(form, "RadioButton1");
    ClickNamed(form, "NextPageButton");
    ClickNamed(form, "NextPageButton");
    ClickNamed(form, "RadioButton3");
    EXPECT_EQ(form.PageIndex, 2);
    EXPECT_EQ(form.PreviewImage.size(), QSize(794, 1123));
    // Pages 3 to 5: the fourth slot stays empty.
    EXPECT_EQ(form.PreviewImage.pixelColor(10, 1123 / 2 + 10), QColor(Qt::black));
    EXPECT_EQ(form.PreviewImage.pixelColor(794 / 2 + 10, 1123 / 2 + 10), QColor(Qt::white));
    // The zoom set by the user holds through the views.
    ClickNamed(form, "EnLargeButton");
    const double zoom = form.Zoom;
    ClickNamed(form, "RadioButton2");
    EXPECT_EQ(form.Zoom, zoom);
}

// A grid file of one table nearly as wide as the page: a header row and 29 data rows.
std::string WideTableReport()
{
    std::string text = "<TITLES>^RULES\r\n<BEGINGRID>^30\r\n<FIXED>^12632256^1^0\r\n"
                       "<COLWIDTHS>^94^94^94^94^94^94^94\r\n<CELLALIGNS>^1^1^1^1^1^3^3\r\n";
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 7; ++col)
            text += (row == 0 ? "HEAD" : "R" + std::to_string(row)) + "C" + std::to_string(col) + "^";
        text += "24\r\n";
    }
    return text + "<END>\r\n";
}

// The runs of pixel rows that hold a black stretch at least a third of the picture wide: the rules
// across a table, a frame's edges, the footer's rule. A rule that faded or dropped out is not counted.
int RulesAcross(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < grey.height(); ++y) {
        int longest = 0;
        int stretch = 0;
        for (int x = 0; x < grey.width(); ++x) {
            stretch = qGray(grey.pixel(x, y)) <= 64 ? stretch + 1 : 0;
            longest = std::max(longest, stretch);
        }
        const bool rule = longest >= grey.width() / 3;
        runs += rule && !inRun ? 1 : 0;
        inRun = rule;
    }
    return runs;
}

// The zoomed view is drawn at its own scale from the pages, not shrunk from the page picture: in every
// view each rule of the table shows black and apart from the next, however small the pages.
TEST(ReportPreview, ShrunkViewsKeepEveryRule)
{
    ShownReport shown(WideTableReport(), A4Portrait());
    TReportForm& form = shown.form();
    for (const char* view : {"RadioButton1", "RadioButton2", "RadioButton3"}) {
        SCOPED_TRACE(view);
        ClickNamed(form, view);
        ASSERT_LT(form.Zoom, 1.0);
        // The table's 31 rules and the footer's (and the frame's edges around 2 and 4 pages; the last
        // row's second rule may run into the row's own at this size).
        const int rules = view == std::string("RadioButton1") ? 31 + 1 : 31 + 1 + 2;
        EXPECT_GE(RulesAcross(form.PreviewImage), rules);
        EXPECT_GE(RulesAcross(form.Image2->pixmap().toImage()), rules);
    }
}

} // namespace
