/*
 * Writes a workbook writer's calls into an .xlsx file through libxlsxwriter in constant-memory
 * mode, where rows must reach the file in increasing order. Sheets are only listed in sheets_
 * until the first content call, which makes every worksheet and fixes their names. Values and
 * merges of the current row wait in PendingCells and PendingMerges; reaching a later row, or
 * Close, writes them out. Style puts are kept as a list and resolved, row by row, into bands of
 * rows sharing one set of styles, whose formats are cached by style. Texts too long for a cell are
 * cut and counted.
 */
#include "XlsxSink.h"

#include "Codec.h"
#include "TextMetrics.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// Counted in stored characters, where a literal escape costs seven.
constexpr int kCellTextMax = 32767;
// Counted in UTF-8 characters, not bytes, by ValidSheetName.
constexpr int kSheetNameMax = 31;

// The workbook's default font; the file counts column widths in its digit, 7 pixels wide, and adds
// 5 pixels of padding to each column.
const TFont kDefaultFont{.Name = "Calibri", .Size = 11};
constexpr double kDigitPixels = 7;
constexpr double kMaxColumnWidth = 255;
// One character of a ColumnWidth put, in widths of the font's "W".
constexpr double kCharacterInW = 1.25;
// A row is its lines' height, one pixel more a line (measurers round a font's ascent and descent each
// their own way) and one more below; 20 pixels (15 points) is the default row, 545 pixels (409 points)
// the highest.
constexpr int kLineLeadingPixels = 1;
constexpr int kRowPaddingPixels = 1;
constexpr int kDefaultRowPixels = 20;
constexpr int kMaxRowPixels = 545;
constexpr double kPointsPerPixel = 0.75;

// The receiver leads the message when there is one, as "R: why"; otherwise the message is the
// reason alone.
[[noreturn]] void Refuse(std::string_view receiver, std::string_view why)
{
    throw AutomationError(receiver.empty() ? std::string(why) : std::string(receiver) + ": " + std::string(why));
}

// True for any byte that is not a UTF-8 continuation byte (10xxxxxx), so the loops below can step
// over one whole character at a time.
bool IsUtf8Lead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_xHHHH_" at Pos: the form the file format uses for characters it cannot hold.
bool EscapeAt(std::string_view text, std::size_t pos)
{
    // Needs all seven bytes, so "_x000D_" matches at position 0 of a seven-byte text but not of a
    // six-byte one.
    return pos + 7 <= text.size() && text[pos] == '_' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
           IsHex(text[pos + 2]) && IsHex(text[pos + 3]) && IsHex(text[pos + 4]) && IsHex(text[pos + 5]) &&
           text[pos + 6] == '_';
}

// Whether a text goes into a cell as it stands: no literal escape in it, and too short to be cut (a
// character takes a byte at least).
bool KeptAsIs(std::string_view utf8)
{
    // A text of at most kCellTextMax bytes has at most that many characters, so only longer texts
    // can need cutting.
    if (utf8.size() > kCellTextMax)
        return false;
    // Only underscores can start an escape, so only they are tried.
    for (std::size_t at = utf8.find('_'); at != std::string_view::npos; at = utf8.find('_', at + 1))
        if (EscapeAt(utf8, at))
            return false;
    return true;
}

// UTF-8 text as a cell keeps it: each literal "_xHHHH_" led by an escaped underscore ("_x005F_") so that it
// is not read as an escape, and cut so that the stored form holds at most kCellTextMax characters.
// True when it was cut.
bool CellText(std::string_view utf8, std::string& out)
{
    // length counts stored characters. For an escape, only its underscore is replaced, by the
    // seven-character "_x005F_", and the following "x0041_" is copied as ordinary characters. So
    // "_x0041_" is stored as "_x005F_x0041_", costing 7 + 6 = 13.
    out.clear();
    int length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        while (end < utf8.size() && !IsUtf8Lead(utf8[end]))
            ++end;
        // The underscore of a literal escape is itself written as one.
        const bool escape = EscapeAt(utf8, i);
        const int units = escape ? 7 : 1;
        // A cut falls between whole characters, and out keeps everything before the one that would
        // overflow.
        if (length + units > kCellTextMax)
            return true;
        if (escape)
            out += "_x005F_";
        else
            out.append(utf8.substr(i, end - i));
        length += units;
        i = end;
    }
    return false;
}

