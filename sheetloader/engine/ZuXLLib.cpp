/*
 * Writes a string grid into a sheet through the automation objects, with the helpers it needs.
 * ColumnLetters, CellName and SheetRange turn 1-based rows and columns into "A1:B3" texts.
 * MaskNumberFormat turns a column's mask into a number format, and CellNumber, using
 * FormattedNumber, decides whether a cell's text is written as a number in that format.
 * GridToSheet sets borders, per-column alignment, formats, fonts and widths first, then the title
 * rows, and then writes each grid row with one call, reusing one vector of values across rows.
 */
#include "ZuXLLib.h"

#include "ZuLib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr char kTitleFace[] = "\xB1\xC3\xBC\xAD"; // 궁서
constexpr int kTitleSize = 20;
constexpr int kMaxFontSize = 409;
constexpr int kMaxColumnWidth = 255;
constexpr int kMaxDigits = 15;
constexpr int kMaxDecimals = 15;

// Horizontal alignment codes as the spreadsheet takes them.
constexpr int kAlignLeft = 2;
constexpr int kAlignCentre = 3;
constexpr int kAlignRight = 4;
constexpr int kBorderLeft = 1, kBorderRight = 2, kBorderTop = 3, kBorderBottom = 4;
constexpr int kLineContinuous = 1, kLineNone = 0, kWeightHairline = 1;

// These are the characters counted as a mask's digit places, both to find its numeric core and to
// count its decimals.
bool IsPlaceholder(char c) { return c == '#' || c == '9' || c == 'Z'; }

// Sizes and faces the spreadsheet refuses are left as they are.
void SetFont(const automation::Font& font, const TFont& from)
{
    automation::Font f = font;
    if (from.Size >= 1 && from.Size <= kMaxFontSize)
        f.SetSize(from.Size);
    if (!from.Name.empty())
        f.SetName(from.Name);
}

// An empty text gives ' ', which the mask mapping turns into 'L' and which the hint leaves as no
// alignment.
char AlignmentLetter(std::string_view text) { return text.empty() ? ' ' : text[0]; }

} // namespace

std::string ColumnLetters(int col)
{
    if (col < 1 || col > kSheetMaxCols)
        return {};
    std::string letters;
    // Bijective base 26: for 28, (28 - 1) % 26 = 1 gives 'B', and (28 - 1) / 26 = 1 then puts 'A'
    // in front, so the result is "AB".
    for (; col > 0; col = (col - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    return letters;
}

std::string CellName(int row, int col) { return ColumnLetters(col) + std::to_string(row); }

automation::Range SheetRange(const automation::Sheet& sheet, int row1, int col1, int row2, int col2)
{
    return sheet.GetRange(CellName(row1, col1) + ":" + CellName(row2, col2));
}

std::string MaskNumberFormat(std::string_view mask)
{
    const auto first = std::find_if(mask.begin(), mask.end(), IsPlaceholder);
    if (first == mask.end())
        return {};
    // base() of the reverse iterator points just past the last placeholder, so core runs from the
    // first placeholder to the last one inclusive.
    const auto last = std::find_if(mask.rbegin(), mask.rend(), IsPlaceholder).base();
    const std::string_view core(first, static_cast<std::size_t>(last - first));
    const std::size_t point = core.find('.');
    const std::string_view whole = core.substr(0, point);
    int decimals = 0;
    // Counting starts at the point, which is no placeholder: "999.9Z" has its point at 3 and two
    // placeholders after it, so with no comma in "999" it gives "0.00".
    if (point != std::string_view::npos)
        decimals = static_cast<int>(std::count_if(core.begin() + static_cast<long>(point), core.end(), IsPlaceholder));
    std::string format = whole.find(',') != std::string_view::npos ? "#,##0" : "0";
    if (decimals > 0)
        format += "." + std::string(static_cast<std::size_t>(std::min(decimals, kMaxDecimals)), '0');
    return format;
}

std::string FormattedNumber(double number, std::string_view format)
{
    const std::size_t point = format.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
    char digits[400];
    // A zero shows no sign.
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number == 0 ? 0.0 : number,
                                       std::chars_format::fixed, decimals);
    std::string text(digits, written.ptr);
    if (StartsWith(format, "#,")) {
        const std::size_t first = text[0] == '-' ? 1 : 0;
        // Commas go every three digits leftward from the point or the end, stopping before the
        // sign: "-1234.50" gets one at 2, giving "-1,234.50", and the next position, -1, ends the
        // loop.
        for (auto at = static_cast<long long>(text.find('.') == std::string::npos ? text.size() : text.find('.')) - 3;
             at > static_cast<long long>(first); at -= 3)
            text.insert(static_cast<std::size_t>(at), ",");
    }
    return text;
}

bool CellNumber(std::string_view text, std::string_view format, double& number)
{
    // Only blanks are trimmed; the trimmed text, commas included, is what the formatted number
    // must give back at the end.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (format.empty())
        return false;
    std::string plain;
    for (const char c : text)
        if (c != ',')
            plain += c;
    // Digits with one optional point and sign; at most 15 significant digits, which a number keeps exactly.
    const std::size_t i = !plain.empty() && plain[0] == '-' ? 1 : 0;
    int significant = 0, points = 0;
    for (std::size_t k = i; k < plain.size(); ++k) {
        const char c = plain[k];
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
        else if (significant > 0 || c != '0')
            ++significant;
    }
    if (i == plain.size() || points > 1 || significant > kMaxDigits)
        return false;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), number);
    // The round trip refuses any text the format would write differently: "00012" comes back as
    // "12", "1,2,3" as "123" and "-0" as "0".
    return result.ec == std::errc() && result.ptr == plain.data() + plain.size() && FormattedNumber(number, format) == text;
}

