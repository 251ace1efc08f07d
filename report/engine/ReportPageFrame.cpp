// The frame of every page: title block at the top, footer at the bottom.
#include "ReportRenderer.h"

#include "LocalClock.h"
#include "ReportRendererParts.h"

#include <algorithm>
#include <cmath>

namespace {

// Drawn at the footer's right edge when the frame has no logo; its text width then also sets the
// room kept for the logo when centring the footer.
constexpr char kMakerText[] = "www.ledgerlens.example";

} // namespace

ReportFrame DefaultReportFrame()
{
    ReportFrame frame;
    frame.TitleFont.Name = GungsuhChe;
    frame.TitleFont.Size = 14;
    frame.TitleFont.Bold = true;
    frame.SubTitleFont.Name = GulimChe;
    frame.SubTitleFont.Size = 10;
    // The clock is stored as a function, so EndReportPage reads the time at each page end rather
    // than once when the frame is made.
    frame.Now = LocalNow;
    frame.ShortDateFormat = ShortDateFormat();
    frame.LongTimeFormat = LongTimeFormat();
    return frame;
}

std::string FooterDateTimeText(const ReportDateTime& when, const std::string& shortDateFormat,
                               const std::string& longTimeFormat)
{
    std::string text = FormatDate(when, shortDateFormat);
    // Only a time of exactly 0:00:00 leaves the time out: 00:00:00 prints the date alone, 00:00:01
    // adds a blank and the time.
    if (when.Hour != 0 || when.Minute != 0 || when.Second != 0)
        text += ' ' + FormatTime(when, longTimeFormat);
    return text;
}

void ReportRenderer::StartReportPage(bool EndPrevious)
{
    Canvas& canvas = *PageCanvas;
    // Kept so the body font comes back after the title and subtitle fonts have been used.
    const TFont saved = canvas.Font;
    PageFull = false;
    // A fresh page starts with no cells counted toward MaxPageCells.
    pageCells_ = 0;
    if (EndPrevious) {
        EndReportPage();
        if (!Paginating())
            return; // one page is being drawn, and it has ended
    }
    // While paginating, this records the object and row that broke the previous page as the start
    // of this one.
    AddPageStart(CurObject, CurRow);

    canvas.Font = saved;
    canvas.Brush.Color = clWhite;
    const auto& titles = report_.Titles;

    // The title, centred over the whole page; an empty one still takes its line.
    canvas.Font = frame_.TitleFont;
    const int titleHeight = canvas.TextHeight("Y");
    // The title's top sits 20% of its line height plus 20 screen pixels down: a height of 100 at
    // CurRatioY 12 gives 20 + 240 = 260.
    int y = static_cast<int>(std::trunc(titleHeight * 0.2)) + static_cast<int>(std::trunc(20 * geometry_.CurRatioY));
    const std::string_view title = titles.empty() ? std::string_view() : std::string_view(titles[0]);
    if (DrawEnabled)
        canvas.TextOut((geometry_.PageWidth - canvas.TextWidth(title)) / 2, y, title);
    // The line is advanced whether or not anything was drawn, so measuring and drawing give the
    // same CurY.
    y += titleHeight;

    int subTitleHeight = 0;
    if (titles.size() >= 2) {
        canvas.Font = frame_.SubTitleFont;
        subTitleHeight = canvas.TextHeight("Y");
        y += subTitleHeight / 10;
        if (DrawEnabled)
            canvas.TextOut((geometry_.PageWidth - canvas.TextWidth(titles[1])) / 2, y, titles[1]);
        y += subTitleHeight;
    }
    // Further title lines on the first page only, at the left margin.
    if (PageCount == 0) {
        for (std::size_t k = 2; k < titles.size(); ++k) {
            canvas.Font = frame_.SubTitleFont;
            y += subTitleHeight / 10;
            if (DrawEnabled)
                canvas.TextOut(geometry_.LeftMargin, y, titles[k]);
            y += subTitleHeight;
        }
    }
    // The body starts at 90% of the block's bottom, truncated: 1005 gives 904. Later pages add one
    // subtitle height, or one title height when there is no subtitle.
    CurY = static_cast<int>(std::trunc(y * 0.9));
    if (PageCount != 0)
        CurY += titles.size() >= 2 ? subTitleHeight : titleHeight;

    canvas.Font = saved;
    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = clBlack;

    // A page that continues a grid shows its fixed rows again, once each, without a page test.
    if (FixedRowsRepeated() && CurObject >= 0 && CurObject < report_.ObjectCount()) {
        const ReportObject& object = report_.Objects[CurObject];
        if (object.Kind == ReportObjectKind::Grid && object.Grid) {
            int rowY = CurY;
            // Header mode draws each fixed row at rowY without a page test and returns the y below
            // it.
            for (int r = 0; r < object.Grid->FixedRows(); ++r)
                rowY = DrawGridObject(*object.Grid, r, true, canvas, rowY);
            // The body is pulled up 4 screen pixels after the repeated rows, 48 printer pixels at
            // CurRatioY 12.
            CurY = static_cast<int>(std::trunc(rowY - 4 * geometry_.CurRatioY));
        }
    }
}

