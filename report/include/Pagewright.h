/* Pagewright: the report library's entry points.
 *
 * A caller writes a grid file and passes its name; the library shows a modal report window that
 * previews and prints it, or prints it without a window. Strings are NUL-terminated code page 949 text; a null pointer is an empty
 * string. The library only reads what it is given and copies what it keeps. An open array travels as
 * the address of its first element and its highest index (-1 for an empty array).
 *
 * Each call must be made on the thread that runs the host's Qt application (or, when the host has
 * none, on the thread the library makes it on), one call at a time. It returns when the window
 * closes (ZuReportPrint: when the print has ended). Nothing is returned and no exception leaves the library: errors are shown by the library's
 * own message handler (on stderr with LEDGERLENS_BATCH=1).
 *
 * The grid file is consumed: when the window closes it deletes the file it showed, but only when that
 * file was read and shown; a file that failed to load stays. Only regular files are deleted: a link is
 * never followed, so the file a link points to stays. A relative name counts from the current folder
 * at the time of the call. The settings file ".\Pagewright.ini" and the grouping file
 * ".\LEDGERLENS.ADDED" lie in that folder too.
 */
#ifndef PAGEWRIGHT_H
#define PAGEWRIGHT_H

#ifdef __cplusplus
extern "C" {
#endif

/* A picture as encoded image bytes (BMP, PNG, JPEG, ...). Null Bytes or Size 0 is no picture; bytes
 * that do not decode are no picture either. The bytes stay the caller's; the library copies them. */
typedef struct {
    const unsigned char* Bytes;
    int Size;
} PagewrightPicture;

/* Previews and prints the grid file FileName. */
void ZuReportN1(const char* FileName);

/* As ZuReportN1, with pictures: Images[0..ImagesHigh] (ImagesHigh -1, or Images null, for none).
 * Picture r is the one that the picture cells of grid row r show. */
void ZuReportN2(const char* FileName, const PagewrightPicture* Images, int ImagesHigh);

/* Prints the grid file FileName whole, with pictures as ZuReportN2 takes them, on the default printer
 * (PDF files when the system has none), without showing the report window or any dialog, and returns
 * when the print has ended. The print ends with its closing message (which names the PDF files written)
 * and an error with its own, as "Print OUT" in the window does. Only a report that printed is consumed:
 * a file that failed to load or to print stays. */
void ZuReportPrint(const char* FileName, const PagewrightPicture* Images, int ImagesHigh);

#ifdef __cplusplus
}
#endif

#endif
