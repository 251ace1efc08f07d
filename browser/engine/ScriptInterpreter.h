#pragma once
// The command-script interpreter (RunScript of the browse window) as an engine: one run of a script on
// a window and its grid, in three phases: the run's state is reset, the lines are read in order (some
// tags act at once, most fill pending lists), and the grid is set up from the lists in a fixed order.
//
// HostTitle is the library's host title, which "<AUTOSIZE>" with a title replaces.
// A number field whose text holds two dots, a "<CALCTO>" column that is no integer, or a mask longer than
// 65,535 characters ends the run with its error (a PlacedError naming the tag and the script line); what
// the run did before that stays done. Pixel sizes and positions, line counts and font sizes are held
// within what the grid can lay out.
#include "ScriptGrid.h"
#include "ScriptWindow.h"

#include <span>
#include <string>

void RunCommandScript(std::span<const std::string> Lines, ScriptWindow& Window, ScriptGrid& Grid, std::string& HostTitle);
