#pragma once
// Reading a written workbook back through the distribution's openpyxl (dump_workbook.py beside this
// header): sheet names, the first sheet's cells with their formats, widths, merges and selection.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct WorkbookDump {
    std::vector<std::string> Sheets;
    // Cell address -> value|format|font|size|bold|underline|align|wrap|left|right|top|bottom.
    std::map<std::string, std::string> Cells;
    // Column letters -> characters|pixels|hidden (h1) or not (h0).
    std::map<std::string, std::string> Widths;
    // Row number -> height in points, for rows that have one.
    std::map<int, double> Heights;
    std::vector<std::string> Merges;
    std::string Selection;
    // Top margin in inches and whether the page is centred across: "0.0138889|c1".
    std::string Page;
    std::string Xml;

    std::string Cell(const std::string& address) const
    {
        const auto found = Cells.find(address);
        return found == Cells.end() ? "(no cell)" : found->second;
    }
    // The cell's value alone: s:"text", n:number or -:-.
    std::string Value(const std::string& address) const { return Cell(address).substr(0, Cell(address).find('|')); }
    // A column's width in pixels; -1 without a width of its own.
    int Pixels(const std::string& column) const
    {
        const auto found = Widths.find(column);
        if (found == Widths.end())
            return -1;
        const std::string& width = found->second;
        const std::size_t first = width.find('|') + 1;
        return std::stoi(width.substr(first, width.find('|', first) - first));
    }
};

inline std::vector<std::string> SplitBars(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(line.substr(start, bar - start));
    parts.push_back(line.substr(start));
    return parts;
}

inline WorkbookDump ReadWorkbook(const std::filesystem::path& file, bool withXml = false)
{
    const std::filesystem::path script = std::filesystem::path(LL_TEST_SUPPORT) / "dump_workbook.py";
    QProcess python;
    QStringList arguments{QString::fromStdString(script.string()),
                          QString::fromStdString(file.string())};
    if (withXml)
        arguments << "--xml";
    python.start("/usr/bin/python3", arguments);
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        throw std::runtime_error("cannot read the workbook back: " + python.readAllStandardError().toStdString());
    WorkbookDump dump;
    for (const QByteArray& raw : python.readAllStandardOutput().split('\n')) {
        const std::string line = raw.toStdString();
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        const std::string kind = line.substr(0, bar);
        const std::string rest = line.substr(bar + 1);
        if (kind == "SHEETS") {
            dump.Sheets = SplitBars(rest);
        } else if (kind == "CELL") {
            const std::size_t next = rest.find('|');
            dump.Cells[rest.substr(0, next)] = rest.substr(next + 1);
        } else if (kind == "WIDTH") {
            const std::size_t next = rest.find('|');
            dump.Widths[rest.substr(0, next)] = rest.substr(next + 1);
        } else if (kind == "HEIGHT") {
            const std::size_t next = rest.find('|');
            dump.Heights[std::stoi(rest.substr(0, next))] = std::stod(rest.substr(next + 1));
        } else if (kind == "MERGE") {
            dump.Merges.push_back(rest);
        } else if (kind == "SELECTION") {
            dump.Selection = rest;
        } else if (kind == "PAGE") {
            dump.Page = rest;
        } else if (kind == "XML") {
            dump.Xml = rest;
        }
    }
    return dump;
}
