/*
 * Forwards each ScriptGrid operation to the TZuStringGrid it holds by reference, one call apiece
 * with the same arguments, so the command-script interpreter works only against the ScriptGrid
 * interface. CanvasTakesFont is the one call that does more than pass its arguments on: it reads
 * the grid's current font and hands it to the grid's own canvas. Nothing is kept between calls;
 * every result, such as Font or CanvasTextHeight, comes straight from the grid at the time of the
 * call.
 */
#include "ScriptGridOnZuStringGrid.h"

bool ScriptGridOnZuStringGrid::QueryFinished(bool Stop) { return grid_.QueryFinished(Stop); }
void ScriptGridOnZuStringGrid::SetCtl3D(bool on) { grid_.SetCtl3D(on); }
void ScriptGridOnZuStringGrid::SetFixedColor(TColor colour) { grid_.SetFixedColor(colour); }
TFont ScriptGridOnZuStringGrid::Font() const { return grid_.Font(); }
void ScriptGridOnZuStringGrid::SetFont(const TFont& font) { grid_.SetFont(font); }
void ScriptGridOnZuStringGrid::SetDefaultRowHeight(int height) { grid_.SetDefaultRowHeight(height); }
void ScriptGridOnZuStringGrid::SetRowCount(int count) { grid_.SetRowCount(count); }
void ScriptGridOnZuStringGrid::SetColCount(int count) { grid_.SetColCount(count); }
void ScriptGridOnZuStringGrid::SetRowHeights(int row, int height) { grid_.SetRowHeights(row, height); }
// The font is read when this runs, so the canvas gets whatever the last SetFont left; the
// interpreter calls it only after all lines are read, once every font tag has been applied.
void ScriptGridOnZuStringGrid::CanvasTakesFont() { grid_.SetCanvasFont(grid_.Font()); }
// The interpreter asks for this after CanvasTakesFont, so the height is measured once the canvas
// has the grid's final font.
int ScriptGridOnZuStringGrid::CanvasTextHeight(std::string_view text) const { return grid_.CanvasTextHeight(text); }
void ScriptGridOnZuStringGrid::SetCenterHeader(bool value) { grid_.SetCenterHeader(value); }
void ScriptGridOnZuStringGrid::SetHeaderFont(const TFont& font) { grid_.SetHeaderFont(font); }
// The spans only view the caller's vectors, which stay alive until the call returns.
void ScriptGridOnZuStringGrid::SetupColumns(std::span<const std::string> headers, std::span<const std::string> masks)
{
    grid_.SetupColumns(headers, masks);
}
void ScriptGridOnZuStringGrid::SetRowColoring(bool value) { grid_.SetRowColoring(value); }
void ScriptGridOnZuStringGrid::SetHeaderMerges(std::span<const int> cols, std::span<const int> owners)
{
    grid_.SetHeaderMerges(cols, owners);
}
void ScriptGridOnZuStringGrid::SetColumnLines(std::span<const int> cols, std::span<const int> lines)
{
    grid_.SetColumnLines(cols, lines);
}
void ScriptGridOnZuStringGrid::SetColumnAligns(std::span<const int> cols, std::span<const int> aligns)
{
    grid_.SetColumnAligns(cols, aligns);
}
void ScriptGridOnZuStringGrid::SetSkipSingleTotals(bool value) { grid_.SetSkipSingleTotals(value); }
void ScriptGridOnZuStringGrid::SetTotalColumns(std::span<const int> cols) { grid_.SetTotalColumns(cols); }
void ScriptGridOnZuStringGrid::AddTotalLevel(std::span<const int> keys, int nameCol, const std::string& name)
{
    grid_.AddTotalLevel(keys, nameCol, name);
}
void ScriptGridOnZuStringGrid::SetupTotals(std::span<const int> cols, std::span<const int> subKeys,
                                           std::span<const int> totalKeys, std::span<const Variant> subName,
                                           std::span<const Variant> totalName, std::span<const Variant> grandName)
{
    grid_.SetupTotals(cols, subKeys, totalKeys, subName, totalName, grandName);
}
void ScriptGridOnZuStringGrid::SetCellClears(std::span<const int> cols, std::span<const int> kinds)
{
    grid_.SetCellClears(cols, kinds);
}
// col arrives already converted from the script's text, and the formula with the leading zeros of
// its column references dropped.
void ScriptGridOnZuStringGrid::SetColumnFormula(int col, const std::string& formula) { grid_.SetColumnFormula(col, formula); }
void ScriptGridOnZuStringGrid::SetColumnColor(int col, TColor colour) { grid_.SetColumnColor(col, colour); }
void ScriptGridOnZuStringGrid::ClearRow(int row) { grid_.ClearRow(row); }
