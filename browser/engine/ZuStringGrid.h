#pragma once
// Module ZuStringGrid: the browse grid as an engine. TZuStringGrid is the platform's string grid with
// everything the browser keeps beside the cell texts: a display mask and layout codes per column,
// computed columns, a row attribute per row, the pictures of picture cells and the totals engine.
// Rows enter from records (AddFieldsRow) or from a data file (LoadFromTextFile); each value is
// formatted by its column's mask, computed columns are evaluated and total rows are inserted as the
// rows arrive. It knows no widget: repaints and redraw switching go through the grid's observer.
//
// Column numbers outside 0 .. ColCount() - 1 in any list given here are ignored where they would be
// read or written. Errors of the formatting routines (conversion, division by zero) reach the caller.
#include "AliasQuery.h"
#include "BusyCursor.h"
#include "Picture.h"
#include "RecordSource.h"
#include "StringGrid.h"
#include "ThreadQuery.h"
#include "Variant.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A stretch of a computed column's formula and the column whose text follows it (-1: none).
struct FormulaPart {
    std::string Literal;
    int Col = -1;
};

// The picture of one picture cell ("[ftGraphic]"), kept with the row it belongs to.
struct CellImage {
    int Col = 0;
    Picture Image;
};

class TZuStringGrid : public TStringGrid {
public:
    // ---- Column set-up -------------------------------------------------------------------------

    // Gives CellMerges, CellLines, CellAligns, CellClears, ColHasFormula, ColFormulas and ColColors
    // ColCount() entries; kept entries stay, new ones are 0 or empty (CellMerges, CellClears: -1).
    void SizeColumnArrays();
    // Every CellClears entry -1, then CellClears[Cols[i]] := Kinds[i]; installs the drawing; repaints.
    void SetCellClears(std::span<const int> Cols, std::span<const int> Kinds);
    // As SetCellClears for CellMerges; also drops the fixed vertical lines option.
    void SetHeaderMerges(std::span<const int> Cols, std::span<const int> Owners);
    // Every CellLines entry 1, then the given counts; a count n > 1 hides the n - 1 columns after it.
    void SetColumnLines(std::span<const int> Cols, std::span<const int> Lines);
    // Every CellAligns entry 1, then the given codes; installs the drawing; repaints.
    void SetColumnAligns(std::span<const int> Cols, std::span<const int> Aligns);
    void SetColumnFormula(int Col, std::string Formula);
    void SetSkipSingleTotals(bool Value) { SkipSingleTotals = Value; }
    void SetMaskCount(int Count);
    void SetRowColoring(bool Value) { RowColoring = Value; }
    void SetColumnColor(int Col, TColor Color);
    void SetCenterHeader(bool Value) { CenterHeader = Value; }
    void SetHeaderFont(const TFont& Font);
    // Row attributes: empty for data rows, a total-row marker for total rows. Writing one for a row
    // outside the grid raises EInvalidGridOperation; reading gives the attribute trimmed ("" for none).
    void SetRowAttr(int Row, std::string_view Text);
    std::string GetRowAttr(int Row) const;
    void SetColumnMasks(std::span<const std::string> Masks);
    // Column widths from the masks, measured in the canvas font with fixed pitch; "<R>" in a mask
    // colours its column with FixedColor unless it has a colour.
    void SizeColumnsByMasks();
    // The set-up every script starts with: drops the total levels, takes headers and masks, sizes the
    // columns and installs the grid's own drawing (keeping the handler assigned before it).
    void SetupColumns(std::span<const std::string> Headers, std::span<const std::string> Masks);
    void ClearRow(int Row);

    // The grid's draw-cell handler; calls SavedDrawCell after the cell.
    void OwnerDrawCell(TStringGrid& Sender, Canvas& canvas, int ACol, int ARow, const TRect& Rect,
                       TGridDrawState State);

    // ---- Row intake ----------------------------------------------------------------------------

