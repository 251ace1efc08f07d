#pragma once
// The command-script interpreter (RunScript of the browse window) as an engine: one run of a script on
// a window and its grid, in three phases: the run's state is reset, the lines are read in order (some
// tags act at once, most fill pending lists), and the grid is set up from the lists in a fixed order.
//
// HostTitle is the library's host title, which "<AUTOSIZE>" with a title replaces.
// A number field whose text holds two dots, or a "<CALCTO>" column that is no integer, ends the run with
// its error; what the run did before that stays done.
#include "ScriptGrid.h"
#include "ScriptWindow.h"

#include <span>
#include <string>

void RunCommandScript(std::span<const std::string> Lines, ScriptWindow& Window, ScriptGrid& Grid, std::string& HostTitle);
