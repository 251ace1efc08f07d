#include "GridFileWriter.h"

#include "Blanks.h"
#include "Colour.h"
#include "GridFileFormat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

namespace Tag = GridFile::Tag;
using CellMarkers::GroupMark;
using CellMarkers::MultiLineBreak;
using GridFile::EndOfFile;

// The lines of a stacked or memo cell in one field.
constexpr std::string_view LineSeparator{&GridFile::CellLineSeparator, 1};
constexpr int RowAttrsPerLine = 500;

// Code page 949's full-width forms of the characters the format reserves: they look the same.
constexpr std::string_view FullWidthCaret = "\xA3\xDE";
constexpr std::string_view FullWidthGrave = "\xA3\xE0";
constexpr std::string_view FullWidthLess = "\xA3\xBC";
constexpr std::string_view FullWidthBracket = "\xA3\xDB";

const GridFile::Reading& ReadingOf(GridFileFor reader)
{
    return reader == GridFileFor::Report ? GridFile::ReportReading : GridFile::LoaderReading;
}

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

// What a "<R>" (in any case) in a text is.
enum class Shades {
    Kept,   // written as it stands: a field that is no cell
    Go,     // the browse grid's shade marker, never shown: a header cell's
    ByMask, // the shade marker where the column's mask put it, else a text: a data cell's
    Text,   // a text
};

// How a text is written into one field. Every text has byte 26 dropped and "^" made full-width.
struct TextRules {
    std::string_view LineBreak = " "; // each CR LF, CR or LF
    std::string_view FormFeed = " ";  // byte 12, the browse grid's line break of a multi-line cell
    bool Cell = true;                 // "`" made full-width; "[ftMemo]" and "[ftGraphic]" kept as texts
    bool KeepGroupMark = false;       // byte 14, the browse grid's group caption mark of a header
    bool KeepControls = true;         // the other control bytes; a tab not kept becomes a blank
    Shades ShadeMarkers = Shades::ByMask;
    bool Memo = false;                // a leading "[ftMemo]" is the memo marker
};

// A field that is no cell (a title, a mask, a font name, a row attribute): one line, no caret.
constexpr TextRules FieldRules{.FormFeed = "\f", .Cell = false, .KeepGroupMark = true, .ShadeMarkers = Shades::Kept};
// A title of the loader's file: the loader removes "<R>" from every line.
constexpr TextRules LoaderTitleRules{.Cell = false, .KeepControls = false, .ShadeMarkers = Shades::Text};

// The kinds of cell the browse grid draws differently.
enum class CellKind { Header, StackedHeaderLine, Plain, Memo, StackedLine };

// A cell's markers as its reader takes them. The report draws control bytes as the browse window does;
// a workbook cell holds none. The browse window draws a header, and each line of a stacked cell, on one
// line, a plain cell's line breaks too unless it is a multi-line cell.
TextRules CellRules(GridFileFor reader, CellKind kind)
{
    const bool report = reader == GridFileFor::Report;
    TextRules rules{.KeepControls = report};
    switch (kind) {
    case CellKind::Header:
        rules.KeepGroupMark = report;
        rules.ShadeMarkers = Shades::Go;
        break;
    case CellKind::StackedHeaderLine: rules.ShadeMarkers = Shades::Go; break;
    case CellKind::StackedLine: break;
    case CellKind::Plain:
        rules.LineBreak = report ? " " : LineSeparator;
        rules.FormFeed = report ? "\f" : LineSeparator;
        break;
    case CellKind::Memo:
        rules.LineBreak = LineSeparator;
        rules.FormFeed = report ? "\f" : LineSeparator;
        rules.Memo = true;
        break;
    }
    return rules;
}

// "<R>" in any case at At of Text.
bool ShadeAt(std::string_view text, std::size_t at)
{
    return at + CellMarkers::Shade.size() <= text.size() && text[at] == '<' &&
        (text[at + 1] == 'R' || text[at + 1] == 'r') && text[at + 2] == '>';
}

