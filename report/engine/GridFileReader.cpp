#include "GridFileReader.h"

#include "GridFileFormat.h"
#include "TextFile.h"
#include "WindowsPath.h"
#include "ZuLib.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

namespace Tag = GridFile::Tag;
// Where the report's reading differs from the loader's.
constexpr const GridFile::Reading& Reading = GridFile::ReportReading;

// The report window's pixels per inch: the grid file's unit.
constexpr int kWindowPixelsPerInch = 96;
constexpr int kLeastMergeLeft = 5;
// Font sizes the platform can draw.
constexpr int kLeastFontSize = 1;
constexpr int kMostFontSize = 409;

// The window's own font, which its grids and list boxes start with: "굴림체" at 11 pixels.
TFont WindowFont()
{
    TFont font;
    font.Name = GulimChe;
    font.Size = 8;
    return font;
}

int SaturatedInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A declared count, read as NumTextToInt reads a number but kept whole, so that a count beyond
// 32 bits is refused rather than wrapped.
double WholeNumber(std::string_view field) { return std::trunc(TextToFloat(NumberText(field))); }

enum class Context { None, Grid, List };

// The reader's state while one file is read: the dispatch of each line.
class GridFileLoader {
public:
    GridFileLoader(Report& report, const GridFileProgress& progress, std::uintmax_t fileBytes)
        : report_(report), progress_(progress), fileBytes_(fileBytes), fields_(Reading.LineFields)
    {
    }

    void ReadLine(std::string_view line);
    // What the line being read is, for an error's message.
    std::string Where() const { return inDataRow_ ? "data row" : fields_[0].substr(0, 40); }

private:
    std::string_view F(int k) const { return k < count_ ? std::string_view(fields_[k]) : std::string_view(); }
    int Int(int k) const { return NumTextToInt(F(k)); }
    ReportObject* Current() { return report_.Objects.empty() ? nullptr : &report_.Objects.back(); }
    TStringGrid& Grid() { return *report_.Objects.back().Grid; }

    void SetMergeFile(std::string_view name);
    void ReadTitles();
    // A new section, within GridFile::MaxSections.
    void CountObject() const;
    void BeginGrid();
    void BeginList();
    void SetFont(TFont& font, bool clearStyles) const;
    void ReadFixed();
    // The grid's column count, within what the file's grids may hold together.
    void SetColumnCount(int count);
    void ReadColWidths();
    void ReadColumnValues(ColumnValues& values) const;
    void ReadRowAttrs();
    void ReadDataRow();

    Report& report_;
    const GridFileProgress& progress_;
    std::uintmax_t fileBytes_; // each row attribute takes at least one of them
    std::vector<std::string> fields_;
    int count_ = 0;
    bool inDataRow_ = false;
    Context context_ = Context::None;
    // Rows declared by the file's grid sections so far. The current grid: the next data row, the rows
    // written since it began, row attributes read and the progress position.
    std::int64_t rowsDeclared_ = 0;
    std::int64_t columnsDeclared_ = 0; // the columns of the file's grids together
    int nextRow_ = 0;
    int rowsWritten_ = 0;
    int widestRow_ = 0; // the most cells a row of the grid holds
    std::size_t rowAttrsRead_ = 0;
    int progressPosition_ = 0;
    std::vector<std::string> workList_;
};

