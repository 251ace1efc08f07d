/*
 * Reads a command script line by line: each line is split into fields by the current separator,
 * and its first field, a tag, picks one ScriptRun method; unknown tags and blank lines do nothing.
 * Some tag methods act on the window or grid at once (fonts, colours, 3D look, position), while
 * most only store settings in ScriptRun's fields. SetUp applies those settings after the last line
 * in a fixed order: masks, placement, row height, columns and headers, merges, lines, aligns,
 * totals, clears, formulas, colours. Reset clears the window's script state and stops a running
 * query before any line is read.
 */
#include "ScriptInterpreter.h"

#include "CellMarkers.h"
#include "CellText.h"
#include "ZuLib.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A line has room for the tag and 512 arguments; further fields are neither stored nor counted.
constexpr int FieldSlots = 513;
// Only the first line is checked for it; the separator becomes the right-trimmed line's last
// character, so "<SEPERATOR>=|" makes '|' split that line and every later one.
constexpr std::string_view SeparatorLine = "<SEPERATOR>=";
// Compared with each <TITLE> field exactly as split, without trimming, while the stored titles are
// right-trimmed.
constexpr std::string_view SkipInquiryItem = "<SKIPINQUIRY>";
// Put before the header of every column of a header group; the last column's caption comes before it.
constexpr char GroupMark = CellMarkers::GroupMark;
// Rows are this high per stacked line when the script sets no font.
constexpr int PlainLineHeight = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps long long arithmetic, such as screen height minus a top, from wrapping when it is narrowed
// to int.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// A "<CALCTO>" column: an integer as the platform's conversion reads it (leading blanks, a sign, digits
// and nothing else), else its conversion error.
int ColumnNumberOf(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    long long magnitude = 0;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, magnitude);
    const long long value = negative ? -magnitude : magnitude;
    // The first character left must be a digit because from_chars accepts a '-' of its own: " -12"
    // gives -12, while "+-3", "12a", "" and anything beyond the int range all throw.
    if (rest.empty() || !IsDigit(rest.front()) || error != std::errc() || stop != end || value < INT_MIN || value > INT_MAX)
        throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
    return static_cast<int>(value);
}

// Column references ("%" and a column number) lose their leading zeros, but a reference keeps its
// last digit: "%04" becomes "%4", "%0" stays the reference to column 0.
std::string DropReferenceZeros(std::string_view formula)
{
    std::string result;
    result.reserve(formula.size());
    for (std::size_t i = 0; i < formula.size(); ++i) {
        result += formula[i];
        if (formula[i] != '%')
            continue;
        // The i + 2 bound keeps the last digit, so "%007x" becomes "%7x" and "%00" becomes "%0".
        // The grid's reference reader skips digit runs that start with a zero, so without this
        // step "%04" would name no column.
        while (i + 2 < formula.size() && formula[i + 1] == '0' && IsDigit(formula[i + 2]))
            ++i;
    }
    return result;
}

// The characters of a shorthand mask after its "N(" or "X(", which the scans take to stand first.
std::string_view ShorthandBody(std::string_view trimmedMask)
{
    // Skips the first two characters whatever they are; a mask of fewer than two characters gives
    // an empty body.
    return trimmedMask.substr(std::min<std::size_t>(2, trimmedMask.size()));
}

// "N(p,s)": integer digits and decimals.
std::string NumberShorthand(std::string_view trimmedMask)
{
    int digits = -1;
    int decimals = 0;
    std::string collected;
    for (const char c : ShorthandBody(trimmedMask)) {
        // A ')' with no ',' before it closes the digits, so "N(5)" gives NumberMask(5, 0) and
        // "N(7,2)" gives NumberMask(7, 2); blanks are dropped, and a '.' sets decimals to -1
        // unless a ')' after a ',' sets it again.
        if (c == ',' || (c == ')' && digits == -1)) {
            digits = NumTextToInt(collected);
            collected.clear();
        } else if (c == '.') {
            decimals = -1;
        } else if (c == ')') {
            decimals = NumTextToInt(collected);
        } else if (c != ' ') {
            collected += c;
        }
    }
    return NumberMask(digits, decimals);
}

