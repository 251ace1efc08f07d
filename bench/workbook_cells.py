#!/usr/bin/python3
"""Writes what a workbook's first sheet holds as the bare workbook writer reads it: the cells with one
format per distinct format, in row order, one record a line, fields separated by tabs; a text's
backslashes, tabs, line feeds and carriage returns written as \\\\, \\t, \\n and \\r.
  S<tab>name                     a sheet, in order
  F<tab>number format<tab>font<tab>size<tab>bold<tab>underline<tab>align<tab>wrap<tab>left<tab>right<tab>top<tab>bottom
                                 a format (numbered from 0 in order); borders as openpyxl names them, - for none
  W<tab>column<tab>width         a column width in characters (column from 0)
  P<tab>top margin<tab>centred   the page set-up (inches, 1 or 0)
  M<tab>row<tab>first<tab>last<tab>format<tab>text   a merge of one row (rows and columns from 0)
  C<tab>row<tab>column<tab>format<tab>s|n|b<tab>value   a text, a number or a blank with a format
  X<tab>row<tab>first<tab>last   the selection
  workbook_cells.py WORKBOOK OUTPUT"""
import sys

import openpyxl
from openpyxl.utils import column_index_from_string, range_boundaries


def text(value):
    return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    lines = ["S\t" + text(name) for name in book.sheetnames]
    formats = {}

    def format_of(cell):
        border = cell.border
        key = (cell.number_format, cell.font.name or "", "%g" % (cell.font.sz or 11), "1" if cell.font.b else "0",
               "1" if cell.font.u else "0", cell.alignment.horizontal or "-", "1" if cell.alignment.wrap_text else "0",
               border.left.style or "-", border.right.style or "-", border.top.style or "-",
               border.bottom.style or "-")
        if key not in formats:
            formats[key] = len(formats)
            lines.append("F\t" + "\t".join(text(field) for field in key))
        return formats[key]

    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.customWidth:
            lines.append("W\t%d\t%g" % (column_index_from_string(letter) - 1, round(dimension.width - 0.7109375, 2)))
    lines.append("P\t%g\t%d" % (sheet.page_margins.top, 1 if sheet.print_options.horizontalCentered else 0))
    merges = {}
    for merged in sheet.merged_cells.ranges:
        first_col, first_row, last_col, _ = range_boundaries(str(merged))
        merges[first_row] = (first_col, last_col)
    for row in sheet.iter_rows():
        for cell in row:
            if type(cell).__name__ == "MergedCell":
                continue
            if cell.row in merges and cell.column == merges[cell.row][0]:
                first, last = merges[cell.row]
                lines.append("M\t%d\t%d\t%d\t%d\t%s" % (cell.row - 1, first - 1, last - 1, format_of(cell),
                                                       text(str(cell.value or ""))))
                continue
            value = cell.value
            if value is None and not cell.has_style:
                continue
            if value is None:
                kind, shown = "b", ""
            elif isinstance(value, str):
                kind, shown = "s", text(value)
            else:
                kind, shown = "n", repr(value)
            lines.append("C\t%d\t%d\t%d\t%s\t%s" % (cell.row - 1, cell.column - 1, format_of(cell), kind, shown))
    first_col, first_row, last_col, _ = range_boundaries(str(sheet.sheet_view.selection[0].sqref))
    lines.append("X\t%d\t%d\t%d" % (first_row - 1, first_col - 1, last_col - 1))
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as output:
        output.write("\n".join(lines) + "\n")


main()
