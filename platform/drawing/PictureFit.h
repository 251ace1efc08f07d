#pragma once
// Scaling a picture into a box as large as fits, its shape kept: the rule the grid's picture cells, the
// report's picture cells and the preview's page image all draw by.
#include "Rect.h"

// a × b / c with a 64-bit intermediate, rounded to the nearest and halves away from zero, held to the
// range of int; -1 when c is 0, as the class library's platform gave.
int MulDiv(int a, int b, int c);

// The size a picture of pictureWidth × pictureHeight is drawn at in a box of boxWidth × boxHeight: the
// box's height when the box is at least as wide for its height as the picture (the two shapes compared
// as floating-point quotients), else the box's width. {0, 0} when the box or the picture has no area.
TPoint FittedSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);
