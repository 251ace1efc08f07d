#pragma once
// What a command script does to the browse grid: the grid component's set-up operations and the platform
// grid's properties that the interpreter touches, in the terms of TZuStringGrid.
// ScriptGridOnZuStringGrid carries them out on the real grid.
#include "Colour.h"
#include "Font.h"
#include "Variant.h"

#include <span>
#include <string>
#include <string_view>

class ScriptGrid {
public:
    virtual ~ScriptGrid() = default;

    // Without Stop: True when no query of the grid runs. With Stop: a running query is stopped and
    // waited for; then True.
    virtual bool QueryFinished(bool Stop) = 0;

    virtual void SetCtl3D(bool on) = 0;
    virtual void SetFixedColor(TColor colour) = 0;
    virtual TFont Font() const = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetDefaultRowHeight(int height) = 0;
    virtual void SetRowCount(int count) = 0;
    virtual void SetColCount(int count) = 0;
    virtual void SetRowHeights(int row, int height) = 0;
    // The grid's canvas takes the grid's font.
    virtual void CanvasTakesFont() = 0;
    virtual int CanvasTextHeight(std::string_view text) const = 0;

    virtual void SetCenterHeader(bool value) = 0;
    virtual void SetHeaderFont(const TFont& font) = 0;
    virtual void SetupColumns(std::span<const std::string> headers, std::span<const std::string> masks) = 0;
    virtual void SetRowColoring(bool value) = 0;
    virtual void SetHeaderMerges(std::span<const int> cols, std::span<const int> owners) = 0;
    virtual void SetColumnLines(std::span<const int> cols, std::span<const int> lines) = 0;
    virtual void SetColumnAligns(std::span<const int> cols, std::span<const int> aligns) = 0;
    virtual void SetSkipSingleTotals(bool value) = 0;
    virtual void SetTotalColumns(std::span<const int> cols) = 0;
    virtual void AddTotalLevel(std::span<const int> keys, int nameCol, const std::string& name) = 0;
    virtual void SetupTotals(std::span<const int> cols, std::span<const int> subKeys, std::span<const int> totalKeys,
                             std::span<const Variant> subName, std::span<const Variant> totalName,
                             std::span<const Variant> grandName) = 0;
    virtual void SetCellClears(std::span<const int> cols, std::span<const int> kinds) = 0;
    virtual void SetColumnFormula(int col, const std::string& formula) = 0;
    virtual void SetColumnColor(int col, TColor colour) = 0;
    virtual void ClearRow(int row) = 0;
};
