/*
 * Tests a canvas that draws through a QPainter, by checking pixels of painted images. Lines stop
 * one pixel short of their end, and fills and rectangles stop before their right and bottom edges.
 * Text fills its box with the brush colour, and edges, focus rectangles, arcs, pictures and
 * recorded pages land where they are placed. A counting paint device checks which fills the canvas
 * leaves out when it owns the page. A recorded table checks that its rules stay visible when the
 * page is played smaller on screen or onto PDF paper.
 */
#include "PainterCanvas.h"

#include "FixedTextMetrics.h"
#include "PdfPictures.h"
#include "QtTestApplication.h"

#include <QGuiApplication>
#include "Picture.h"
#include "QtMapping.h"
#include "Recording.h"
#include "RecordingCanvas.h"
#include "TestPictures.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

// Registers a Qt GUI application as a global test environment, so images, fonts and painters can
// be used in every test.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Paints on a fresh white RGB32 image with the canvas built on 96, the value the screen tests use.
// As the pixel checks show, canvas coordinates then equal image pixels.
QImage Paint(const std::function<void(PainterCanvas&)>& draw, int width = 240, int height = 120)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    PainterCanvas canvas(painter, 96);
    draw(canvas);
    return image;
}

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A 9-point font whose name is given as raw bytes. The tests use it wherever they measure or draw
// text.
TFont GulimChe()
{
    TFont font;
    font.Name = "\xB1\xBC\xB8\xB2\xC3\xBC";
    font.Size = 9;
    return font;
}

