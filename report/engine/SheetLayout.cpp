/*
 * Implements the header's preview and sheet arithmetic as free functions with no shared state. A
 * zoom starts from FitZoom, moves by EnlargedZoom and ShrunkZoom while CanEnlarge and CanShrink
 * allow it, and becomes pixels through ZoomedLength. Page indices move with NextPageIndex and
 * PrevPageIndex, and the span functions turn them into page ranges. The slot functions give
 * printer-pixel rectangles, which ViewFrame or SheetFrame then inset.
 */
#include "SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int Trunc(double value)
{
    // Saturates at ±2e9 so the cast to int cannot overflow; NaN fails both comparisons and comes
    // out as -2'000'000'000.
    if (!(value > -2e9)) // also NaN
        return value > 0 ? 2'000'000'000 : -2'000'000'000;
    return static_cast<int>(std::trunc(std::min(value, 2e9)));
}

} // namespace

double FitZoom(int areaHeight, int imageHeight)
{
    if (imageHeight <= 0)
        return 1.0;
    // std::max keeps the zoom positive in an area under 11 pixels high; e.g. area 610, image 1200
    // gives 600 / 1200 = 0.5.
    return static_cast<double>(std::max(1, areaHeight - 10)) / imageHeight;
}

int ZoomedLength(int length, double zoom)
{
    // E.g. 1200 at zoom 0.5 gives 600; a negative product comes out as 0.
    return std::clamp(Trunc(length * zoom), 0, MaxZoomedLength);
}

bool CanEnlarge(int zoomedWidth, int imageWidth)
{
    // Widened so that twice a large width cannot overflow int.
    return static_cast<long long>(zoomedWidth) < 2LL * imageWidth;
}

bool CanShrink(int zoomedWidth, int imageWidth)
{
    return zoomedWidth > imageWidth / 2;
}

double EnlargedZoom(double zoom)
{
    return zoom * 100 / 95;
}

double ShrunkZoom(double zoom)
{
    return zoom * 0.95;
}

TPoint ZoomedViewPlace(int areaWidth, int areaHeight, int viewWidth, int viewHeight)
{
    // A view larger than the area gives a negative half, which is raised to 1.
    return {std::max(1, (areaWidth - viewWidth) / 2), std::max(1, (areaHeight - viewHeight) / 2)};
}

double PreviewScale(int width, int height)
{
    const int side = std::max(width, height);
    return side > MaxPreviewSide ? static_cast<double>(MaxPreviewSide) / side : 1.0;
}

int ViewStep(int sheetMode)
{
    return sheetMode == 2 || sheetMode == 4 ? sheetMode : 1;
}

int NextPageIndex(int pageIndex, int step, int pageTotal)
{
    if (pageTotal <= 0)
        return 0;
    const long long next = static_cast<long long>(pageIndex) + step;
    // E.g. index 8, step 4, 10 pages: 12 > 9, so it wraps to 0.
    return next > pageTotal - 1 ? 0 : static_cast<int>(next);
}

int PrevPageIndex(int pageIndex, int step, int pageTotal)
{
    if (pageTotal <= 0)
        return 0;
    const long long previous = static_cast<long long>(pageIndex) - step;
    // E.g. index 1, step 4: -3 wraps to the last page; an index past the end is brought down to
    // the last page.
    return previous < 0 ? pageTotal - 1 : static_cast<int>(std::min<long long>(previous, pageTotal - 1));
}

PageSpan ViewPages(int pageIndex, int sheetMode, int pageTotal)
{
    const int first = std::max(0, pageIndex);
    return {first, std::min(first + ViewStep(sheetMode) - 1, pageTotal - 1)};
}

PageSpan SheetPages(int fromPage, int toPage, int sheetMode, int pageTotal)
{
    const int first = std::max(0, fromPage - 1);
    // E.g. fromPage 3, toPage 3, mode 4: first 2, last max(2, 5) = 5, giving pages 2..5.
    const int last = std::max(toPage - 1, fromPage + ViewStep(sheetMode) - 2);
    return {first, std::min(last, pageTotal - 1)};
}

TRect TwoPageSlot(int slot, int sheetHeight, int sheetWidth, bool portraitPages)
{
    if (portraitPages) {
        const int half = sheetHeight / 2;
        return slot == 1 ? TRect{0, 0, half, sheetWidth} : TRect{half, 0, sheetHeight, sheetWidth};
    }
    const int half = sheetWidth / 2;
    return slot == 1 ? TRect{0, 0, sheetHeight, half} : TRect{0, half, sheetHeight, sheetWidth};
}

TRect FourPageSlot(int slot, int sheetHeight, int sheetWidth)
{
    const int hw = sheetWidth / 2;
    const int hh = sheetHeight / 2;
    switch (slot) {
    case 1:
        return {0, 0, hw, hh};
    case 2:
        return {hw, 0, sheetWidth, hh};
    case 3:
        return {0, hh, hw, sheetHeight};
    default:
        return {hw, hh, sheetWidth, sheetHeight};
    }
}

TRect ViewFrame(const TRect& slot, double ratioY, int inset, int insetEnd)
{
    // A ratio of zero or below counts as 1, so nothing is divided by zero.
    const double ratio = ratioY > 0 ? ratioY : 1.0;
    return {Trunc(slot.Left / ratio) + inset, Trunc(slot.Top / ratio) + inset, Trunc(slot.Right / ratio) - insetEnd,
            Trunc(slot.Bottom / ratio) - insetEnd};
}

TRect SheetFrame(const TRect& slot, double ratioY, int inset, int insetEnd)
{
    const int in = Trunc(inset * ratioY);
    const int inEnd = Trunc(insetEnd * ratioY);
    return {slot.Left + in, slot.Top + in, slot.Right - inEnd, slot.Bottom - inEnd};
}

void ClampPrintRange(int& fromPage, int& toPage, int pageTotal)
{
    // Without pages the range becomes 1..0, which holds no page.
    if (pageTotal <= 0) {
        fromPage = 1;
        toPage = 0;
        return;
    }
    fromPage = std::clamp(fromPage, 1, pageTotal);
    toPage = std::clamp(toPage, 1, pageTotal);
    if (fromPage > toPage)
        std::swap(fromPage, toPage);
}
