#pragma once
// What the grid tests share: stand-in metrics, an observer that counts, and a grid shaped like the
// browse window's (one fixed row, no fixed column, rows 20 pixels high), and records to take in.
#include "FixedTextMetrics.h"
#include "ZuStringGrid.h"

#include <string>
#include <string_view>
#include <vector>

// Counts repaints and notes the row counts the grid passes through.
class GridWatcher : public StringGridObserver {
public:
    void GridChanged(TStringGrid& grid) override
    {
        if (rowCounts.empty() || rowCounts.back() != grid.RowCount())
            rowCounts.push_back(grid.RowCount());
    }
    void GridRefresh(TStringGrid& grid) override
    {
        ++refreshes;
        rowCountsAtRefresh.push_back(grid.RowCount());
    }
    void GridRedrawSwitched(TStringGrid&, bool) override {}
    int refreshes = 0;
    std::vector<int> rowCounts;
    std::vector<int> rowCountsAtRefresh;
};

struct BrowseGrid {
    explicit BrowseGrid(const std::vector<std::string>& masks, const std::vector<std::string>& headers = {})
    {
        grid.SetTextMetrics(&metrics);
        grid.SetFixedCols(0);
        grid.SetColCount(static_cast<int>(masks.size()));
        grid.SetRowCount(2);
        grid.SetDefaultRowHeight(20);
        grid.SetupColumns(headers, masks);
    }

    // Takes rows in as the query's fetch does: room first, the row count cut after, then final totals.
    void Feed(const std::vector<std::vector<std::string>>& rows)
    {
        grid.SetRowCount(grid.RowCount() + 10000);
        int row = grid.FixedRows();
        for (const auto& values : rows) {
            const std::vector<std::string_view> views(values.begin(), values.end());
            row = grid.AddTextRow(row, views, static_cast<int>(views.size()) - 1);
        }
        grid.SetRowCount(row);
        grid.WriteFinalTotals(grid.RowCount());
    }

    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> texts;
        for (int c = 0; c < grid.ColCount(); ++c)
            texts.emplace_back(grid.Cells(c, row));
        return texts;
    }

    // With the grid's 8-point font every byte is 5 pixels wide and every text 11 pixels high.
    FixedTextMetrics metrics;
    TZuStringGrid grid;
};

// A query record: each field's kind and value.
struct TestRecord {
    TestRecord& Text(std::string text) { return Add(TFieldType::ftString, {std::move(text), {}}); }
    TestRecord& Memo(std::string text) { return Add(TFieldType::ftMemo, {std::move(text), {}}); }
    TestRecord& Graphic(std::string bytes) { return Add(TFieldType::ftGraphic, {{}, std::move(bytes)}); }
    TestRecord& Add(TFieldType type, FieldValue value)
    {
        fields.push_back({"F" + std::to_string(fields.size()), type});
        values.push_back(std::move(value));
        return *this;
    }
    int AddTo(TZuStringGrid& grid, int row) const
    {
        std::vector<std::string_view> taken;
        for (std::size_t i = 0; i < values.size(); ++i)
            taken.push_back(ValueBytes(fields[i], values[i]));
        return grid.AddFieldsRow(row, fields, taken);
    }

    std::vector<FieldDescription> fields;
    std::vector<FieldValue> values;
};
