/*
 * Turns the automation value types' calls into sink calls and parses A1-style addresses. A getter
 * composes the next object from the sink pointer, a longer path and a CallTarget; a setter hands
 * its path and target to the matching AutomationSink method, numbers and flags as doubles. An
 * address or cell is checked when its Range is made, so a bad one throws AutomationError before
 * the sink hears of it.
 */
#include "Automation.h"

#include <algorithm>
#include <utility>

namespace {

// The address goes into the path between double quotes, as written.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Indexed("Application", "Sheets", 2) gives "Application.Sheets[2]".
std::string Indexed(std::string_view path, std::string_view member, int index)
{
    return std::string(path) + "." + std::string(member) + "[" + std::to_string(index) + "]";
}

void CheckCell(int row, int col, std::string_view what)
{
    // Row must lie in 1..kSheetMaxRows and column in 1..kSheetMaxCols; what names the object in
    // the message.
    if (row < 1 || row > kSheetMaxRows || col < 1 || col > kSheetMaxCols)
        throw AutomationError("cell row " + std::to_string(row) + ", column " + std::to_string(col) + " of " +
                              std::string(what) + " lies outside the sheet");
}

// "A1" into row and column; false when it is no cell name.
bool ParseCell(std::string_view text, int& row, int& col)
{
    // Reads up to three letters, either case, as a base-26 column with A as 1: "XFD" is 24*676 +
    // 6*26 + 4 = 16384, the last column.
    std::size_t i = 0;
    long c = 0;
    while (i < text.size() && i < 3) {
        char ch = text[i];
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z')
            break;
        c = c * 26 + (ch - 'A' + 1);
        ++i;
    }
    // Needs letters, then at least one digit, and no leading zero in the row; a fourth letter
    // stops the letter loop and then fails as a non-digit.
    if (i == 0 || i == text.size() || text[i] == '0')
        return false;
    long r = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        // The row takes at most seven digits, so r stays small until the range check.
        if (text[j] < '0' || text[j] > '9' || j - i >= 7)
            return false;
        r = r * 10 + (text[j] - '0');
    }
    // Column 0 cannot occur, since at least one letter was read; "AB12" gives row 12, column 28.
    if (r < 1 || r > kSheetMaxRows || c > kSheetMaxCols)
        return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

SheetArea Spanning(int row1, int col1, int row2, int col2)
{
    // Puts the corners in order, so "C3:A1" and "A1:C3" give the same area.
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

} // namespace

SheetArea ParseSheetArea(std::string_view address)
{
    // Without a colon, substr(0, npos) is the whole text and both corners are one cell; with a
    // second colon the last part holds a colon and fails ParseCell.
    const std::size_t colon = address.find(':');
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    const std::string_view first = address.substr(0, colon);
    const std::string_view last = colon == std::string_view::npos ? first : address.substr(colon + 1);
    if (!ParseCell(first, row1, col1) || !ParseCell(last, row2, col2))
        throw AutomationError("\"" + std::string(address) + "\" is no cell or range address");
    return Spanning(row1, col1, row2, col2);
}

std::string_view RangePropertyName(RangeProperty property)
{
    switch (property) {
    case RangeProperty::HorizontalAlignment: return "HorizontalAlignment";
    case RangeProperty::NumberFormat: return "NumberFormat";
    case RangeProperty::ColumnWidth: return "ColumnWidth";
    case RangeProperty::FontSize: return "Size";
    case RangeProperty::FontName: return "Name";
    case RangeProperty::FontBold: return "Bold";
    case RangeProperty::FontUnderline: return "Underline";
    case RangeProperty::BorderLineStyle: return "LineStyle";
    case RangeProperty::BorderWeight: return "Weight";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

namespace automation {

Font::Font(AutomationSink& sink, std::string path, CallTarget target)
    : sink_(&sink), path_(std::move(path)), target_(target)
{
}

void Font::Put(RangeProperty property, const AutomationValue& value) const
{
    // A font put carries the range's own path and target; the property alone marks it as a font
    // member.
    sink_->SetRangeProperty(path_, target_, property, value);
}

void Font::SetSize(int points) const { Put(RangeProperty::FontSize, static_cast<double>(points)); }
void Font::SetName(std::string_view name) const { Put(RangeProperty::FontName, std::string(name)); }
// Flags travel as 1.0 or 0.0, since a value is either a text or a number.
void Font::SetBold(bool on) const { Put(RangeProperty::FontBold, on ? 1.0 : 0.0); }
void Font::SetUnderline(bool on) const { Put(RangeProperty::FontUnderline, on ? 1.0 : 0.0); }

Border::Border(AutomationSink& sink, std::string path, CallTarget target)
    : sink_(&sink), path_(std::move(path)), target_(target)
{
}

void Border::SetLineStyle(int style) const
{
    sink_->SetRangeProperty(path_, target_, RangeProperty::BorderLineStyle, static_cast<double>(style));
}

void Border::SetWeight(int weight) const
{
    sink_->SetRangeProperty(path_, target_, RangeProperty::BorderWeight, static_cast<double>(weight));
}

Range::Range(AutomationSink& sink, std::string path, CallTarget target)
    : sink_(&sink), path_(std::move(path)), target_(target)
{
}

Border Range::Borders(int item) const
{
    // The border keeps the range's sheet and area and adds the item, which the path also shows as
    // Borders[item].
    CallTarget target = target_;
    target.BorderItem = item;
    return Border(*sink_, Indexed(path_, "Borders", item), target);
}

// Font puts go out with the range's path; the log and the sinks know them as font members.
Font Range::GetFont() const { return Font(*sink_, path_, target_); }

void Range::SetHorizontalAlignment(int code) const
{
    sink_->SetRangeProperty(path_, target_, RangeProperty::HorizontalAlignment, static_cast<double>(code));
}

void Range::SetNumberFormat(std::string_view format) const
{
    sink_->SetRangeProperty(path_, target_, RangeProperty::NumberFormat, std::string(format));
}

void Range::SetColumnWidth(double width) const
{
    sink_->SetRangeProperty(path_, target_, RangeProperty::ColumnWidth, width);
}

void Range::Merge() const { sink_->Merge(path_, target_); }

void Range::SetValue(std::span<const AutomationValue> values) const { sink_->SetValues(path_, target_, values); }

void Range::Select() const { sink_->Select(path_, target_); }

PageSetup::PageSetup(AutomationSink& sink, std::string path, int sheet)
    : sink_(&sink), path_(std::move(path)), sheet_(sheet)
{
}

void PageSetup::SetCenterHorizontally(bool on) const { sink_->SetCenterHorizontally(path_, sheet_, on); }

void PageSetup::SetTopMargin(double points) const { sink_->SetTopMargin(path_, sheet_, points); }

Sheet::Sheet(AutomationSink& sink, std::string path, int sheet) : sink_(&sink), path_(std::move(path)), sheet_(sheet) {}

void Sheet::Delete() const { sink_->DeleteSheet(path_, sheet_); }

void Sheet::SetName(std::string_view name) const { sink_->SetSheetName(path_, sheet_, name); }

PageSetup Sheet::PageSetUp() const { return PageSetup(*sink_, path_ + ".PageSetUp", sheet_); }

Range Sheet::GetRange(std::string_view address) const
{
    // ParseSheetArea runs before the Range exists, so a bad address throws here.
    return Range(*sink_, path_ + ".Range[" + Quoted(address) + "]", {sheet_, ParseSheetArea(address), 0});
}

Range Sheet::GetRange(std::string_view first, std::string_view last) const
{
    const SheetArea a = ParseSheetArea(first);
    const SheetArea b = ParseSheetArea(last);
    // Each part may itself be a range; the area spans both, so ("A5", "C5") covers row 5, columns
    // 1 to 3.
    const SheetArea area{std::min(a.Row1, b.Row1), std::min(a.Col1, b.Col1), std::max(a.Row2, b.Row2),
                         std::max(a.Col2, b.Col2)};
    // Made in one piece: the writer asks for a range like this for every row.
    std::string path;
    // 14 is the fixed text appended: 8 for .Range[", 4 for ", " and 2 for "].
    path.reserve(path_.size() + first.size() + last.size() + 14);
    path.append(path_).append(".Range[\"").append(first).append("\", \"").append(last).append("\"]");
    return Range(*sink_, std::move(path), {sheet_, area, 0});
}

Range Sheet::Cells(int row, int col) const
{
    // A cell outside the sheet throws, naming the sheet's path.
    CheckCell(row, col, path_);
    return Range(*sink_, path_ + ".Cells[" + std::to_string(row) + ", " + std::to_string(col) + "]",
                 {sheet_, {row, col, row, col}, 0});
}

void Sheet::SetCells(int row, int col, const AutomationValue& value) const
{
    const Range cell = Cells(row, col);
    // Only the cell's path and area come from the Range; the value goes to SetValues as a span of
    // one.
    sink_->SetValues(cell.Path(), {sheet_, cell.Area(), 0}, std::span<const AutomationValue>(&value, 1));
}

Sheets::Sheets(AutomationSink& sink, std::string path) : sink_(&sink), path_(std::move(path)) {}

void Sheets::Add() const { sink_->AddSheet(path_); }

Workbook::Workbook(AutomationSink& sink, std::string path) : sink_(&sink), path_(std::move(path)) {}

Sheets Workbook::GetSheets() const { return Sheets(*sink_, path_ + ".Sheets"); }

Sheet Workbook::WorkSheets(int index) const { return Sheet(*sink_, Indexed(path_, "WorkSheets", index), index); }

Workbooks::Workbooks(AutomationSink& sink, std::string path) : sink_(&sink), path_(std::move(path)) {}

void Workbooks::Add() const { sink_->AddWorkbook(path_); }

Application::Application(AutomationSink& sink) : sink_(&sink) {}

void Application::SetVisible(bool on) const { sink_->SetVisible("Application", on); }

Workbooks Application::GetWorkBooks() const { return Workbooks(*sink_, "Application.WorkBooks"); }

Workbook Application::WorkBooks(int index) const
{
    // Any index but 1 throws, since there is one workbook at most.
    if (index != 1)
        throw AutomationError("Application.WorkBooks[" + std::to_string(index) + "]: there is one workbook only");
    return Workbook(*sink_, Indexed("Application", "WorkBooks", index));
}

Workbook Application::ActiveWorkBook() const { return Workbook(*sink_, "Application.ActiveWorkBook"); }

Sheet Application::GetSheets(int index) const
{
    // The sheet index is not checked here; it reaches the sink with each call on the sheet.
    return Sheet(*sink_, Indexed("Application", "Sheets", index), index);
}

} // namespace automation