// Whether the "<R>" at At of a cell formatted by Mask is the mask's own: the mask holds one at the same
// place, counted from the start, or from the end for a text the mask kept as it came. A formatted text
// lost its trailing blanks, as the mask's end counts here.
bool MaskShadeAt(std::string_view mask, std::string_view text, std::size_t at)
{
    if (ShadeAt(mask, at))
        return true;
    mask = mask.substr(0, mask.find_last_not_of(' ') + 1);
    const std::size_t fromEnd = text.size() - at;
    return fromEnd <= mask.size() && ShadeAt(mask, mask.size() - fromEnd);
}

// Text as one field by Rules; Mask is the column's, for a data cell's shade markers.
std::string Written(std::string_view text, const TextRules& rules, std::string_view mask = {})
{
    std::string out;
    out.reserve(text.size());
    bool shaded = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (rules.ShadeMarkers != Shades::Kept && ShadeAt(text, i)) {
            const bool marker = rules.ShadeMarkers == Shades::Go ||
                (rules.ShadeMarkers == Shades::ByMask && MaskShadeAt(mask, text, i));
            if (!marker) {
                out += FullWidthLess; // the "R>" follows as it stands
                continue;
            }
            // The report shades the cell for a marker anywhere in it, as the browse window does for
            // "<R>" in this case only; it goes to the cell's end, where it cannot begin a first cell.
            shaded = shaded || (rules.ShadeMarkers == Shades::ByMask && text[i + 1] == 'R');
            i += CellMarkers::Shade.size() - 1;
            continue;
        }
        if (c == '[' && rules.Cell) {
            const std::string_view rest = text.substr(i);
            if ((rest.starts_with(CellMarkers::Memo) && !(rules.Memo && i == 0)) ||
                rest.starts_with(CellMarkers::Graphic)) {
                out += FullWidthBracket;
                continue;
            }
        }
        switch (c) {
        case EndOfFile: break;
        case '^': out += FullWidthCaret; break;
        case '`': out += rules.Cell ? FullWidthGrave : LineSeparator; break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += rules.LineBreak;
            break;
        case '\n': out += rules.LineBreak; break;
        case MultiLineBreak: out += rules.FormFeed; break;
        case GroupMark:
            if (rules.KeepGroupMark)
                out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) >= ' ' || rules.KeepControls)
                out += c;
            else if (c == '\t')
                out += ' ';
            break;
        }
    }
    if (shaded)
        out += CellMarkers::Shade;
    return out;
}

std::string Field(std::string_view text) { return Written(text, FieldRules); }

