/*
 * Reads a grid text file, one line at a time, into a LoaderGrid that is later written into a
 * sheet. LoadGridFile clears the grid's lists and feeds each line to a Reader. The Reader splits
 * the line with Fields, dispatches on the first field as a tag, and either updates the titles,
 * size, font, fixed rows and columns, widths, spans, alignments and masks, or writes a data row.
 * Only lines between a begin-grid tag and an end tag count. Finish then widens spanned columns and
 * refreshes the grid. Size checks throw LoaderGridError before the grid grows past the loader's
 * limits.
 */
#include "LoaderGrid.h"

#include "Automation.h"
#include "FileError.h"
#include "TextFile.h"
#include "ZuLib.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

namespace {

namespace Tag = GridFile::Tag;
// Where the loader's reading differs from the report's.
constexpr const GridFile::Reading& Reading = GridFile::LoaderReading;
// Fixed-column counts are checked against MaxGridColumns alone, which this check ties to the
// sheet's column limit.
static_assert(GridFile::MaxGridColumns <= kSheetMaxCols, "the grid goes into one sheet");

// A memo cell's marker with the line separator after it: the workbook cell shows the lines alone.
const std::string kMemoMarker = std::string(CellMarkers::Memo) + GridFile::CellLineSeparator;

// Says whether the lines that follow belong to an open grid section.
enum class Section { None, Grid };

// The fields of one line, viewed in it; fields past the last read empty.
class Fields {
public:
    void Split(std::string_view line)
    {
        const auto carets = std::count(line.begin(), line.end(), GridFile::FieldSeparator[0]);
        // A line with k carets has k+1 fields, so it is refused once it holds more than LineFields
        // fields: a LineFields of 10 allows 9 carets. slots_ is then sized to the exact count
        // before the split fills it.
        if (carets >= Reading.LineFields)
            throw LoaderGridError("the line has " + std::to_string(carets + 1) + " fields, more than " +
                                std::to_string(Reading.LineFields));
        slots_.resize(static_cast<std::size_t>(carets + 1));
        count_ = SplitBySeparator(line, GridFile::FieldSeparator, slots_);
    }
    int Count() const { return count_; }
    // An index past Count reads as an empty view, so records shorter than expected give blanks,
    // and Int gives whatever NumTextToInt makes of empty text.
    std::string_view operator[](int k) const { return k < count_ ? slots_[static_cast<std::size_t>(k)] : std::string_view(); }
    int Int(int k) const { return NumTextToInt((*this)[k]); }

private:
    std::vector<std::string_view> slots_;
    int count_ = 0;
};

std::string_view AlignLetter(int code)
{
    // Code 2 gives centre and 3 gives right; every other code, 0 and 1 included, gives left.
    switch (code) {
    case 2: return "C";
    case 3: return "R";
    default: return "L";
    }
}

// A cell as the workbook shows it: the memo marker gone, grave accents made line feeds. Text's room is
// reused.
void CellText(std::string_view field, std::string& text)
{
    static_assert(!Reading.CellLinesAsMarks, "a workbook cell shows its lines, not their marks");
    text.assign(field);
    // Every occurrence of the marker is erased. The search resumes at the same spot because the
    // text after it has moved up.
    for (std::size_t at = 0; (at = text.find(kMemoMarker, at)) != std::string::npos;)
        text.erase(at, kMemoMarker.size());
    std::replace(text.begin(), text.end(), GridFile::CellLineSeparator, '\n');
}

class Reader {
public:
    Reader(LoaderGrid& grid, IntakeProgress* progress) : g_(grid), grid_(grid.StringGrid1), progress_(progress) {}

