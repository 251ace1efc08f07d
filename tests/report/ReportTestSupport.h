#pragma once
// Small reports built in code, a printer that measures with fixed metrics, and a frame with a fixed
// clock, for the renderer's tests and benchmarks.
#include "Codec.h"
#include "FixedTextMetrics.h"
#include "Printer.h"
#include "RecordingCanvas.h"
#include "ReportModel.h"
#include "ReportRenderer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A printer page of Width x Height pixels (portrait) at PixelsPerInch; text measured by fixed metrics.
class MeasuringPrinter : public Printer {
public:
    MeasuringPrinter(int width, int height, int pixelsPerInch)
        : width_(width), height_(height), ppi_(pixelsPerInch), metrics_(pixelsPerInch), canvas_(width, height, metrics_)
    {
    }
    int PageWidth() const override { return orientation_ == TPrinterOrientation::poPortrait ? width_ : height_; }
    int PageHeight() const override { return orientation_ == TPrinterOrientation::poPortrait ? height_ : width_; }
    int PixelsPerInchX() const override { return ppi_; }
    int PixelsPerInchY() const override { return ppi_; }
    int PhysicalOffsetX() const override { return 0; }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
    void SetTitle(const std::string&) override {}
    void BeginDoc() override { printing_ = true; }
    void NewPage() override { ++pages_; }
    void EndDoc() override { printing_ = false; }
    void Abort() override { printing_ = false; }
    bool Printing() const override { return printing_; }
    ::Canvas& Canvas() override { return canvas_; }

    // What was drawn on the printer's canvas so far.
    Recording TakeRecording() { return canvas_.TakeRecording(); }

private:
    int width_;
    int height_;
    int ppi_;
    FixedTextMetrics metrics_;
    RecordingCanvas canvas_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    bool printing_ = false;
    int pages_ = 0;
};

// The designed frame with a clock standing at 2002-05-31 14:03:09 and ISO formats.
inline ReportFrame FixedClockFrame()
{
    ReportFrame frame = DefaultReportFrame();
    frame.Now = [] { return ReportDateTime{2002, 5, 31, 14, 3, 9}; };
    frame.ShortDateFormat = "yyyy-MM-dd";
    frame.LongTimeFormat = "HH:mm:ss";
    return frame;
}

inline TFont GridFont(int size = 9)
{
    TFont font;
    font.Name = Utf8ToCp949("굴림체");
    font.Size = size;
    font.Color = clBlack;
    font.Pitch = TFontPitch::Fixed;
    return font;
}

// A grid object: rows of cells (UTF-8 here, code page 949 in the grid), the first fixedRows of them
// header rows, every row rowHeight screen pixels high. Merged headers are off.
inline ReportObject MakeGrid(const std::vector<std::vector<std::string>>& rows, const std::vector<int>& widths,
                             int fixedRows = 1, int rowHeight = 24)
{
    ReportObject object;
    object.Kind = ReportObjectKind::Grid;
    object.Grid = std::make_unique<TStringGrid>();
    TStringGrid& grid = *object.Grid;
    grid.SetColCount(static_cast<int>(widths.size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    grid.SetFixedCols(0);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedColor(0xC0C0C0);
    grid.SetFont(GridFont());
    object.HeaderFont = GridFont();
    object.HeaderFont.Bold = true;
    int width = grid.GridLineWidth();
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        grid.SetColWidths(c, widths[c]);
        width += std::max(0, widths[c]);
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid.SetRowHeights(r, rowHeight);
        for (int c = 0; c < static_cast<int>(rows[r].size()) && c < grid.ColCount(); ++c)
            grid.SetCells(c, r, Utf8ToCp949(rows[r][c]));
    }
    object.CellMerges.fill(-1);
    object.CellAligns.fill(1);
    object.Width = width;
    return object;
}

// A header row "CODE NAME AMOUNT" and count data rows "Rnnn".
inline ReportObject MakeNumberedGrid(int count, int rowHeight = 24)
{
    std::vector<std::vector<std::string>> rows{{"CODE", "NAME", "AMOUNT"}};
    for (int i = 1; i <= count; ++i)
        rows.push_back({"R" + std::to_string(i), "Name " + std::to_string(i), std::to_string(i * 100)});
    return MakeGrid(rows, {80, 120, 60}, 1, rowHeight);
}

inline ReportObject MakeList(const std::vector<std::string>& lines, int size = 10)
{
    ReportObject object;
    object.Kind = ReportObjectKind::List;
    object.List = std::make_unique<ReportList>();
    for (const std::string& line : lines)
        object.List->Lines.push_back(Utf8ToCp949(line));
    object.List->Font = GridFont(size);
    return object;
}

// A report of the given objects under a title, a subtitle and the empty last title.
template <class... Objects>
Report MakeReport(Objects&&... objects)
{
    Report report;
    report.Titles = {"TITLE", "SUB", ""};
    (report.Objects.push_back(std::forward<Objects>(objects)), ...);
    return report;
}

// Ratio 2 on a page of 1600 x 2200 printer pixels (192 pixels to the inch).
inline PrinterProbe SmallProbe()
{
    PrinterProbe probe;
    probe.PageWidthBase = 1600;
    probe.PageHeightBase = 2200;
    probe.RatioX = probe.RatioY = 2.0;
    return probe;
}
