// List objects on the page: free text lines with their inline size, bold, right-aligned and centred
// markers, and the "<SKIP>" page break.
#include "ReportRenderer.h"

#include "Blanks.h"
#include "ReportRendererParts.h"
#include "ZuLib.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kSkipLine = "<SKIP>";

// A "<FONT" size between 5 and 90 points; anything else (not a number, two dots) leaves the size.
std::optional<int> ListFontSize(std::string_view sizeText)
{
    if (std::count(sizeText.begin(), sizeText.end(), '.') >= 2)
        return std::nullopt;
    try {
        const int size = NumTextToInt(sizeText);
        if (size >= 5 && size <= 90)
            return size;
    } catch (const NumberConversionError&) {
    } catch (const InvalidFloatOperationError&) {
    }
    return std::nullopt;
}

// The line's size and bold markers applied to font and removed from text.
void ApplyListMarkers(TFont& font, std::string& text)
{
    const std::size_t p = text.find("<FONT");
    if (p != std::string::npos) {
        const std::size_t close = text.find('>', p + 5);
        if (close != std::string::npos) {
            if (const auto size = ListFontSize(std::string_view(text).substr(p + 5, close - p - 5)))
                font.Size = *size;
            text = text.substr(0, p) + text.substr(close + 1);
        }
    }
    if (Contains(text, "<B>")) {
        font.Bold = true;
        text = ReplaceAllText(text, "<B>", "");
    }
}

} // namespace

TFont ReportRenderer::ListFontAt(const ReportList& list, int line, const TFont& start) const
{
    TFont font = start;
    const int end = std::min(line, static_cast<int>(list.Lines.size()));
    for (int i = 0; i < end; ++i) {
        if (list.Lines[i] == kSkipLine)
            continue;
        std::string text = list.Lines[i];
        ApplyListMarkers(font, text);
    }
    return font;
}

int ReportRenderer::DrawListLine(Canvas& canvas, int x, int y, int width, std::string_view line)
{
    canvas.Font.Color = CurTextColor;
    std::string text(line);
    ApplyListMarkers(canvas.Font, text);
    const int h = canvas.TextHeight("Y");
    if (!DrawEnabled)
        return h;
    const std::string_view start = std::string_view(text).substr(0, 2);
    if (start == ">>") {
        const std::string right = std::string(TrimSpaces(std::string_view(text).substr(2))) + " ";
        canvas.TextOut(geometry_.PageWidth - x - canvas.TextWidth(right), y, right);
    } else if (start == "||") {
        const std::string_view centred = std::string_view(text).substr(2);
        canvas.TextOut((width - canvas.TextWidth(centred)) / 2, y, centred);
    } else {
        canvas.TextOut(x, y, text);
    }
    return h;
}

int ReportRenderer::DrawListObject(const ReportList* list, int FirstLine, Canvas& canvas, int y)
{
    if (!list)
        return y;
    const TFont savedFont = canvas.Font;
    // A rendered page that starts inside the list goes on in the font its earlier lines left, as the
    // pagination pass measured it.
    canvas.Font = !Paginating() && FirstLine > 0 ? ListFontAt(*list, FirstLine, list->Font) : list->Font;
    int lineHeight = canvas.TextHeight("Y");
    const int lines = static_cast<int>(list->Lines.size());
    for (int i = std::max(FirstLine, 0); i < lines; ++i) {
        CurRow = i;
        const std::string& line = list->Lines[i];
        const bool skip = line == kSkipLine;
        if (!Paginating()) {
            if (IsPageStart(PageCount, CurObject, i)) {
                StartReportPage(true);
                break;
            }
        } else if (skip || y + lineHeight >= PageBodyLimit(kListLineFooterOverlap) || pageCells_ >= MaxPageCells) {
            // The fit test uses the height of the line before: a line's own is known only once its
            // markers are read.
            StartReportPage(true);
            TopRuleNeeded = true;
            y = CurY;
        }
        if (skip)
            continue;
        ++pageCells_;
        lineHeight = DrawListLine(canvas, geometry_.LeftMargin, y, geometry_.PageWidth, line);
        y += lineHeight;
        TopRuleNeeded = false;
    }
    canvas.Font = savedFont;
    return y;
}