// A group header cell for the loader: the group caption over the column's name, as the browse window
// draws them; an empty caption leaves the name alone. Further parts are not drawn.
std::string LoaderGroupHeader(std::string_view text)
{
    const std::size_t mark = text.find(GroupMark);
    const std::string_view name = text.substr(mark + 1);
    const TextRules rules = CellRules(GridFileFor::Loader, CellKind::Header);
    const std::string caption(TrimSpaces(Written(text.substr(0, mark), rules)));
    const std::string column = Written(name.substr(0, name.find(GroupMark)), rules);
    return caption.empty() ? column : caption + std::string(LineSeparator) + column;
}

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
        out_ += GridFile::LineEnd;
    }
    // A record of Tag and its fields.
    template <class Values>
    void Record(std::string_view tag, const Values& values)
    {
        std::string line(tag);
        for (const auto& value : values) {
            line += GridFile::FieldSeparator;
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
    const GridFile::FontStyle styles{
        .Bold = style.Bold != 0, .Italic = style.Italic != 0, .Underline = style.Underline != 0};
    return GridFile::FontRecordLine(tag, Field(name), style.Size, styles, ColorToRGB(style.Color));
}

// One grid written for one reader. A column stacking n columns' values holds them in its cell, one a
// line; the n - 1 columns it covers carry no value of their own: the report's file hides them, the
// loader's leaves them out.
class GridSection {
public:
    GridSection(const LedgerlensGrid* grid, GridFileFor reader)
        : grid_(grid), reader_(reader), reading_(ReadingOf(reader)),
          rows_(std::max(LedgerlensGridValue(grid, LEDGERLENS_ROW_COUNT), 0)),
          fixedRows_(LedgerlensGridValue(grid, LEDGERLENS_FIXED_ROWS))
    {
        const int cols = std::max(LedgerlensGridValue(grid, LEDGERLENS_COL_COUNT), 0);
        for (int c = 0; c < cols; ++c) {
            lines_.push_back(LedgerlensGridColumnValue(grid, LEDGERLENS_CELL_LINES, c));
            masks_.push_back(ReadText([&](char* b, int n) { return LedgerlensGridMask(grid, c, b, n); }));
        }
        stackOwner_.assign(cols, -1);
        for (int c = 0; c < cols; ++c) {
            if (stackOwner_[c] >= 0 || lines_[c] <= 1)
                continue;
            const int last = static_cast<int>(std::min<long long>(static_cast<long long>(c) + lines_[c] - 1, cols - 1));
            for (int k = c + 1; k <= last; ++k)
                stackOwner_[k] = c;
        }
        // A data row of as many cells as a line of the reader carries, and its height. The report prints
        // its first columns and says so of the others.
        const std::size_t most = reading_.LineFields - 1;
        for (int c = 0; c < cols && columns_.size() < most; ++c)
            if (Report() || stackOwner_[c] < 0)
                columns_.push_back(c);
        pictureColumn_.assign(cols, -1);
    }

    void Write(Writer& out)
    {
        out.Record(Tag::BeginGrid, std::array{rows_});
        out.Line(FontRecord(Tag::Font, grid_, LEDGERLENS_GRID_FONT));
        if (reading_.ReadsPrintRecords && LedgerlensGridValue(grid_, LEDGERLENS_HAS_HEADER_FONT))
            out.Line(FontRecord(Tag::HeaderFont, grid_, LEDGERLENS_HEADER_FONT));
        // Fixed rows must stay fewer than the rows; none cannot be said and reads as one.
        const int fixedCols = LedgerlensGridValue(grid_, LEDGERLENS_FIXED_COLS);
        out.Record(Tag::Fixed, std::array{ColorToRGB(LedgerlensGridValue(grid_, LEDGERLENS_FIXED_COLOR)),
                                         std::min(fixedRows_, rows_ - 1),
                                         static_cast<int>(std::ranges::count_if(columns_, [&](int c) { return c < fixedCols; }))});
        std::vector<int> widths;
        for (const int c : columns_) {
            const int width = stackOwner_[c] >= 0 ? -1 : LedgerlensGridColumnValue(grid_, LEDGERLENS_COL_WIDTH, c);
            widths.push_back(GridFile::WrittenWidth(width));
        }
        out.Record(Tag::ColWidths, widths);
        std::vector<std::string> masks;
        for (const int c : columns_)
            masks.push_back(Field(masks_[c]));
        out.Record(Tag::Masks, masks);
        // The loader's file leaves out the columns a stacked column covers: it has none to say.
        if (Report())
            out.Record(Tag::CellLines, Values([&](int c) { return lines_[c]; }));
        if (reading_.ReadsPrintRecords) {
            out.Record(Tag::LinesType, std::array{0});
            out.Record(Tag::CenterHeader, std::array{LedgerlensGridValue(grid_, LEDGERLENS_CENTER_HEADER) ? 1 : 0});
        }
        out.Record(Tag::CellAligns, ColumnValues(LEDGERLENS_CELL_ALIGN));
        if (reading_.ReadsPrintRecords) {
            out.Record(Tag::CellMerges, ColumnValues(LEDGERLENS_CELL_MERGE));
            out.Record(Tag::CellClears, Values([&](int c) {
                           return std::max(LedgerlensGridColumnValue(grid_, LEDGERLENS_CELL_CLEAR, c), 0);
                       }));
            out.Record(Tag::ColColors, Values([&](int c) {
                           const int colour = LedgerlensGridColumnValue(grid_, LEDGERLENS_COL_COLOR, c);
                           return colour == 0 ? 0 : ColorToRGB(colour);
                       }));
            WriteRowAttrs(out);
        }
        for (int r = 0; r < rows_; ++r) {
            std::string line;
            for (const int c : columns_) {
                line += c == columns_.front() ? FirstCellGuarded(CellField(c, r)) : CellField(c, r);
                line += GridFile::FieldSeparator;
            }
            line += std::to_string(LedgerlensGridRowHeight(grid_, r));
            out.Line(line);
        }
        out.Line(Tag::End);
    }

private:
    bool Report() const { return reader_ == GridFileFor::Report; }

    template <class Value>
    std::vector<int> Values(Value value) const
    {
        std::vector<int> values;
        for (const int c : columns_)
            values.push_back(value(c));
        return values;
    }
    std::vector<int> ColumnValues(LedgerlensColumnValueId id) const
    {
        return Values([&](int c) { return LedgerlensGridColumnValue(grid_, id, c); });
    }

    void WriteRowAttrs(Writer& out) const
    {
        for (int first = 0; first < rows_; first += RowAttrsPerLine) {
            std::vector<std::string> attrs;
            for (int r = first; r < std::min(rows_, first + RowAttrsPerLine); ++r)
                attrs.push_back(Field(ReadText([&](char* b, int n) { return LedgerlensGridRowAttr(grid_, r, b, n); })));
            out.Record(Tag::RowAttrs, attrs);
        }
    }

    std::string Cell(int c, int r) const
    {
        return ReadText([&](char* b, int n) { return LedgerlensGridCell(grid_, c, r, b, n); });
    }

    // A column whose cells are "[ftGraphic]" for a record's picture field holds a picture in some row;
    // elsewhere the text is the database's.
    bool PictureColumn(int c)
    {
        if (pictureColumn_[c] < 0) {
            pictureColumn_[c] = 0;
            for (int r = fixedRows_; r < rows_ && pictureColumn_[c] == 0; ++r)
                pictureColumn_[c] = LedgerlensGridPicture(grid_, c, r, nullptr, 0) > 0 ? 1 : 0;
        }
        return pictureColumn_[c] == 1;
    }

    // A picture cell: the report draws the row's picture; a workbook cell holds none.
    std::optional<std::string> PictureCell(const std::string& text, int c, int r)
    {
        if (r < fixedRows_ || text != CellMarkers::Graphic || !PictureColumn(c))
            return std::nullopt;
        return Report() ? text : std::string();
    }

    std::string CellField(int c, int r)
    {
        if (stackOwner_[c] >= 0)
            return {};
        const std::string text = Cell(c, r);
        const bool header = r < fixedRows_;
        if (const auto picture = PictureCell(text, c, r))
            return *picture;
        if (header && text.find(GroupMark) != std::string::npos)
            return Report() ? Written(text, CellRules(reader_, CellKind::Header)) : LoaderGroupHeader(text);
        if (lines_[c] > 1) {
            std::string stacked = StackedLine(text, c, r);
            for (int k = c + 1; k < static_cast<int>(stackOwner_.size()) && stackOwner_[k] == c; ++k)
                stacked += std::string(LineSeparator) + StackedLine(Cell(k, r), k, r);
            // Without a value the cell is empty, not a column of empty lines.
            return stacked.find_first_not_of(LineSeparator) == std::string::npos ? std::string() : stacked;
        }
        const bool memo = !header && text.starts_with(CellMarkers::Memo) && text.size() > CellMarkers::Memo.size() &&
            text[CellMarkers::Memo.size()] == '\r';
        const CellKind kind = header ? CellKind::Header : memo ? CellKind::Memo : CellKind::Plain;
        return Written(text, CellRules(reader_, kind), masks_[c]);
    }

    // One value of a stacked cell, on one line.
    std::string StackedLine(const std::string& text, int c, int r)
    {
        if (const auto picture = PictureCell(text, c, r))
            return *picture;
        const CellKind kind = r < fixedRows_ ? CellKind::StackedHeaderLine : CellKind::StackedLine;
        return Written(text, CellRules(reader_, kind), masks_[c]);
    }

    const LedgerlensGrid* grid_;
    GridFileFor reader_;
    const GridFile::Reading& reading_;
    int rows_;
    int fixedRows_;
    std::vector<int> lines_;         // per grid column
    std::vector<std::string> masks_; // per grid column
    std::vector<int> stackOwner_;    // per grid column: the column whose cell shows its value, or -1
    std::vector<int> columns_;       // the grid columns the file holds, in order
    std::vector<int> pictureColumn_; // per grid column: -1 not yet known, 0 or 1
};

// A comment or tail as list lines: one line per line of the text, byte 26 dropped, carets kept (a list
// line is kept whole); a line whose first field is a record tag that a reader acts on in a list gets a
// leading blank.
std::vector<std::string> ListLines(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else if (c != EndOfFile) {
            lines.back() += c;
        }
    }
    // Only the text before the first caret can be read as a tag.
    for (std::string& line : lines)
        if (GridFile::IsListSectionRecord(std::string_view(line).substr(0, line.find(GridFile::FieldSeparator))))
            line.insert(line.begin(), ' ');
    return lines;
}

