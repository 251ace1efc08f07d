/*
 * Holds a recorded page as a list of drawing ops with its size and resolution, plays it onto any
 * Canvas and writes it out as text. Play turns each op in order into the matching Canvas call, so
 * a pen, brush or font change applies to the ops after it. With rulesOnTop, one-pixel lines across
 * or down are held back, trimmed by later opaque drawing and drawn last. DumpTo writes one line
 * per op and descends into nested recordings.
 */
#include "Recording.h"

#include "Codec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Merges one lambda per op type into a single overload set for std::visit; the deduction guide
// builds the type from the lambdas given.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Ops() hands this out when ops_ is null, so playing or dumping such a recording does nothing.
const std::vector<Recording::Op> kNoOps;

std::string Number(int value)
{
    return std::to_string(value);
}

std::string Point(TPoint p)
{
    return Number(p.X) + "," + Number(p.Y);
}

std::string Rect(const TRect& r)
{
    return Number(r.Left) + "," + Number(r.Top) + "," + Number(r.Right) + "," + Number(r.Bottom);
}

// 0x00BBGGRR as stored; system colours show their high byte.
std::string Colour(TColor colour)
{
    // Eight hex digits hold any 32-bit value. Example: 255 gives "ff", which becomes "FF" and then
    // "0x0000FF".
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(colour), 16).ptr;
    std::string hex(digits, end);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    if (hex.size() < 6)
        hex.insert(0, 6 - hex.size(), '0');
    return "0x" + hex;
}

// Splits the text at bytes below 32, so each run between them converts to UTF-8 whole and each
// control byte shows as its number: "A\tB" gives "A#9B" in quotes. CP949 character bytes are all
// 32 or above, so they never split a run.
std::string Quoted(std::string_view cp949)
{
    std::string out = "\"";
    std::size_t runStart = 0;
    // Goes on to i == size so that the last run is written even when no control byte follows it.
    for (std::size_t i = 0; i <= cp949.size(); ++i) {
        if (i < cp949.size() && static_cast<unsigned char>(cp949[i]) >= 32)
            continue;
        out += Cp949ToUtf8(cp949.substr(runStart, i - runStart));
        if (i < cp949.size())
            out += "#" + Number(static_cast<unsigned char>(cp949[i]));
        runStart = i + 1;
    }
    return out + "\"";
}

std::string Sides(unsigned sides)
{
    std::string out;
    // Names come in a fixed order, each after a space: left and bottom give " left bottom", and no
    // flag gives an empty string.
    for (const auto& [flag, name] : {std::pair{EdgeLeft, "left"}, {EdgeTop, "top"}, {EdgeRight, "right"}, {EdgeBottom, "bottom"}})
        if (sides & flag)
            out += std::string(" ") + name;
    return out;
}

std::string FontLine(const TFont& font)
{
    std::string out = "Font " + Quoted(font.Name) + " " + Number(font.Size) + "pt";
    if (font.Bold)
        out += " bold";
    if (font.Italic)
        out += " italic";
    if (font.Underline)
        out += " underline";
    if (font.Pitch == TFontPitch::Fixed)
        out += " fixed";
    if (font.Pitch == TFontPitch::Variable)
        out += " variable";
    return out + " " + Colour(font.Color);
}

const char* AlignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Left:
        return "left";
    case TextAlign::Center:
        return "center";
    case TextAlign::Right:
        return "right";
    }
    // Reached only for a value outside the three named ones, which gets an empty name.
    return "";
}

// Rules across and down held back while a recording plays, to be drawn after all else; a rectangle
// drawn meanwhile takes out of them what it covers, as it would have drawn over them in order.
class HeldRules {
public:
    // Holds a one-pixel line across or down; false for any other line, which draws in its turn.
    bool Hold(const TPen& pen, TPoint from, TPoint to)
    {
        const bool across = from.Y == to.Y;
        if (!across && from.X != to.X)
            return false;
        // a and b are x values for a rule across and y values for a rule down. Example: a line
        // across row 5 from x 10 to x 3 covers x 4 to 10 and is held as Start 4, End 11.
        const int a = across ? from.X : from.Y;
        const int b = across ? to.X : to.Y;
        if (a == b)
            return true; // a line to its own start draws nothing
        // The end point is left out: a line running backwards covers (b, a].
        rules_.push_back({pen, across, across ? from.Y : from.X, a < b ? a : b + 1, a < b ? b : a + 1});
        return true;
    }

