// A stand-in for the bridge library, built as libPagewrightFunc.so for the tests: each procedure hands
// its call to the test program and raises an error of a type this library defines when asked to, so
// that a test sees what the browse window does with an error whose type goes away with the library.
#include "PagewrightFunc.h"
#include "RecordingBridge.h"

#include <exception>

namespace {

class BridgeFailure : public std::exception {
public:
    const char* what() const noexcept override { return "the bridge failed"; }
};

void Record(const char* procName, const LedgerlensForm* form, const char* const* titles, int titlesHigh,
            const char* const* params, int paramsHigh, const char* const* extra, int extraHigh, int sheetsPerPage)
{
    if (RecordBridgeCall(procName, form, titles, titlesHigh, params, paramsHigh, extra, extraHigh, sheetsPerPage))
        throw BridgeFailure();
}

} // namespace

extern "C" void ZuReportGRIDByName(const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                   const char* const* Params, int ParamsHigh, const char* const* Extra, int ExtraHigh,
                                   int SheetsPerPage)
{
    Record("ZuReportGRIDByName", Form, Titles, TitlesHigh, Params, ParamsHigh, Extra, ExtraHigh, SheetsPerPage);
}

extern "C" void SheetfeederByName(const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                  const char* const* Params, int ParamsHigh, const char* const* Extra, int ExtraHigh,
                                  int SheetsPerPage)
{
    Record("SheetfeederByName", Form, Titles, TitlesHigh, Params, ParamsHigh, Extra, ExtraHigh, SheetsPerPage);
}
