#pragma once
// The cells of a written workbook as a user reads them, by the addresses a user writes.
#include "WorkbookDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <string>

// The letters of column Col, from 0: A, ..., Z, AA, ...
inline std::string ColumnLetter(int col)
{
    std::string letters;
    for (++col; col > 0; col = (col - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    return letters;
}

// A cell's text as written in the workbook, in UTF-8; an empty text for no value or no cell. The text is
// read whole as the JSON text it is dumped as (it may hold the dump's bars), and the file format's
// escapes of control characters ("_x000C_"), which openpyxl leaves as they are, are read as Excel reads
// them.
inline std::string WorkbookText(const WorkbookDump& book, const std::string& address)
{
    const std::string cell = book.Cell(address);
    if (!book.Cells.contains(address))
        return "";
    if (!cell.starts_with("s:\""))
        return book.Value(address) == "-:-" ? "" : book.Value(address);
    std::size_t end = 3;
    while (end < cell.size() && cell[end] != '"')
        end += cell[end] == '\\' ? 2 : 1;
    QString text = QJsonDocument::fromJson(QByteArray::fromStdString("[" + cell.substr(2, end - 1) + "]")).array().at(0).toString();
    static const QRegularExpression escape("_x([0-9A-F]{4})_");
    for (auto match = escape.match(text); match.hasMatch(); match = escape.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toUShort(nullptr, 16)));
    return text.toStdString();
}

// Whether Text holds a control character other than the line feed.
inline bool HoldsControlCharacter(const std::string& text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < ' ' && c != '\n'; });
}