    // Fills row Row from a record (field i, described by Fields[i], to column i: Values[i] is its text,
    // or a picture field's picture bytes), evaluates the computed columns, hands the row to the totals
    // engine; returns the next free row. Picture fields keep their picture with their cell; a memo raises
    // the row to its wrapped lines.
    int AddFieldsRow(int Row, std::span<const FieldDescription> Fields, std::span<const std::string_view> Values);
    // As AddFieldsRow for texts: columns 0 .. LastCol from Values (-1 fills no cell).
    int AddTextRow(int Row, std::span<const std::string_view> Values, int LastCol);
    // Keeps the picture of the cell (Col, Row).
    void AddRowGraphic(int Row, int Col, Picture Image);
    // The picture of a cell, or null.
    const Picture* CellPicture(int Col, int Row) const;
    void CalcRowFormulas(int Row);
    // Loads a data file, one row per line, fields split at a one-character Separator. A missing file
    // loads nothing. A failing line ends the load: the rows before it stay; the error is raised again as a
    // PlacedError naming the file, the line and the column.
    void LoadFromTextFile(std::string_view FileName, std::string_view Separator);

    // ---- Totals --------------------------------------------------------------------------------

    // Summed columns; -v makes column v a count column; a repeated column counts once.
    void SetTotalColumns(std::span<const int> Cols);
    // Appends a level keyed on Keys (none when the first key is -1) with its name and name column.
    void AddTotalLevel(std::span<const int> Keys, int NameCol, std::string Name);
    // Sub-total, total and grand-total levels from the script's name lists of exactly two values
    // (name column, name).
    void SetupTotals(std::span<const int> Cols, std::span<const int> SubKeys, std::span<const int> TotalKeys,
                     std::span<const Variant> SubName, std::span<const Variant> TotalName,
                     std::span<const Variant> GrandName);
    // Breaks levels at the data row just filled, inserting their total rows above it, and adds the row
    // into the sums; returns the row where the data row now stands.
    int AccumulateRow(int Row);
    // Writes the total row of Level at Row; the row at Row moves down one row with its height, picture
    // and attribute.
    void WriteTotalRow(int Level, int Row);
    // Appends the total rows still due after the last data row at Row; returns the next free row.
    int WriteFinalTotals(int Row);

    // ---- The model (read by the drawing, the script interpreter and the query thread) -----------

    // A column's layout codes; a column the lists do not reach has the codes' defaults.
    int ColumnLines(int Col) const { return ColumnCode(CellLines, Col, 1); }
    int ColumnAlign(int Col) const { return ColumnCode(CellAligns, Col, 1); }
    int ColumnMerge(int Col) const { return ColumnCode(CellMerges, Col, -1); }
    int ColumnClear(int Col) const { return ColumnCode(CellClears, Col, -1); }
    TColor ColumnColor(int Col) const { return ColumnCode(ColColors, Col, TColor{0}); }

    std::vector<std::vector<CellImage>> Images; // per row
    std::vector<std::string> ColMasks;
    std::vector<int> CellLines;
    std::vector<int> CellAligns;
    std::vector<int> CellMerges;
    std::vector<int> CellClears;
    bool RowColoring = false;
    bool CenterHeader = false;
    TFont HeaderFont;
    bool HasHeaderFont = false;
    int HeaderCount = 0;
    TDrawCellEvent SavedDrawCell;
    int DrawHooked = 0;
    bool HasMultiLines = false;
    std::vector<TColor> ColColors;
    bool TotalsOn = false;
    bool TotalsStarted = false;
    std::vector<int> ColHasFormula;
    std::vector<std::string> ColFormulas;
    bool HasFormulas = false;
    bool SkipSingleTotals = false;
    std::vector<int> TotalCols;
    std::vector<int> TotalColIsCount;
    int LevelCount = 0;
    std::vector<std::vector<int>> LevelKeys;
    std::vector<int> LevelNameCol;
    std::vector<std::string> LevelNames;
    // Per level: the running sum of each column, then the row count of the level's current group.
    std::vector<std::vector<double>> LevelSums;
    bool QueryRunning = false;
    // The column whose value, formula or sum the row intake works on (-1 before the first): where a
    // failing value stands.
    mutable int IntakeCol = -1;
    // ", column n" (counted from 1) for IntakeCol, or nothing.
    std::string IntakeColumnPlace() const;

private:
    template <typename T>
    static T ColumnCode(const std::vector<T>& list, int col, T fallback)
    {
        return col >= 0 && static_cast<std::size_t>(col) < list.size() ? list[col] : fallback;
    }
    bool IsColumn(int col) const { return col >= 0 && col < ColCount(); }
    // The column's mask; none for a column the masks do not reach.
    const std::string& MaskOf(int col) const
    {
        return col >= 0 && static_cast<std::size_t>(col) < ColMasks.size() ? ColMasks[col] : NoMask;
    }
    static const std::string NoMask;
    void InstallDrawing();
    std::vector<std::string> RowTexts(int row) const;
    void EvaluateFormulas(std::vector<std::string>& cells) const;
    int FinishRow(int Row);
    double TotalValue(int col, int row) const;
    void MoveRowDown(int Row);
    void DropLevels();

