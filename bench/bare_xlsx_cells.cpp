// The bare limit of writing a workbook: libxlsxwriter in constant-memory mode writing given cells, one
// format object per distinct format, as plainly as the library allows. The cells come as the lines that
// workbook_cells.py writes, read one at a time.
//   bare_xlsx_cells CELLS WORKBOOK
// Plain libxlsxwriter only: this program links nothing of the system.
#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Splits at every tab and keeps every field, empty ones too: "a\t\tb" gives "a", "", "b", and a
// line with no tab gives the whole line as one field. When no tab is found, npos - start still
// reaches past the end, so substr takes the rest of the line.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A backslash before t, n or r becomes a tab, newline or carriage return; before any other
// character it yields that character, so a doubled backslash gives one. A lone backslash at the
// very end is kept as it is.
std::string Unescaped(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        plain += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return plain;
}

// The whole field must be the number: an empty field or trailing characters, as in "12x", throw
// rather than yield a partial value.
template <typename Number>
Number Read(std::string_view field)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        throw std::runtime_error("not a number: " + std::string(field));
    return value;
}

// "-" means no border; any name not listed falls back to a thin border.
uint8_t Border(std::string_view style)
{
    static const std::map<std::string_view, uint8_t> styles = {
        {"-", LXW_BORDER_NONE}, {"thin", LXW_BORDER_THIN}, {"medium", LXW_BORDER_MEDIUM}, {"hair", LXW_BORDER_HAIR},
        {"dotted", LXW_BORDER_DOTTED}, {"dashed", LXW_BORDER_DASHED}, {"thick", LXW_BORDER_THICK},
        {"double", LXW_BORDER_DOUBLE}};
    const auto found = styles.find(style);
    return found != styles.end() ? found->second : static_cast<uint8_t>(LXW_BORDER_THIN);
}

// "centerContinuous" is drawn as plain centring; any other unknown value leaves the alignment
// unset.
uint8_t Alignment(std::string_view align)
{
    if (align == "left")
        return LXW_ALIGN_LEFT;
    if (align == "center" || align == "centerContinuous")
        return LXW_ALIGN_CENTER;
    if (align == "right")
        return LXW_ALIGN_RIGHT;
    return LXW_ALIGN_NONE;
}

// Reads an F line by position: 1 number format ("General" keeps the library's default), 2 font
// name (empty keeps the default), 3 size, 4 bold, 5 underline, 6 alignment, 7 wrap, and 8 to 11
// the left, right, top and bottom borders.
lxw_format* MakeFormat(lxw_workbook* workbook, const std::vector<std::string_view>& f)
{
    lxw_format* format = workbook_add_format(workbook);
    if (f[1] != "General")
        format_set_num_format(format, Unescaped(f[1]).c_str());
    if (!f[2].empty())
        format_set_font_name(format, Unescaped(f[2]).c_str());
    format_set_font_size(format, Read<double>(f[3]));
    if (f[4] == "1")
        format_set_bold(format);
    if (f[5] == "1")
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (const uint8_t align = Alignment(f[6]); align != LXW_ALIGN_NONE)
        format_set_align(format, align);
    if (f[7] == "1")
        format_set_text_wrap(format);
    format_set_left(format, Border(f[8]));
    format_set_right(format, Border(f[9]));
    format_set_top(format, Border(f[10]));
    format_set_bottom(format, Border(f[11]));
    return format;
}

// Dispatches each line on its first character. In constant-memory mode the library writes a row
// out once a later row begins, so cells are expected in row order.
void WriteWorkbook(const char* cellsFile, const char* workbookFile)
{
    std::ifstream cells(cellsFile, std::ios::binary);
    if (!cells)
        throw std::runtime_error(std::string("cannot read ") + cellsFile);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(workbookFile, &options);
    if (!workbook)
        throw std::runtime_error(std::string("cannot write ") + workbookFile);
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> formats;
    std::string line;
    while (std::getline(cells, line)) {
        const std::vector<std::string_view> f = Fields(line);
        switch (f[0].empty() ? ' ' : f[0][0]) {
        case 'S': {
            // Later S lines add sheets, but every W, P, H, M, C and X line goes to the first
            // sheet.
            lxw_worksheet* added = workbook_add_worksheet(workbook, Unescaped(f[1]).c_str());
            if (!sheet)
                sheet = added;
            break;
        }
        // A format's index is its place among the F lines; M and C lines refer to it, and at()
        // throws on an index not yet defined.
        case 'F': formats.push_back(MakeFormat(workbook, f)); break;
        case 'W':
            worksheet_set_column(sheet, Read<lxw_col_t>(f[1]), Read<lxw_col_t>(f[1]), Read<double>(f[2]), nullptr);
            break;
        case 'P':
            // Only the top margin is set from the field; -1 keeps the library's default for left,
            // right and bottom.
            worksheet_set_margins(sheet, -1, -1, Read<double>(f[1]), -1);
            if (f[2] == "1")
                worksheet_center_horizontally(sheet);
            break;
        case 'H': worksheet_set_row(sheet, Read<lxw_row_t>(f[1]), Read<double>(f[2]), nullptr); break;
        case 'M':
            // A merge spans one row, from column f[2] to f[3], holding text f[5] in format f[4].
            worksheet_merge_range(sheet, Read<lxw_row_t>(f[1]), Read<lxw_col_t>(f[2]), Read<lxw_row_t>(f[1]),
                                  Read<lxw_col_t>(f[3]), Unescaped(f[5]).c_str(), formats.at(Read<std::size_t>(f[4])));
            break;
        case 'C': {
            const auto row = Read<lxw_row_t>(f[1]);
            const auto col = Read<lxw_col_t>(f[2]);
            lxw_format* format = formats.at(Read<std::size_t>(f[3]));
            // Any type other than n or s writes a formatted blank cell.
            if (f[4] == "n")
                worksheet_write_number(sheet, row, col, Read<double>(f[5]), format);
            else if (f[4] == "s")
                worksheet_write_string(sheet, row, col, Unescaped(f[5]).c_str(), format);
            else
                worksheet_write_blank(sheet, row, col, format);
            break;
        }
        case 'X':
            // The selection lies within one row, from column f[2] to f[3].
            worksheet_set_selection(sheet, Read<lxw_row_t>(f[1]), Read<lxw_col_t>(f[2]), Read<lxw_row_t>(f[1]),
                                    Read<lxw_col_t>(f[3]));
            break;
        // An empty line maps to ' ' and so also lands here.
        default: throw std::runtime_error("unknown line: " + line);
        }
    }
    // The file is only written on close, so write errors surface here.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write ") + workbookFile);
}

} // namespace

int main(int argc, char** argv)
{
    // Exits 2 on wrong usage, 1 with a message on any failure, and 0 otherwise.
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_xlsx_cells CELLS WORKBOOK\n");
        return 2;
    }
    try {
        WriteWorkbook(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bare_xlsx_cells: %s\n", error.what());
        return 1;
    }
    return 0;
}
