// The spreadsheet loader: Sheetfeeder GRIDFILE writes the grid file into a new workbook and opens it.
#include "Application.h"
#include "SheetfeederP.h"

#include <string>

int main(int argc, char** argv)
{
    if (!EnsureApplication())
        return 2;
    // Further arguments are not read.
    TZuExcelLoader form(argc > 1 ? argv[1] : "");
    form.ShowModal();
    return form.ExitStatus();
}
