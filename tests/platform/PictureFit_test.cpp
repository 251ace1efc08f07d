#include "PictureFit.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndStaysInRange)
{
    const struct {
        int a, b, c, want;
    } cases[] = {
        {3, 1, 2, 2},   {-3, 1, 2, -2}, {3, -1, 2, -2}, {3, 1, -2, -2}, {-3, -1, -2, -2},
        {5, 1, 4, 1},   {100, 468, 794, 59},
        {INT_MAX, INT_MAX, 1, INT_MAX}, // past int: held to the range, no wrap
        {INT_MIN, INT_MAX, 1, INT_MIN}, {INT_MIN, -1, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the intermediate is wider than int
        {7, 9, 0, -1},  // no divisor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want);
    }
}

TEST(FittedSize, FillsOneSideOfTheBoxAndKeepsTheShape)
{
    const struct {
        int boxWidth, boxHeight, pictureWidth, pictureHeight;
        TPoint want;
    } cases[] = {
        {468, 662, 794, 1123, {468, 662}}, // an A4 page into its own shape, rounded
        {100, 100, 200, 100, {100, 50}},   // wider picture: the box's width
        {100, 100, 100, 200, {50, 100}},   // taller picture: the box's height
        {100, 50, 10, 5, {100, 50}},       // the same shape fills the box
        {3, 2, 1, 1, {2, 2}},
        {0, 10, 5, 5, {0, 0}},             // no box
        {10, -1, 5, 5, {0, 0}},
        {10, 10, 0, 5, {0, 0}},            // no picture
        {10, 10, 5, 0, {0, 0}},
        {INT_MAX, 1, 1, INT_MAX, {0, 1}},  // extreme shapes stay in range
        {1, INT_MAX, INT_MAX, 1, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in " << c.boxWidth << "x"
                                        << c.boxHeight);
        EXPECT_EQ(FittedSize(c.boxWidth, c.boxHeight, c.pictureWidth, c.pictureHeight), c.want);
    }
}

} // namespace
