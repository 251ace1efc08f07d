#!/usr/bin/python3
"""Writes what a workbook's first sheet holds as the bare workbook writer reads it: the cells with one
format per distinct format, in row order, one record a line, fields separated by tabs; a text's
backslashes, tabs, line feeds and carriage returns written as \\\\, \\t, \\n and \\r.
  S<tab>name                     a sheet, in order
  F<tab>number format<tab>font<tab>size<tab>bold<tab>underline<tab>align<tab>wrap<tab>left<tab>right<tab>top<tab>bottom
                                 a format (numbered from 0 in order); borders as openpyxl names them, - for none
  W<tab>column<tab>width         a column width in characters (column from 0)
  P<tab>top margin<tab>centred   the page set-up (inches, 1 or 0)
  H<tab>row<tab>height           a row's own height in points, before the row's cells
  M<tab>row<tab>first<tab>last<tab>format<tab>text   a merge of one row (rows and columns from 0)
  C<tab>row<tab>column<tab>format<tab>s|n|b<tab>value   a text, a number or a blank with a format
  X<tab>row<tab>first<tab>last   the selection
  workbook_cells.py WORKBOOK OUTPUT"""
import sys
import zipfile
from xml.etree import ElementTree

import openpyxl
from openpyxl.cell.read_only import EmptyCell
from openpyxl.utils import range_boundaries

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def text(value):
    return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def sheet_settings(workbook):
    """The first sheet's column widths, row heights, page set-up, merges and selection, read from its XML
    as a stream, so that a sheet of a million rows is never held whole."""
    widths, heights, margin_top, centred, merges, selection = [], [], 0.75, False, [], "A1"
    with zipfile.ZipFile(workbook) as archive, archive.open("xl/worksheets/sheet1.xml") as sheet:
        for _, element in ElementTree.iterparse(sheet):
            tag = element.tag[len(MAIN):] if element.tag.startswith(MAIN) else element.tag
            if tag == "col" and element.get("customWidth") == "1":
                for column in range(int(element.get("min")), int(element.get("max")) + 1):
                    widths.append((column - 1, round(float(element.get("width")) - 0.7109375, 2)))
            elif tag == "pageMargins":
                margin_top = float(element.get("top"))
            elif tag == "printOptions":
                centred = element.get("horizontalCentered") in ("1", "true")
            elif tag == "mergeCell":
                merges.append(range_boundaries(element.get("ref")))
            elif tag == "selection":
                selection = element.get("sqref", selection)
            elif tag == "row":
                if element.get("customHeight") == "1":
                    heights.append((int(element.get("r")) - 1, element.get("ht")))
                element.clear()
    return widths, heights, margin_top, centred, merges, selection


def main():
    widths, heights, margin_top, centred, merged_ranges, selection = sheet_settings(sys.argv[1])
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    sheet = book.worksheets[0]
    # The sheet may declare a smaller extent than it holds: every row it holds is read.
    sheet.reset_dimensions()
    lines = ["S\t" + text(name) for name in book.sheetnames]
    formats = {}
    format_of_style = {}

    def format_of(cell):
        style = tuple(cell.style_array)
        if style in format_of_style:
            return format_of_style[style]
        border = cell.border
        key = (cell.number_format, cell.font.name or "", "%g" % (cell.font.sz or 11), "1" if cell.font.b else "0",
               "1" if cell.font.u else "0", cell.alignment.horizontal or "-", "1" if cell.alignment.wrap_text else "0",
               border.left.style or "-", border.right.style or "-", border.top.style or "-",
               border.bottom.style or "-")
        if key not in formats:
            formats[key] = len(formats)
            lines.append("F\t" + "\t".join(text(field) for field in key))
        format_of_style[style] = formats[key]
        return formats[key]

    for column, width in widths:
        lines.append("W\t%d\t%g" % (column, width))
    lines.append("P\t%g\t%d" % (margin_top, 1 if centred else 0))
    merges = {}
    covered = set()
    for first_col, first_row, last_col, last_row in merged_ranges:
        merges[first_row] = (first_col, last_col)
        for row in range(first_row, last_row + 1):
            for column in range(first_col, last_col + 1):
                if (row, column) != (first_row, first_col):
                    covered.add((row, column))
    next_height = 0

    def heights_up_to(last_row):
        nonlocal next_height
        while next_height < len(heights) and heights[next_height][0] <= last_row:
            lines.append("H\t%d\t%s" % heights[next_height])
            next_height += 1

    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as output:
        for row in sheet.iter_rows():
            heights_up_to(next((cell.row - 1 for cell in row if not isinstance(cell, EmptyCell)), -1))
            for cell in row:
                if isinstance(cell, EmptyCell) or (cell.row, cell.column) in covered:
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
            if len(lines) > 65536:
                output.write("\n".join(lines) + "\n")
                lines.clear()
        heights_up_to(sys.maxsize)
        first_col, first_row, last_col, _ = range_boundaries(selection.split()[0])
        lines.append("X\t%d\t%d\t%d" % (first_row - 1, first_col - 1, last_col - 1))
        output.write("\n".join(lines) + "\n")


main()
