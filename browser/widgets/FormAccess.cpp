// The read-only C interface through which a bridge library reads the browse window and its grid.
// Every function is noexcept in effect: nothing here raises but running out of memory, which reads as
// empty, so that no exception crosses into a C caller.
#include "LedgerlensForm.h"
#include "LedgerlensP.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The handle is the window's own address, as CallBridge builds it. A null handle stays null and
// reads as empty.
const TZuBrowseForm* FormOf(const LedgerlensForm* form) { return reinterpret_cast<const TZuBrowseForm*>(form); }
const TZuStringGrid* GridOf(const LedgerlensGrid* grid) { return reinterpret_cast<const TZuStringGrid*>(grid); }

// For the text "ABCDE" with size 4, the buffer gets "ABC" and a NUL, and the result is 5. With a
// null buffer or a size of 0 or less, nothing is written, but the length is still returned.
int CopyText(std::string_view text, char* buffer, int size)
{
    if (buffer && size > 0) {
        const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
        std::copy_n(text.begin(), copied, buffer);
        buffer[copied] = '\0';
    }
    return static_cast<int>(text.size());
}

// A text that is made for the reader (a row attribute) may fail to be made; it then reads as empty.
template <class MakeText>
int CopyMadeText(MakeText&& makeText, char* buffer, int size) noexcept
{
    // Any exception while making the text reads as the empty text, so nothing crosses into the C
    // caller.
    try {
        return CopyText(makeText(), buffer, size);
    } catch (...) {
        return CopyText({}, buffer, size);
    }
}

// An enumerator value outside the five known lists gives null, which the callers read as an empty
// list.
const std::vector<std::string>* ListOf(const TZuBrowseForm& form, LedgerlensFormListId list)
{
    switch (list) {
    case LEDGERLENS_TITLES: return &form.Titles;
    case LEDGERLENS_TAILS: return &form.Tails;
    case LEDGERLENS_COMMENTS: return &form.Comments;
    case LEDGERLENS_HEADERS: return &form.Headers;
    case LEDGERLENS_MASKS: return &form.Masks;
    }
    return nullptr;
}

// Bounds checks on the grid's current counts. The header rows count in RowCount.
bool IsColumn(const TZuStringGrid& grid, int col) { return col >= 0 && col < grid.ColCount(); }
bool IsRow(const TZuStringGrid& grid, int row) { return row >= 0 && row < grid.RowCount(); }

} // namespace

// The flags are bools, which come back as 0 or 1.
extern "C" int LedgerlensFormValue(const LedgerlensForm* Form, LedgerlensFormValueId Value)
{
    const TZuBrowseForm* form = FormOf(Form);
    if (!form)
        return 0;
    switch (Value) {
    case LEDGERLENS_FROM_QUERY: return form->FromQuery;
    case LEDGERLENS_TOTALS_ON: return form->TotalsOn;
    case LEDGERLENS_FIRST_HEADER: return form->FirstHeader;
    case LEDGERLENS_SKIP_INQUIRY: return form->SkipInquiry;
    case LEDGERLENS_AUTO_PRINTED: return form->AutoPrinted;
    case LEDGERLENS_SHEETS_PER_PAGE: return form->SheetsPerPage;
    }
    return 0;
}

extern "C" int LedgerlensFormText(const LedgerlensForm* Form, LedgerlensFormTextId Text, char* Buffer, int Size)
{
    const TZuBrowseForm* form = FormOf(Form);
    if (!form)
        return CopyText({}, Buffer, Size);
    switch (Text) {
    case LEDGERLENS_DATA_FILE_NAME: return CopyText(form->DataFileName, Buffer, Size);
    case LEDGERLENS_DATA_SEPARATOR: return CopyText(form->DataSeparator, Buffer, Size);
    case LEDGERLENS_QUERY_TEXT: return CopyText(form->QueryText, Buffer, Size);
    case LEDGERLENS_CALL_PROGRAM: return CopyText(form->CallProgram, Buffer, Size);
    }
    return CopyText({}, Buffer, Size);
}

// A null handle and an unknown list both count 0.
extern "C" int LedgerlensFormListCount(const LedgerlensForm* Form, LedgerlensFormListId List)
{
    const TZuBrowseForm* form = FormOf(Form);
    const std::vector<std::string>* list = form ? ListOf(*form, List) : nullptr;
    return list ? static_cast<int>(list->size()) : 0;
}

extern "C" int LedgerlensFormListItem(const LedgerlensForm* Form, LedgerlensFormListId List, int Index, char* Buffer,
                                      int Size)
{
    const TZuBrowseForm* form = FormOf(Form);
    const std::vector<std::string>* list = form ? ListOf(*form, List) : nullptr;
    // Index is checked for a negative value before the cast to size_t, so -1 cannot wrap to a huge
    // index.
    if (!list || Index < 0 || static_cast<std::size_t>(Index) >= list->size())
        return CopyText({}, Buffer, Size);
    return CopyText((*list)[Index], Buffer, Size);
}

extern "C" const LedgerlensGrid* LedgerlensFormGrid(const LedgerlensForm* Form, const char* ComponentName)
{
    const TZuBrowseForm* form = FormOf(Form);
    // Only the grid's own component name matches, compared as text. Any other name, or a null one,
    // gives null.
    if (!form || !ComponentName || std::string_view(ComponentName) != TZuBrowseForm::ZuStringGrid1Name)
        return nullptr;
    return reinterpret_cast<const LedgerlensGrid*>(&form->ZuStringGrid1);
}