void ReportRenderer::EndReportPage()
{
    Canvas& canvas = *PageCanvas;
    PageFull = true;
    // PageCount counts ended pages, so the footer is 1-based: ending rendered page 0 shows "PAGE :
    // 1".
    ++PageCount;
    // The rule sits 5 screen pixels below the footer's top.
    int y = static_cast<int>(std::trunc(5 * geometry_.CurRatioY)) + geometry_.PageHeight - geometry_.FooterHeight;
    const int w = geometry_.PageWidth;
    canvas.Brush.Color = clWhite;
    canvas.Font = FooterFont(frame_);
    if (DrawEnabled) {
        const ReportDateTime now = frame_.Now ? frame_.Now() : ReportDateTime{};
        const std::string dateText = FooterDateTimeText(now, frame_.ShortDateFormat, frame_.LongTimeFormat);
        const std::string pageText = "PAGE : " + std::to_string(PageCount);
        const int logoWidth = frame_.Logo.IsEmpty() ? canvas.TextWidth(kMakerText)
                                                    : static_cast<int>(std::trunc(frame_.LogoWidth * geometry_.CurRatioX));
        // The footer runs under the report; under a narrow report it widens, centred, until the date, the
        // page number and the logo stand apart instead of over each other.
        const int gap = static_cast<int>(std::trunc(10 * geometry_.CurRatioX));
        // The date and the logo each get the wider one's width on both sides, so the centred page
        // number clears both: date 300, logo 200, page 150, gap 120 give 2·300 + 150 + 240 = 990.
        const int needed = 2 * std::max(canvas.TextWidth(dateText), logoWidth) + canvas.TextWidth(pageText) + 2 * gap;
        // On a 2400-wide page that need allows a left edge of 705; a margin of 600 stays, a margin
        // of 1000 shrinks to 705. A need wider than the page gives 0.
        const int left = std::max(0, std::min(geometry_.LeftMargin, (w - needed) / 2));
        const int right = w - left;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
        y += static_cast<int>(std::trunc(3 * geometry_.CurRatioY));
        canvas.TextOut(left, y, dateText);
        canvas.TextOut((w - canvas.TextWidth(pageText)) / 2, y, pageText);
        if (!frame_.Logo.IsEmpty()) {
            const int bottom = y + static_cast<int>(std::trunc(frame_.LogoHeight * geometry_.CurRatioY));
            // The logo is stretched to its scaled size, its right edge at the rule's end.
            canvas.StretchDraw(TRect{right - logoWidth, y, right, bottom}, frame_.Logo);
        } else {
            canvas.TextOut(right - logoWidth, y, kMakerText);
        }
    }
    if (Paginating() && PageCounted)
        PageCounted(PageCount);
    // Drawing stays off until BuildPages or RenderPage turns it on again, so pages after the first
    // are only measured while paginating.
    DrawEnabled = false;
}