void WriteList(Writer& out, const std::vector<std::string>& texts)
{
    if (texts.empty())
        return;
    out.Line(Tag::BeginListBox);
    for (const std::string& text : texts)
        for (const std::string& line : ListLines(text))
            out.Line(line);
    out.Line(Tag::End);
}

// The titles as the reader takes them. "<SKIPINQUIRY>" is the browse window's; "<MERGEFILE>" and the
// name after it tell the report of its merge file and are no titles of a workbook.
std::vector<std::string> WrittenTitles(std::span<const std::string> titles, GridFileFor reader)
{
    std::vector<std::string> written;
    for (std::size_t i = 0; i < titles.size() && written.size() + 1 < GridFile::MaxLineFields; ++i) {
        if (titles[i] == "<SKIPINQUIRY>")
            continue;
        if (!ReadingOf(reader).MergeFileInTitles && titles[i] == Tag::MergeFile) {
            ++i;
            continue;
        }
        written.push_back(reader == GridFileFor::Report ? Field(titles[i]) : Written(titles[i], LoaderTitleRules));
    }
    return written;
}

} // namespace

std::string WriteGridFileText(const LedgerlensForm* Form, std::span<const std::string> Titles,
                              std::span<const std::string> Params, int SheetsPerPage, GridFileFor Reader)
{
    Writer out;
    const GridFile::Reading& reading = ReadingOf(Reader);
    if (const std::vector<std::string> titles = WrittenTitles(Titles, Reader); !titles.empty())
        out.Record(Tag::Titles, titles);
    if (reading.ReadsPrintRecords && (SheetsPerPage == 1 || SheetsPerPage == 2 || SheetsPerPage == 4))
        out.Record(Tag::Sheets, std::array{SheetsPerPage});
    if (reading.ReadsPrintRecords && LedgerlensFormValue(Form, LEDGERLENS_FIRST_HEADER))
        out.Line(Tag::FirstHeader);

    std::vector<std::string> list;
    for (const std::string& param : Params) {
        if (const LedgerlensGrid* grid = LedgerlensFormGrid(Form, param.c_str())) {
            WriteList(out, list);
            list.clear();
            GridSection(grid, Reader).Write(out);
        } else if (reading.ListSections) {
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