    // Cuts out of each held rule the part inside rect, splitting a rule whose middle is covered.
    // Example: a rule on row 10 with Start 0, End 100 and a rect with Left 20, Top 5, Right 50,
    // Bottom 15 leave x 0 to 19 plus a new rule for x 50 to 99.
    void Cover(const TRect& rect)
    {
        if (rect.IsEmpty())
            return;
        // Only rules held before this call are visited; a piece split off here starts at the
        // rect's far side, so this rect cannot cut it further.
        const std::size_t count = rules_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Rule& rule = rules_[i];
            const int low = rule.Across ? rect.Left : rect.Top;
            const int high = rule.Across ? rect.Right : rect.Bottom;
            const int sideLow = rule.Across ? rect.Top : rect.Left;
            const int sideHigh = rule.Across ? rect.Bottom : rect.Right;
            if (rule.At < sideLow || rule.At >= sideHigh || high <= rule.Start || low >= rule.End)
                continue;
            const int end = rule.End;
            // Keeps the part before the rect; if the rect starts at or before Start, this part is
            // empty and is erased below.
            rule.End = std::max(rule.Start, low);
            if (high < end)
                rules_.push_back({rules_[i].Pen, rules_[i].Across, rules_[i].At, high, end});
        }
        std::erase_if(rules_, [](const Rule& rule) { return rule.Start >= rule.End; });
    }

    // Draws what is left of the rules, each in its own pen, and puts the pen back.
    void Draw(Canvas& target) const
    {
        if (rules_.empty())
            return;
        const TPen pen = target.Pen;
        for (const Rule& rule : rules_) {
            target.Pen = rule.Pen;
            if (rule.Across) {
                // Drawn forwards from Start to End whichever way the recorded line ran; because
                // the end point is left out, the pixels are the same.
                target.MoveTo(rule.Start, rule.At);
                target.LineTo(rule.End, rule.At);
            } else {
                target.MoveTo(rule.At, rule.Start);
                target.LineTo(rule.At, rule.End);
            }
        }
        target.Pen = pen;
    }

private:
    struct Rule {
        TPen Pen;
        bool Across;
        int At;    // its row (across) or column (down)
        int Start; // its pixels along it: Start to End - 1
        int End;
    };
    std::vector<Rule> rules_;
};

} // namespace

// The ops sit behind a pointer to const, so they cannot change after construction.
Recording::Recording(int width, int height, int pixelsPerInch, std::vector<Op> ops)
    : width_(width), height_(height), pixelsPerInch_(pixelsPerInch),
      ops_(std::make_shared<const std::vector<Op>>(std::move(ops)))
{
}

const std::vector<Recording::Op>& Recording::Ops() const
{
    return ops_ ? *ops_ : kNoOps;
}

void Recording::Replay(Canvas& target) const
{
    Play(target, false);
}

void Recording::ReplayRulesOnTop(Canvas& target) const
{
    Play(target, true);
}