    void Line(std::string_view text)
    {
        // Shade markers are stripped from the whole line before it is split. unshaded_ owns the
        // new text, so the field views stay valid until the next line.
        if (!Reading.ShadeMarkersInCells && text.find(CellMarkers::Shade) != std::string_view::npos) {
            unshaded_ = ReplaceAllText(text, CellMarkers::Shade, "");
            text = unshaded_;
        }
        f_.Split(text);
        const std::string_view tag = f_[0];
        const int n = f_.Count();
        if (tag == Tag::Titles) {
            static_assert(!Reading.MergeFileInTitles, "every item is a title");
            // n counts the tag plus the titles, which equals the number of titles once the empty
            // one is appended below.
            CheckExtent(n, grid_.RowCount(), grid_.ColCount());
            g_.Titles.clear();
            for (int i = 1; i < n; ++i)
                g_.Titles.emplace_back(f_[i]);
            g_.Titles.emplace_back();
        } else if (tag == Tag::BeginGrid) {
            static_assert(!Reading.GridPerSection, "every section fills the one grid again from row 0");
            // A missing or zero row count becomes 1. Redraw stays off until the section's end tag,
            // and dataRow_ restarts so each section fills the grid from row 0.
            const int rows = std::max(1, f_.Int(1));
            CheckExtent(static_cast<int>(g_.Titles.size()), rows, grid_.ColCount());
            section_ = Section::Grid;
            grid_.SetRowCount(rows);
            dataRow_ = 0;
            grid_.SetRedraw(false);
            if (progress_)
                progress_->SectionBegun(grid_.RowCount());
        } else if (tag == Tag::BeginListBox && !Reading.ListSections) {
            // A list section is not entered: its lines after an "<END>" fall outside any section.
        } else if (tag == Tag::End) {
            // Redraw resumes only if a grid section was open; an end tag always closes the
            // section.
            if (section_ == Section::Grid)
                grid_.SetRedraw(true);
            section_ = Section::None;
        } else if (section_ != Section::Grid) {
            // Outside a grid section every line is passed over.
        } else if (!Reading.ReadsPrintRecords && GridFile::IsPrintRecord(tag)) {
        } else if (tag == Tag::Font) {
            namespace Field = GridFile::FontField;
            static_assert(!Reading.FixedPitchFonts, "the font keeps its pitch");
            TFont font = grid_.Font();
            font.Name = std::string(f_[Field::Name]);
            font.Size = f_.Int(Field::Size);
            const GridFile::FontStyle style = GridFile::ReadFontStyle(f_[Field::Bold], f_[Field::Styles]);
            font.Bold = style.Bold;
            font.Italic = style.Italic;
            font.Underline = style.Underline;
            const int colour = f_.Int(Field::Colour);
            font.Color = colour != 0 ? colour : clBlack;
            grid_.SetFont(font);
        } else if (tag == Tag::Fixed) {
            // Data rows after a Fixed record start again at row 0.
            dataRow_ = 0;
            grid_.SetFixedColor(f_.Int(1));
            const int fixedRows = f_.Int(2);
            const int fixedCols = f_.Int(3);
            if (fixedRows > 0)
                grid_.SetFixedRows(fixedRows);
            if (fixedCols > 0) {
                // Refusing a count at or above the limit keeps fixedCols + 1 within
                // MaxGridColumns.
                if (fixedCols >= GridFile::MaxGridColumns)
                    throw LoaderGridError(std::to_string(fixedCols) + " fixed columns make more columns than a sheet's " +
                                        std::to_string(GridFile::MaxGridColumns));
                CheckExtent(static_cast<int>(g_.Titles.size()), grid_.RowCount(), fixedCols + 1);
                grid_.SetColCount(fixedCols + 1);
                grid_.SetFixedCols(fixedCols);
            } else {
                // With no fixed columns the grid keeps a single column.
                grid_.SetColCount(1);
            }
        } else if (tag == Tag::ColWidths) {
            CheckExtent(static_cast<int>(g_.Titles.size()), grid_.RowCount(), n - 1);
            // The number of width fields (n - 1) sets the column count.
            grid_.SetColCount(n - 1);
            for (int i = 1; i < n; ++i)
                grid_.SetColWidths(i - 1, GridFile::ReadWidth(f_.Int(i)));
        } else if (tag == Tag::CellLines) {
            // The list is sized n, one longer than its entries; the extra slot stays 0.
            g_.CellLines.assign(static_cast<std::size_t>(n), 0);
            for (int i = 1; i < n; ++i)
                g_.CellLines[i - 1] = f_.Int(i);
        } else if (tag == Tag::CellAligns && Reading.AlignLetters) {
            // Codes 1, 2 and 3 give "ALIGN:^L^C^R", which also replaces Hint.
            g_.AlignHint = "ALIGN:";
            g_.Aligns.assign(static_cast<std::size_t>(n), std::string());
            for (int i = 1; i < n; ++i) {
                const std::string_view letter = AlignLetter(f_.Int(i));
                g_.Aligns[i - 1] = letter;
                g_.AlignHint += "^";
                g_.AlignHint += letter;
            }
            g_.Hint = g_.AlignHint;
        } else if (tag == Tag::Masks && Reading.ReadsMasks) {
            g_.Masks.assign(static_cast<std::size_t>(n), std::string());
            for (int i = 1; i < n; ++i)
                g_.Masks[i - 1] = std::string(f_[i]);
        } else if (tag.starts_with('<') && !Reading.TagLikeRowsAreData) {
            // Every other record, and a data row whose first cell begins with "<".
        } else {
            // Any other line inside a grid section, including one with no known tag, is a data
            // row.
            DataRow(n);
        }
    }

