#pragma once
// Helpers that the renderer's files share.
#include "ReportRenderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

// Screen lengths read from a grid file are held to this many pixels before they are scaled, so no
// product or sum of them overflows.
inline constexpr int kMaxReportLength = 1'000'000;

inline int ReportLength(int screenPixels)
{
    return std::clamp(screenPixels, -kMaxReportLength, kMaxReportLength);
}

// How far into the footer's top a grid row and a list line may reach, screen pixels.
inline constexpr int kGridRowFooterOverlap = 8;
inline constexpr int kListLineFooterOverlap = 4;

inline bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The footer writes in the subtitle font at 10 points without style.
inline TFont FooterFont(const ReportFrame& frame)
{
    TFont font = frame.SubTitleFont;
    font.Size = 10;
    font.Bold = font.Italic = font.Underline = false;
    return font;
}

// The parts of text between separators, at most maxParts of them (the rest is dropped), as views
// into text.
inline void SplitViews(std::string_view text, char separator, std::size_t maxParts, std::vector<std::string_view>& parts)
{
    parts.clear();
    std::size_t start = 0;
    while (parts.size() < maxParts) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}
