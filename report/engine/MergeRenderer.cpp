// Merge pages: layout, the base-sheet tiles, merge fields and merge shapes.
#include "MergeRenderer.h"

#include "Blanks.h"
#include "FileError.h"
#include "GridFileReader.h"
#include "ReportFormat.h"
#include "ReportRendererParts.h"
#include "TextFile.h"
#include "WindowsPath.h"
#include "ZuLib.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Merge lines split into at most this many fields.
constexpr std::size_t kItemFields = 257;
// Point sizes beyond this are held to it; 0 or below gives the default size.
constexpr int kMaxFontPoints = 1638;
constexpr int kDefaultFontPoints = 8;
// Drawing positions are held inside this range, so no sum of them overflows.
constexpr long long kMaxPixel = 1'000'000'000;

int Pixel(long long value)
{
    return static_cast<int>(std::clamp(value, -kMaxPixel, kMaxPixel));
}

// trunc(screen length x ratio), the length bounded first.
long long Scaled(int screenPixels, double ratio)
{
    return static_cast<long long>(std::trunc(ReportLength(screenPixels) * ratio));
}

// Where each value stands in a "<FLD" line split at "^".
namespace FieldLine {
constexpr std::size_t Mask = 1;
constexpr std::size_t SourceColumn = 2;
constexpr std::size_t Align = 3; // "R" right, "C" centred, anything else left
constexpr std::size_t BoxTop = 4;
constexpr std::size_t BoxLeft = 5;
constexpr std::size_t BoxBottom = 6;
constexpr std::size_t BoxRight = 7;
constexpr std::size_t FontName = 9;
constexpr std::size_t FontSize = 10;
constexpr std::size_t Bold = 11;
constexpr std::size_t Italic = 12;
constexpr std::size_t Underline = 13;
constexpr std::size_t FontColour = 14;
constexpr std::size_t StartPosition = 15; // above 1: the value is cut from here to the mask's length
constexpr std::size_t LineMode = 16;
constexpr std::size_t GroupMark = 17;   // "G...": a group field
constexpr std::size_t SwitchedOff = 18; // "G...": never drawn, not counted
constexpr std::size_t GroupOffsetDown = 19;
constexpr std::size_t GroupOffsetAcross = 20;
constexpr std::size_t LineDivisor = 21; // the lines the group area is divided into
constexpr std::size_t LineSpan = 22;    // the group area's height
} // namespace FieldLine

// Where each value stands in a "<SHP" line split at "^".
namespace ShapeLine {
constexpr std::size_t PenWidth = 2;
constexpr std::size_t X1 = 3;
constexpr std::size_t Y1 = 4;
constexpr std::size_t X2 = 5;
constexpr std::size_t Y2 = 6;
constexpr std::size_t PenColour = 7;
constexpr std::size_t Kind = 8;
} // namespace ShapeLine

// Which rows of a group a group field writes.
enum GroupLineMode {
    kEveryRowStepped = 0, // every row before the closing total, one line step apart
    kFirstRowOnly = 1,
    kClosingTotalOnly = 2,
    // any other mode: every row before the closing total, all at the box's own place
};

int Field(const std::vector<std::string>& f, std::size_t i)
{
    return NumTextToInt(f[i]);
}

bool IsGroupField(const std::vector<std::string>& f)
{
    return StartsWith(f[FieldLine::GroupMark], "G");
}

bool IsSwitchedOff(const std::vector<std::string>& f)
{
    return StartsWith(f[FieldLine::SwitchedOff], "G");
}

// A total row of any level: its attribute begins "<ST", "<TT" or "<GT".
bool IsTotalAttr(std::string_view attr)
{
    return StartsWith(attr, "<ST") || StartsWith(attr, "<TT") || StartsWith(attr, "<GT");
}

int TotalLevel(std::string_view attr)
{
    if (StartsWith(attr, "<ST"))
        return 0;
    if (StartsWith(attr, "<TT"))
        return 1;
    if (StartsWith(attr, "<GT"))
        return 2;
    return -1;
}

// A page that fails half drawn still ends its recording: the next page starts a new one.
struct PageFinisher {
    PageRecorder& recorder;
    ~PageFinisher() { recorder.Finish(); }
};

} // namespace