    // Only rows with an attribute (total rows) have an entry, in the order of their rows.
    struct RowAttr {
        int Row;
        std::string Text;
    };
    std::vector<RowAttr> rowAttrs_;
    // The index of the first entry for Row or a row after it.
    std::size_t RowAttrIndex(int Row) const;
    // Room the intake reuses from row to row: a row's texts, a computed column's expression.
    std::vector<std::string> rowCells_;
    mutable std::string expression_;
    // Each computed column's formula as taken apart for the row length it was last used with.
    struct SplitFormula {
        std::string Formula;
        std::size_t Columns = 0;
        std::vector<FormulaPart> Parts;
    };
    mutable std::vector<SplitFormula> splitFormulas_;
    const std::vector<FormulaPart>& FormulaParts(std::size_t col, std::size_t columns) const;
    double FormulaValue(const std::vector<FormulaPart>& parts, const std::vector<std::string>& cells) const;

    // ---- Query (ZuStringGridQuery.cpp) ---------------------------------------------------------
    // Main thread only (the application's thread). The worker's steps run there from the event loop,
    // or inside QueryFinished(true) and WaitForQuery, which never block while a step is due.
public:
    // Starts a worker that fills the grid from its first data row with the result of SQL on the
    // database alias DatabaseName, under the busy cursor. False, changing nothing, while this grid's
    // query runs.
    bool StartQuery(std::string_view SQL, std::string_view DatabaseName);
    // Without Stop: whether no query of this grid runs. With Stop: asks a running worker to stop (a
    // fetch under way ends after the record being read), waits until its notice has run; true.
    bool QueryFinished(bool Stop);
    // Waits until a running worker has delivered every record and ended, without asking it to stop
    // (Print and Excel show all rows).
    void WaitForQuery();
    // The worker's termination notice: QueryRunning off, the cursor back, repaint.
    void QueryThreadDone(TThreadQuery& Sender);
    // The columns of a result when the script gave no headers: one per field, headed by its name and
    // aligned and masked by its kind; FirstRecord gives samples (may be empty). Totals the script set
    // up stay in force.
    void SetupDefaultColumns(std::span<const FieldDescription> Fields, std::span<const FieldValue> FirstRecord);
    // From the event loop: runs the worker's step that is due; frees the worker after its notice.
    void RunQueryHandOvers();

    // How the worker opens its query; tests give their own.
    TQueryOpener QueryOpener = OpenAliasQuery;
    // Shows the error that ended a fetch early, once the worker is gone; unset, it goes to stderr.
    std::function<void(std::exception_ptr Error)> OnQueryError;
    // Shown while this grid's query runs.
    std::optional<BusyCursor> SavedCursor;
    std::unique_ptr<TThreadQuery> QueryThread;

private:
    void ReleaseQueryThread();
};

// Fills the box (X, Y, Width, Height) with the canvas brush and stretches Graphic into its top-left
// part, as large as fits with its aspect ratio kept. A box or picture without width or height is only
// filled.
void DrawGraphicFit(Canvas& canvas, int X, int Y, int Width, int Height, const Picture& Graphic);
