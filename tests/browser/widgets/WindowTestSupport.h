#pragma once
// What the browse window's tests share beyond the windows' common test support: acting on the window
// of the running call.
#include "LedgerlensP.h"
#include "WindowTesting.h"

using OnBrowseWindow = OnWindow<TZuBrowseForm, &BrowseForm>;
