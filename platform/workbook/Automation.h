#pragma once
// The spreadsheet automation object as the loader drives it, late-bound calls made into small value
// types: Application, its WorkBooks and Sheets, a sheet's Range and Cells, a range's Borders and Font,
// a sheet's PageSetUp. Each object knows the path it was reached by ("Application.Sheets[1].Range
// ["A4:C6"]") and where it points (sheet, cell area, border item); every call that changes something
// goes to an AutomationSink, which records it or builds a workbook from it. Getting an object changes
// nothing and reaches no sink.
//
// Sheets, rows and columns count from 1, as the calls do. Texts are code page 949.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A call the spreadsheet refuses: a bad address, a value out of range, a sheet name it does not take,
// a change the writer cannot make any more. The message says which call and why.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cell value: a text (code page 949) or a number. A text is always a text: never a formula, never
// read as a number.
using AutomationValue = std::variant<std::string, double>;

// A block of cells, first and last row and column inclusive.
struct SheetArea {
    int Row1 = 1;
    int Col1 = 1;
    int Row2 = 1;
    int Col2 = 1;
    bool operator==(const SheetArea&) const = default;
};

constexpr int kSheetMaxRows = 1048576;
constexpr int kSheetMaxCols = 16384;

// "A1", "XFD1048576" or "A1:C3" (either corner first) as an area; AutomationError for anything else.
SheetArea ParseSheetArea(std::string_view address);

// The properties a range put reaches. Font and border puts name their member; a border put also
// carries the border item.
enum class RangeProperty {
    HorizontalAlignment,
    NumberFormat,
    ColumnWidth,
    FontSize,
    FontName,
    FontBold,
    FontUnderline,
    BorderLineStyle,
    BorderWeight,
};

// Where a call goes, besides its path.
struct CallTarget {
    int Sheet = 0;     // 0: not on a sheet
    SheetArea Area{};  // for range calls
    int BorderItem = 0; // for border puts
};

class AutomationSink {
public:
    virtual ~AutomationSink() = default;

    // Receiver is the path of the object called ("Application", "Application.Sheets[1].Range["A4:C6"]").
    virtual void SetVisible(std::string_view receiver, bool visible) = 0;
    virtual void AddWorkbook(std::string_view receiver) = 0;
    // Sheet counts from 1 in the only workbook.
    virtual void DeleteSheet(std::string_view receiver, int sheet) = 0;
    virtual void AddSheet(std::string_view receiver) = 0;
    virtual void SetSheetName(std::string_view receiver, int sheet, std::string_view name) = 0;
    virtual void SetCenterHorizontally(std::string_view receiver, int sheet, bool on) = 0;
    // Points, as the page set-up takes them.
    virtual void SetTopMargin(std::string_view receiver, int sheet, double points) = 0;
    virtual void SetRangeProperty(std::string_view receiver, const CallTarget& target, RangeProperty property,
                                  const AutomationValue& value) = 0;
    virtual void Merge(std::string_view receiver, const CallTarget& target) = 0;
    // The area's cells take the values in order, row by row; Cells put passes one value.
    virtual void SetValues(std::string_view receiver, const CallTarget& target,
                           std::span<const AutomationValue> values) = 0;
    virtual void Select(std::string_view receiver, const CallTarget& target) = 0;
};

// The name of a property as the call log writes it ("HorizontalAlignment", "Font.Size", "LineStyle").
std::string_view RangePropertyName(RangeProperty property);

namespace automation {

class Font {
public:
    Font(AutomationSink& sink, std::string path, CallTarget target);
    void SetSize(int points) const;
    void SetName(std::string_view name) const;
    void SetBold(bool on) const;
    void SetUnderline(bool on) const;

private:
    void Put(RangeProperty property, const AutomationValue& value) const;
    AutomationSink* sink_;
    std::string path_;
    CallTarget target_;
};

class Border {
public:
    Border(AutomationSink& sink, std::string path, CallTarget target);
    void SetLineStyle(int style) const;
    void SetWeight(int weight) const;

private:
    AutomationSink* sink_;
    std::string path_;
    CallTarget target_;
};

class Range {
public:
    Range(AutomationSink& sink, std::string path, CallTarget target);
    const SheetArea& Area() const { return target_.Area; }
    const std::string& Path() const { return path_; }

    Border Borders(int item) const;
    Font GetFont() const;
    void SetHorizontalAlignment(int code) const;
    void SetNumberFormat(std::string_view format) const;
    void SetColumnWidth(double width) const;
    void Merge() const;
    // The area's cells take the values in order.
    void SetValue(std::span<const AutomationValue> values) const;
    void Select() const;

private:
    AutomationSink* sink_;
    std::string path_;
    CallTarget target_;
};

class PageSetup {
public:
    PageSetup(AutomationSink& sink, std::string path, int sheet);
    void SetCenterHorizontally(bool on) const;
    void SetTopMargin(double points) const;

private:
    AutomationSink* sink_;
    std::string path_;
    int sheet_;
};

class Sheet {
public:
    Sheet(AutomationSink& sink, std::string path, int sheet);
    int Index() const { return sheet_; }

    void Delete() const;
    void SetName(std::string_view name) const;
    PageSetup PageSetUp() const;
    // Range["A4:C6"] and Range["A5", "C5"].
    Range GetRange(std::string_view address) const;
    Range GetRange(std::string_view first, std::string_view last) const;
    Range Cells(int row, int col) const;
    void SetCells(int row, int col, const AutomationValue& value) const;

private:
    AutomationSink* sink_;
    std::string path_;
    int sheet_;
};

class Sheets {
public:
    Sheets(AutomationSink& sink, std::string path);
    void Add() const;

private:
    AutomationSink* sink_;
    std::string path_;
};

class Workbook {
public:
    Workbook(AutomationSink& sink, std::string path);
    Sheets GetSheets() const;
    Sheet WorkSheets(int index) const;

private:
    AutomationSink* sink_;
    std::string path_;
};

class Workbooks {
public:
    Workbooks(AutomationSink& sink, std::string path);
    void Add() const;

private:
    AutomationSink* sink_;
    std::string path_;
};

// The automation object itself; there is one workbook at most, so WorkBooks[1] and ActiveWorkBook are it.
class Application {
public:
    explicit Application(AutomationSink& sink);
    void SetVisible(bool on) const;
    Workbooks GetWorkBooks() const;
    Workbook WorkBooks(int index) const;
    Workbook ActiveWorkBook() const;
    Sheet GetSheets(int index) const;

private:
    AutomationSink* sink_;
};

} // namespace automation