MergeRenderer::MergeRenderer(const Report& report, Printer& printer, const PrinterProbe& probe, Picture& baseSheet,
                             std::function<void(const std::string&)> showMessage)
    : report_(report), printer_(printer), geometry_(ProbedGeometry(probe)), recorder_(printer, geometry_.RatioY),
      baseSheet_(baseSheet), showMessage_(std::move(showMessage))
{
}

int MergeRenderer::OffsetX() const
{
    return Pixel(Scaled(report_.Merge.MergeLeft, geometry_.RatioX));
}

int MergeRenderer::OffsetY() const
{
    return Pixel(Scaled(report_.Merge.MergeTop, geometry_.RatioY));
}

int MergeRenderer::CalcGroupDepth() const
{
    int depth = 0;
    std::vector<std::string> f(kItemFields);
    for (const std::string& line : report_.MergeItems) {
        if (!StartsWith(line, "<FLD"))
            continue;
        SplitBySeparator(line, "^", f);
        if (IsGroupField(f) && !IsSwitchedOff(f))
            depth = std::max(depth, Field(f, FieldLine::LineDivisor));
    }
    return depth;
}

bool MergeRenderer::LoadBaseSheet(const std::string& PictureFile)
{
    if (!report_.Merge.ShowBaseSheet) {
        // The tiles show white (TileBaseSheet fills them).
        baseSheet_ = Picture();
        return true;
    }
    if (PictureFile.empty()) {
        // No name to show: the message says where the name was left out.
        showMessage_(GridFileError("The base sheet names no file", ResolvePath(report_.MergeFileName),
                                   report_.Merge.BaseSheetLine, "<BASESHEET")
                         .what());
        return false;
    }
    const std::filesystem::path file = ResolvePath(PictureFile);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        showMessage_(PictureFile + "does not exist");
        return false;
    }
    try {
        // Something that is no regular file is refused without waiting on it, a large file unread.
        Picture picture(ReadFileBytes(file, LinkRule::Follow, MaxPictureFileBytes));
        // Base sheets are bitmaps; anything else leaves the tiles empty.
        baseSheet_ = IsReadableBitmap(picture) ? picture : Picture();
    } catch (const FileError& error) {
        baseSheet_ = Picture();
        showMessage_(error.what());
    }
    return true;
}

