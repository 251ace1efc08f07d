/*
 * Builds a new workbook through the automation objects and writes the loader's grid into it.
 * ExportToExcel asks PrepareWorkbook for three named sheets, then hands the first sheet, the
 * titles, the hint and the masks to GridToSheet.
 */
#include "XLib.h"

#include "ZuXLLib.h"

#include <vector>

void PrepareWorkbook(automation::Application& application, int sheetCount, std::span<const std::string> names)
{
    application.SetVisible(true);
    application.GetWorkBooks().Add();
    // The cases assume a new workbook starts with three sheets; sheet 3 is deleted before sheet 2
    // so that index 2 still names the second sheet.
    switch (sheetCount) {
    case 0:
    case 3: break;
    case 1:
        application.GetSheets(3).Delete();
        application.GetSheets(2).Delete();
        break;
    case 2: application.GetSheets(3).Delete(); break;
    default:
        for (int i = 3; i < sheetCount; ++i)
            application.ActiveWorkBook().GetSheets().Add();
        break;
    }
    for (int i = 1; i <= sheetCount && i <= static_cast<int>(names.size()); ++i)
        application.WorkBooks(1).WorkSheets(i).SetName(names[i - 1]);
}

void ExportToExcel(AutomationSink& sink, const LoaderGrid& loaded)
{
    automation::Application application(sink);
    // Without titles the names carry nothing after their numbers.
    const std::string first = loaded.Titles.empty() ? std::string() : loaded.Titles[0];
    const std::vector<std::string> names{"1." + first, "2." + first, "3." + first};
    PrepareWorkbook(application, 3, names);
    automation::Sheet sheet = application.GetSheets(1);
    const TStringGrid& grid = loaded.StringGrid1;
    std::vector<std::string> masks = loaded.Masks;
    // Missing masks become empty strings, and extra ones are dropped.
    masks.resize(static_cast<std::size_t>(grid.ColCount()));
    GridToSheet(loaded.Titles, grid, loaded.Hint, sheet, 0, 0, grid.RowCount() - 1, grid.ColCount() - 1, masks);
}
