#include "RecordingCanvas.h"
#include "TestPictures.h"

#include "Codec.h"
#include "FixedTextMetrics.h"


#include <gtest/gtest.h>

namespace {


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
    const Recording first = canvas.TakeRecording();
    canvas.FillRect({5, 5, 6, 6});

    EXPECT_EQ(first.Width(), 100);
    EXPECT_EQ(first.Height(), 50);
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
    recording.Replay(copy);
    EXPECT_EQ(copy.TakeRecording().Dump(), recording.Dump());
}

TEST(RecordingCanvas, MeasuresWithItsMetrics)
{
    const FixedTextMetrics printer(600);
    RecordingCanvas canvas(100, 50, printer);
    canvas.Font.Size = 9;
    EXPECT_EQ(canvas.PixelsPerInch(), 600);
    EXPECT_EQ(canvas.TextHeight("Y"), 72);
    EXPECT_EQ(canvas.TextWidth("Yy"), 72);
}

} // namespace