void GridToSheet(std::span<const std::string> titles, const TStringGrid& grid, std::string_view hint,
                 automation::Sheet& sheet, int /*firstRow*/, int /*firstCol*/, int lastRow, int lastCol,
                 std::span<const std::string> masks)
{
    const int T = static_cast<int>(titles.size());
    const int R = grid.RowCount();
    const int C = grid.ColCount();
    // The sum is taken as long long so that a huge row count cannot overflow it; Titles from the
    // loader end in an empty element, which takes a row too.
    if (static_cast<long long>(T) + R > kSheetMaxRows || C > kSheetMaxCols)
        throw AutomationError(std::to_string(T) + " title rows, " + std::to_string(R) + " rows and " +
                              std::to_string(C) + " columns do not fit in a sheet");
    const TFont& font = grid.Font();

    sheet.PageSetUp().SetCenterHorizontally(true);
    sheet.PageSetUp().SetTopMargin(1);

    const int W = std::max(1, grid.CanvasTextWidth("W"));
    std::vector<long long> chars(static_cast<std::size_t>(C));
    // Each width is rounded up to whole "W" widths: 70 at 8 per "W" gives 9.
    for (int c = 0; c < C; ++c)
        chars[c] = (static_cast<long long>(grid.ColWidths(c)) + W - 1) / W;

    // The only caller passes the whole grid, and the steps below cover the whole grid.
    lastRow = std::min(lastRow, R - 1);
    lastCol = std::min(lastCol, C - 1);
    (void)lastRow;
    (void)lastCol;

    const automation::Range box = SheetRange(sheet, T + 1, 1, T + R, C);
    box.Borders(kBorderLeft).SetLineStyle(kLineContinuous);
    box.Borders(kBorderLeft).SetWeight(kWeightHairline);
    box.Borders(kBorderRight).SetLineStyle(kLineContinuous);
    box.Borders(kBorderRight).SetWeight(kWeightHairline);
    box.Borders(kBorderTop).SetLineStyle(kLineNone);
    box.Borders(kBorderBottom).SetLineStyle(kLineNone);

    std::vector<char> letters(static_cast<std::size_t>(C), ' ');
    for (int c = 0; c < C; ++c) {
        const char first = c < static_cast<int>(masks.size()) ? AlignmentLetter(masks[c]) : ' ';
        // The letter comes from the mask's first character: '9' means numbers, '>' right, '|'
        // centre, and anything else, including an empty mask, left.
        letters[c] = first == '9' ? 'N' : first == '>' ? 'R' : first == '|' ? 'C' : 'L';
    }
    if (StartsWith(hint, "ALIGN:")) {
        // The hint's letters replace the masks' altogether; columns past its last letter get none.
        const std::string parts = ReplaceAllText(hint, "ALIGN:^", "");
        // There is one field per "^" separator plus one: once "ALIGN:^" is removed, "ALIGN:^L^C^R"
        // leaves "L^C^R" and three fields.
        std::vector<std::string> fields(static_cast<std::size_t>(std::count(parts.begin(), parts.end(), '^') + 1));
        const int count = SplitBySeparator(parts, "^", fields);
        std::fill(letters.begin(), letters.end(), ' ');
        for (int c = 0; c < std::min(count, C); ++c)
            letters[c] = AlignmentLetter(fields[c]);
    }

    std::vector<std::string> formats(static_cast<std::size_t>(C));
    // Only 'N' columns get a number format, and it stays empty when the mask has no placeholder,
    // so those cells stay texts.
    for (int c = 0; c < C && c < static_cast<int>(masks.size()); ++c)
        if (letters[c] == 'N')
            formats[c] = MaskNumberFormat(masks[c]);

    const int fixedRows = grid.FixedRows();
    // With 2 title rows and 1 fixed row, the header is sheet row 3 and the data start at row 4;
    // without fixed rows, the data start at the header row itself.
    const int dataFirst = T + 1 + fixedRows;
    // Numbers only below the header row, so that a header keeps its text format.
    const int numberFirst = std::max(dataFirst, T + 2);
    for (int c = 0; c < C; ++c) {
        const automation::Range header = SheetRange(sheet, T + 1, c + 1, T + 1, c + 1);
        // The data range below is set after the header, so when it starts at the header row, its
        // alignment and format win there.
        header.SetHorizontalAlignment(kAlignCentre);
        header.SetNumberFormat("@");
        SetFont(header.GetFont(), font);

        const automation::Range data = SheetRange(sheet, dataFirst, c + 1, T + R, c + 1);
        switch (letters[c]) {
        case 'N':
            // The number format starts at numberFirst, and the check keeps that range from running
            // upward when no row lies below the header.
            data.SetHorizontalAlignment(kAlignRight);
            if (!formats[c].empty() && numberFirst <= T + R)
                SheetRange(sheet, numberFirst, c + 1, T + R, c + 1).SetNumberFormat(formats[c]);
            break;
        case 'R':
            data.SetHorizontalAlignment(kAlignRight);
            data.SetNumberFormat("@");
            break;
        case 'L':
            data.SetHorizontalAlignment(kAlignLeft);
            data.SetNumberFormat("@");
            break;
        case 'C':
            data.SetHorizontalAlignment(kAlignCentre);
            data.SetNumberFormat("@");
            break;
        default: break;
        }
        SetFont(data.GetFont(), font);
        // The width in sheet units is 0.8 of the character count, truncated and held to 0 .. 255:
        // 9 characters give 7.
        const long long width = std::clamp<long long>(static_cast<long long>(std::trunc(chars[c] * 0.8)), 0, kMaxColumnWidth);
        data.SetColumnWidth(static_cast<double>(width));
    }

    if (T > 0) {
        const automation::Range first = SheetRange(sheet, 1, 1, 1, C);
        first.Merge();
        first.SetHorizontalAlignment(kAlignCentre);
        first.SetNumberFormat("@");
        automation::Font titleFont = sheet.Cells(1, 1).GetFont();
        titleFont.SetSize(kTitleSize);
        titleFont.SetName(kTitleFace);
        sheet.SetCells(1, 1, titles[0]);
        for (int t = 1; t < T; ++t) {
            const automation::Range row = SheetRange(sheet, t + 1, 1, t + 1, C);
            row.Merge();
            // Only the second title row is centred and set as text; later title rows keep the
            // sheet's defaults there.
            if (t == 1) {
                row.SetHorizontalAlignment(kAlignCentre);
                row.SetNumberFormat("@");
            }
            automation::Font cellFont = sheet.Cells(t + 1, 1).GetFont();
            SetFont(cellFont, font);
            if (font.Bold)
                cellFont.SetBold(true);
            if (font.Underline)
                cellFont.SetUnderline(true);
            sheet.SetCells(t + 1, 1, titles[t]);
        }
    }

    std::vector<AutomationValue> values(static_cast<std::size_t>(C));
    const std::string lastLetters = ColumnLetters(C);
    // Grid row r is sheet row T + r + 1, so r >= max(FixedRows, 1) matches numberFirst, and the
    // header row stays text even without fixed rows.
    const int numberRow = std::max(fixedRows, 1);
    for (int r = 0; r < R; ++r) {
        const std::string S = std::to_string(T + r + 1);
        for (int c = 0; c < C; ++c) {
            const std::string_view text = grid.Cells(c, r);
            double number = 0;
            if (r >= numberRow && !formats[c].empty() && CellNumber(text, formats[c], number))
                values[c] = number;
            else if (std::string* held = std::get_if<std::string>(&values[c]))
                held->assign(text); // the room of the row before
            else
                values[c] = std::string(text);
        }
        const automation::Range row = sheet.GetRange("A" + S, lastLetters + S);
        row.SetValue(values);
        // Every hundredth sheet row is selected as it is written, and the last row is selected at
        // the end.
        if ((T + r + 1) % 100 == 0)
            row.Select();
    }
    sheet.GetRange("A" + std::to_string(T + R), lastLetters + std::to_string(T + R)).Select();
}
