#pragma once
// The recording bridge hands every call to the test program, which defines and exports this function.
#include "LedgerlensForm.h"

extern "C" {
// Records one call of the bridge procedure ProcName with its arguments; true asks the bridge to raise an
// error of its own type.
bool RecordBridgeCall(const char* ProcName, const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                      const char* const* Params, int ParamsHigh, const char* const* Extra, int ExtraHigh,
                      int SheetsPerPage);
}
