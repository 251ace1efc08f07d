#pragma once
// The system's colours and fonts as Qt's.
#include "Colour.h"
#include "Font.h"

#include <QColor>
#include <QFont>

QColor ToQColor(TColor colour);

// The Qt font for a font at a resolution: its character height in pixels there (so a page at printer
// resolution keeps the points), the face through the font aliases (installed on first use).
QFont ToQFont(const TFont& font, int pixelsPerInch);