TEST(PainterCanvas, LinesLeaveOutTheirEndPoint)
{
    // Each case gives a line and the last pixel expected to be drawn, one step back from the end
    // point toward the start. The loop checks that the start is drawn, that pixel is drawn, the
    // end point is not, and the pen is left at the end point.
    const struct {
        TPoint from;
        TPoint to;
        TPoint lastDrawn;
    } cases[] = {
        {{10, 10}, {20, 10}, {19, 10}},
        {{30, 10}, {30, 20}, {30, 19}},
        {{20, 30}, {10, 30}, {11, 30}},
        {{40, 40}, {50, 44}, {49, 44}},
        {{50, 44}, {40, 40}, {41, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.X << "," << c.to.Y);
        const QImage image = Paint([&](PainterCanvas& canvas) {
            canvas.MoveTo(c.from.X, c.from.Y);
            canvas.LineTo(c.to.X, c.to.Y);
            EXPECT_EQ(canvas.PenPos(), c.to);
        });
        EXPECT_EQ(At(image, c.from.X, c.from.Y), kBlack);
        EXPECT_EQ(At(image, c.lastDrawn.X, c.lastDrawn.Y), kBlack);
        EXPECT_EQ(At(image, c.to.X, c.to.Y), kWhite);
    }
    // A line from a point to itself draws nothing.
    const QImage dot = Paint([](PainterCanvas& canvas) {
        canvas.MoveTo(5, 5);
        canvas.LineTo(5, 5);
    });
    EXPECT_EQ(At(dot, 5, 5), kWhite);
}

TEST(PainterCanvas, FillsAndRectanglesStopBeforeRightAndBottom)
{
    // FillRect {10,10,20,20} covers pixels 10 to 19. Rectangle draws its pen border inside the box
    // and fills the rest with the brush. A 3-pixel pen takes columns 50 to 52, so column 53 is
    // already the yellow fill.
    const QImage image = Paint([](PainterCanvas& canvas) {
        canvas.Brush.Color = clRed;
        canvas.FillRect({10, 10, 20, 20});
        canvas.Brush.Color = clYellow;
        canvas.Rectangle({30, 10, 40, 20});
        canvas.Pen.Width = 3;
        canvas.Rectangle({50, 10, 70, 30});
    });
    const QColor red(255, 0, 0), yellow(255, 255, 0);
    EXPECT_EQ(At(image, 10, 10), red);
    EXPECT_EQ(At(image, 19, 19), red);
    EXPECT_EQ(At(image, 20, 15), kWhite);
    EXPECT_EQ(At(image, 15, 20), kWhite);

    EXPECT_EQ(At(image, 30, 15), kBlack); // the border lies inside
    EXPECT_EQ(At(image, 39, 15), kBlack);
    EXPECT_EQ(At(image, 35, 19), kBlack);
    EXPECT_EQ(At(image, 35, 15), yellow);
    EXPECT_EQ(At(image, 40, 15), kWhite);

    EXPECT_EQ(At(image, 52, 20), kBlack);
    EXPECT_EQ(At(image, 53, 20), yellow);
    EXPECT_EQ(At(image, 69, 29), kBlack);
}

TEST(PainterCanvas, TextStandsOpaqueOnTheBrushFromItsTopLeftCorner)
{
    int width = 0, height = 0;
    // The brush paints the text background over exactly TextWidth by TextHeight pixels from the
    // given top-left point. TextOutClipped keeps only columns 10 to 12 of its 10..13 box.
    const QImage image = Paint([&](PainterCanvas& canvas) {
        canvas.Font = GulimChe();
        canvas.Brush.Color = clLime;
        width = canvas.TextWidth("  ");
        height = canvas.TextHeight("  ");
        canvas.TextOut(10, 20, "  ");
        canvas.TextOutClipped({10, 60, 13, 100}, 10, 60, "  ");
        canvas.Brush.Color = clWhite;
        canvas.TextOut(10, 90, "\xB0\xA1"); // a glyph in the font colour
    });
    const QColor lime(0, 255, 0);
    ASSERT_GT(width, 0);
    EXPECT_EQ(At(image, 10, 20), lime);
    EXPECT_EQ(At(image, 10 + width - 1, 20 + height - 1), lime);
    EXPECT_EQ(At(image, 10 + width, 20), kWhite);
    EXPECT_EQ(At(image, 10, 20 + height), kWhite);
    EXPECT_EQ(At(image, 12, 60), lime);
    EXPECT_EQ(At(image, 13, 60), kWhite); // clipped

    // The darkest grey within the glyph's box shows that the glyph was drawn dark over the white
    // brush.
    int darkest = 255;
    for (int y = 90; y < 90 + height; ++y)
        for (int x = 10; x < 10 + width; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_LT(darkest, 100);
}

TEST(PainterCanvas, RaisedEdgeIsLightAboveAndLeftAndDarkBelowAndRight)
{
    // The face colour is filled first. EdgeAll draws a one-pixel light top and left and a shadow
    // bottom and right inside 10..29. EdgeRight draws only the shadow column 49, and column 40
    // keeps the face.
    const QImage image = Paint([](PainterCanvas& canvas) {
        canvas.Brush.Color = clBtnFace;
        canvas.FillRect({0, 0, 60, 60});
        canvas.DrawEdge({10, 10, 30, 30}, EdgeAll);
        canvas.DrawEdge({40, 10, 50, 30}, EdgeRight);
    });
    const QColor face = ToQColor(clBtnFace), light = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    EXPECT_EQ(At(image, 20, 10), light);
    EXPECT_EQ(At(image, 10, 20), light);
    EXPECT_EQ(At(image, 20, 29), shadow);
    EXPECT_EQ(At(image, 29, 20), shadow);
    EXPECT_EQ(At(image, 29, 10), shadow); // bottom and right are drawn last
    EXPECT_EQ(At(image, 10, 29), shadow);
    EXPECT_EQ(At(image, 20, 20), face);
    EXPECT_EQ(At(image, 30, 20), face);
    EXPECT_EQ(At(image, 49, 20), shadow);
    EXPECT_EQ(At(image, 40, 20), face);
}

TEST(PainterCanvas, FocusRectangleInvertsAndDrawingItTwiceRemovesIt)
{
    // The focus rectangle inverts a dotted outline: (10,10) turns black, (11,10) stays white and
    // the inside is untouched. Drawing it again inverts the same pixels back to white.
    const QImage once = Paint([](PainterCanvas& canvas) { canvas.DrawFocusRect({10, 10, 20, 20}); });
    EXPECT_EQ(At(once, 10, 10), kBlack);
    EXPECT_EQ(At(once, 11, 10), kWhite);
    EXPECT_EQ(At(once, 15, 15), kWhite);
    const QImage twice = Paint([](PainterCanvas& canvas) {
        canvas.DrawFocusRect({10, 10, 20, 20});
        canvas.DrawFocusRect({10, 10, 20, 20});
    });
    EXPECT_EQ(At(twice, 10, 10), kWhite);
    EXPECT_EQ(At(twice, 12, 19), kWhite);
}

TEST(PainterCanvas, ArcWithOneRayDrawsTheWholeEllipse)
{
    // When the start and end rays point to the same place, the whole ellipse is drawn. In the box
    // {10,10,51,31} its extreme points at columns 10 and 50 and rows 10 and 30 are dark, and the
    // centre is not.
    const QImage image = Paint([](PainterCanvas& canvas) { canvas.Arc({10, 10, 51, 31}, {10, 10}, {10, 10}); });
    EXPECT_EQ(At(image, 30, 10), kBlack);
    EXPECT_EQ(At(image, 30, 30), kBlack);
    EXPECT_EQ(At(image, 10, 20), kBlack);
    EXPECT_EQ(At(image, 50, 20), kBlack);
    EXPECT_EQ(At(image, 30, 20), kWhite);
}

TEST(PainterCanvas, RectangleTextStartsLinesAndIsClipped)
{
    int width = 0, height = 0;
    // DrawText starts a new line at CR LF and also at a lone CR, so lime shows at rows 0, height
    // and 2*height but not at 3*height. Centred text begins (100 - width) / 2 into its box, and
    // the right-aligned text is clipped to its 2-pixel-wide box.
    const QImage image = Paint([&](PainterCanvas& canvas) {
        canvas.Font = GulimChe();
        canvas.Brush.Color = clLime;
        width = canvas.TextWidth(" ");
        height = canvas.TextHeight(" ");
        canvas.DrawText({0, 0, 100, 100}, " \r\n \r ", TextAlign::Left);
        canvas.DrawText({100, 0, 200, 100}, " ", TextAlign::Center);
        canvas.DrawText({0, 110, 2, 120}, "&&&&", TextAlign::Right);
    });
    const QColor lime(0, 255, 0);
    EXPECT_EQ(At(image, 0, 0), lime);
    EXPECT_EQ(At(image, 0, height), lime);
    EXPECT_EQ(At(image, 0, 2 * height), lime);
    EXPECT_EQ(At(image, 0, 3 * height), kWhite);
    EXPECT_EQ(At(image, 100 + (100 - width) / 2, 0), lime);
    EXPECT_EQ(At(image, 100 + (100 - width) / 2 - 1, 0), kWhite);
    EXPECT_EQ(At(image, 2, 110), kWhite); // clipped to the rectangle
}

// A 2 by 1 picture, red on the left and blue on the right, encoded as BMP so that Picture builds
// it from bytes.
Picture TwoColourPicture()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::blue);
    return Picture(EncodedImage(image, "BMP"));
}

