#!/usr/bin/python3
"""Prints what a written workbook holds, one fact a line, for the tests to compare:
  SHEETS|name|name...        the sheet names in order
  CELL|A1|value|format|font|size|bold|underline|align|wrap|left|right|top|bottom   every cell of the first sheet
  WIDTH|A|12|89|h0           column widths as set (without the file format's padding), in pixels as a
                             spreadsheet shows them (its digit is 7 pixels), hidden (h1) or not
  HEIGHT|4|28.5              heights of rows that have one, in points
  MERGE|A1:C1                merged ranges
  SELECTION|A6:C6
  PAGE|0.0138889|c1          top margin in inches, centred across or not
  XML|...                    the first sheet's XML, on one line (with --xml)
A value is s:"text" (JSON) for a text, n:number for a number, -:- for none."""
import json
import sys
import zipfile

import openpyxl

path = sys.argv[1]
book = openpyxl.load_workbook(path)
print("SHEETS|" + "|".join(book.sheetnames))
sheet = book.worksheets[0]
for row in sheet.iter_rows():
    for cell in row:
        if type(cell).__name__ == "MergedCell":
            continue
        value = cell.value
        if value is None:
            shown = "-:-"
        elif isinstance(value, str):
            shown = "s:" + json.dumps(value, ensure_ascii=False)
        else:
            shown = "n:" + repr(value)
        border = cell.border
        print("|".join(["CELL", cell.coordinate, shown, cell.number_format, cell.font.name or "",
                        "%g" % cell.font.sz, "b1" if cell.font.b else "b0", "u1" if cell.font.u else "u0",
                        cell.alignment.horizontal or "-", "w1" if cell.alignment.wrap_text else "w0",
                        border.left.style or "-", border.right.style or "-",
                        border.top.style or "-", border.bottom.style or "-"]))
for letter, dimension in sorted(sheet.column_dimensions.items()):
    if dimension.customWidth or dimension.hidden:
        # The format stores a width with its padding of 0.71 characters.
        stored = dimension.width or 0
        pixels = int((256 * stored + int(128 / 7)) / 256 * 7) if stored else 0
        print("WIDTH|%s|%g|%d|%s" % (letter, round(stored - 0.7109375, 2) if stored else 0, pixels,
                                     "h1" if dimension.hidden else "h0"))
for number, dimension in sorted(sheet.row_dimensions.items()):
    if dimension.ht is not None:
        print("HEIGHT|%d|%g" % (number, dimension.ht))
for merged in sorted(str(r) for r in sheet.merged_cells.ranges):
    print("MERGE|" + merged)
print("SELECTION|" + str(sheet.sheet_view.selection[0].sqref))
print("PAGE|%g|%s" % (sheet.page_margins.top, "c1" if sheet.print_options.horizontalCentered else "c0"))
if "--xml" in sys.argv:
    with zipfile.ZipFile(path) as archive:
        print("XML|" + archive.read("xl/worksheets/sheet1.xml").decode("utf-8").replace("\n", "\\n"))