    void Finish()
    {
        static_assert(Reading.SpannedColumnsShareWidth, "a spanned column is as wide as its first");
        // Spanned columns take the width of their logical column's first grid column. A hidden column
        // (width 0 or less) shows nothing beside its owner, so it stays hidden; nor does a hidden owner
        // hide a column that is shown.
        const int cols = grid_.ColCount();
        // Spans are padded with 0 or cut to the column count; a 0 span advances as 1 (see below).
        g_.CellLines.resize(static_cast<std::size_t>(cols), 0);
        long long c = 0;
        // With 5 columns and spans {2,0,3,0,0}: owner 0 gives column 1 its width and c becomes 2.
        // Span 0 changes nothing and c becomes 3. Owner 3 spans up to 5, clamped to 4, so column 4
        // takes its width, and c reaches 6, which stops the loop.
        for (const int span : g_.CellLines) {
            if (c >= cols)
                break;
            const int owner = static_cast<int>(c);
            const long long last = std::min<long long>(c + span - 1, cols - 1);
            for (int k = owner + 1; k <= last; ++k)
                if (grid_.ColWidths(k) > 0 && grid_.ColWidths(owner) > 0)
                    grid_.SetColWidths(k, grid_.ColWidths(owner));
            c += std::max(span, 1);
        }
        grid_.SetCanvasFont(grid_.Font());
        grid_.Refresh();
    }

private:
    // Every row of the sheet is written with a cell in every column, so the cells bound the work too.
    void CheckExtent(int titles, int rows, int cols)
    {
        // The sums are in long long so that rows times columns cannot overflow int.
        const long long sheetRows = static_cast<long long>(titles) + rows;
        if (sheetRows > kLoaderMaxRows)
            throw LoaderGridError(std::to_string(titles) + " title rows and " + std::to_string(rows) +
                                " grid rows are more than a sheet's " + std::to_string(kLoaderMaxRows) + " rows");
        if (sheetRows * cols > kLoaderMaxCells)
            throw LoaderGridError(std::to_string(sheetRows) + " rows of " + std::to_string(cols) +
                                " columns are more than the " + std::to_string(kLoaderMaxCells) +
                                " cells the loader writes");
    }

    void DataRow(int n)
    {
        const int row = dataRow_++;
        // dataRow_ still advances before a row past the section's size throws.
        if (row >= grid_.RowCount())
            throw LoaderGridError("a data row past the section's " + std::to_string(grid_.RowCount()) + " rows");
        // The tag field is a data row's first cell, and the last field is the row height, so
        // fields 0 .. n-2 are the cells.
        cells_.resize(static_cast<std::size_t>(n - 1));
        for (int i = 0; i + 1 < n; ++i)
            CellText(f_[i], cells_[static_cast<std::size_t>(i)]);
        grid_.WriteRow(row, cells_);
        grid_.SetRowHeights(row, f_.Int(n - 1));
        if (progress_)
            progress_->RowTaken();
    }

    LoaderGrid& g_;
    TStringGrid& grid_;
    IntakeProgress* progress_;
    std::string unshaded_; // a line with its "<R>" markers taken out
    Fields f_;
    std::vector<std::string> cells_;
    Section section_ = Section::None;
    int dataRow_ = 0;
};

} // namespace

void LoadGridFile(const std::filesystem::path& fileName, LoaderGrid& grid, IntakeProgress* progress)
{
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, returns without clearing the grid.
    if (!std::filesystem::exists(fileName, error))
        return;
    grid.Titles.clear();
    grid.Masks.clear();
    grid.CellLines.clear();
    grid.Aligns.clear();
    Reader reader(grid, progress);
    long long lineNumber = 0; // the line being read
    try {
        // One line at a time: the file is never held whole.
        TextLineReader lines(fileName, LineRules::Grid);
        std::string_view line;
        // The comma operator counts each line before it is read, so an error names the line being
        // read.
        while (++lineNumber, lines.NextLine(line))
            reader.Line(line);
    } catch (const FileError& e) {
        // A FileError keeps its own text, while other errors gain the file name and line number.
        throw LoaderGridError(e.what());
    } catch (const std::bad_alloc&) {
        throw LoaderGridError(fileName.string() + ", line " + std::to_string(lineNumber) +
                              ": not enough memory to read the file");
    } catch (const std::exception& e) {
        throw LoaderGridError(fileName.string() + ", line " + std::to_string(lineNumber) + ": " + e.what());
    }
    // Finish runs only when every line has been read without an exception.
    reader.Finish();
}
