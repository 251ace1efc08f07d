#include "GridFileWriter.h"

#include "Colour.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

namespace {

// The readers keep the per-column values of 101 columns and split a line into at most 513 fields.
constexpr int MaxColumns = 101;
constexpr int MaxFields = 513;
constexpr int RowAttrsPerLine = 500;

// Code page 949's full-width caret and grave accent: they look like the characters the format reserves.
constexpr std::string_view FullWidthCaret = "\xA3\xDE";
constexpr std::string_view FullWidthGrave = "\xA3\xE0";
constexpr char EndOfFile = '\x1A';
constexpr char GroupHeaderMark = '\x0E';
constexpr std::string_view GraveAccent = "`";

// Records that a reader acts on even inside a list section (the report library in a list, the
// spreadsheet loader anywhere outside a grid).
constexpr std::array<std::string_view, 10> ListRecordTags = {
    "<TITLES>", "<MERGEFILE>", "<SHEETS>", "<FIRSTHEADER>", "<REPORTOPTIONS>",
    "<BEGINGRID>", "<BEGINLISTBOX>", "<END>", "<FONT>", "<POSITION>"};

// A text of the form interface, read whole: its length first, then the text.
template <class Read>
std::string ReadText(Read read)
{
    const int size = read(nullptr, 0);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    const int again = read(text.data(), size + 1);
    text.resize(static_cast<std::size_t>(std::clamp(again, 0, size)));
    return text;
}

enum class Graves { Kept, FullWidth };

// The text with byte 26 dropped, "^" made full-width, "`" made full-width when asked, and every line
// break replaced by LineBreak.
std::string Substituted(std::string_view text, std::string_view lineBreak, Graves graves)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case EndOfFile: break;
        case '^': out += FullWidthCaret; break;
        case '`':
            if (graves == Graves::FullWidth)
                out += FullWidthGrave;
            else
                out += c;
            break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += lineBreak;
            break;
        case '\n': out += lineBreak; break;
        default: out += c; break;
        }
    }
    return out;
}

// A field that is no cell (a title, a mask, a font name, a row attribute): one line, no caret.
std::string Field(std::string_view text) { return Substituted(text, " ", Graves::Kept); }

std::string FirstCellGuarded(std::string text)
{
    if (!text.empty() && text.front() == '<')
        text.insert(text.begin(), ' ');
    return text;
}

class Writer {
public:
    void Line(std::string_view text)
    {
        out_ += text;
        out_ += "\r\n";
    }
    // A record of Tag and its fields.
    template <class Values>
    void Record(std::string_view tag, const Values& values)
    {
        std::string line(tag);
        for (const auto& value : values) {
            line += '^';
            if constexpr (std::is_convertible_v<decltype(value), std::string_view>)
                line += value;
            else
                line += std::to_string(value);
        }
        Line(line);
    }
    std::string Text() && { return std::move(out_); }

private:
    std::string out_;
};

std::string FontRecord(std::string_view tag, const LedgerlensGrid* grid, LedgerlensFontId font)
{
    LedgerlensFontStyle style{};
    const std::string name = ReadText([&](char* b, int n) { return LedgerlensGridFont(grid, font, &style, b, n); });
    std::string styles;
    if (style.Italic)
        styles += "ITALIC";
    if (style.Underline)
        styles += "UNDERLINE";
    return std::string(tag) + "^" + Field(name) + "^" + std::to_string(style.Size) + "^" + (style.Bold ? "BOLD" : "") +
        "^" + styles + "^^" + std::to_string(ColorToRGB(style.Color));
}