extern "C" int LedgerlensGridValue(const LedgerlensGrid* Grid, LedgerlensGridValueId Value)
{
    const TZuStringGrid* grid = GridOf(Grid);
    if (!grid)
        return 0;
    switch (Value) {
    case LEDGERLENS_ROW_COUNT: return grid->RowCount();
    case LEDGERLENS_COL_COUNT: return grid->ColCount();
    case LEDGERLENS_FIXED_ROWS: return grid->FixedRows();
    case LEDGERLENS_FIXED_COLS: return grid->FixedCols();
    case LEDGERLENS_FIXED_COLOR: return grid->FixedColor();
    case LEDGERLENS_CENTER_HEADER: return grid->CenterHeader;
    case LEDGERLENS_HAS_HEADER_FONT: return grid->HasHeaderFont;
    }
    return 0;
}

extern "C" int LedgerlensGridColumnValue(const LedgerlensGrid* Grid, LedgerlensColumnValueId Value, int Col)
{
    const TZuStringGrid* grid = GridOf(Grid);
    if (!grid)
        return 0;
    switch (Value) {
    // Only the width is bounds-checked here. The other settings pass Col on unchecked to the
    // grid's own lookups.
    case LEDGERLENS_COL_WIDTH: return IsColumn(*grid, Col) ? grid->ColWidths(Col) : 0;
    case LEDGERLENS_CELL_LINES: return grid->ColumnLines(Col);
    case LEDGERLENS_CELL_ALIGN: return grid->ColumnAlign(Col);
    case LEDGERLENS_CELL_MERGE: return grid->ColumnMerge(Col);
    case LEDGERLENS_CELL_CLEAR: return grid->ColumnClear(Col);
    case LEDGERLENS_COL_COLOR: return grid->ColumnColor(Col);
    }
    return 0;
}

extern "C" int LedgerlensGridRowHeight(const LedgerlensGrid* Grid, int Row)
{
    const TZuStringGrid* grid = GridOf(Grid);
    // A null grid or a row outside it gives 0.
    return grid && IsRow(*grid, Row) ? grid->RowHeights(Row) : 0;
}

extern "C" int LedgerlensGridCell(const LedgerlensGrid* Grid, int Col, int Row, char* Buffer, int Size)
{
    const TZuStringGrid* grid = GridOf(Grid);
    // Col and Row go to Cells unchecked.
    return CopyText(grid ? grid->Cells(Col, Row) : std::string_view(), Buffer, Size);
}

extern "C" int LedgerlensGridMask(const LedgerlensGrid* Grid, int Col, char* Buffer, int Size)
{
    const TZuStringGrid* grid = GridOf(Grid);
    if (!grid || !IsColumn(*grid, Col))
        return CopyText({}, Buffer, Size);
    // ColMasks may be shorter than the column count. Columns past its end read as having no mask.
    const bool hasMask = static_cast<std::size_t>(Col) < grid->ColMasks.size();
    return CopyText(hasMask ? std::string_view(grid->ColMasks[Col]) : std::string_view(), Buffer, Size);
}

extern "C" int LedgerlensGridRowAttr(const LedgerlensGrid* Grid, int Row, char* Buffer, int Size)
{
    const TZuStringGrid* grid = GridOf(Grid);
    if (!grid || !IsRow(*grid, Row))
        return CopyText({}, Buffer, Size);
    // The attribute is made on demand, so it goes through CopyMadeText and reads as empty if
    // making it fails.
    return CopyMadeText([&] { return grid->GetRowAttr(Row); }, Buffer, Size);
}

extern "C" int LedgerlensGridPicture(const LedgerlensGrid* Grid, int Col, int Row, unsigned char* Buffer, int Size)
{
    const TZuStringGrid* grid = GridOf(Grid);
    const Picture* picture = grid ? grid->CellPicture(Col, Row) : nullptr;
    if (!picture)
        return 0;
    const std::string& bytes = picture->Bytes();
    // A picture larger than an int can count reads as no picture.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return 0; // no size to give
    if (Buffer && Size > 0)
        std::copy_n(bytes.begin(), std::min(bytes.size(), static_cast<std::size_t>(Size)), Buffer);
    return static_cast<int>(bytes.size());
}

extern "C" int LedgerlensGridFont(const LedgerlensGrid* Grid, LedgerlensFontId Font, LedgerlensFontStyle* Style,
                                  char* Name, int Size)
{
    const TZuStringGrid* grid = GridOf(Grid);
    // A null grid zeroes the style and gives the empty name.
    if (!grid) {
        if (Style)
            *Style = {};
        return CopyText({}, Name, Size);
    }
    // Headers without a font of their own are drawn in the grid's.
    const TFont& font = Font == LEDGERLENS_HEADER_FONT && grid->HasHeaderFont ? grid->HeaderFont : grid->Font();
    if (Style)
        *Style = {.Size = font.Size, .Bold = font.Bold, .Italic = font.Italic, .Underline = font.Underline,
                  .Color = font.Color};
    return CopyText(font.Name, Name, Size);
}