void GridFileLoader::ReadLine(std::string_view line)
{
    count_ = SplitBySeparator(line, GridFile::FieldSeparator, fields_);
    const std::string_view tag = F(0);
    inDataRow_ = false;

    if (context_ == Context::List && !GridFile::IsListSectionRecord(tag)) {
        Current()->List->Lines.emplace_back(line);
    } else if (tag == Tag::MergeFile) {
        SetMergeFile(F(1));
    } else if (tag == Tag::ReportOptions) {
    } else if (tag == Tag::Sheets) {
        report_.SheetsPerPage = Int(1);
    } else if (tag == Tag::FirstHeader) {
        report_.FirstHeader = true;
    } else if (tag == Tag::Titles) {
        ReadTitles();
    } else if (tag == Tag::BeginGrid) {
        BeginGrid();
    } else if (tag == Tag::BeginListBox) {
        BeginList();
    } else if (tag == Tag::End) {
        if (context_ == Context::Grid)
            Grid().SetRedraw(true);
        context_ = Context::None;
    } else if (tag == Tag::Font && context_ == Context::Grid) {
        TFont font = Grid().Font();
        SetFont(font, true);
        Grid().SetFont(font);
        Grid().SetCanvasFont(font);
        Current()->HeaderFont = font;
    } else if (tag == Tag::Font && context_ == Context::List) {
        SetFont(Current()->List->Font, false);
    } else if (tag == Tag::Font) {
    } else if (tag == Tag::Position) {
        if (ReportObject* object = Current())
            object->Position = Int(1);
    } else if (context_ != Context::Grid) {
    } else if (tag == Tag::Fixed) {
        ReadFixed();
    } else if (tag == Tag::Masks && !Reading.ReadsMasks) {
    } else if (tag == Tag::ColWidths) {
        ReadColWidths();
    } else if (tag == Tag::CellLines) {
        ReadColumnValues(Current()->CellLines);
    } else if (tag == Tag::LinesType) {
        Current()->LinesType = Int(1);
    } else if (tag == Tag::CenterHeader) {
        Current()->CenterHeader = Int(1);
    } else if (tag == Tag::HeaderFont) {
        SetFont(Current()->HeaderFont, false);
    } else if (tag == Tag::CellAligns) {
        ReadColumnValues(Current()->CellAligns);
    } else if (tag == Tag::CellMerges) {
        ReadColumnValues(Current()->CellMerges);
    } else if (tag == Tag::CellClears) {
        ReadColumnValues(Current()->CellClears);
    } else if (tag == Tag::ColColors) {
        ReadColumnValues(Current()->ColColors);
    } else if (tag == Tag::RowAttrs) {
        ReadRowAttrs();
    } else {
        static_assert(Reading.TagLikeRowsAreData, "every other line is a data row, whatever its first cell");
        inDataRow_ = true;
        ReadDataRow();
    }
}

// An empty name names no file, so it leaves the report out of merge mode.
void GridFileLoader::SetMergeFile(std::string_view name)
{
    report_.MergeFileName = name;
    report_.HasMergeFile = !name.empty();
}

void GridFileLoader::ReadTitles()
{
    report_.Titles.assign(fields_.begin() + 1, fields_.begin() + std::max(count_, 1));
    report_.Titles.emplace_back();
    for (int k = 1; k < count_; ++k)
        if (Reading.MergeFileInTitles && F(k) == Tag::MergeFile)
            SetMergeFile(F(k + 1)); // empty past the line's last field
}

void GridFileLoader::CountObject() const
{
    if (report_.ObjectCount() >= GridFile::MaxSections)
        throw std::length_error("More than " + std::to_string(GridFile::MaxSections) + " grid and list sections");
}

void GridFileLoader::BeginGrid()
{
    static_assert(Reading.GridPerSection, "each grid section is an object of its own");
    CountObject();
    const double rows = WholeNumber(F(1));
    if (rows > GridFile::MaxRowsInAll)
        throw std::length_error("Row count " + std::string(F(1)) + " is more than " +
                                std::to_string(GridFile::MaxRowsInAll));
    const int rowCount = rows > 0 ? static_cast<int>(rows) : 0;
    // Many sections could hold more together than memory can.
    rowsDeclared_ += rowCount;
    if (rowsDeclared_ > GridFile::MaxRowsInAll)
        throw std::length_error("Row count " + std::string(F(1)) + " makes more than " +
                                std::to_string(GridFile::MaxRowsInAll) + " rows in the file");

    context_ = Context::Grid;
    ReportObject& object = report_.Objects.emplace_back();
    object.Kind = ReportObjectKind::Grid;
    object.Grid = std::make_unique<TStringGrid>();
    object.Grid->SetFont(WindowFont());
    object.Grid->SetCanvasFont(WindowFont());
    object.Grid->SetRowCount(rowCount);
    object.Grid->SetRedraw(false);
    columnsDeclared_ += object.Grid->ColCount();
    nextRow_ = 0;
    rowsWritten_ = 0;
    widestRow_ = 0;
    rowAttrsRead_ = 0;
    progressPosition_ = 0;
    if (progress_)
        progress_(object.Grid->RowCount(), 0);
}

