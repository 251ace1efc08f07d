/* Ledgerlens: the browser library's entry points.
 *
 * Strings are NUL-terminated code page 949 text; a null pointer is an empty string. The library only
 * reads them and copies what it keeps. An open array travels as the address of its first element and
 * its highest index (-1 for an empty array).
 *
 * Each call shows one modal browse window for a command script and returns when the window closes.
 * It must be called on the thread that runs the host's Qt application (or, when the host has none,
 * on the thread the library makes it on). Nothing is returned and no exception leaves the library:
 * errors are shown by the library's own message handler.
 */
#ifndef LEDGERLENS_H
#define LEDGERLENS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the command script stored in the text file ScriptFile and shows its window. */
void ZuBrowse01(const char* ScriptFile);

/* Runs the command script given as the lines Lines[0..LinesHigh] and shows its window. */
void ZuBrowse02(const char* const* Lines, int LinesHigh);

#ifdef __cplusplus
}
#endif

#endif
