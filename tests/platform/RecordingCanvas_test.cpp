/*
 * Tests RecordingCanvas, which logs each drawing call into a Recording whose Dump() gives one text
 * line per call, with nested recordings indented. A pen, brush or font is logged only just before
 * a call that uses it, and again only after it has changed. TakeRecording() hands over what has
 * been drawn and starts afresh, so the next recording logs its state again before first use.
 * Replay() redraws a recording into another canvas. ReplayRulesOnTop() moves one-pixel horizontal
 * and vertical lines to the end, cut where later fills, frames, pictures or text backgrounds cover
 * them.
 */
#include "RecordingCanvas.h"
#include "TestPictures.h"

#include "Codec.h"
#include "FixedTextMetrics.h"


#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {


// The dump shows what is dropped as well as what is logged. A zero-length LineTo logs nothing, a
// CR is dropped from TextOut, and a TextOut left empty logs nothing. DrawText keeps its line
// breaks as #13#10. The Pen line appears again only when the width changes to 3, and the nested
// page recording lists its own state and size.
TEST(RecordingCanvas, RecordsEachPrimitiveWithTheStateItUses)
{
    const FixedTextMetrics screen;
    const FixedTextMetrics printer(600);
    RecordingCanvas page(1200, 600, printer);
    page.FillRect({0, 0, 600, 300});

    RecordingCanvas canvas(200, 100, screen);
    canvas.Brush.Color = 0xFAFAFA;
    canvas.Pen.Color = 0xC0C0C0; // not recorded until a call draws with it
    canvas.FillRect({0, 0, 64, 20});
    canvas.MoveTo(0, 19);
    canvas.LineTo(64, 19);
    canvas.LineTo(64, 19); // no length, no line
    canvas.Rectangle({-1, -1, 65, 21});
    canvas.Font.Name = Utf8ToCp949("굴림체");
    canvas.Font.Size = 9;
    canvas.Font.Bold = true;
    canvas.Font.Color = clWhite;
    canvas.TextOut(2, 4, "Total\r" + Utf8ToCp949("가"));
    canvas.TextOut(2, 4, "\r"); // nothing left to draw
    canvas.TextOutClipped({0, 0, 64, 20}, 2, 4, "Long text");
    canvas.DrawText({0, 0, 100, 40}, "&Name\r\nSecond", TextAlign::Center);
    canvas.DrawEdge({0, 0, 64, 20}, EdgeAll);
    canvas.DrawEdge({0, 20, 64, 40}, EdgeLeft | EdgeBottom);
    canvas.DrawFocusRect({1, 1, 63, 19});
    canvas.Pen.Width = 3;
    canvas.Arc({10, 10, 50, 30}, {10, 10}, {10, 10});
    canvas.StretchDraw({0, 0, 100, 50}, PngPicture(200, 100));
    canvas.StretchDraw({10, 10, 210, 110}, page.TakeRecording());

    EXPECT_EQ(canvas.TakeRecording().Dump(),
              "Brush 0xFAFAFA\n"
              "Fill 0,0,64,20\n"
              "Pen 0xC0C0C0 width 1\n"
              "Line 0,19 to 64,19\n"
              "Rectangle -1,-1,65,21\n"
              "Font \"굴림체\" 9pt bold 0xFFFFFF\n"
              "Text 2,4 \"Total가\"\n"
              "Text 2,4 \"Long text\" clip 0,0,64,20\n"
              "DrawText 0,0,100,40 center \"&Name#13#10Second\"\n"
              "Edge 0,0,64,20 left top right bottom\n"
              "Edge 0,20,64,40 left bottom\n"
              "FocusRect 1,1,63,19\n"
              "Pen 0xC0C0C0 width 3\n"
              "Arc 10,10,50,30 from 10,10 to 10,10\n"
              "Picture 0,0,100,50 200x100\n"
              "StretchDraw 10,10,210,110 recording 1200x600 at 600 dpi\n"
              "  Brush 0xFFFFFF\n"
              "  Fill 0,0,600,300\n");
}

TEST(RecordingCanvas, TakingTheRecordingStartsAFreshOne)
{
    const FixedTextMetrics metrics;
    RecordingCanvas canvas(100, 50, metrics);
    canvas.Brush.Color = clHighlight;
    canvas.FillRect({0, 0, 10, 10});
    // The second recording starts by logging the brush again, because a fresh recording knows
    // nothing of the state logged in the one taken.
    const Recording first = canvas.TakeRecording();
    canvas.FillRect({5, 5, 6, 6});

    EXPECT_EQ(first.Width(), 100);
    EXPECT_EQ(first.Height(), 50);
    // A FixedTextMetrics built without arguments reports 96 pixels per inch.
    EXPECT_EQ(first.PixelsPerInch(), 96);
    EXPECT_EQ(first.Dump(), "Brush 0x8000000D\nFill 0,0,10,10\n");
    EXPECT_EQ(canvas.TakeRecording().Dump(), "Brush 0x8000000D\nFill 5,5,6,6\n");
}

