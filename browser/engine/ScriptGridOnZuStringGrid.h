/*
 * Adapts a TZuStringGrid to the ScriptGrid interface by holding a reference to a grid it does not
 * own and overriding each of the interface's operations. Because every call goes through that
 * reference, the grid must outlive the adapter.
 */
#pragma once
// The script's grid operations carried out on the browse window's TZuStringGrid.
#include "ScriptGrid.h"
#include "ZuStringGrid.h"

class ScriptGridOnZuStringGrid final : public ScriptGrid {
public:
    // explicit, so a grid is never turned into an adapter by an implicit conversion; the reference
    // is bound for the adapter's whole life.
    explicit ScriptGridOnZuStringGrid(TZuStringGrid& grid) : grid_(grid) {}

    bool QueryFinished(bool Stop) override;
    void SetCtl3D(bool on) override;
    void SetFixedColor(TColor colour) override;
    TFont Font() const override;
    void SetFont(const TFont& font) override;
    void SetDefaultRowHeight(int height) override;
    void SetRowCount(int count) override;
    void SetColCount(int count) override;
    void SetRowHeights(int row, int height) override;
    // Takes no font: the grid's current one is used, so call it after the last SetFont.
    void CanvasTakesFont() override;
    int CanvasTextHeight(std::string_view text) const override;
    void SetCenterHeader(bool value) override;
    void SetHeaderFont(const TFont& font) override;
    void SetupColumns(std::span<const std::string> headers, std::span<const std::string> masks) override;
    void SetRowColoring(bool value) override;
    void SetHeaderMerges(std::span<const int> cols, std::span<const int> owners) override;
    void SetColumnLines(std::span<const int> cols, std::span<const int> lines) override;
    void SetColumnAligns(std::span<const int> cols, std::span<const int> aligns) override;
    void SetSkipSingleTotals(bool value) override;
    void SetTotalColumns(std::span<const int> cols) override;
    void AddTotalLevel(std::span<const int> keys, int nameCol, const std::string& name) override;
    void SetupTotals(std::span<const int> cols, std::span<const int> subKeys, std::span<const int> totalKeys,
                     std::span<const Variant> subName, std::span<const Variant> totalName,
                     std::span<const Variant> grandName) override;
    void SetCellClears(std::span<const int> cols, std::span<const int> kinds) override;
    void SetColumnFormula(int col, const std::string& formula) override;
    void SetColumnColor(int col, TColor colour) override;
    void ClearRow(int row) override;

private:
    // A reference rather than a copy: every change lands on the caller's grid, and the adapter can
    // be neither reseated nor default-built.
    TZuStringGrid& grid_;
};