void GridFileLoader::BeginList()
{
    static_assert(Reading.ListSections, "a list section is an object of its own");
    CountObject();
    context_ = Context::List;
    ReportObject& object = report_.Objects.emplace_back();
    object.Kind = ReportObjectKind::List;
    object.List = std::make_unique<ReportList>();
    object.List->Font = WindowFont();
}

// The styles of the record are added to those the font has, unless ClearStyles empties them first.
void GridFileLoader::SetFont(TFont& font, bool clearStyles) const
{
    namespace Field = GridFile::FontField;
    font.Name = F(Field::Name);
    font.Size = std::clamp(Int(Field::Size), kLeastFontSize, kMostFontSize);
    if (Reading.FixedPitchFonts)
        font.Pitch = TFontPitch::Fixed;
    if (clearStyles)
        font.Bold = font.Italic = font.Underline = false;
    const GridFile::FontStyle style = GridFile::ReadFontStyle(F(Field::Bold), F(Field::Styles));
    font.Bold = font.Bold || style.Bold;
    font.Italic = font.Italic || style.Italic;
    font.Underline = font.Underline || style.Underline;
    font.Color = Int(Field::Colour);
}

void GridFileLoader::ReadFixed()
{
    TStringGrid& grid = Grid();
    nextRow_ = 0;
    grid.SetFixedColor(Int(1));
    const double fixedRows = WholeNumber(F(2));
    if (fixedRows > 0) {
        if (fixedRows >= grid.RowCount())
            throw EInvalidGridOperation("Fixed row count must be less than row count");
        grid.SetFixedRows(static_cast<int>(fixedRows));
    }
    const double fixedCols = WholeNumber(F(3));
    if (fixedCols > 0) {
        if (fixedCols + 1 > GridFile::MaxGridColumns)
            throw std::length_error("Column count " + std::string(F(3)) + " + 1 is more than " +
                                    std::to_string(GridFile::MaxGridColumns));
        SetColumnCount(static_cast<int>(fixedCols) + 1);
        grid.SetFixedCols(static_cast<int>(fixedCols));
    } else {
        SetColumnCount(1);
    }
}

void GridFileLoader::SetColumnCount(int count)
{
    TStringGrid& grid = Grid();
    columnsDeclared_ += std::max(count, 1) - grid.ColCount();
    if (columnsDeclared_ > GridFile::MaxColumnsInAll)
        throw std::length_error("Column count " + std::to_string(count) + " makes more than " +
                                std::to_string(GridFile::MaxColumnsInAll) + " columns in the file");
    grid.SetColCount(count);
}

void GridFileLoader::ReadColWidths()
{
    TStringGrid& grid = Grid();
    SetColumnCount(count_ - 1);
    for (int k = 1; k < count_; ++k)
        grid.SetColWidths(k - 1, GridFile::ReadWidth(Int(k)));
}

// Values for the columns beyond the kept ones are not read.
void GridFileLoader::ReadColumnValues(ColumnValues& values) const
{
    const int last = std::min(count_ - 1, ReportColumnSlots);
    for (int k = 1; k <= last; ++k)
        values[k - 1] = Int(k);
}