TEST(RecordingCanvas, ReplayDrawsTheSameCallsIntoAnotherCanvas)
{
    const FixedTextMetrics metrics;
    RecordingCanvas original(100, 50, metrics);
    original.Pen.Color = clRed;
    original.MoveTo(1, 2);
    original.LineTo(30, 2);
    original.Font.Underline = true;
    original.TextOut(3, 4, "x");
    original.Brush.Color = clYellow;
    original.Rectangle({0, 0, 5, 5});
    const Recording recording = original.TakeRecording();

    RecordingCanvas copy(100, 50, metrics);
    // Replaying into a recording canvas and dumping it must reproduce the dump exactly, state
    // lines included.
    recording.Replay(copy);
    EXPECT_EQ(copy.TakeRecording().Dump(), recording.Dump());
}

TEST(RecordingCanvas, MeasuresWithItsMetrics)
{
    const FixedTextMetrics printer(600);
    RecordingCanvas canvas(100, 50, printer);
    canvas.Font.Size = 9;
    EXPECT_EQ(canvas.PixelsPerInch(), 600);
    // At 600 dpi these metrics make a 9pt character 36 wide and 72 high, so one character's height
    // equals two characters' width.
    EXPECT_EQ(canvas.TextHeight("Y"), 72);
    EXPECT_EQ(canvas.TextWidth("Yy"), 72);
}

// Played with the rules last, a recording shows what it shows in order: each one-pixel rule across or
// down loses what a fill, frame, picture or text background drawn after it covers, and what is left
// comes after all else, in the rule's own pen (the parts of a cut rule in no particular order).
TEST(RecordingCanvas, ReplayWithRulesOnTopShowsWhatTheOrderShows)
{
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        const char* replayed;
    };
    // Draws one line from the first point to the second with MoveTo and LineTo, the form in which
    // every rule in these cases is drawn.
    const auto line = [](Canvas& canvas, int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // A worked cut: the fill from x 40 to 60 splits the rule at y 10 into 0–40 and 60–100. Drawn
    // backwards from 100 to 0, a rule covers pixels 100 down to 1, so after a fill over 0–49 it
    // comes back as 50 to 101.
    const std::vector<Case> cases = {
        {"a fill beside the rule leaves it whole",
         [&](Canvas& c) {
             line(c, 0, 10, 100, 10);
             c.FillRect({0, 11, 100, 20});
         },
         "Brush 0xFFFFFF\nFill 0,11,100,20\nPen 0x000000 width 1\nLine 0,10 to 100,10\n"},
        {"a fill across the middle cuts it in two",
         [&](Canvas& c) {
             line(c, 0, 10, 100, 10);
             c.FillRect({40, 0, 60, 20});
         },
         "Brush 0xFFFFFF\nFill 40,0,60,20\nPen 0x000000 width 1\nLine 0,10 to 40,10\nLine 60,10 to 100,10\n"},
        {"a rule drawn backwards leaves out its left end",
         [&](Canvas& c) {
             line(c, 100, 10, 0, 10);
             c.FillRect({0, 0, 50, 20});
         },
         "Brush 0xFFFFFF\nFill 0,0,50,20\nPen 0x000000 width 1\nLine 50,10 to 101,10\n"},
        {"a fill before the rule and a frame over a rule down",
         [&](Canvas& c) {
             c.FillRect({0, 0, 100, 100});
             line(c, 5, 0, 5, 100);
             c.Rectangle({0, 20, 10, 30});
         },
         "Brush 0xFFFFFF\nFill 0,0,100,100\nPen 0x000000 width 1\nRectangle 0,20,10,30\nLine 5,0 to 5,20\nLine 5,30 to 5,100\n"},
        {"a text's background, as far as its clip lets it",
         [&](Canvas& c) {
             line(c, 5, 0, 5, 40);
             line(c, 30, 0, 30, 40);
             c.TextOut(0, 0, "AB");                          // 12 wide and high
             c.TextOutClipped({20, 20, 40, 25}, 20, 20, "ABCD"); // 24 wide, shown 20 to 25 down
         },
         "Brush 0xFFFFFF\nFont \"MS Sans Serif\" 9pt 0x80000008\nText 0,0 \"AB\"\nText 20,20 \"ABCD\" clip 20,20,40,25\n"
         "Pen 0x000000 width 1\nLine 30,0 to 30,20\nLine 5,12 to 5,40\nLine 30,25 to 30,40\n"},
        {"wide and slanting lines keep their turn; each rule its pen",
         [&](Canvas& c) {
             c.Pen.Color = clRed;
             line(c, 0, 0, 50, 0);
             c.Pen = TPen{clBlue, 3};
             line(c, 0, 5, 50, 5);
             c.Pen = TPen{clGreen, 1};
             line(c, 0, 0, 50, 50);
             c.FillRect({0, 10, 5, 15});
         },
         "Pen 0xFF0000 width 3\nLine 0,5 to 50,5\nPen 0x008000 width 1\nLine 0,0 to 50,50\nBrush 0xFFFFFF\nFill 0,10,5,15\n"
         "Pen 0x0000FF width 1\nLine 0,0 to 50,0\n"},
    };
    // Font.Size 9 sets characters 6 wide and 12 high at this resolution, the sizes the text case's
    // comments rely on.
    const FixedTextMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas page(200, 100, metrics);
        page.Font.Size = 9;
        c.draw(page);
        RecordingCanvas replayed(200, 100, metrics);
        page.TakeRecording().ReplayRulesOnTop(replayed);
        EXPECT_EQ(replayed.TakeRecording().Dump(), c.replayed);
    }
}

} // namespace
