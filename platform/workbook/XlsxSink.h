#pragma once
// A sink that builds a real .xlsx file with libxlsxwriter, in its constant-memory mode: memory does not
// grow with the rows written.
//
// Contract, as a spreadsheet would take the calls:
// - One workbook; it has three sheets "Sheet1" to "Sheet3" when added. Sheets are added, deleted and
//   named until the first call that reaches a sheet's contents (a range put, a merge, a value, a
//   selection, the page set-up); then they are made, in order, and their number and names are fixed.
//   A name is made one the format takes: the characters []:*?/\ become "_", a leading or trailing
//   apostrophe too, and it is cut to 31 characters; an empty name keeps the sheet's old one. Two
//   sheets with the same name (letter case aside) are refused.
// - Range puts (alignment, number format, font, borders) fold into one format per cell, the last put
//   on a property winning; a text holding a line feed also wraps. Cells that have a format and no value
//   are written blank.
// - ColumnWidth counts characters of the font last put on the column's cells (the workbook's default font,
//   Calibri 11, when none was), one character being 1.25 times as wide as its letter "W": the unit the
//   loader's widths were made in. A column gets the room of one character more than asked, for what a
//   whole number of characters leaves out, and the sheet's cell padding, converted into the file's own
//   unit (the default font's digit): a text that fits the width asked for fits the column in its font.
//   0 hides the column; 0 to 255 is taken.
// - A row is as high as its tallest value needs, as the spreadsheet makes it when a value is put: lines
//   (line feeds plus one) times the line height of the cell's font; never lower than the default height
//   nor higher than 409 points.
// - Rows are written in order. The row of the latest value or merge is kept until a later row gets one;
//   a put, value or merge that reaches a row already written is refused. Merges lie in one row; a merge
//   of one cell changes nothing.
// - Texts are code page 949: invalid bytes become U+FFFD; a text longer than a cell holds (32,767
//   characters) is cut and counted; a literal "_xHHHH_" is escaped so that it reads back as written.
//   Numbers must be finite.
// Every refusal is an AutomationError naming the call.
#include "Automation.h"
#include "Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TextMetrics;

class XlsxSink : public AutomationSink {
public:
    // The workbook is written to File on Close. Metrics measure the fonts for widths and heights; they
    // must outlive the sink.
    XlsxSink(std::filesystem::path file, const TextMetrics& metrics);
    // Without Close nothing is written.
    ~XlsxSink() override;
    XlsxSink(const XlsxSink&) = delete;
    XlsxSink& operator=(const XlsxSink&) = delete;

    // Writes the rows still held and the file. AutomationError when the file cannot be written.
    void Close();

    // Texts that were cut to what a cell holds, and where the first one was ("Sheet1!B7").
    int CutTexts() const { return cutTexts_; }
    const std::string& FirstCutCell() const { return firstCutCell_; }

    void SetVisible(std::string_view receiver, bool visible) override;
    void AddWorkbook(std::string_view receiver) override;
    void DeleteSheet(std::string_view receiver, int sheet) override;
    void AddSheet(std::string_view receiver) override;
    void SetSheetName(std::string_view receiver, int sheet, std::string_view name) override;
    void SetCenterHorizontally(std::string_view receiver, int sheet, bool on) override;
    void SetTopMargin(std::string_view receiver, int sheet, double points) override;
    void SetRangeProperty(std::string_view receiver, const CallTarget& target, RangeProperty property,
                          const AutomationValue& value) override;
    void Merge(std::string_view receiver, const CallTarget& target) override;
    void SetValues(std::string_view receiver, const CallTarget& target,
                   std::span<const AutomationValue> values) override;
    void Select(std::string_view receiver, const CallTarget& target) override;

    // The format of a cell as the puts leave it.
    struct BorderStyle {
        bool Visible = false;
        int Weight = 2;
        auto operator<=>(const BorderStyle&) const = default;
    };
    struct CellStyle {
        int Align = -1; // libxlsxwriter's alignment, -1 unset
        std::optional<std::string> NumberFormat;
        double FontSize = 0;
        std::string FontName; // code page 949
        bool Bold = false;
        bool Underline = false;
        BorderStyle Borders[4]; // left, right, top, bottom
        bool Wrap = false;
        auto operator<=>(const CellStyle&) const = default;
    };

private:
    struct StylePut {
        SheetArea Area;
        RangeProperty Property;
        int BorderItem;
        AutomationValue Value;
    };
    // A value of the row being written. Its text's room is kept from row to row.
    struct PendingCell {
        bool Set = false;
        bool IsNumber = false;
        double Number = 0;
        std::string Text; // UTF-8
        int Lines = 1; // its line feeds and one
    };
    struct SheetState {
        std::string Name; // UTF-8
        lxw_worksheet* Worksheet = nullptr;
        std::vector<StylePut> Puts;
        int PutsLastCol = 0;
        int PutsLastRow = 0;
        int NextRow = 1; // rows above it are written
        // The values put on the row being written, by column; the first PendingCount columns were reached.
        std::vector<PendingCell> PendingCells;
        int PendingCount = 0;
        std::vector<SheetArea> PendingMerges;
        std::optional<SheetArea> Selection;
        bool CenterHorizontally = false;
        double TopMarginPoints = -1;
        // The formats of one band of rows that the same puts reach.
        int BandFirst = 1;
        int BandLast = 0;
        std::vector<CellStyle> BandStyles;
        std::vector<lxw_format*> BandFormats;
        std::vector<int> BandLineHeights; // pixels, per column
        std::vector<lxw_format*> BandWrapFormats; // per column, made when a text first wraps there
        // Per column, the font last put on any of its cells.
        std::vector<TFont> ColumnFonts;
    };

    void RequireWorkbook(std::string_view receiver) const;
    void RequireNames(std::string_view receiver) const;
    SheetState& ContentSheet(std::string_view receiver, int sheet);
    void MakeWorksheets();
    void ReachRow(SheetState& sheet, std::string_view receiver, int row);
    void WriteRowsThrough(SheetState& sheet, int lastRow);
    void WriteRow(SheetState& sheet, int row);
    void PrepareBand(SheetState& sheet, int row);
    lxw_format* FormatOf(const CellStyle& style);
    void WriteValue(SheetState& sheet, int row, int col, const PendingCell& value, lxw_format* format);
    lxw_format* WrapFormatOf(SheetState& sheet, int col, bool formatted);
    void Check(int result, std::string_view what) const;
    void NoteColumnFont(SheetState& sheet, const SheetArea& area, RangeProperty property, const AutomationValue& value);
    double FileColumnWidth(const SheetState& sheet, int col, double characters) const;
    TFont FontOf(const CellStyle& style) const;
    int RowHeightPixels(const SheetState& sheet, bool formatted) const;

    std::filesystem::path file_;
    const TextMetrics& metrics_;
    lxw_workbook* workbook_ = nullptr;
    bool closed_ = false;
    bool sheetsMade_ = false;
    std::vector<SheetState> sheets_;
    int sheetsAdded_ = 0;
    std::map<CellStyle, lxw_format*> formats_;
    int cutTexts_ = 0;
    std::string firstCutCell_;
    std::string cellText_; // a text escaped or cut as the cell keeps it
};