// Attributes follow one another over the lines; the list ends with the last one read. Rows not given
// one read an empty attribute, and attributes beyond the grid's rows belong to no row: neither is kept.
void GridFileLoader::ReadRowAttrs()
{
    std::vector<std::string>& attrs = Current()->RowAttrs;
    const auto rows = static_cast<std::size_t>(Grid().RowCount());
    // Room for as many as can still come, at once: a writer gives every row its attribute, and growing
    // by doubling would hold the old and the new room together.
    if (attrs.capacity() == 0)
        attrs.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(rows, fileBytes_)));
    for (int k = 1; k < count_; ++k) {
        ++rowAttrsRead_;
        attrs.resize(std::min(rowAttrsRead_, rows));
        if (rowAttrsRead_ <= rows)
            attrs.back() = F(k);
    }
}

// Cells from column 0, then the row's height. A row written before (after "<FIXED>" restarted the rows)
// loses the cells this row does not give.
void GridFileLoader::ReadDataRow()
{
    TStringGrid& grid = Grid();
    const int row = nextRow_++;
    workList_.assign(fields_.begin(), fields_.begin() + (count_ - 1));
    const int given = static_cast<int>(workList_.size());
    if (row < rowsWritten_ && given < widestRow_)
        workList_.resize(static_cast<std::size_t>(widestRow_));
    grid.WriteRow(row, workList_);
    rowsWritten_ = std::max(rowsWritten_, row + 1);
    widestRow_ = std::max(widestRow_, given);
    grid.SetRowHeights(row, Int(count_ - 1));
    if (progress_)
        progress_(grid.RowCount(), ++progressPosition_);
}

// What a fault in a line says: the want of memory in words of its own.
std::string Cause(const std::exception& fault)
{
    return dynamic_cast<const std::bad_alloc*>(&fault) ? std::string(NotEnoughMemory) : std::string(fault.what());
}

} // namespace

GridFileError::GridFileError(const std::string& cause, const std::filesystem::path& file, long long line,
                             const std::string& where)
    : std::runtime_error(cause + " (\"" + FileNameText(file) + "\", line " + std::to_string(line) +
                         (where.empty() ? std::string() : ", " + where) + ")"),
      file_(file), line_(line)
{
}

bool LoadGridFile(Report& report, const std::filesystem::path& file, const GridFileProgress& progress,
                  const std::function<void(const std::string&)>& showMessage)
{
    const int sheetsPerPage = report.SheetsPerPage;
    report = Report();
    report.SheetsPerPage = sheetsPerPage;

    // A name that is not there is no report; anything else that is no regular file (a folder, a FIFO,
    // a device, a loop of links) is refused by the reader without waiting on it.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return false;

    TextLineReader reader(file, LineRules::Grid);
    GridFileLoader loader(report, progress, std::filesystem::file_size(file, error));
    long long lineNumber = 0;
    std::string_view line;
    while (reader.NextLine(line)) {
        ++lineNumber;
        try {
            loader.ReadLine(line);
        } catch (const std::exception& fault) {
            throw GridFileError(Cause(fault), file, lineNumber, loader.Where());
        }
    }
    if (report.SheetsPerPage != 1 && report.SheetsPerPage != 2 && report.SheetsPerPage != 4)
        report.SheetsPerPage = 1;
    // A report prints the columns it keeps values for.
    int gridNumber = 0;
    for (const ReportObject& object : report.Objects) {
        if (object.Kind != ReportObjectKind::Grid)
            continue;
        ++gridNumber;
        if (object.Grid->ColCount() > ReportColumnSlots && showMessage)
            showMessage("Grid " + std::to_string(gridNumber) + " has more than " + std::to_string(ReportColumnSlots) +
                        " columns: only its first " + std::to_string(ReportColumnSlots) + " are printed.");
    }
    return true;
}