// The grid's section. A column stacking n columns' values holds them joined by the line separator, and
// the n - 1 columns it covers are hidden.
void WriteGrid(Writer& out, const LedgerlensGrid* grid)
{
    const int rows = std::max(LedgerlensGridValue(grid, LEDGERLENS_ROW_COUNT), 0);
    const int cols = std::clamp(LedgerlensGridValue(grid, LEDGERLENS_COL_COUNT), 0, MaxColumns);
    const int fixedRows = LedgerlensGridValue(grid, LEDGERLENS_FIXED_ROWS);
    auto column = [&](LedgerlensColumnValueId value) {
        std::vector<int> values;
        for (int c = 0; c < cols; ++c)
            values.push_back(LedgerlensGridColumnValue(grid, value, c));
        return values;
    };

    std::vector<int> lines = column(LEDGERLENS_CELL_LINES);
    std::vector<int> widths = column(LEDGERLENS_COL_WIDTH);
    std::vector<int> stackOwner(cols, -1); // per column: the column whose cell shows its value
    for (int c = 0; c < cols; ++c) {
        if (stackOwner[c] >= 0 || lines[c] <= 1)
            continue;
        const int last = static_cast<int>(std::min<long long>(static_cast<long long>(c) + lines[c] - 1, cols - 1));
        for (int k = c + 1; k <= last; ++k)
            stackOwner[k] = c;
    }

    out.Record("<BEGINGRID>", std::array{rows});
    out.Line(FontRecord("<FONT>", grid, LEDGERLENS_GRID_FONT));
    if (LedgerlensGridValue(grid, LEDGERLENS_HAS_HEADER_FONT))
        out.Line(FontRecord("<HEADERFONT>", grid, LEDGERLENS_HEADER_FONT));
    // Fixed rows must stay fewer than the rows; none cannot be said and reads as one.
    out.Record("<FIXED>", std::array{ColorToRGB(LedgerlensGridValue(grid, LEDGERLENS_FIXED_COLOR)),
                                     std::min(fixedRows, rows - 1), LedgerlensGridValue(grid, LEDGERLENS_FIXED_COLS)});
    // The readers widen every width above 0 by 6: the browse widths are written 6 narrower, at least 1.
    std::vector<int> fileWidths;
    for (int c = 0; c < cols; ++c) {
        const int width = stackOwner[c] >= 0 ? -1 : widths[c];
        fileWidths.push_back(width > 0 ? std::max(width - 6, 1) : width);
    }
    out.Record("<COLWIDTHS>", fileWidths);
    std::vector<std::string> masks;
    for (int c = 0; c < cols; ++c)
        masks.push_back(Field(ReadText([&](char* b, int n) { return LedgerlensGridMask(grid, c, b, n); })));
    out.Record("<MASKS>", masks);
    out.Record("<CELLLINES>", lines);
    out.Record("<LINESTYPE>", std::array{0});
    out.Record("<CENTERHEADER>", std::array{LedgerlensGridValue(grid, LEDGERLENS_CENTER_HEADER) ? 1 : 0});
    out.Record("<CELLALIGNS>", column(LEDGERLENS_CELL_ALIGN));
    out.Record("<CELLMERGES>", column(LEDGERLENS_CELL_MERGE));
    std::vector<int> clears = column(LEDGERLENS_CELL_CLEAR);
    std::ranges::for_each(clears, [](int& kind) { kind = std::max(kind, 0); });
    out.Record("<CELLCLEARS>", clears);
    std::vector<int> colours = column(LEDGERLENS_COL_COLOR);
    std::ranges::for_each(colours, [](int& colour) { colour = colour == 0 ? 0 : ColorToRGB(colour); });
    out.Record("<COLCOLORS>", colours);
    for (int first = 0; first < rows; first += RowAttrsPerLine) {
        std::vector<std::string> attrs;
        for (int r = first; r < std::min(rows, first + RowAttrsPerLine); ++r)
            attrs.push_back(Field(ReadText([&](char* b, int n) { return LedgerlensGridRowAttr(grid, r, b, n); })));
        out.Record("<ROWATTRS>", attrs);
    }

    auto cell = [&](int c, int r) { return ReadText([&](char* b, int n) { return LedgerlensGridCell(grid, c, r, b, n); }); };
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            const std::string text = cell(c, r);
            std::string written;
            const bool groupHeader = r < fixedRows && text.find(GroupHeaderMark) != std::string::npos;
            if (lines[c] > 1 && stackOwner[c] < 0 && !groupHeader) {
                // Each stacked value stays one part: its own line breaks become blanks.
                written = Substituted(text, " ", Graves::FullWidth);
                for (int k = c + 1; k < cols && stackOwner[k] == c; ++k)
                    written += std::string(GraveAccent) + Substituted(cell(k, r), " ", Graves::FullWidth);
            } else {
                written = GridFileCell(text);
            }
            if (c == 0)
                written = FirstCellGuarded(std::move(written));
            line += written;
            line += '^';
        }
        line += std::to_string(LedgerlensGridRowHeight(grid, r));
        out.Line(line);
    }
    out.Line("<END>");
}

void WriteList(Writer& out, const std::vector<std::string>& texts)
{
    if (texts.empty())
        return;
    out.Line("<BEGINLISTBOX>");
    for (const std::string& text : texts)
        for (const std::string& line : GridFileListLines(text))
            out.Line(line);
    out.Line("<END>");
}

} // namespace

std::string GridFileCell(std::string_view Text, bool First)
{
    std::string cell = Substituted(Text, GraveAccent, Graves::FullWidth);
    return First ? FirstCellGuarded(std::move(cell)) : cell;
}

std::vector<std::string> GridFileListLines(std::string_view Text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else if (c != EndOfFile) {
            lines.back() += c; // carets stay: a list keeps its lines whole
        }
    }
    // Only the text before the first caret can be read as a tag.
    for (std::string& line : lines)
        if (std::ranges::find(ListRecordTags, std::string_view(line).substr(0, line.find('^'))) != ListRecordTags.end())
            line.insert(line.begin(), ' ');
    return lines;
}

std::string WriteGridFileText(const LedgerlensForm* Form, std::span<const std::string> Titles,
                              std::span<const std::string> Params, int SheetsPerPage)
{
    Writer out;
    std::vector<std::string> titles;
    for (const std::string& title : Titles)
        if (title != "<SKIPINQUIRY>" && titles.size() + 1 < MaxFields)
            titles.push_back(Field(title));
    if (!titles.empty())
        out.Record("<TITLES>", titles);
    if (SheetsPerPage == 1 || SheetsPerPage == 2 || SheetsPerPage == 4)
        out.Record("<SHEETS>", std::array{SheetsPerPage});
    if (LedgerlensFormValue(Form, LEDGERLENS_FIRST_HEADER))
        out.Line("<FIRSTHEADER>");

    std::vector<std::string> list;
    for (const std::string& param : Params) {
        if (const LedgerlensGrid* grid = LedgerlensFormGrid(Form, param.c_str())) {
            WriteList(out, list);
            list.clear();
            WriteGrid(out, grid);
        } else {
            list.push_back(param);
        }
    }
    WriteList(out, list);
    return std::move(out).Text();
}

std::vector<std::string> RowPictures(const LedgerlensGrid* Grid)
{
    const int rows = LedgerlensGridValue(Grid, LEDGERLENS_ROW_COUNT);
    const int cols = LedgerlensGridValue(Grid, LEDGERLENS_COL_COUNT);
    std::vector<std::string> pictures;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int size = LedgerlensGridPicture(Grid, c, r, nullptr, 0);
            if (size <= 0)
                continue;
            std::string bytes(static_cast<std::size_t>(size), '\0');
            LedgerlensGridPicture(Grid, c, r, reinterpret_cast<unsigned char*>(bytes.data()), size);
            pictures.resize(r + 1);
            pictures[r] = std::move(bytes);
            break;
        }
    }
    return pictures;
}