void Recording::Play(Canvas& target, bool rulesOnTop) const
{
    HeldRules held;
    // An opaque rectangle drawn now covers what it overlaps of the rules held back.
    const auto covers = [&](const TRect& rect) {
        if (rulesOnTop)
            held.Cover(rect);
    };
    for (const Op& op : Ops()) {
        std::visit(Overloaded{
                       [&](const PenChange& o) { target.Pen = o.Pen; },
                       [&](const BrushChange& o) { target.Brush = o.Brush; },
                       [&](const FontChange& o) { target.Font = o.Font; },
                       [&](const Line& o) {
                           // Held only when playing rules on top with a pen at most one pixel
                           // wide; Hold refuses diagonal lines, so those lines and wider pens draw
                           // in their turn.
                           if (rulesOnTop && target.Pen.Width <= 1 && held.Hold(target.Pen, o.From, o.To))
                               return;
                           target.MoveTo(o.From.X, o.From.Y);
                           target.LineTo(o.To.X, o.To.Y);
                       },
                       [&](const Fill& o) {
                           covers(o.Rect);
                           target.FillRect(o.Rect);
                       },
                       [&](const Frame& o) {
                           covers(o.Rect);
                           target.Rectangle(o.Rect);
                       },
                       [&](const TextLine& o) {
                           if (rulesOnTop) {
                               // The text's background, as far as its clip lets it reach.
                               TRect background{o.At.X, o.At.Y, o.At.X + target.TextWidth(o.Text), o.At.Y + target.TextHeight(o.Text)};
                               if (o.Clip)
                                   background = {std::max(background.Left, o.Clip->Left), std::max(background.Top, o.Clip->Top),
                                                 std::min(background.Right, o.Clip->Right), std::min(background.Bottom, o.Clip->Bottom)};
                               covers(background);
                           }
                           if (o.Clip)
                               target.TextOutClipped(*o.Clip, o.At.X, o.At.Y, o.Text);
                           else
                               target.TextOut(o.At.X, o.At.Y, o.Text);
                       },
                       [&](const RectText& o) { target.DrawText(o.Rect, o.Text, o.Align); },
                       [&](const Edge& o) { target.DrawEdge(o.Rect, o.Sides); },
                       [&](const FocusFrame& o) { target.DrawFocusRect(o.Rect); },
                       [&](const ArcOutline& o) { target.Arc(o.Box, o.Start, o.End); },
                       [&](const StretchedPicture& o) {
                           // Of the op kinds below the text line, only pictures cover held rules;
                           // rect texts, edges, focus frames, arcs and nested recordings leave the
                           // rules to be drawn over them.
                           covers(o.Rect);
                           target.StretchDraw(o.Rect, o.Image);
                       },
                       [&](const StretchedRecording& o) { target.StretchDraw(o.Rect, *o.Page); },
                   },
                   op);
    }
    // The rules still held go on top of every op, and the target's pen stays as the ops left it.
    held.Draw(target);
}

std::string Recording::Dump() const
{
    std::string out;
    DumpTo(out, "");
    return out;
}

void Recording::DumpTo(std::string& out, const std::string& indent) const
{
    for (const Op& op : Ops()) {
        out += indent;
        std::visit(Overloaded{
                       [&](const PenChange& o) { out += "Pen " + Colour(o.Pen.Color) + " width " + Number(o.Pen.Width); },
                       [&](const BrushChange& o) { out += "Brush " + Colour(o.Brush.Color); },
                       [&](const FontChange& o) { out += FontLine(o.Font); },
                       [&](const Line& o) { out += "Line " + Point(o.From) + " to " + Point(o.To); },
                       [&](const Fill& o) { out += "Fill " + Rect(o.Rect); },
                       [&](const Frame& o) { out += "Rectangle " + Rect(o.Rect); },
                       [&](const TextLine& o) {
                           out += "Text " + Point(o.At) + " " + Quoted(o.Text);
                           if (o.Clip)
                               out += " clip " + Rect(*o.Clip);
                       },
                       [&](const RectText& o) { out += "DrawText " + Rect(o.Rect) + " " + AlignName(o.Align) + " " + Quoted(o.Text); },
                       [&](const Edge& o) { out += "Edge " + Rect(o.Rect) + Sides(o.Sides); },
                       [&](const FocusFrame& o) { out += "FocusRect " + Rect(o.Rect); },
                       [&](const ArcOutline& o) { out += "Arc " + Rect(o.Box) + " from " + Point(o.Start) + " to " + Point(o.End); },
                       [&](const StretchedPicture& o) {
                           out += "Picture " + Rect(o.Rect) + " " + Number(o.Image.Width()) + "x" + Number(o.Image.Height());
                       },
                       [&](const StretchedRecording& o) {
                           out += "StretchDraw " + Rect(o.Rect) + " recording " + Number(o.Page->Width()) + "x" +
                                  Number(o.Page->Height()) + " at " + Number(o.Page->PixelsPerInch()) + " dpi\n";
                           o.Page->DumpTo(out, indent + "  ");
                       },
                   },
                   op);
        if (!std::holds_alternative<StretchedRecording>(op))
            out += "\n";
    }
}
