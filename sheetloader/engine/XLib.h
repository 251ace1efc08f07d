#pragma once
// Module XLib: a new workbook through the automation objects, and the loader's grid written into it.
#include "Automation.h"
#include "LoaderGrid.h"

#include <span>
#include <string>

// Makes the application visible, adds a workbook, leaves it SheetCount sheets (deleting or adding) and
// names sheet i after Names[i - 1].
void PrepareWorkbook(automation::Application& application, int sheetCount, std::span<const std::string> names);

// Writes Loaded into a new workbook of three sheets named "1.", "2." and "3." followed by the first
// title (nothing after the number when there are no titles); the grid goes into the first sheet.
void ExportToExcel(AutomationSink& sink, const LoaderGrid& loaded);
