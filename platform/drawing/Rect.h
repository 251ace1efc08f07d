#pragma once
// Points and rectangles in device pixels. A rectangle covers Left to Right - 1 and Top to Bottom - 1:
// Right and Bottom are the first pixels outside it, as the class library counted.

struct TPoint {
    int X = 0;
    int Y = 0;

    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    bool operator==(const TRect&) const = default;
};
