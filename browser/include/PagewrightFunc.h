/* PagewrightFunc: the bridge library that Print and Excel of the browse window hand the window to.
 *
 * The bridge is an outside library. For each Print (the "Print" button, F8, the no-inquiry mode's own
 * print) and each Excel (the "Excel" button) the browser library loads it by its bare file name,
 * "libPagewrightFunc.so", through the system's library search (LD_LIBRARY_PATH, the search path of
 * libLedgerlens.so, the loader's cache, the system folders), looks up the procedure by name, calls it
 * and unloads the library again, also when the procedure raised. A library that cannot be found or
 * loaded, or that lacks the procedure, makes the click do nothing.
 *
 *   "ZuReportGRIDByName"  called by Print
 *   "SheetfeederByName"   called by Excel
 *
 * Both procedures take the same arguments, in this order:
 *   Form           the browse window; read it with the functions of LedgerlensForm.h (a bridge links
 *                  against libLedgerlens.so for them)
 *   Titles         the window's titles: the items of the script's last "<TITLE>" line in order,
 *                  "<SKIPINQUIRY>" and "<MERGEFILE>" included; a null address and -1 when there are none
 *   Params         the window's comments in order, then the grid component's name "ZuStringGrid1", then
 *                  the window's "<TAIL>" items in order
 *   Extra          no elements: a null address and -1
 *   SheetsPerPage  0 when the script gave no "<SHEETSPERPAGE>", else 1, 2 or 4
 * An open array travels as the address of its first element and its highest index. Its elements are
 * NUL-terminated code page 949 texts, never null; they, the window and its grid stay valid and
 * unchanged until the procedure returns, and the bridge must not keep them beyond that.
 *
 * The call is synchronous, on the thread of the browse window: the window waits until the procedure
 * returns, its own windows included. No query of the window runs while the procedure does (every row
 * has been delivered before), and the window's keys (Enter, Esc, F8) are off until it returns, so they
 * reach the bridge's windows. A procedure written in C++ may raise an exception derived from
 * std::exception: the browse window shows its what() text and stays open.
 */
#ifndef PAGEWRIGHTFUNC_H
#define PAGEWRIGHTFUNC_H

#include "LedgerlensForm.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The type of both procedures. */
typedef void PagewrightFuncProcedure(const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                     const char* const* Params, int ParamsHigh, const char* const* Extra,
                                     int ExtraHigh, int SheetsPerPage);

/* Print: the window's grid as a report. */
PagewrightFuncProcedure ZuReportGRIDByName;

/* Excel: the window's grid as a workbook. */
PagewrightFuncProcedure SheetfeederByName;

#ifdef __cplusplus
}
#endif

#endif