TEST(PainterCanvas, StretchesPicturesOverTheRectangle)
{
    const Picture picture = TwoColourPicture();
    ASSERT_EQ(picture.Width(), 2);
    const QImage image = Paint([&](PainterCanvas& canvas) {
        // Stretching 2 pixels over 40 by 20 gives each colour a 20-pixel-wide half. A Picture
        // built from bytes that are no image draws nothing.
        canvas.StretchDraw({0, 0, 40, 20}, picture);
        canvas.StretchDraw({50, 0, 90, 20}, Picture("no image"));
    });
    EXPECT_EQ(At(image, 5, 5), QColor(255, 0, 0));
    EXPECT_EQ(At(image, 35, 19), QColor(0, 0, 255));
    EXPECT_EQ(At(image, 40, 5), kWhite);
    EXPECT_EQ(At(image, 60, 5), kWhite);
}

TEST(PainterCanvas, PlaysARecordingScaledIntoARectangle)
{
    // The page is recorded at 600 per inch as 1200 by 600 pixels. It is played into the 200 by 100
    // rectangle at (10,10), a sixth of its size.
    const FixedTextMetrics printer(600);
    RecordingCanvas page(1200, 600, printer);
    page.Brush.Color = clLime;
    page.FillRect({-600, -600, 1800, 1200}); // beyond the page: clipped to it
    page.Brush.Color = clRed;
    page.FillRect({0, 0, 600, 300});
    page.MoveTo(0, 588);
    page.LineTo(1200, 588); // a one-pixel line stays visible at a sixth of its size
    page.Font = GulimChe();
    page.Brush.Color = clBlue;
    // The text at (600,300) lands at 10 + 600/6 = 110 and 10 + 300/6 = 60, so (111,61) lies inside
    // its blue background.
    page.TextOut(600, 300, " ");
    const Recording recording = page.TakeRecording();

    // Playing a recording must leave the caller's brush as it was, which is checked through the
    // brush read after playback.
    TBrush brushAfter;
    const QImage image = Paint([&](PainterCanvas& canvas) {
        canvas.Brush.Color = clYellow;
        canvas.StretchDraw({10, 10, 210, 110}, recording);
        brushAfter = canvas.Brush;
    });
    EXPECT_EQ(brushAfter.Color, clYellow);
    // The 600 by 300 red fill becomes (10,10) to (109,59), and the rule at row 588 lands on row 10
    // + 588/6 = 108. The lime fill past the page shows nothing outside (10,10) to (209,109).
    EXPECT_EQ(At(image, 10, 10), QColor(255, 0, 0));
    EXPECT_EQ(At(image, 109, 59), QColor(255, 0, 0));
    EXPECT_EQ(At(image, 110, 30), QColor(0, 255, 0));
    EXPECT_EQ(At(image, 9, 9), kWhite);
    EXPECT_EQ(At(image, 210, 50), kWhite);
    EXPECT_EQ(At(image, 111, 61), QColor(0, 0, 255)); // text background at the scaled place
    EXPECT_EQ(At(image, 150, 108), kBlack);
}

