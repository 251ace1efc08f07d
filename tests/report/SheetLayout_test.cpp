// The arithmetic of views and sheets: which pages a sheet takes, the slots and frames of two and four
// pages, the print range held to the report, and sizes that must stay bounded.
#include "SheetLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(SheetLayout, PagesOfAPrintedSheetRun)
{
    struct Case {
        int from, to, sheetMode, total;
        PageSpan pages;
    };
    const std::vector<Case> cases = {
        {1, 5, 2, 5, {0, 4}},  // (1, 2), (3, 4), (5)
        {3, 3, 2, 6, {2, 3}},  // a range shorter than the sheet fills it
        {6, 6, 2, 6, {5, 5}},  // never beyond the last page
        {5, 5, 4, 6, {4, 5}},
        {5, 5, 4, 5, {4, 4}},
        {1, 0, 2, 0, {0, -1}}, // no pages, nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetPages(c.from, c.to, c.sheetMode, c.total), c.pages) << c.from << "-" << c.to << " of " << c.total;
    EXPECT_EQ(ViewPages(4, 2, 5), (PageSpan{4, 4}));
    EXPECT_EQ(ViewPages(2, 4, 5), (PageSpan{2, 4}));
}

TEST(SheetLayout, SlotsAndFrames)
{
    // A4 at 6 printer pixels per screen pixel: portrait pages side by side on the turned sheet.
    EXPECT_EQ(TwoPageSlot(1, 6738, 4764, true), (TRect{0, 0, 3369, 4764}));
    EXPECT_EQ(TwoPageSlot(2, 6738, 4764, true), (TRect{3369, 0, 6738, 4764}));
    // Landscape pages one above the other.
    EXPECT_EQ(TwoPageSlot(1, 4764, 6738, false), (TRect{0, 0, 4764, 3369}));
    EXPECT_EQ(TwoPageSlot(2, 4764, 6738, false), (TRect{0, 3369, 4764, 6738}));
    EXPECT_EQ(FourPageSlot(4, 6738, 4764), (TRect{2382, 3369, 4764, 6738}));
    // On the view 30 pixels between two frames, 10 before and 20 after; on paper the same in printer pixels.
    EXPECT_EQ(ViewFrame(TwoPageSlot(1, 6738, 4764, true), 6, 10, 20), (TRect{10, 10, 541, 774}));
    EXPECT_EQ(ViewFrame(TwoPageSlot(2, 6738, 4764, true), 6, 10, 20), (TRect{571, 10, 1103, 774}));
    EXPECT_EQ(SheetFrame(TwoPageSlot(2, 6738, 4764, true), 6, 10, 20), (TRect{3429, 60, 6618, 4644}));
    EXPECT_EQ(SheetFrame(FourPageSlot(1, 6738, 4764), 6, 10, 10), (TRect{60, 60, 2322, 3309}));
}

TEST(SheetLayout, PrintRangeHeldToTheReportAndOrdered)
{
    struct Case {
        int from, to, total, wantFrom, wantTo;
    };
    for (const Case& c : std::vector<Case>{{2, 3, 4, 2, 3}, {3, 2, 4, 2, 3}, {0, 9, 4, 1, 4}, {7, 2, 3, 2, 3},
                                           {INT_MIN, INT_MAX, 5, 1, 5}, {1, 1, 0, 1, 0}}) {
        int from = c.from;
        int to = c.to;
        ClampPrintRange(from, to, c.total);
        EXPECT_EQ(from, c.wantFrom) << c.from << "-" << c.to;
        EXPECT_EQ(to, c.wantTo) << c.from << "-" << c.to;
    }
}

TEST(SheetLayout, SizesStayBounded)
{
    EXPECT_EQ(ZoomedLength(1000, 1e300), MaxZoomedLength);
    EXPECT_EQ(ZoomedLength(INT_MAX, 2.0), MaxZoomedLength);
    EXPECT_EQ(FitZoom(672, 0), 1.0);
    EXPECT_DOUBLE_EQ(PreviewScale(1'000'000, 1000), MaxPreviewSide / 1e6);
    EXPECT_EQ(PreviewScale(794, 1123), 1.0);
    EXPECT_EQ(NextPageIndex(INT_MAX, 4, 5), 0);
    EXPECT_EQ(PrevPageIndex(0, 2, 0), 0);
}

} // namespace
