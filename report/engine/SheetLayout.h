#pragma once
// The arithmetic of the preview and of printing several pages to a sheet, apart from any widget: the
// zoom and its steps, where the zoomed view sits in the preview area, paging with wrap-around, the
// slots and frames of two and four pages to a view or a sheet, and the print range.
//
// Conventions: trunc(x) truncates toward zero; screen pixels unless a name says printer pixels.
#include "Rect.h"

// ---- Zoom ---------------------------------------------------------------------------------------------

// The zoom at which the page's height fits the preview area with 10 pixels to spare.
double FitZoom(int areaHeight, int imageHeight);
// trunc(length × zoom), held to 0..MaxZoomedLength.
inline constexpr int MaxZoomedLength = 20'000;
int ZoomedLength(int length, double zoom);
// "EnLarge" acts below twice the image's width, "Shrink" above half of it (the half truncated); one
// step each way gives the zoom back.
bool CanEnlarge(int zoomedWidth, int imageWidth);
bool CanShrink(int zoomedWidth, int imageWidth);
double EnlargedZoom(double zoom);
double ShrunkZoom(double zoom);

// The zoomed view's top-left corner in the preview area: centred while it fits, else at (1, 1).
TPoint ZoomedViewPlace(int areaWidth, int areaHeight, int viewWidth, int viewHeight);

// The page picture at screen scale is at most this many pixels on either side; a larger page is drawn
// smaller by the factor PreviewScale gives (1 for every paper a printer has).
inline constexpr int MaxPreviewSide = 4'000;
double PreviewScale(int width, int height);

// ---- Paging -------------------------------------------------------------------------------------------

// Pages a view moves by: 2 or 4 for those views, else 1.
int ViewStep(int sheetMode);
// The first page of the next or previous view, 0-based: past the last page Next goes to the first, and
// before the first Prev goes to the last page itself. Without pages, 0.
int NextPageIndex(int pageIndex, int step, int pageTotal);
int PrevPageIndex(int pageIndex, int step, int pageTotal);

// 0-based pages First..Last; empty when First > Last.
struct PageSpan {
    int First = 0;
    int Last = -1;
    bool IsEmpty() const { return First > Last; }
    bool operator==(const PageSpan&) const = default;
};
// The pages of the view that starts at pageIndex.
PageSpan ViewPages(int pageIndex, int sheetMode, int pageTotal);
// The pages printed sheetMode to a sheet for the 1-based range fromPage..toPage: a range shorter than a
// sheet fills that sheet with the pages after it, never beyond the last page.
PageSpan SheetPages(int fromPage, int toPage, int sheetMode, int pageTotal);

// ---- Slots and frames ---------------------------------------------------------------------------------

// Slot 1 or 2 of two pages on a turned sheet of sheetHeight × sheetWidth printer pixels (the page's
// height runs across the turned sheet): portrait pages side by side, others one above the other.
TRect TwoPageSlot(int slot, int sheetHeight, int sheetWidth, bool portraitPages);
// Slot 1 to 4 of four pages on a sheet of the page's own shape: across, then down.
TRect FourPageSlot(int slot, int sheetHeight, int sheetWidth);
// A slot in printer pixels as a frame on the view: every side converted with ratioY, then moved in by
// inset at the top and left and by insetEnd at the right and bottom.
TRect ViewFrame(const TRect& slot, double ratioY, int inset, int insetEnd);
// A slot's frame on the printed sheet: moved in by trunc(inset × ratioY) at the top and left and by
// trunc(insetEnd × ratioY) at the right and bottom.
TRect SheetFrame(const TRect& slot, double ratioY, int inset, int insetEnd);

// ---- Print range --------------------------------------------------------------------------------------

// A range chosen in the print dialog, held to 1..pageTotal and put in order.
void ClampPrintRange(int& fromPage, int& toPage, int pageTotal);
