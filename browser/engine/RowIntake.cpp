// TZuStringGrid: rows taken in from records and texts, and the computed columns.
#include "ZuStringGrid.h"

#include "CellMarkers.h"
#include "CellText.h"
#include "ZuLib.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// A formatted value as a cell keeps it: without trailing blanks.
void TrimCellText(std::string& cell) { cell.resize(TrimRightBlanks(cell).size()); }

// '#' throughout, as the default columns' masks are; compared eight bytes at a time.
bool IsPlacesOnly(std::string_view mask)
{
    constexpr std::uint64_t places = 0x2323232323232323;
    std::uint64_t differs = mask.empty() ? 1 : 0;
    std::size_t i = 0;
    for (; i + 8 <= mask.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, mask.data() + i, sizeof word);
        differs |= word ^ places;
    }
    for (; i < mask.size(); ++i)
        differs |= static_cast<unsigned char>(mask[i]) ^ '#';
    return differs == 0;
}

// The text formatted by the mask as a cell keeps it. A mask of places only shows the text as it
// stands, cut to the mask's length: the blanks it would be padded with are left out at once.
void FormatCellText(std::string& cell, std::string_view text, const std::string& mask)
{
    if (IsPlacesOnly(mask)) {
        cell.assign(TrimRightBlanks(text.substr(0, mask.size())));
        return;
    }
    FormatTextByMaskInto(cell, text, mask);
    TrimCellText(cell);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The formula taken apart for rows of Columns cells: literal stretches, each followed by the column
// whose trimmed text replaces a "%k". A reference names the highest existing column its digits spell
// ("%12" is column 12, not column 1 and a "2"); a "%k" that a cell text brings in is never read again.
std::vector<FormulaPart> SplitReferences(std::string_view formula, std::size_t columns)
{
    std::vector<FormulaPart> parts(1);
    std::size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] == '%') {
            std::size_t digitsEnd = i + 1;
            while (digitsEnd < formula.size() && IsDigit(formula[digitsEnd]))
                ++digitsEnd;
            bool replaced = false;
            for (std::size_t end = digitsEnd; end > i + 1 && !replaced; --end) {
                const std::string_view digits = formula.substr(i + 1, end - i - 1);
                if (digits.size() > 1 && digits.front() == '0')
                    continue; // a column number is written without leading zeros
                int col = 0;
                const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), col);
                if (error != std::errc() || static_cast<std::size_t>(col) >= columns)
                    continue;
                parts.back().Col = col;
                parts.emplace_back();
                i = end;
                replaced = true;
            }
            if (replaced)
                continue;
        }
        parts.back().Literal += formula[i];
        ++i;
    }
    return parts;
}

// A value's "^" are line breaks; most values have none and are formatted as they stand.
void FormatFieldText(std::string& cell, std::string_view text, const std::string& mask)
{
    if (text.find('^') == std::string_view::npos)
        FormatCellText(cell, text, mask);
    else
        FormatCellText(cell, ReplaceAllText(text, "^", "\r"), mask);
}

} // namespace

std::string TZuStringGrid::IntakeColumnPlace() const
{
    return IntakeCol >= 0 ? ", column " + std::to_string(IntakeCol + 1) : std::string();
}

// The intake fills a copy of the row, evaluates the computed columns on it and writes it once: a value
// or formula that fails leaves the row as it was.
int TZuStringGrid::AddTextRow(int Row, std::span<const std::string_view> Values, int LastCol)
{
    SetRowAttr(Row, {});
    IntakeCol = -1;
    const long long lastValue = static_cast<long long>(Values.size()) - 1;
    const int last = static_cast<int>(std::min<long long>({LastCol, ColCount() - 1LL, lastValue}));
    // The columns the values fill are formatted straight into place; only the others keep their texts.
    // The row's texts are built in room kept from row to row.
    std::vector<std::string>& cells = rowCells_;
    cells.resize(ColCount());
    for (int c = 0; c < ColCount(); ++c) {
        IntakeCol = c;
        if (c <= last)
            FormatCellText(cells[c], Values[c], MaskOf(c));
        else
            cells[c] = Cells(c, Row);
    }
    EvaluateFormulas(cells);
    WriteRow(Row, cells);
    return FinishRow(Row);
}