int GridWidth(const TStringGrid& grid)
{
    std::int64_t width = grid.GridLineWidth();
    for (int col = 0; col < grid.ColCount(); ++col)
        width += std::max(grid.ColWidths(col), 0);
    return SaturatedInt(width);
}

void SizeObjectArrays(Report& report)
{
    for (ReportObject& object : report.Objects)
        object.Width = object.Kind == ReportObjectKind::Grid ? GridWidth(*object.Grid) : 0;
}

void ReadMergeFile(Report& report)
{
    if (!report.HasMergeFile)
        return;
    const std::filesystem::path file = ResolvePath(report.MergeFileName);
    TextLineReader reader(file);
    std::vector<std::string> fields(Reading.LineFields); // a base-sheet line splits as a grid file's line
    std::string_view line;
    long long lineNumber = 0;
    MergeSheet& sheet = report.Merge;
    while (reader.NextLine(line)) {
        ++lineNumber;
        try {
            if (StartsWith(line, "<FLD") || StartsWith(line, "<SHP")) {
                report.MergeItems.emplace_back(line);
            } else if (StartsWith(line, "<BASESHEET")) {
                SplitBySeparator(line, "^", fields);
                sheet.BaseSheetFile = fields[1];
                sheet.MergeLandscape = fields[2] == "LAND" ? 1 : 0;
                sheet.MergeCols = NumTextToInt(fields[4]);
                sheet.MergeRows = NumTextToInt(fields[5]);
                sheet.MergeTop = NumTextToInt(fields[6]);
                sheet.MergeLeft = NumTextToInt(fields[7]);
                sheet.ShowBaseSheet = fields[9] != "WITHOUT";
                sheet.BaseSheetLine = lineNumber;
            } else {
                continue;
            }
            // Every item is drawn in every tile of a page: their product is what one page costs.
            const long long tiles = sheet.MergeCols > 0 && sheet.MergeRows > 0
                                        ? std::min<long long>(1LL * sheet.MergeCols * sheet.MergeRows, MaxMergeTiles)
                                        : 1;
            const auto items = static_cast<long long>(report.MergeItems.size());
            if (items * tiles > MaxMergeItemTiles)
                throw std::length_error("Too much to draw on one page: " + std::to_string(items) +
                                        " fields and shapes times " + std::to_string(tiles) + " tiles is more than " +
                                        std::to_string(MaxMergeItemTiles));
        } catch (const std::exception& fault) {
            throw GridFileError(Cause(fault), file, lineNumber, std::string(line.substr(0, line.find('^'))).substr(0, 40));
        }
    }
}

PrinterProbe ProbePrinter(Printer* printer, MergeSheet& merge,
                          const std::function<void(const std::string&)>& showMessage)
{
    if (printer == nullptr)
        throw EPrinter("There is no default printer currently selected");
    PrinterProbe probe;
    merge.MergeLeft = kLeastMergeLeft;
    try {
        probe.PageHeightBase = printer->PageHeight();
        probe.PageWidthBase = printer->PageWidth();
        // A page without extent cannot be laid out.
        if (probe.PageHeightBase <= 0 || probe.PageWidthBase <= 0)
            throw EPrinter("empty page");
    } catch (const EPrinter&) {
        probe = PrinterProbe();
        probe.PrinterError = true;
        if (showMessage)
            showMessage("Printer Error");
        return probe;
    }
    probe.RatioX = std::max(printer->PixelsPerInchX() / kWindowPixelsPerInch, 1);
    probe.RatioY = std::max(printer->PixelsPerInchY() / kWindowPixelsPerInch, 1);
    try {
        merge.MergeLeft = static_cast<int>(std::trunc(printer->PhysicalOffsetX() / probe.RatioX));
    } catch (const EPrinter&) {
        merge.MergeLeft = kLeastMergeLeft;
    }
    merge.MergeLeft = std::max(merge.MergeLeft, kLeastMergeLeft);
    return probe;
}