void MergeRenderer::BuildMergePages()
{
    GroupDepth = CalcGroupDepth();
    LoadBaseSheet(report_.Merge.BaseSheetFile);

    pageTotal_ = 0;

    // The page in the merge file's orientation; a printer that cannot tell its page gives the
    // fallback page turned that way.
    const bool landscape = report_.Merge.MergeLandscape == 1;
    try {
        printer_.SetOrientation(landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
        geometry_.PageWidthBase = printer_.PageWidth();
        geometry_.PageHeightBase = printer_.PageHeight();
    } catch (const EPrinter&) {
        const int shorter = std::min(geometry_.PageWidthBase, geometry_.PageHeightBase);
        const int longer = std::max(geometry_.PageWidthBase, geometry_.PageHeightBase);
        geometry_.PageWidthBase = landscape ? longer : shorter;
        geometry_.PageHeightBase = landscape ? shorter : longer;
    }
    geometry_.PageWidthBase = std::max(1, geometry_.PageWidthBase);
    geometry_.PageHeightBase = std::max(1, geometry_.PageHeightBase);
    geometry_.ResetForPage();

    // Tiles: none unless both counts are above 0; each at least one printer pixel each way, and no
    // more than MaxMergeTiles of them.
    TileCols = TileRows = 0;
    const int cols = report_.Merge.MergeCols;
    const int rows = report_.Merge.MergeRows;
    if (cols > 0 && rows > 0) {
        const int acrossRoom = std::max(1, std::min(geometry_.PageWidthBase, geometry_.PageWidthBase - OffsetX()));
        const int downRoom = std::max(1, std::min(geometry_.PageHeightBase, geometry_.PageHeightBase - OffsetY()));
        TileCols = std::min({cols, acrossRoom, MaxMergeTiles});
        TileRows = std::min({rows, downRoom, MaxMergeTiles / TileCols});
    }
    RecordsPerPage = std::max(1, TileCols * TileRows);

    // The record source: the first grid section.
    source_ = nullptr;
    for (const ReportObject& object : report_.Objects) {
        if (object.Kind == ReportObjectKind::Grid && object.Grid) {
            source_ = &object;
            break;
        }
    }
    fixedRows_ = source_ ? std::max(0, source_->Grid->FixedRows()) : 0;
    rowCount_ = source_ ? std::max(0, source_->Grid->RowCount()) : 0;

    GroupLevel = -1;
    GroupStarts.clear();
    long long records = 0;
    if (source_ && GroupMode()) {
        for (int r = fixedRows_; r < rowCount_ && GroupLevel < 0; ++r)
            GroupLevel = TotalLevel(RowAttr(r));
        GroupStarts.push_back(fixedRows_);
        if (GroupLevel >= 0)
            for (int r = fixedRows_; r < rowCount_; ++r)
                if (TotalLevel(RowAttr(r)) == GroupLevel)
                    GroupStarts.push_back(r + 1);
        records = static_cast<long long>(GroupStarts.size());
    } else if (source_) {
        records = std::max(0, rowCount_ - fixedRows_);
    }
    pageTotal_ = static_cast<int>((records + RecordsPerPage - 1) / RecordsPerPage);

    // Page 1 into the page metafile; without records the page stays blank.
    Canvas& canvas = recorder_.Begin(geometry_.PageWidthBase, geometry_.PageHeightBase);
    if (source_)
        canvas.Font = source_->Grid->Font();
    const PageFinisher finish{recorder_};
    if (pageTotal_ > 0)
        DrawMergeItems(canvas, GroupMode() ? 0 : fixedRows_);
}

void MergeRenderer::RenderMergePage(int PageNo, RenderMode Mode)
{
    if (Mode == RenderMode::Paginate || PageNo < 0 || PageNo >= pageTotal_)
        return;
    geometry_.ResetForPage();
    const long long first = static_cast<long long>(PageNo) * RecordsPerPage + (GroupMode() ? 0 : fixedRows_);
    if (Mode == RenderMode::PrinterCanvas) {
        DrawMergeItems(printer_.Canvas(), Pixel(first));
        return;
    }
    Canvas& canvas = recorder_.Begin(geometry_.PageWidthBase, geometry_.PageHeightBase);
    const PageFinisher finish{recorder_};
    DrawMergeItems(canvas, Pixel(first));
}

void MergeRenderer::TileBaseSheet(Canvas& canvas)
{
    if (TileCols <= 0 || TileRows <= 0)
        return;
    const int ox = OffsetX();
    const int oy = OffsetY();
    const long long tw = TileCols > 1 ? (geometry_.PageWidthBase - static_cast<long long>(ox)) / TileCols
                                      : geometry_.PageWidthBase - static_cast<long long>(ox);
    const long long th = TileRows > 1 ? (geometry_.PageHeightBase - static_cast<long long>(oy)) / TileRows
                                      : geometry_.PageHeightBase - static_cast<long long>(oy);
    const bool white = !report_.Merge.ShowBaseSheet;
    if (tw <= 0 || th <= 0 || (!white && baseSheet_.IsEmpty()))
        return;
    canvas.Brush.Color = clWhite;
    for (int c = 0; c < TileCols; ++c) {
        for (int r = 0; r < TileRows; ++r) {
            const TRect tile{Pixel(ox + c * tw), Pixel(oy + r * th), Pixel(ox + (c + 1) * tw), Pixel(oy + (r + 1) * th)};
            if (white)
                canvas.FillRect(tile);
            else
                canvas.StretchDraw(tile, baseSheet_);
        }
    }
}

std::string_view MergeRenderer::RowAttr(int r) const
{
    if (!source_ || r < 0 || r >= rowCount_ || r >= static_cast<int>(source_->RowAttrs.size()))
        return {};
    return source_->RowAttrs[r];
}

bool MergeRenderer::RecordRow(int First, int t, int& row) const
{
    if (!source_)
        return false;
    const long long record = static_cast<long long>(First) + t;
    if (GroupMode()) {
        if (record < 0 || record >= static_cast<long long>(GroupStarts.size()))
            return false;
        row = GroupStarts[static_cast<std::size_t>(record)];
    } else {
        if (record < 0 || record >= rowCount_)
            return false;
        row = static_cast<int>(record);
    }
    return row < rowCount_;
}

TPoint MergeRenderer::TileStep(int t) const
{
    const int c = t / TileRows;
    const int r = t % TileRows;
    return {Pixel(static_cast<long long>(c) * (geometry_.PageWidthBase / TileCols)),
            Pixel(static_cast<long long>(r) * (geometry_.PageHeightBase / TileRows))};
}

void MergeRenderer::DrawMergeItems(Canvas& canvas, int First)
{
    TileBaseSheet(canvas);
    const TPen noted = canvas.Pen;
    canvas.Brush.Color = clWhite; // behind field text
    std::vector<std::string> f(kItemFields);
    for (const std::string& line : report_.MergeItems) {
        SplitBySeparator(line, "^", f);
        if (StartsWith(line, "<SHP")) {
            DrawShape(canvas, First, f);
            canvas.Pen = noted;
        } else if (!IsSwitchedOff(f)) {
            DrawField(canvas, First, f);
        }
    }
}

void MergeRenderer::DrawField(Canvas& canvas, int First, const std::vector<std::string>& f)
{
    using namespace FieldLine;
    const std::string& mask = f[Mask];
    const int column = Field(f, SourceColumn);
    TFont font;
    font.Name = f[FontName];
    const int points = Field(f, FontSize);
    font.Size = points <= 0 ? kDefaultFontPoints : std::min(points, kMaxFontPoints);
    font.Bold = f[Bold] == "BOLD";
    font.Italic = f[Italic] == "ITALIC";
    font.Underline = f[Underline] == "UNDERLINE";
    font.Color = static_cast<TColor>(Field(f, FontColour));
    const int start = Field(f, StartPosition);
    const TextAlign align = f[Align] == "R" ? TextAlign::Right : f[Align] == "C" ? TextAlign::Center : TextAlign::Left;
    int top = ReportLength(Field(f, BoxTop));
    int left = ReportLength(Field(f, BoxLeft));
    const int height = ReportLength(Field(f, BoxBottom)) - top;
    const int width = ReportLength(Field(f, BoxRight)) - left;

    const bool groupField = IsGroupField(f);
    int lineMode = kFirstRowOnly;
    long long lineStep = 0;
    if (groupField) {
        lineMode = Field(f, LineMode);
        top += ReportLength(Field(f, GroupOffsetDown));
        left += ReportLength(Field(f, GroupOffsetAcross));
        const int divisor = Field(f, LineDivisor);
        // No usable divisor: every line at the box's own position.
        if (divisor > 0)
            lineStep = static_cast<long long>(std::trunc(ReportLength(Field(f, LineSpan)) * geometry_.RatioY / divisor));
    }
    canvas.Font = font;

    const long long X = Scaled(left, geometry_.RatioX) + OffsetX();
    const long long Y = Scaled(top, geometry_.RatioY) + OffsetY();
    const long long W = Scaled(width, geometry_.RatioX);
    const long long H = Scaled(height, geometry_.RatioY);
    // Negative columns and columns beyond the grid name no cell.
    if (!source_ || column < 0 || column >= source_->Grid->ColCount())
        return;
    const TStringGrid& grid = *source_->Grid;
    const int maskLength = static_cast<int>(std::min<std::size_t>(mask.size(), kMaxReportLength));

    const auto drawLine = [&](int row, long long x, long long y) {
        std::string text(grid.Cells(column, row));
        if (start > 1)
            text = PadCopy(text, start, maskLength);
        text = FormatByMaskRpt(Variant(text), mask);
        std::string_view shown = text;
        if (align == TextAlign::Right)
            shown = TrimLeftBlanks(shown);
        else if (align == TextAlign::Left)
            shown = TrimRightBlanks(shown);
        if (shown.empty())
            return;
        canvas.DrawText(TRect{Pixel(x), Pixel(y), Pixel(x + W), Pixel(y + H)}, shown, align);
    };

    const int tiles = TileCols * TileRows;
    for (int t = 0; t < tiles; ++t) {
        int row = 0;
        if (!RecordRow(First, t, row))
            continue;
        const TPoint step = TileStep(t);
        const long long x = X + step.X;
        const long long y0 = Y + step.Y;
        if (!GroupMode()) {
            drawLine(row, x, y0);
            continue;
        }
        // The group's rows: up to its closing total row of GroupLevel, or the grid's end.
        const int last = std::min(rowCount_, row + MaxMergeGroupRows) - 1;
        for (int r = row, k = 1; r <= last; ++r, ++k) {
            const std::string_view attr = RowAttr(r);
            const bool total = IsTotalAttr(attr);
            const bool closing = r == last || (GroupLevel >= 0 && TotalLevel(attr) == GroupLevel);
            switch (lineMode) {
            case kEveryRowStepped:
                if (!total)
                    drawLine(r, x, y0 + (k - 1) * lineStep);
                break;
            case kFirstRowOnly:
                if (k == 1 && !total)
                    drawLine(r, x, y0);
                break;
            case kClosingTotalOnly:
                if (closing && total)
                    drawLine(r, x, y0);
                break;
            default:
                if (!total)
                    drawLine(r, x, y0);
                break;
            }
            if (closing)
                break;
        }
    }
}

void MergeRenderer::DrawShape(Canvas& canvas, int First, const std::vector<std::string>& f)
{
    const int ox = OffsetX();
    const int oy = OffsetY();
    using namespace ShapeLine;
    const long long x1 = Scaled(Field(f, X1), geometry_.RatioX) + ox;
    const long long y1 = Scaled(Field(f, Y1), geometry_.RatioY) + oy;
    const long long x2 = Scaled(Field(f, X2), geometry_.RatioX) + ox;
    const long long y2 = Scaled(Field(f, Y2), geometry_.RatioY) + oy;
    const std::string& kind = f[Kind];
    const bool known = kind == "RECT" || kind == "ROUNDRECT" || kind == "CIRCLE" || kind == "LINE";
    if (!known)
        return;
    canvas.Pen.Color = static_cast<TColor>(Field(f, PenColour));
    const long long widest = std::max(geometry_.PageWidthBase, geometry_.PageHeightBase);
    canvas.Pen.Width = static_cast<int>(std::clamp(Scaled(Field(f, PenWidth), geometry_.RatioX), 0LL, widest));

    const int tiles = TileCols * TileRows;
    for (int t = 0; t < tiles; ++t) {
        int row = 0;
        // Tile 0 always; the others only when they hold a record.
        if (t > 0 && !RecordRow(First, t, row))
            continue;
        const TPoint step = TileStep(t);
        const int a = Pixel(x1 + step.X);
        const int b = Pixel(y1 + step.Y);
        const int c = Pixel(x2 + step.X);
        const int d = Pixel(y2 + step.Y);
        if (kind == "RECT") {
            canvas.MoveTo(a, b);
            canvas.LineTo(c, b);
            canvas.LineTo(c, d);
            canvas.LineTo(a, d);
            canvas.LineTo(a, b);
        } else if (kind == "ROUNDRECT") {
            const int w = c - a;
            const int h = d - b;
            const int qw = w / 4;
            const int qh = h / 4;
            const int cw = w / 2;
            const int ch = h / 2;
            canvas.MoveTo(a + qw, b);
            canvas.LineTo(c - qw, b);
            canvas.MoveTo(c, b + qh);
            canvas.LineTo(c, d - qh);
            canvas.MoveTo(c - qw, d);
            canvas.LineTo(a + qw, d);
            canvas.MoveTo(a, d - qh);
            canvas.LineTo(a, b + qh);
            // Quarter ellipses, counter-clockwise, joining the edges' ends.
            canvas.Arc(TRect{a, b, a + cw, b + ch}, {a + qw, b}, {a, b + qh});
            canvas.Arc(TRect{c - cw, b, c, b + ch}, {c, b + qh}, {c - qw, b});
            canvas.Arc(TRect{c - cw, d - ch, c, d}, {c - qw, d}, {c, d - qh});
            canvas.Arc(TRect{a, d - ch, a + cw, d}, {a, d - qh}, {a + qw, d});
        } else if (kind == "CIRCLE") {
            canvas.Arc(TRect{a, b, c, d}, {a, b}, {a, b});
        } else {
            canvas.MoveTo(a, b);
            canvas.LineTo(c, d);
        }
    }
}
