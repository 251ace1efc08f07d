#pragma once
// What a RecordingCanvas recorded: the page metafile. A display list of drawing calls on a page of
// Width x Height pixels at PixelsPerInch, with the pen, brush and font changes the calls relied on.
// Cheap to copy (the list is shared and never changes).
//
// Drawn into another canvas with Canvas::StretchDraw(rect, recording), which scales it to the rectangle;
// Dump gives a stable text of the list for golden tests.
#include "Canvas.h"
#include "Picture.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class Recording {
public:
    struct PenChange {
        TPen Pen;
    };
    struct BrushChange {
        TBrush Brush;
    };
    struct FontChange {
        TFont Font;
    };
    struct Line {
        TPoint From;
        TPoint To;
    };
    struct Fill {
        TRect Rect;
    };
    struct Frame {
        TRect Rect;
    };
    struct TextLine {
        TPoint At;
        std::string Text; // one line: control characters already left out
        std::optional<TRect> Clip;
    };
    struct RectText {
        TRect Rect;
        std::string Text;
        TextAlign Align;
    };
    struct Edge {
        TRect Rect;
        unsigned Sides;
    };
    struct FocusFrame {
        TRect Rect;
    };
    struct ArcOutline {
        TRect Box;
        TPoint Start;
        TPoint End;
    };
    struct StretchedPicture {
        TRect Rect;
        Picture Image;
    };
    struct StretchedRecording {
        TRect Rect;
        std::shared_ptr<const Recording> Page;
    };
    using Op = std::variant<PenChange, BrushChange, FontChange, Line, Fill, Frame, TextLine, RectText, Edge, FocusFrame,
                            ArcOutline, StretchedPicture, StretchedRecording>;

    Recording() = default;
    Recording(int width, int height, int pixelsPerInch, std::vector<Op> ops);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    const std::vector<Op>& Ops() const;

    // Plays the list into target at the recorded coordinates, setting its pen, brush and font as recorded.
    void Replay(Canvas& target) const;
    // The same with the rules (lines across or down of a pen one pixel wide or less) drawn after all
    // else, less what a fill, frame, picture or text background drawn after them covers: the picture
    // drawn in order, but played smaller a fill beside a rule can no longer reach the rule's device
    // pixels and cover it.
    void ReplayRulesOnTop(Canvas& target) const;

    // One line per call, for example «Brush 0xFAFAFA», «Fill 0,0,64,20», «Text 2,4 "가"»; texts in UTF-8
    // with control characters as #13; a nested recording indented under its StretchDraw line.
    std::string Dump() const;

private:
    void Play(Canvas& target, bool rulesOnTop) const;
    void DumpTo(std::string& out, const std::string& indent) const;

    int width_ = 0;
    int height_ = 0;
    int pixelsPerInch_ = kScreenPixelsPerInch;
    std::shared_ptr<const std::vector<Op>> ops_;
};