std::string ValidSheetName(std::string_view utf8)
{
    std::string name;
    int length = 0;
    for (std::size_t i = 0; i < utf8.size() && length < kSheetNameMax;) {
        std::size_t end = i + 1;
        while (end < utf8.size() && !IsUtf8Lead(utf8[end]))
            ++end;
        const char c = utf8[i];
        // end == i + 1 limits the test to single-byte characters, so no byte inside a multibyte
        // character is replaced.
        if (end == i + 1 && (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\'))
            name += '_';
        else
            name.append(utf8.substr(i, end - i));
        ++length;
        i = end;
    }
    // Done after the cut, so the apostrophe test sees the name's final last character.
    if (!name.empty() && name.front() == '\'')
        name.front() = '_';
    if (!name.empty() && name.back() == '\'')
        name.back() = '_';
    return name;
}

// Uppercases ASCII letters only, for case-insensitive comparison of sheet names; other bytes are
// compared as they stand.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

// A text where a number is wanted reads as 0, and AsInt truncates toward zero, so 2.9 gives 2.
int AsInt(const AutomationValue& value)
{
    const double* number = std::get_if<double>(&value);
    return number ? static_cast<int>(*number) : 0;
}

double AsNumber(const AutomationValue& value)
{
    const double* number = std::get_if<double>(&value);
    return number ? *number : 0;
}

// A number where a text is wanted reads as an empty text.
std::string AsText(const AutomationValue& value)
{
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// Maps both the small codes 1 to 7 and the negative codes to libxlsxwriter alignments. It returns
// -1 for anything else; CheckPut refuses that value, and FormatOf sets no alignment for it.
int Alignment(int code)
{
    switch (code) {
    case 1: return LXW_ALIGN_NONE;
    case 2:
    case -4131: return LXW_ALIGN_LEFT;
    case 3:
    case -4108: return LXW_ALIGN_CENTER;
    case 4:
    case -4152: return LXW_ALIGN_RIGHT;
    case 5: return LXW_ALIGN_FILL;
    case 6:
    case -4130: return LXW_ALIGN_JUSTIFY;
    case 7: return LXW_ALIGN_CENTER_ACROSS;
    case -4117: return LXW_ALIGN_DISTRIBUTED;
    default: return -1;
    }
}

// An invisible border writes none. Of the weights, only 1, -4138 and 4 differ from thin, so weight
// 2 and an unset weight both give a thin line.
uint8_t BorderKind(const XlsxSink::BorderStyle& border)
{
    if (!border.Visible)
        return LXW_BORDER_NONE;
    switch (border.Weight) {
    case 1: return LXW_BORDER_HAIR;
    case -4138: return LXW_BORDER_MEDIUM;
    case 4: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// borderItem is 1-based and indexes Borders in the order left, right, top, bottom, as FormatOf
// writes them. ColumnWidth changes no style, since SetRangeProperty sets widths directly.
void Apply(XlsxSink::CellStyle& style, RangeProperty property, int borderItem, const AutomationValue& value)
{
    switch (property) {
    case RangeProperty::HorizontalAlignment: style.Align = Alignment(AsInt(value)); break;
    case RangeProperty::NumberFormat: style.NumberFormat = Cp949ToUtf8(AsText(value)); break;
    case RangeProperty::FontSize: style.FontSize = AsNumber(value); break;
    case RangeProperty::FontName: style.FontName = AsText(value); break;
    case RangeProperty::FontBold: style.Bold = AsNumber(value) != 0; break;
    case RangeProperty::FontUnderline: style.Underline = AsNumber(value) != 0; break;
    // A line style of 1 shows the border; 0 or -4142 hides it.
    case RangeProperty::BorderLineStyle: style.Borders[borderItem - 1].Visible = AsInt(value) == 1; break;
    case RangeProperty::BorderWeight:
        // A weight makes a line, as the spreadsheet does with a border that had none.
        style.Borders[borderItem - 1].Visible = true;
        style.Borders[borderItem - 1].Weight = AsInt(value);
        break;
    case RangeProperty::ColumnWidth: break;
    }
}

// The put's value as the spreadsheet would take it; a refusal names it.
void CheckPut(std::string_view receiver, RangeProperty property, int borderItem, const AutomationValue& value)
{
    // Runs before anything is stored, so a refused put leaves no trace.
    const std::string name(RangePropertyName(property));
    const bool number = std::holds_alternative<double>(value);
    const double x = AsNumber(value);
    switch (property) {
    case RangeProperty::HorizontalAlignment:
        // x != trunc(x) refuses a fractional code such as 2.5, which AsInt would otherwise read as
        // 2.
        if (!number || Alignment(AsInt(value)) < 0 || x != std::trunc(x))
            Refuse(receiver, "HorizontalAlignment takes no such value");
        return;
    case RangeProperty::NumberFormat:
    case RangeProperty::FontName:
        if (number || (property == RangeProperty::FontName && AsText(value).empty()))
            Refuse(receiver, name + " takes a text that is not empty");
        return;
    case RangeProperty::FontSize:
        // The negated range test also refuses NaN, which fails every comparison.
        if (!number || !(x >= 1 && x <= 409))
            Refuse(receiver, "Font.Size takes 1 to 409 points");
        return;
    case RangeProperty::FontBold:
    case RangeProperty::FontUnderline: return;
    case RangeProperty::ColumnWidth:
        if (!number || !(x >= 0 && x <= 255))
            Refuse(receiver, "ColumnWidth takes 0 to 255 characters");
        return;
    case RangeProperty::BorderLineStyle:
    case RangeProperty::BorderWeight: {
        if (borderItem < 1 || borderItem > 4)
            Refuse(receiver, "only the border items 1 to 4 (left, right, top, bottom) can be set");
        const int code = AsInt(value);
        const bool known = property == RangeProperty::BorderLineStyle
                               ? (code == 1 || code == 0 || code == -4142)
                               : (code == 1 || code == 2 || code == -4138 || code == 4);
        if (!number || !known)
            Refuse(receiver, name + " takes no such value");
        return;
    }
    }
}

// The sheet's name is UTF-8 already.
std::string Cell(const std::string& sheet, int row, int col)
{
    // For example, Cell("Sheet1", 4, 2) gives "Sheet1, row 4, column 2", used to report the first
    // cut text.
    return sheet + ", row " + std::to_string(row) + ", column " + std::to_string(col);
}

} // namespace

// Nothing is opened here; the file is created by AddWorkbook.
XlsxSink::XlsxSink(std::filesystem::path file, const TextMetrics& metrics) : file_(std::move(file)), metrics_(metrics) {}

// workbook_close frees the workbook itself, so it is freed here only when Close was never reached.
XlsxSink::~XlsxSink()
{
    if (workbook_ && !closed_)
        lxw_workbook_free(workbook_);
}

void XlsxSink::Check(int result, std::string_view what) const
{
    if (result != LXW_NO_ERROR)
        throw AutomationError(std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(result)));
}

// Every call that changes the workbook needs one that exists and has not yet been written.
void XlsxSink::RequireWorkbook(std::string_view receiver) const
{
    if (!workbook_)
        Refuse(receiver, "there is no workbook");
    if (closed_)
        Refuse(receiver, "the workbook has been written");
}

// Once MakeWorksheets has run, libxlsxwriter holds the sheets under their names, so the list can
// no longer change.
void XlsxSink::RequireNames(std::string_view receiver) const
{
    RequireWorkbook(receiver);
    if (sheetsMade_)
        Refuse(receiver, "sheets are added, deleted and named before their contents are written");
}

// A file has no window, so visibility is ignored.
void XlsxSink::SetVisible(std::string_view, bool) {}

// In constant-memory mode, libxlsxwriter writes a row out when a later row is started, which is
// why this sink holds one row at a time. Like a new workbook, it starts with three sheets.
void XlsxSink::AddWorkbook(std::string_view receiver)
{
    if (workbook_)
        Refuse(receiver, "the writer holds one workbook only");
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const std::string path = file_.string();
    workbook_ = workbook_new_opt(path.c_str(), &options);
    if (!workbook_)
        Refuse(receiver, "cannot make a workbook");
    for (int i = 0; i < 3; ++i)
        AddSheet(receiver);
}

void XlsxSink::AddSheet(std::string_view receiver)
{
    RequireNames(receiver);
    std::string name;
    // sheetsAdded_ counts every name handed out, so after Sheet2 is deleted the next sheet is
    // Sheet4. A number is skipped when a sheet already has that name in any case, as "sheet4".
    do
        name = "Sheet" + std::to_string(++sheetsAdded_);
    while (std::any_of(sheets_.begin(), sheets_.end(),
                       [&](const SheetState& s) { return Folded(s.Name) == Folded(name); }));
    SheetState sheet;
    sheet.Name = name;
    sheets_.push_back(std::move(sheet));
}

// Sheet numbers are 1-based, and the last remaining sheet cannot be deleted.
void XlsxSink::DeleteSheet(std::string_view receiver, int sheet)
{
    RequireNames(receiver);
    if (sheet < 1 || sheet > static_cast<int>(sheets_.size()))
        Refuse(receiver, "there is no such sheet");
    if (sheets_.size() == 1)
        Refuse(receiver, "a workbook keeps at least one sheet");
    sheets_.erase(sheets_.begin() + (sheet - 1));
}

void XlsxSink::SetSheetName(std::string_view receiver, int sheet, std::string_view name)
{
    RequireNames(receiver);
    if (sheet < 1 || sheet > static_cast<int>(sheets_.size()))
        Refuse(receiver, "there is no such sheet");
    // A name that is empty after cleaning is ignored, and the sheet keeps its old name.
    const std::string valid = ValidSheetName(Cp949ToUtf8(name));
    if (valid.empty())
        return;
    // The sheet itself is skipped, so renaming it to its own name in another case is allowed.
    for (int i = 0; i < static_cast<int>(sheets_.size()); ++i)
        if (i != sheet - 1 && Folded(sheets_[i].Name) == Folded(valid))
            Refuse(receiver, "another sheet has the name \"" + valid + "\"");
    sheets_[sheet - 1].Name = valid;
}

// Makes the worksheets in the order of sheets_, so sheet numbers keep their meaning. A null result
// from libxlsxwriter becomes an error that names the sheet.
void XlsxSink::MakeWorksheets()
{
    for (SheetState& sheet : sheets_) {
        sheet.Worksheet = workbook_add_worksheet(workbook_, sheet.Name.c_str());
        if (!sheet.Worksheet)
            throw AutomationError("the workbook does not take a sheet named \"" + sheet.Name + "\"");
    }
    sheetsMade_ = true;
}

// The first content call on any sheet makes all the worksheets, after which sheets can no longer
// be added, deleted or renamed.
XlsxSink::SheetState& XlsxSink::ContentSheet(std::string_view receiver, int sheet)
{
    RequireWorkbook(receiver);
    if (sheet < 1 || sheet > static_cast<int>(sheets_.size()))
        Refuse(receiver, "there is no such sheet");
    if (!sheetsMade_)
        MakeWorksheets();
    return sheets_[sheet - 1];
}

void XlsxSink::SetCenterHorizontally(std::string_view receiver, int sheet, bool on)
{
    ContentSheet(receiver, sheet).CenterHorizontally = on;
}

void XlsxSink::SetTopMargin(std::string_view receiver, int sheet, double points)
{
    // 49 * 72 = 3528 points. For example, 36 points is stored here and written by Close as 0.5
    // inches.
    if (!(points >= 0 && points <= 49 * 72))
        Refuse(receiver, "TopMargin takes 0 to 49 inches in points");
    ContentSheet(receiver, sheet).TopMarginPoints = points;
}

void XlsxSink::SetRangeProperty(std::string_view receiver, const CallTarget& target, RangeProperty property,
                                const AutomationValue& value)
{
    CheckPut(receiver, property, target.BorderItem, value);
    SheetState& sheet = ContentSheet(receiver, target.Sheet);
    const SheetArea& area = target.Area;
    // Column widths go straight to the worksheet, at any time. A width of 0 hides the columns.
    if (property == RangeProperty::ColumnWidth) {
        // The width is measured in the font of the range's first column only, and applied to every
        // column from Col1 to Col2.
        const double width = FileColumnWidth(sheet, area.Col1, AsNumber(value));
        lxw_row_col_options hidden{};
        hidden.hidden = LXW_TRUE;
        Check(worksheet_set_column_opt(sheet.Worksheet, static_cast<lxw_col_t>(area.Col1 - 1),
                                       static_cast<lxw_col_t>(area.Col2 - 1), width, nullptr,
                                       width == 0 ? &hidden : nullptr),
              receiver);
        return;
    }
    // Rows before NextRow are already in the file. NextRow itself is still pending, so it can
    // still take styles.
    if (area.Row1 < sheet.NextRow)
        Refuse(receiver, "row " + std::to_string(area.Row1) + " has been written; its cells cannot change");
    NoteColumnFont(sheet, area, property, value);
    sheet.Puts.push_back({area, property, target.BorderItem, value});
    sheet.PutsLastCol = std::max(sheet.PutsLastCol, area.Col2);
    sheet.PutsLastRow = std::max(sheet.PutsLastRow, area.Row2);
    // Empties the cached band, because PrepareBand's range test fails, so the next row written
    // resolves its styles again.
    sheet.BandLast = sheet.BandFirst - 1; // the bands are made again
}

// Tracks each column's name, size and bold from font puts, so that a later ColumnWidth put
// measures "W" in that font. A width set before the font put uses the earlier font. New columns
// start with the default font.
void XlsxSink::NoteColumnFont(SheetState& sheet, const SheetArea& area, RangeProperty property,
                              const AutomationValue& value)
{
    if (property != RangeProperty::FontName && property != RangeProperty::FontSize && property != RangeProperty::FontBold)
        return;
    if (sheet.ColumnFonts.size() < static_cast<std::size_t>(area.Col2))
        sheet.ColumnFonts.resize(static_cast<std::size_t>(area.Col2), kDefaultFont);
    for (int col = area.Col1; col <= area.Col2; ++col) {
        TFont& font = sheet.ColumnFonts[col - 1];
        if (property == RangeProperty::FontName)
            font.Name = AsText(value);
        else if (property == RangeProperty::FontSize)
            font.Size = AsInt(value);
        else
            font.Bold = AsNumber(value) != 0;
    }
}

// For example, with 10 characters and a "W" 11 pixels wide: ceil(11 * 1.25 * 11) = 152 pixels, and
// 152 / 7 = 21.71 file units, capped at 255. The extra character allows for the column's padding.
// Columns past ColumnFonts are measured in the default font.
double XlsxSink::FileColumnWidth(const SheetState& sheet, int col, double characters) const
{
    if (characters <= 0)
        return 0;
    const TFont& font = static_cast<std::size_t>(col) <= sheet.ColumnFonts.size() ? sheet.ColumnFonts[col - 1] : kDefaultFont;
    const int w = std::max(1, metrics_.TextWidth(font, "W"));
    const double room = std::ceil((characters + 1) * kCharacterInW * w);
    return std::min(room / kDigitPixels, kMaxColumnWidth);
}

// Style fields override the default font only where they are set; the size is truncated to whole
// points.
TFont XlsxSink::FontOf(const CellStyle& style) const
{
    TFont font = kDefaultFont;
    if (!style.FontName.empty())
        font.Name = style.FontName;
    if (style.FontSize > 0)
        font.Size = static_cast<int>(style.FontSize);
    font.Bold = style.Bold;
    return font;
}

// Takes the highest of lines * (line height + 1) + 1 over the set cells, since the clamp's lower
// bound is the running maximum, and caps it at 545. For example, three lines at 15 pixels give 3 *
// 16 + 1 = 49 pixels. Formatted rows use each column's band font; other rows and columns use the
// default font. The product is formed in long long, so a huge line count is capped rather than
// wrapped.
int XlsxSink::RowHeightPixels(const SheetState& sheet, bool formatted) const
{
    int pixels = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(sheet.PendingCount); ++i) {
        const PendingCell& value = sheet.PendingCells[i];
        if (!value.Set)
            continue;
        const long long lines = value.Lines;
        const int lineHeight = formatted && i < sheet.BandLineHeights.size() ? sheet.BandLineHeights[i]
                                                                              : metrics_.TextHeight(kDefaultFont, "");
        pixels = static_cast<int>(
            std::clamp<long long>(lines * (lineHeight + kLineLeadingPixels) + kRowPaddingPixels, pixels, kMaxRowPixels));
    }
    return pixels;
}

// Staying on the current row keeps gathering its cells. Moving on writes the pending row and any
// formatted rows before the new one.
void XlsxSink::ReachRow(SheetState& sheet, std::string_view receiver, int row)
{
    if (row < sheet.NextRow)
        Refuse(receiver, "row " + std::to_string(row) + " has been written; its cells cannot change");
    if (row > sheet.NextRow) {
        WriteRowsThrough(sheet, row - 1);
        sheet.NextRow = row;
    }
}

// ReachRow runs first, so the merge belongs to the row being gathered. A one-cell merge is
// dropped, and a merge overlapping one already pending in the row is refused.
void XlsxSink::Merge(std::string_view receiver, const CallTarget& target)
{
    SheetState& sheet = ContentSheet(receiver, target.Sheet);
    const SheetArea& area = target.Area;
    if (area.Row1 != area.Row2)
        Refuse(receiver, "the writer merges cells of one row only");
    ReachRow(sheet, receiver, area.Row1);
    if (area.Col1 == area.Col2)
        return;
    for (const SheetArea& merged : sheet.PendingMerges)
        if (merged.Col1 <= area.Col2 && area.Col1 <= merged.Col2)
            Refuse(receiver, "the cells are part of another merge");
    sheet.PendingMerges.push_back(area);
}

// Every check runs before ReachRow, so a refused call writes no row. One value fills every cell of
// the range; for example, 0 put on C5:E5 sets columns 3, 4 and 5. Otherwise there is one value per
// cell.
void XlsxSink::SetValues(std::string_view receiver, const CallTarget& target, std::span<const AutomationValue> values)
{
    SheetState& sheet = ContentSheet(receiver, target.Sheet);
    const SheetArea& area = target.Area;
    const auto width = static_cast<std::size_t>(area.Col2 - area.Col1 + 1);
    if (area.Row1 != area.Row2)
        Refuse(receiver, "the writer takes the values of one row at a time");
    if (values.size() != width && values.size() != 1)
        Refuse(receiver, "the values do not match the range's cells");
    for (const AutomationValue& value : values)
        if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
            Refuse(receiver, "a cell takes no infinite or undefined number");
    ReachRow(sheet, receiver, area.Row1);
    if (sheet.PendingCells.size() < static_cast<std::size_t>(area.Col2))
        sheet.PendingCells.resize(static_cast<std::size_t>(area.Col2));
    // PendingCount is the highest column set in the row so far.
    sheet.PendingCount = std::max(sheet.PendingCount, area.Col2);
    for (std::size_t i = 0; i < width; ++i) {
        const AutomationValue& value = values[values.size() == 1 ? 0 : i];
        PendingCell& cell = sheet.PendingCells[area.Col1 - 1 + i];
        cell.Set = true;
        cell.IsNumber = std::holds_alternative<double>(value);
        if (cell.IsNumber) {
            cell.Number = std::get<double>(value);
            cell.Lines = 1;
        } else {
            const std::string& text = std::get<std::string>(value);
            Cp949ToUtf8(text, cell.Text);
            // Line feeds are counted in the text as given; each one adds a line to the row's
            // height.
            cell.Lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        }
    }
}

// Only the last selection on a sheet counts, and Close applies it.
void XlsxSink::Select(std::string_view receiver, const CallTarget& target)
{
    ContentSheet(receiver, target.Sheet).Selection = target.Area;
}

// A band is a run of rows that the same puts cover, so its styles and formats are worked out once.
// With puts on rows 1 to 3 and 5 to 6, row 2 gives a band of rows 2 to 3 and row 4 a band of row 4
// alone. Puts are applied in the order they were made, so a later put wins.
void XlsxSink::PrepareBand(SheetState& sheet, int row)
{
    if (row >= sheet.BandFirst && row <= sheet.BandLast)
        return;
    sheet.BandFirst = row;
    sheet.BandLast = kSheetMaxRows;
    sheet.BandStyles.assign(static_cast<std::size_t>(sheet.PutsLastCol), CellStyle{});
    for (const StylePut& put : sheet.Puts) {
        if (put.Area.Row1 > row) {
            sheet.BandLast = std::min(sheet.BandLast, put.Area.Row1 - 1);
            continue;
        }
        if (put.Area.Row2 < row)
            continue;
        sheet.BandLast = std::min(sheet.BandLast, put.Area.Row2);
        for (int col = put.Area.Col1; col <= put.Area.Col2; ++col)
            Apply(sheet.BandStyles[col - 1], put.Property, put.BorderItem, put.Value);
    }
    sheet.BandFormats.resize(sheet.BandStyles.size());
    sheet.BandLineHeights.resize(sheet.BandStyles.size());
    // Wrap formats depend on the band's styles, so they are made again lazily.
    sheet.BandWrapFormats.assign(sheet.BandStyles.size(), nullptr);
    for (std::size_t i = 0; i < sheet.BandStyles.size(); ++i) {
        sheet.BandFormats[i] = FormatOf(sheet.BandStyles[i]);
        sheet.BandLineHeights[i] = metrics_.TextHeight(FontOf(sheet.BandStyles[i]), "");
    }
}

// The default style needs no format. formats_ hands out one lxw_format for each distinct style, so
// equal cells share it. All four borders are always set, to none when invisible.
lxw_format* XlsxSink::FormatOf(const CellStyle& style)
{
    if (style == CellStyle{})
        return nullptr;
    auto found = formats_.find(style);
    if (found != formats_.end())
        return found->second;
    lxw_format* format = workbook_add_format(workbook_);
    if (style.Align >= 0)
        format_set_align(format, static_cast<uint8_t>(style.Align));
    if (style.NumberFormat && !style.NumberFormat->empty())
        format_set_num_format(format, style.NumberFormat->c_str());
    if (style.FontSize > 0)
        format_set_font_size(format, style.FontSize);
    if (!style.FontName.empty())
        format_set_font_name(format, Cp949ToUtf8(style.FontName).c_str());
    if (style.Bold)
        format_set_bold(format);
    if (style.Underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    format_set_left(format, BorderKind(style.Borders[0]));
    format_set_right(format, BorderKind(style.Borders[1]));
    format_set_top(format, BorderKind(style.Borders[2]));
    format_set_bottom(format, BorderKind(style.Borders[3]));
    if (style.Wrap)
        format_set_text_wrap(format);
    formats_.emplace(style, format);
    return format;
}

// Combines the cell's band style with wrapping and caches it for each band column. Unformatted
// rows, and columns past the band, get a plain wrapping format.
lxw_format* XlsxSink::WrapFormatOf(SheetState& sheet, int col, bool formatted)
{
    if (!formatted || col > static_cast<int>(sheet.BandStyles.size())) {
        CellStyle wrapped;
        wrapped.Wrap = true;
        return FormatOf(wrapped);
    }
    lxw_format*& made = sheet.BandWrapFormats[col - 1];
    if (!made) {
        CellStyle wrapped = sheet.BandStyles[col - 1];
        wrapped.Wrap = true;
        made = FormatOf(wrapped);
    }
    return made;
}

void XlsxSink::WriteValue(SheetState& sheet, int row, int col, const PendingCell& value, lxw_format* format)
{
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(col - 1);
    if (value.IsNumber) {
        Check(worksheet_write_number(sheet.Worksheet, r, c, value.Number, format), "writing a number");
        return;
    }
    // Most texts are written as they stand. Others are escaped and possibly cut into the shared
    // cellText_ buffer, and the first cut cell is remembered for reporting.
    const std::string* text = &value.Text;
    bool lineFeed = value.Lines > 1;
    if (!KeptAsIs(value.Text)) {
        if (CellText(value.Text, cellText_) && cutTexts_++ == 0)
            firstCutCell_ = Cell(sheet.Name, row, col);
        text = &cellText_;
        lineFeed = text->find('\n') != std::string::npos; // the cut may have left them out
    }
    // A line feed in a value makes the cell wrap, as the spreadsheet does when a value is put.
    if (lineFeed)
        format = WrapFormatOf(sheet, col, row <= sheet.PutsLastRow);
    Check(worksheet_write_string(sheet.Worksheet, r, c, text->c_str(), format), "writing a text");
}

// A row is written in this order: its height if above the default, then its merges, then its
// values, then blank cells that carry only a format, so that styles show on empty cells. Pending
// state is then cleared for the next row.
void XlsxSink::WriteRow(SheetState& sheet, int row)
{
    const auto r = static_cast<lxw_row_t>(row - 1);
    const bool formatted = row <= sheet.PutsLastRow;
    if (formatted)
        PrepareBand(sheet, row);
    auto formatOf = [&](int col) -> lxw_format* {
        return formatted && col <= static_cast<int>(sheet.BandFormats.size()) ? sheet.BandFormats[col - 1] : nullptr;
    };
    if (const int pixels = RowHeightPixels(sheet, formatted); pixels > kDefaultRowPixels)
        Check(worksheet_set_row(sheet.Worksheet, r, pixels * kPointsPerPixel, nullptr), "setting a row's height");
    for (const SheetArea& merged : sheet.PendingMerges)
        Check(worksheet_merge_range(sheet.Worksheet, r, static_cast<lxw_col_t>(merged.Col1 - 1), r,
                                    static_cast<lxw_col_t>(merged.Col2 - 1), "", formatOf(merged.Col1)),
              "merging cells");
    // Reaches past the last value to the band's last styled column.
    const int lastCol = std::max(sheet.PendingCount, formatted ? static_cast<int>(sheet.BandFormats.size()) : 0);
    for (int col = 1; col <= lastCol; ++col) {
        const bool hasValue = col <= sheet.PendingCount && sheet.PendingCells[col - 1].Set;
        lxw_format* format = formatOf(col);
        if (hasValue)
            WriteValue(sheet, row, col, sheet.PendingCells[col - 1], format);
        else if (format)
            Check(worksheet_write_blank(sheet.Worksheet, r, static_cast<lxw_col_t>(col - 1), format), "writing a cell");
    }
    // Clearing the flags, rather than shrinking the vector, lets the next row reuse the cells.
    for (int col = 0; col < sheet.PendingCount; ++col)
        sheet.PendingCells[col].Set = false;
    sheet.PendingCount = 0;
    sheet.PendingMerges.clear();
}

// Writes the pending row even when it is empty, then only rows that some put still reaches. With
// NextRow 3, PutsLastRow 6 and lastRow 9, rows 3 to 6 are written and rows 7 to 9 are left empty.
// NextRow is moved by the caller.
void XlsxSink::WriteRowsThrough(SheetState& sheet, int lastRow)
{
    WriteRow(sheet, sheet.NextRow);
    // Rows between that only formats reach are written blank; rows past every format are empty.
    for (int row = sheet.NextRow + 1; row <= std::min(lastRow, sheet.PutsLastRow); ++row)
        WriteRow(sheet, row);
}

// Closing twice does nothing the second time. Each sheet's pending row and remaining formatted
// rows are written, and NextRow is moved past them, before the sheet settings.
void XlsxSink::Close()
{
    if (!workbook_)
        throw AutomationError("there is no workbook to write");
    if (closed_)
        return;
    if (!sheetsMade_)
        MakeWorksheets();
    for (SheetState& sheet : sheets_) {
        WriteRowsThrough(sheet, std::max(sheet.NextRow, sheet.PutsLastRow));
        sheet.NextRow = std::max(sheet.NextRow, sheet.PutsLastRow) + 1;
        if (sheet.Selection) {
            const SheetArea& a = *sheet.Selection;
            worksheet_set_selection(sheet.Worksheet, static_cast<lxw_row_t>(a.Row1 - 1),
                                    static_cast<lxw_col_t>(a.Col1 - 1), static_cast<lxw_row_t>(a.Row2 - 1),
                                    static_cast<lxw_col_t>(a.Col2 - 1));
        }
        if (sheet.CenterHorizontally)
            worksheet_center_horizontally(sheet.Worksheet);
        if (sheet.TopMarginPoints >= 0)
            worksheet_set_margins(sheet.Worksheet, -1, -1, sheet.TopMarginPoints / 72.0, -1);
    }
    // Set before workbook_close, which frees the workbook even when writing fails, so the
    // destructor does not free it again.
    closed_ = true;
    const lxw_error result = workbook_close(workbook_);
    if (result != LXW_NO_ERROR)
        throw AutomationError("cannot write the workbook " + file_.string() + ": " + lxw_strerror(result));
}