// "X(n)": n characters.
std::string HashShorthand(std::string_view trimmedMask)
{
    // Stays -1 when the body has no ')', and HashMask gets it as it is; "X(10)" gives
    // HashMask(10).
    int count = -1;
    std::string collected;
    for (const char c : ShorthandBody(trimmedMask)) {
        if (c == ')')
            count = NumTextToInt(collected);
        else if (c != ' ')
            collected += c;
    }
    return HashMask(count);
}

std::string ExpandMaskShorthand(const std::string& mask)
{
    const std::string_view trimmed = TrimBlanks(mask);
    // "N(" is looked for anywhere in the trimmed mask and wins over "X("; a mask with neither is
    // returned as given, untrimmed.
    if (trimmed.find("N(") != std::string_view::npos)
        return NumberShorthand(trimmed);
    if (trimmed.find("X(") != std::string_view::npos)
        return HashShorthand(trimmed);
    return mask;
}

// 0, 1, ..., count - 1: the columns that a list tag's items belong to.
std::vector<int> ColumnsUpTo(std::size_t count)
{
    std::vector<int> columns(count);
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

// One "<TSTYLE>" line: an inclusive column range and the caption for its last column.
struct HeaderGroup {
    int First = 0;
    int Last = 0;
    std::string Caption;
};

// One "<TOTALCOMPS>" line; an empty key field is stored as -1.
struct TotalLevel {
    int NameCol = 0;
    std::string Name;
    std::vector<int> Keys;
};

// The column stays text until SetUp, so a bad number throws there, after the totals, clears and
// earlier formulas are set and before any column colour or the row clear.
struct ColumnFormula {
    std::string Column;
    std::string Formula;
};

struct ColumnColour {
    int Col = 0;
    TColor Colour = 0;
};

// Built anew for each RunCommandScript call, so its own fields start at their defaults every time;
// Reset clears only the window's and the grid's state.
class ScriptRun {
public:
    ScriptRun(ScriptWindow& window, ScriptGrid& grid, std::string& hostTitle)
        : window_(window), grid_(grid), hostTitle_(hostTitle), fields_(FieldSlots)
    {
    }

    void Run(std::span<const std::string> lines)
    {
        // Runs before the first line: tags such as <TITLE> and <MASK> overwrite what it cleared,
        // and headerFont_ must start from the grid's font.
        Reset();
        for (std::size_t i = 0; i < lines.size(); ++i)
            ReadLine(lines[i], i == 0);
        SetUp();
    }

private:
    using TagAction = void (ScriptRun::*)();

    void Reset()
    {
        headerFont_ = grid_.Font();
        window_.FirstHeader = false;
        window_.SkipInquiry = false;
        window_.AutoPrinted = false;
        window_.CallProgram.clear();
        // A running query is stopped and waited for before the grid is set up again.
        if (!grid_.QueryFinished(false))
            grid_.QueryFinished(true);
        grid_.SetCenterHeader(false);
        grid_.SetCtl3D(true);
        window_.TotalsOn = false;
        window_.Titles.clear();
        window_.Comments.clear();
        window_.Headers.clear();
        window_.Masks.clear();
        // Slot 0 stays empty: <TAIL> writes from index 1, so each index matches its field number.
        window_.Tails.assign(1, std::string());
        window_.FromQuery = true;
    }

    void ReadLine(const std::string& text, bool firstLine)
    {
        line_ = TrimRightBlanks(text);
        if (firstLine && StartsWith(line_, SeparatorLine))
            separator_ = line_.back();
        // A comma separator uses the quote-aware split; any other separator splits on that single
        // character.
        count_ = separator_ == ',' ? SplitCommaQuoted(line_, fields_)
                                   : SplitBySeparator(line_, std::string_view(&separator_, 1), fields_);
        static const std::unordered_map<std::string_view, TagAction> actions = {
            {"<DATABASE>", &ScriptRun::Database},
            {"<QUERY>", &ScriptRun::Query},
            {"<FILE>", &ScriptRun::File},
            {"<3DOFF>", &ScriptRun::ThreeDOff},
            {"<CALLPROGRAM>", &ScriptRun::CallProgram},
            {"<TITLE>", &ScriptRun::Title},
            {"<TSTYLE>", &ScriptRun::TStyle},
            {"<COMMENT>", &ScriptRun::Comment},
            {"<SHEETSPERPAGE>", &ScriptRun::SheetsPerPage},
            {"<TAIL>", &ScriptRun::Tail},
            {"<FIXEDCOLOR>", &ScriptRun::FixedColor},
            {"<FIRSTHEADER>", &ScriptRun::FirstHeader},
            {"<HEADERFONT>", &ScriptRun::HeaderFont},
            {"<HEADERFONTS>", &ScriptRun::HeaderFonts},
            {"<FONTCOLOR>", &ScriptRun::FontColor},
            {"<CENTERHEADER>", &ScriptRun::CenterHeader},
            {"<FORMSTYLE>", &ScriptRun::FormStyle},
            {"<FONT>", &ScriptRun::Font},
            {"<FONTS>", &ScriptRun::Fonts},
            {"<MASK>", &ScriptRun::Mask},
            {"<ALIGNS>", &ScriptRun::Aligns},
            {"<ROWHEIGHT>", &ScriptRun::RowHeight},
            {"<FIXEDHEIGHT>", &ScriptRun::FixedHeight},
            {"<LINES>", &ScriptRun::Lines},
            {"<MERGES>", &ScriptRun::Merges},
            {"<HEADER>", &ScriptRun::Header},
            {"<AUTOSIZE>", &ScriptRun::AutoSize},
            {"<CELLCLEARS>", &ScriptRun::CellClears},
            {"<OFFSINGLETOTAL>", &ScriptRun::OffSingleTotal},
            {"<SUBTOTALS>", &ScriptRun::TotalColumns},
            {"<TOTALS>", &ScriptRun::TotalColumns},
            {"<TOTALCOLS>", &ScriptRun::TotalColumns},
            {"<GRANDTOTALS>", &ScriptRun::TotalColumns},
            {"<TOTALCOMPS>", &ScriptRun::TotalComps},
            {"<SUBTOTALSBY>", &ScriptRun::SubTotalsBy},
            {"<TOTALSBY>", &ScriptRun::TotalsBy},
            {"<SUBTOTALNAME>", &ScriptRun::SubTotalName},
            {"<TOTALNAME>", &ScriptRun::TotalName},
            {"<GRANDTOTALNAME>", &ScriptRun::GrandTotalName},
            {"<CALCTO>", &ScriptRun::CalcTo},
            {"<COLCOLOR>", &ScriptRun::ColColor},
            {"<POSITION>", &ScriptRun::Position},
        };
        // A repeated tag either replaces its list (<MASK>, <HEADER>, <LINES>) or appends to it
        // (<TSTYLE>, <TOTALCOMPS>, <CALCTO>, <COLCOLOR>).
        const auto action = actions.find(TrimBlanks(fields_[0]));
        if (action != actions.end())
            (this->*action->second)();
    }

    // ---- Fields of the current line -------------------------------------------------------------

    const std::string& Field(int k) const
    {
        static const std::string none;
        // Fields past the line's count read as empty, so a tag given fewer fields than it uses
        // gets empty text for the rest.
        return k < count_ ? fields_[k] : none;
    }
    std::string Trimmed(int k) const { return std::string(TrimBlanks(Field(k))); }
    int Number(int k) const { return NumTextToInt(Field(k)); }

    std::vector<std::string> RightTrimmedItems() const
    {
        std::vector<std::string> items;
        for (int k = 1; k < count_; ++k)
            items.emplace_back(TrimRightBlanks(fields_[k]));
        return items;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (int k = 1; k < count_; ++k)
            numbers.push_back(NumTextToInt(fields_[k]));
        return numbers;
    }
    std::vector<Variant> Texts() const { return std::vector<Variant>(fields_.begin() + 1, fields_.begin() + count_); }

    // "<FONT>", "<HEADERFONT>": a size in the first or else the second field, "BOLD" anywhere in either.
    void ApplySizeAndBold(TFont& font) const
    {
        // Field 2 is read only when field 1 gives no positive size.
        if (const int size = Number(1); size > 0) {
            font.Size = size;
        } else if (const int other = Number(2); other > 0) {
            font.Size = other;
        }
        if (Field(1).find("BOLD") != std::string::npos || Field(2).find("BOLD") != std::string::npos)
            font.Bold = true;
    }

    // "<FONTS>", "<HEADERFONTS>": name, size, colour and the three style words. A size of 0 or below
    // would make no readable font, so it keeps the size.
    void ApplyFontFields(TFont& font) const
    {
        // The name and colour are always replaced, even by an empty field, while the style words
        // can only switch a style on, never off.
        font.Name = Field(1);
        if (const int size = Number(2); size > 0)
            font.Size = size;
        font.Color = Number(3);
        font.Bold = font.Bold || Field(4) == "BOLD";
        font.Italic = font.Italic || Field(5) == "ITALIC";
        font.Underline = font.Underline || Field(6) == "UNDERLINE";
    }

    // The grid's font changed: the header work font starts from it again.
    void SetGridFont(const TFont& font)
    {
        grid_.SetFont(font);
        // The header font restarts from the new grid font, so a later header tag builds on it
        // instead of on earlier header settings.
        headerFont_ = grid_.Font();
    }

    // ---- Tags -------------------------------------------------------------------------------------

    void Database() { window_.SetDatabaseName(Field(1)); }
    void Query()
    {
        // The whole rest after the first separator is kept, separators included; with none, the
        // whole line, tag included, becomes the query.
        const std::size_t at = line_.find(separator_);
        window_.QueryText = at == std::string::npos ? line_ : line_.substr(at + 1);
    }
    void File()
    {
        window_.FromQuery = false;
        window_.DataFileName = Trimmed(1);
        window_.DataSeparator = Trimmed(2);
    }
    void ThreeDOff() { grid_.SetCtl3D(false); }
    void CallProgram() { window_.CallProgram = Trimmed(1); }
    void Title()
    {
        window_.SetCaption(Field(1));
        window_.Titles = RightTrimmedItems();
        for (int k = 1; k < count_; ++k)
            if (fields_[k] == SkipInquiryItem)
                window_.SkipInquiry = true;
    }
    void TStyle()
    {
        // A range whose last column is below its first is dropped.
        const int first = Number(1);
        const int last = Number(2);
        if (last >= first)
            groups_.push_back({first, last, Field(3)});
    }
    void Comment() { window_.Comments = RightTrimmedItems(); }
    void SheetsPerPage()
    {
        const int sheets = Number(1);
        // Rounded down to 1, 2 or 4: 3 gives 2, 7 gives 4, and 0 or a negative value gives 1.
        window_.SheetsPerPage = sheets >= 4 ? 4 : sheets >= 2 ? 2 : 1;
    }
    void Tail()
    {
        // Resizing to the field count keeps indices equal to field numbers; a shorter later <TAIL>
        // drops the extra entries.
        window_.Tails.resize(count_);
        for (int k = 1; k < count_; ++k)
            window_.Tails[k] = TrimRightBlanks(fields_[k]);
    }
    void FixedColor() { grid_.SetFixedColor(Number(1)); }
    void FirstHeader() { window_.FirstHeader = true; }
    void HeaderFont()
    {
        ApplySizeAndBold(headerFont_);
        grid_.SetHeaderFont(headerFont_);
    }
    void HeaderFonts()
    {
        ApplyFontFields(headerFont_);
        grid_.SetHeaderFont(headerFont_);
    }
    void FontColor()
    {
        TFont font = grid_.Font();
        font.Color = Number(1);
        SetGridFont(font);
    }
    void CenterHeader() { grid_.SetCenterHeader(true); }
    void FormStyle()
    {
        if (Trimmed(1) == "NONE")
            window_.SetBorderNone();
    }
    void Font()
    {
        TFont font = grid_.Font();
        ApplySizeAndBold(font);
        SetGridFont(font);
        fontSet_ = true;
    }
    void Fonts()
    {
        TFont font = grid_.Font();
        ApplyFontFields(font);
        SetGridFont(font);
        fontSet_ = true;
    }
    void Mask() { window_.Masks = RightTrimmedItems(); }
    void Aligns() { aligns_ = Numbers(); }
    void RowHeight()
    {
        grid_.SetDefaultRowHeight(Number(1));
        // Marks the height as set, so SetUp does not replace it with the computed default.
        rowHeightSet_ = true;
    }
    void FixedHeight() { fixedHeight_ = Number(1); }
    void Lines()
    {
        lines_ = Numbers();
        // The largest count seen on any <LINES> line, not only on the last one.
        for (const int lines : lines_)
            largestLineCount_ = std::max(largestLineCount_, lines);
    }
    void Merges() { merges_ = Numbers(); }
    void Header()
    {
        window_.Headers.clear();
        for (int k = 1; k < count_; ++k)
            window_.Headers.push_back(ReplaceAllText(TrimRightBlanks(fields_[k]), "&", "^"));
    }
    void AutoSize()
    {
        // Set even without a title; an empty field keeps the caller's title, and a given one is
        // written back into the caller's string.
        placeUnderHost_ = true;
        if (!Field(1).empty())
            hostTitle_ = Trimmed(1);
    }
    void CellClears() { clears_ = Numbers(); }
    void OffSingleTotal() { grid_.SetSkipSingleTotals(true); }
    void TotalColumns() { totalCols_ = Numbers(); }
    void TotalComps()
    {
        TotalLevel level{Number(1), Field(2), {}};
        for (int k = 3; k < count_; ++k)
            level.Keys.push_back(fields_[k].empty() ? -1 : NumTextToInt(fields_[k]));
        levels_.push_back(std::move(level));
    }
    void SubTotalsBy() { subTotalKeys_ = Numbers(); }
    void TotalsBy() { totalKeys_ = Numbers(); }
    void SubTotalName() { subTotalName_ = Texts(); }
    void TotalName() { totalName_ = Texts(); }
    void GrandTotalName() { grandTotalName_ = Texts(); }
    void CalcTo() { formulas_.push_back({Field(1), Field(2)}); }
    void ColColor() { colours_.push_back({Number(1), Number(2)}); }
    void Position()
    {
        const int top = Number(1);
        window_.SetTop(top);
        window_.SetLeft(Number(2));
        const int height = Number(3);
        // A height of 0 fills the screen below the top, less 30: a screen 1080 high with top 100
        // gives 950. A width of 0 takes the full screen width.
        window_.SetHeight(height != 0 ? height : ClampToInt(static_cast<long long>(window_.ScreenHeight()) - top - 30));
        const int width = Number(4);
        window_.SetWidth(width != 0 ? width : window_.ScreenWidth());
    }

    // ---- Set-up after the last line ---------------------------------------------------------------

    void SetUp()
    {
        // Expanded before SetupColumns receives them.
        for (std::string& mask : window_.Masks)
            mask = ExpandMaskShorthand(mask);
        if (placeUnderHost_)
            PlaceUnderHost();
        // The canvas takes the grid's font before DefaultRowHeight measures "Y" with it.
        grid_.CanvasTakesFont();
        if (!rowHeightSet_)
            grid_.SetDefaultRowHeight(DefaultRowHeight());
        // Row 0, whose height <FIXEDHEIGHT> sets, and row 1, which ClearRow empties at the end.
        grid_.SetRowCount(2);
        // Without headers the column count is left as it was.
        if (!window_.Headers.empty())
            grid_.SetColCount(static_cast<int>(window_.Headers.size()));
        // Runs before SetupColumns, because it rewrites the headers that SetupColumns receives.
        MarkHeaderGroups();
        grid_.SetupColumns(window_.Headers, window_.Masks);
        grid_.SetRowColoring(true);
        if (fixedHeight_ != -1)
            grid_.SetRowHeights(0, fixedHeight_);
        if (!merges_.empty())
            grid_.SetHeaderMerges(ColumnsUpTo(merges_.size()), merges_);
        else
            grid_.SetHeaderMerges(std::vector<int>{0}, std::vector<int>{-1});
        window_.QueryText = ReplaceAllText(window_.QueryText, "&", "^");
        if (!lines_.empty())
            grid_.SetColumnLines(ColumnsUpTo(lines_.size()), lines_);
        if (!aligns_.empty())
            grid_.SetColumnAligns(ColumnsUpTo(aligns_.size()), aligns_);
        SetUpTotals();
        // Each listed column gets clear kind 2.
        grid_.SetCellClears(clears_, std::vector<int>(clears_.size(), 2));
        for (const ColumnFormula& formula : formulas_) {
            const std::string text = DropReferenceZeros(formula.Formula);
            grid_.SetColumnFormula(ColumnNumberOf(formula.Column), text);
        }
        for (const ColumnColour& colour : colours_)
            grid_.SetColumnColor(colour.Col, colour.Colour);
        grid_.ClearRow(1);
    }

    // An empty title names no window.
    void PlaceUnderHost()
    {
        if (hostTitle_.empty())
            return;
        const std::optional<TRect> host = window_.FindHostWindow(hostTitle_);
        if (!host)
            return;
        window_.SetTop(host->Bottom);
        // Without a border the window starts one pixel further left.
        window_.SetLeft(window_.HasBorder() ? host->Left : host->Left - 1);
        window_.SetHeight(ClampToInt(static_cast<long long>(window_.ScreenHeight()) - host->Bottom - 30));
        window_.SetWidth(host->Width());
    }

    // Per stacked line: 20 pixels, or with a script font the height of "Y" and a fifth (in whole
    // pixels). The product is held within the integer range.
    int DefaultRowHeight() const
    {
        // With "Y" 15 pixels high a line is 18, so 3 stacked lines give 54; without a script font
        // they give 60. A line count of 0 counts as 1.
        const long long lineHeight = fontSet_ ? static_cast<long long>(grid_.CanvasTextHeight("Y")) * 6 / 5 : PlainLineHeight;
        return ClampToInt(lineHeight * std::max(largestLineCount_, 1));
    }

    // Only the columns of a group that have a header are marked.
    void MarkHeaderGroups()
    {
        // With no headers this is -1, and no column is marked.
        const int lastHeader = static_cast<int>(window_.Headers.size()) - 1;
        for (const HeaderGroup& group : groups_) {
            const int last = std::min(group.Last, lastHeader);
            for (int col = std::max(group.First, 0); col <= last; ++col) {
                std::string& header = window_.Headers[col];
                // Only the group's last column gets the caption: group 1..3 captioned "Q" makes
                // mark+h1, mark+h2 and "Q"+mark+h3. Overlapping groups add one mark each, and if
                // the last column has no header the caption goes nowhere.
                header = (col == group.Last ? group.Caption : std::string()) + GroupMark + header;
            }
        }
    }

    void SetUpTotals()
    {
        // <TOTALCOMPS> levels take precedence: the total columns still apply, but the keys and
        // names of the sub-total, total and grand-total tags are then ignored.
        if (!levels_.empty()) {
            window_.TotalsOn = true;
            grid_.SetTotalColumns(totalCols_);
            for (const TotalLevel& level : levels_) {
                // An empty first key field makes the whole level keyless, whatever keys follow it.
                const bool keyless = level.Keys.empty() || level.Keys.front() == -1;
                grid_.AddTotalLevel(keyless ? std::span<const int>() : std::span<const int>(level.Keys), level.NameCol,
                                    level.Name);
            }
        } else if (!totalCols_.empty()) {
            window_.TotalsOn = true;
            grid_.SetupTotals(totalCols_, subTotalKeys_, totalKeys_, subTotalName_, totalName_, grandTotalName_);
        }
    }

    ScriptWindow& window_;
    ScriptGrid& grid_;
    // The caller's string, which <AUTOSIZE> may overwrite.
    std::string& hostTitle_;

    // The line being read, split.
    std::string line_;
    char separator_ = ',';
    std::vector<std::string> fields_;
    int count_ = 0;

    TFont headerFont_;
    // -1 means no <FIXEDHEIGHT> was given, so row 0 keeps its height.
    int fixedHeight_ = -1;
    int largestLineCount_ = 0;
    bool rowHeightSet_ = false;
    bool fontSet_ = false;
    bool placeUnderHost_ = false;
    std::vector<HeaderGroup> groups_;
    std::vector<int> lines_;
    std::vector<int> merges_;
    std::vector<int> aligns_;
    std::vector<int> clears_;
    std::vector<int> totalCols_;
    std::vector<int> subTotalKeys_;
    std::vector<int> totalKeys_;
    std::vector<Variant> subTotalName_;
    std::vector<Variant> totalName_;
    std::vector<Variant> grandTotalName_;
    std::vector<TotalLevel> levels_;
    std::vector<ColumnFormula> formulas_;
    std::vector<ColumnColour> colours_;
};

} // namespace

void RunCommandScript(std::span<const std::string> Lines, ScriptWindow& Window, ScriptGrid& Grid, std::string& HostTitle)
{
    // A temporary run; nothing of it outlives the call apart from what it wrote to the window, the
    // grid and the host title.
    ScriptRun(Window, Grid, HostTitle).Run(Lines);
}