// A device that counts the fills painted on it.
class CountingDevice : public QPaintDevice {
public:
    int Fills() const { return engine_.fills; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // Reports a 1000 by 1000 device at 96 dots per inch and 32-bit depth, enough for QPainter to
    // begin on it; any other metric reads 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // An engine that accepts every feature and draws nothing. Only drawRects does any work: it
    // adds the number of rectangles in each call, and that total is what Fills returns.
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawRects(const QRectF*, int count) override { fills += count; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        Type type() const override { return User; }
        int fills = 0;
    };
    // Mutable because paintEngine is const, while the painter drives the engine and so changes its
    // count.
    mutable Engine engine_;
};

TEST(PainterCanvas, OnItsOwnPageLeavesOutOnlyFillsThatCannotShow)
{
    // Each case: a white cell from (0,0) to (100,40) with a rule on its bottom row, then what follows.
    struct Case {
        const char* what;
        bool ownPage;
        std::function<void(PainterCanvas&)> then;
        // The number of rectangles expected on the device after the base cell, its rule and the
        // case's own drawing.
        int fills;
    };
    // The counts include what the white cell and its rule send to the device. The first two cases
    // differ only in StartPage, and their counts of 2 and 3 show that a text background on an
    // owned page can be left out. Every other case expects a count above 2, so its fill reaches
    // the device.
    const Case cases[] = {
        {"text background inside the cell", true, [](PainterCanvas& c) { c.TextOut(10, 10, "1"); }, 2},
        {"the same where the canvas does not own the page", false, [](PainterCanvas& c) { c.TextOut(10, 10, "1"); }, 3},
        {"a fill over the rule", true, [](PainterCanvas& c) { c.FillRect({10, 30, 50, 40}); }, 3},
        {"a fill just short of the rule", true, [](PainterCanvas& c) { c.FillRect({10, 10, 50, 37}); }, 3},
        {"a fill beside the cell", true, [](PainterCanvas& c) { c.FillRect({10, 10, 101, 20}); }, 3},
        {"a fill of another colour", true,
         [](PainterCanvas& c) {
             c.Brush.Color = clSilver;
             c.FillRect({10, 10, 50, 20});
         },
         3},
        {"the text of a next cell in another colour", true,
         [](PainterCanvas& c) {
             c.Brush.Color = clSilver;
             c.FillRect({100, 0, 200, 40});
             c.MoveTo(100, 39);
             c.LineTo(200, 39);
             c.TextOut(110, 10, "1");
         },
         4},
        {"a text over a fill of another colour", true,
         [](PainterCanvas& c) {
             c.Brush.Color = clSilver;
             c.FillRect({10, 10, 50, 20});
             c.Brush.Color = clWhite;
             c.TextOut(10, 10, "1");
         },
         4},
        {"a second text over the first", true,
         [](PainterCanvas& c) {
             c.TextOut(10, 10, "1");
             c.TextOut(10, 10, "2");
         },
         3},
        {"a fill on the next page", true,
         [](PainterCanvas& c) {
             c.StartPage();
             c.FillRect({10, 10, 50, 20});
         },
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case gets a fresh device. The inner block ends the painter before the count is
        // read.
        CountingDevice device;
        {
            QPainter painter(&device);
            PainterCanvas canvas(painter, 96);
            // StartPage marks a fresh page that the canvas owns, and that is the condition under
            // which it may leave fills out.
            if (test.ownPage)
                canvas.StartPage();
            canvas.Font = GulimChe();
            canvas.FillRect({0, 0, 100, 40});
            canvas.MoveTo(0, 39);
            canvas.LineTo(100, 39);
            test.then(canvas);
        }
        EXPECT_EQ(device.Fills(), test.fills);
    }
}

// A table as the report records it at 6 printer pixels per screen pixel: each cell's fill starts a
// screen pixel inside its rules, runs a screen pixel past its right and bottom rules, and comes before
// them, so the next cell's fill lies 6 printer pixels beside a rule.
struct RecordedTable {
    Recording page;
    std::vector<int> across; // the rows of the rules across
    std::vector<int> down;   // the columns of the rules down
    // The table's outer rules: left and right come from the first and last rule down, top and
    // bottom from the first and last rule across.
    int left = 0, top = 0, right = 0, bottom = 0;
};

RecordedTable TablePage(const TextMetrics& metrics)
{
    // Cells are 120 by 90 printer pixels and overlap by ux = 6, so the rules repeat every 114
    // columns and every 84 rows from (100,100). With 12 cells each way, the last rule down is at
    // 100 + 12*114 = 1468 and the last rule across at 100 + 12*84 = 1108.
    constexpr int ux = 6, columns = 12, rows = 12, width = 120, height = 90, x0 = 100, y0 = 100;
    RecordingCanvas canvas(2000, 1500, metrics);
    RecordedTable table;
    canvas.Brush.Color = clWhite;
    for (int r = 0; r < rows; ++r) {
        const int y = y0 + r * (height - ux);
        for (int c = 0; c < columns; ++c) {
            const int x = x0 + c * (width - ux);
            // For the first cell the fill spans columns 106 to 225 while its right rule is drawn
            // at 214. The fill therefore passes under that rule, and the rule, drawn after it,
            // lies on top.
            canvas.FillRect({x + ux, y + ux, x + ux + width, y + ux + height});
            // Only the first row draws a top rule and only the first column a left rule. Every
            // other rule is a cell's bottom or right rule and serves its neighbour as well.
            if (r == 0) {
                canvas.MoveTo(x, y);
                canvas.LineTo(x + width, y);
            }
            canvas.MoveTo(x, y + height - ux);
            canvas.LineTo(x + width, y + height - ux);
            if (c == 0) {
                canvas.MoveTo(x, y);
                canvas.LineTo(x, y + height);
            }
            canvas.MoveTo(x + width - ux, y);
            canvas.LineTo(x + width - ux, y + height);
        }
    }
    // The expected rule positions, 13 across and 13 down, use the same spacing as the drawing
    // loop.
    for (int r = 0; r <= rows; ++r)
        table.across.push_back(y0 + r * (height - ux));
    for (int c = 0; c <= columns; ++c)
        table.down.push_back(x0 + c * (width - ux));
    table.left = table.down.front();
    table.top = table.across.front();
    table.right = table.down.back();
    table.bottom = table.across.back();
    table.page = canvas.TakeRecording();
    return table;
}

// Shrunk into the preview, where a cell's fill lands on the device pixel of the rule beside it, every
// rule still shows one device pixel wide.
TEST(PainterCanvas, RulesShowOnePixelWideWhenAPageIsPlayedSmaller)
{
    const FixedTextMetrics printer(600);
    const RecordedTable table = TablePage(printer);
    // At each scale from a sixth down to a seventeenth of the page, DarkLinesNear must report
    // exactly one dark line for every rule, so no rule is lost under a neighbouring fill or
    // doubled.
    for (const double scale : {1.0 / 6, 1.0 / 11, 1.0 / 13, 1.0 / 17}) {
        SCOPED_TRACE(scale);
        const QImage image = Paint(
            [&](PainterCanvas& canvas) {
                canvas.StretchDraw({0, 0, static_cast<int>(2000 * scale), static_cast<int>(1500 * scale)}, table.page);
            },
            static_cast<int>(2000 * scale), static_cast<int>(1500 * scale));
        // The scale actually applied is the truncated image size over the page size. At 1/11 the
        // width is int(181.8) = 181, so x positions scale by 181/2000 rather than by 1/11.
        const double sx = static_cast<int>(2000 * scale) / 2000.0;
        const double sy = static_cast<int>(1500 * scale) / 1500.0;
        for (const int y : table.across)
            EXPECT_EQ(DarkLinesNear(image, true, y * sy, table.left * sx, table.right * sx, 0), 1) << "across at " << y;
        for (const int x : table.down)
            EXPECT_EQ(DarkLinesNear(image, false, x * sx, table.top * sy, table.bottom * sy, 0), 1) << "down at " << x;
    }
}

// On paper a rule is 0.1 mm wide at least: drawn straight on the page, around a frame, and in a page
// played at half its size onto a sheet; at a viewer's 100 pixels per inch each still shows dark.
TEST(PainterCanvas, RulesOnPaperAreATenthOfAMillimetreAtLeast)
{
    // A 100 mm square PDF page at 600 per inch with no margins, drawn by a canvas at the same
    // resolution. It holds a straight rule, a framed rectangle, and the table page played at half
    // size into 1000 by 750.
    const TempFolder folder("paper-rules");
    const std::filesystem::path file = folder.Path() / "rules.pdf";
    const FixedTextMetrics printer(600);
    const RecordedTable table = TablePage(printer);
    {
        QPdfWriter writer(QString::fromStdString(file.string()));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 100), QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        PainterCanvas canvas(painter, 600);
        canvas.MoveTo(100, 300);
        canvas.LineTo(2000, 300);
        canvas.Rectangle({100, 600, 2000, 1000});
        canvas.StretchDraw({100, 1200, 1100, 1950}, table.page);
    }
    // The page is read back as an image at 600 per inch, and later at 100.
    const QImage fine = PdfPagePicture(file, 600);
    ASSERT_FALSE(fine.isNull());
    // 0.1 mm is 2.4 pixels at 600 per inch: 3 pixels, and the PDF's hairline of a fill's own colour
    // around it may add one.
    for (const int width : {DarkLinesNear(fine, true, 300, 100, 2000, 64), DarkLinesNear(fine, true, 601, 100, 2000, 64),
                            DarkLinesNear(fine, false, 101, 600, 1000, 64),
                            DarkLinesNear(fine, true, 1200 + table.across[3] / 2.0, 100 + table.left / 2.0, 100 + table.right / 2.0, 64),
                            DarkLinesNear(fine, false, 100 + table.down[3] / 2.0, 1200 + table.top / 2.0, 1200 + table.bottom / 2.0, 64)}) {
        // The five measured rules are the straight one at row 300, the frame's top and left edges,
        // and one rule across and one down from the half-size table. Each must be 3 or 4 pixels
        // thick.
        EXPECT_GE(width, 3);
        EXPECT_LE(width, 4);
    }

    const QImage coarse = PdfPagePicture(file, 100);
    ASSERT_FALSE(coarse.isNull());
    // s maps 600-per-inch positions onto the 100-per-inch image, so row 600 becomes 100. Rows 997
    // and 1997 are where the frame's bottom and right edges lie, inside its 1000 and 2000 limits,
    // because the border is drawn inside the rectangle.
    const double s = 100.0 / 600;
    // The frame's edges lie over its inside: none of them is lost at the inside's edge.
    for (const double y : {600.0, 997.0})
        EXPECT_GE(DarkLinesNear(coarse, true, y * s, 100 * s, 2000 * s, 96), 1) << "frame across at " << y;
    for (const double x : {100.0, 1997.0})
        EXPECT_GE(DarkLinesNear(coarse, false, x * s, 600 * s, 1000 * s, 96), 1) << "frame down at " << x;
    // Table rules go through the half-size mapping, 1200 + y/2 for rows and 100 + x/2 for columns,
    // and are then scaled by s.
    for (const int y : table.across)
        EXPECT_GE(DarkLinesNear(coarse, true, (1200 + y / 2.0) * s, (100 + table.left / 2.0) * s, (100 + table.right / 2.0) * s, 96), 1)
            << "across at " << y;
    for (const int x : table.down)
        EXPECT_GE(DarkLinesNear(coarse, false, (100 + x / 2.0) * s, (1200 + table.top / 2.0) * s, (1200 + table.bottom / 2.0) * s, 96), 1)
            << "down at " << x;
}

} // namespace