int TZuStringGrid::AddFieldsRow(int Row, std::span<const FieldDescription> Fields, std::span<const std::string_view> Values)
{
    SetRowAttr(Row, {});
    IntakeCol = -1;
    const int count = static_cast<int>(std::min({Fields.size(), Values.size(), static_cast<std::size_t>(ColCount())}));
    // The values fill the first columns; only the others keep the row's texts.
    std::vector<std::string>& cells = rowCells_;
    cells.resize(ColCount());
    for (int c = count; c < ColCount(); ++c)
        cells[c] = Cells(c, Row);
    int height = RowHeights(Row);
    for (int i = 0; i < count; ++i) {
        const std::string_view text = Values[i];
        IntakeCol = i;
        switch (Fields[i].DataType) {
        case TFieldType::ftGraphic:
            cells[i] = CellMarkers::Graphic;
            break;
        case TFieldType::ftMemo:
        case TFieldType::ftFmtMemo: {
            const std::string wrapped = WrapWords(text, static_cast<int>(MaskOf(i).size()));
            const int lines = CountOccurrences(wrapped, std::string_view(&CellMarkers::LineBreak, 1)) + 1;
            cells[i] = std::string(CellMarkers::Memo) + CellMarkers::LineBreak + wrapped;
            const double memoHeight = (CanvasTextHeight("Yy") + 1) * static_cast<double>(lines) * 1.01;
            height = std::max(height, static_cast<int>(memoHeight));
            break;
        }
        default:
            FormatFieldText(cells[i], text, MaskOf(i));
            break;
        }
    }
    EvaluateFormulas(cells);
    WriteRow(Row, cells);
    for (int i = 0; i < count; ++i)
        if (Fields[i].DataType == TFieldType::ftGraphic)
            AddRowGraphic(Row, i, Picture(std::string(Values[i])));
    if (height != RowHeights(Row))
        SetRowHeights(Row, height);
    return FinishRow(Row);
}

int TZuStringGrid::FinishRow(int Row)
{
    if (TotalsOn)
        Row = AccumulateRow(Row);
    return Row + 1;
}

void TZuStringGrid::AddRowGraphic(int Row, int Col, Picture Image)
{
    if (Row < 0 || Row >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
    if (!IsColumn(Col))
        return;
    if (Images.size() <= static_cast<std::size_t>(Row))
        Images.resize(Row + 1);
    auto& pictures = Images[Row];
    const auto same = std::ranges::find(pictures, Col, &CellImage::Col);
    if (same != pictures.end())
        same->Image = std::move(Image);
    else
        pictures.push_back({Col, std::move(Image)});
}

const Picture* TZuStringGrid::CellPicture(int Col, int Row) const
{
    if (Row < 0 || static_cast<std::size_t>(Row) >= Images.size())
        return nullptr;
    const auto& pictures = Images[Row];
    const auto found = std::ranges::find(pictures, Col, &CellImage::Col);
    return found != pictures.end() ? &found->Image : nullptr;
}

void TZuStringGrid::CalcRowFormulas(int Row)
{
    if (!HasFormulas)
        return;
    std::vector<std::string> cells = RowTexts(Row);
    EvaluateFormulas(cells);
    WriteRow(Row, cells);
}

// A column's formula is taken apart once for the row length it is used with, and again only when the
// formula or the length changes.
const std::vector<FormulaPart>& TZuStringGrid::FormulaParts(std::size_t col, std::size_t columns) const
{
    if (splitFormulas_.size() <= col)
        splitFormulas_.resize(col + 1);
    SplitFormula& split = splitFormulas_[col];
    if (split.Formula != ColFormulas[col] || split.Columns != columns || split.Parts.empty()) {
        split.Formula = ColFormulas[col];
        split.Columns = columns;
        split.Parts = SplitReferences(split.Formula, columns);
    }
    return split.Parts;
}

// "%a op %b", the usual computed column, is worked out from the two cells where they stand; any other
// formula, or cells that would not read as one number each, through the expression's text.
double TZuStringGrid::FormulaValue(const std::vector<FormulaPart>& parts, const std::vector<std::string>& cells) const
{
    if (parts.size() == 3 && parts[0].Literal.empty() && parts[0].Col >= 0 && parts[1].Literal.size() == 1
        && parts[1].Col >= 0 && parts[2].Literal.empty())
        if (const std::optional<double> value = CalcOperation(TrimBlanks(cells[parts[0].Col]), parts[1].Literal.front(),
                                                              TrimBlanks(cells[parts[1].Col])))
            return *value;
    expression_.clear();
    for (const FormulaPart& part : parts) {
        expression_ += part.Literal;
        if (part.Col >= 0)
            expression_ += TrimBlanks(cells[part.Col]);
    }
    return CalcExpression(expression_);
}

// cells holds one text a column. Left to right: a formula sees the new value of a computed column to
// its left and the intake's text of one to its right.
void TZuStringGrid::EvaluateFormulas(std::vector<std::string>& cells) const
{
    if (!HasFormulas)
        return;
    const std::size_t columns = std::min(ColHasFormula.size(), cells.size());
    for (std::size_t a = 0; a < columns; ++a) {
        if (ColHasFormula[a] != 1)
            continue;
        IntakeCol = static_cast<int>(a);
        const std::vector<FormulaPart>& parts = FormulaParts(a, cells.size());
        const double value = FormulaValue(parts, cells);
        FormatByMaskInto(cells[a], value, MaskOf(static_cast<int>(a)));
        TrimCellText(cells[a]);
    }
}
