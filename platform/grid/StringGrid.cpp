#include "StringGrid.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

const char* const IndexOutOfRange = "Grid index out of range";

// A row block is [width][cell count][end offset of each cell][texts]. Count and offsets take the
// width's bytes (1, 2 or 4), the least that holds both the count and the row's text length, so that a
// cell costs its text and usually one byte instead of a string object: a million rows of short cells fit.
using Offset = std::uint32_t;

Offset ReadOffset(const char* at, int width)
{
    switch (width) {
    case 1: return static_cast<unsigned char>(*at);
    case 2: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    default: {
        Offset value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

void WriteOffset(char* at, int width, Offset value)
{
    if (width == 1) {
        *at = static_cast<char>(value);
    } else if (width == 2) {
        const auto narrow = static_cast<std::uint16_t>(value);
        std::memcpy(at, &narrow, sizeof narrow);
    } else {
        std::memcpy(at, &value, sizeof value);
    }
}

int WidthOf(const char* block) { return static_cast<unsigned char>(*block); }

int CellCountOf(const char* block) { return block ? static_cast<int>(ReadOffset(block + 1, WidthOf(block))) : 0; }

std::string_view CellOf(const char* block, int col)
{
    const int count = CellCountOf(block);
    if (col < 0 || col >= count)
        return {};
    const int width = WidthOf(block);
    const char* ends = block + 1 + width;
    const Offset start = col == 0 ? 0 : ReadOffset(ends + (col - 1) * width, width);
    const Offset end = ReadOffset(ends + col * width, width);
    const char* texts = ends + static_cast<std::size_t>(count) * width;
    return {texts + start, end - start};
}

std::size_t HeaderSize(int width, std::size_t count) { return 1 + width * (1 + count); }

std::size_t BlockSize(const char* block)
{
    const int width = WidthOf(block);
    const Offset count = ReadOffset(block + 1, width);
    const Offset textBytes = count == 0 ? 0 : ReadOffset(block + 1 + count * width, width);
    return HeaderSize(width, count) + textBytes;
}

// Builds a row block of count cells from cellAt(i) in storage from allocate(bytes); a row without
// text needs no block.
template <typename CellAt, typename Allocate>
char* BuildRow(int count, CellAt cellAt, Allocate allocate)
{
    std::size_t textBytes = 0;
    for (int i = 0; i < count; ++i)
        textBytes += cellAt(i).size();
    if (textBytes == 0)
        return nullptr;
    if (textBytes > std::numeric_limits<Offset>::max())
        throw std::length_error("grid row too long");
    const std::size_t largest = std::max<std::size_t>(textBytes, count);
    const int width = largest <= 0xFF ? 1 : largest <= 0xFFFF ? 2 : 4;
    const std::size_t header = HeaderSize(width, count);
    char* block = allocate(header + textBytes);
    block[0] = static_cast<char>(width);
    WriteOffset(block + 1, width, static_cast<Offset>(count));
    char* ends = block + 1 + width;
    char* texts = block + header;
    Offset end = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view text = cellAt(i);
        if (!text.empty()) // an empty view may have no data at all
            std::memcpy(texts + end, text.data(), text.size());
        end += static_cast<Offset>(text.size());
        WriteOffset(ends + i * width, width, end);
    }
    return block;
}

// Slabs are large enough to hold thousands of ordinary rows; a larger block gets a slab of its own.
// A grid that has filled a few slabs is a long one: its later slabs are huge pages, which the system
// fills in at one fault instead of five hundred.
constexpr std::size_t SlabBytes = 256 * 1024;
constexpr std::size_t HugePageBytes = 2 * 1024 * 1024;
constexpr std::size_t SmallSlabsBeforeHuge = 8;

// Room for row blocks; huge-page sized room is aligned to huge pages and offered to the system as such.
char* AllocateSlabRoom(std::size_t bytes)
{
    void* room = nullptr;
    if (bytes % HugePageBytes == 0) {
        room = std::aligned_alloc(HugePageBytes, bytes);
        if (room)
            ::madvise(room, bytes, MADV_HUGEPAGE); // a hint: without it the room is ordinary pages
    } else {
        room = std::malloc(bytes);
    }
    if (!room)
        throw std::bad_alloc();
    return static_cast<char*>(room);
}
// Garbage below this is never worth a compaction.
constexpr std::size_t CompactionFloor = 1024 * 1024;

} // namespace

TStringGrid::TStringGrid() : rows_(5), colWidths_(colCount_, defaultColWidth_) {}

TStringGrid::~TStringGrid() = default;

void TStringGrid::SlabDeleter::operator()(char* room) const { std::free(room); }

char* TStringGrid::AllocateRowBlock(std::size_t bytes)
{
    if (bytes > SlabBytes) {
        slabs_.emplace_back(AllocateSlabRoom(bytes));
        liveBytes_ += bytes;
        return slabs_.back().get();
    }
    if (bytes > slabLeft_) {
        const std::size_t slabBytes = slabs_.size() < SmallSlabsBeforeHuge ? SlabBytes : HugePageBytes;
        slabs_.emplace_back(AllocateSlabRoom(slabBytes));
        slabFree_ = slabs_.back().get();
        slabLeft_ = slabBytes;
    }
    char* block = slabFree_;
    slabFree_ += bytes;
    slabLeft_ -= bytes;
    liveBytes_ += bytes;
    return block;
}

// The new block is complete before the old one is let go, so its texts may come from the old one.
void TStringGrid::SetRowBlock(int row, char* block)
{
    if (const char* old = rows_[row]) {
        const std::size_t size = BlockSize(old);
        liveBytes_ -= size;
        garbageBytes_ += size;
    }
    rows_[row] = block;
    if (garbageBytes_ > CompactionFloor && garbageBytes_ > liveBytes_)
        CompactRowBlocks();
}

// Copies the live blocks into one new slab; nothing changes when that slab cannot be had.
void TStringGrid::CompactRowBlocks()
{
    Slab slab(AllocateSlabRoom(std::max<std::size_t>(liveBytes_, 1)));
    char* next = slab.get();
    for (char*& block : rows_) {
        if (!block)
            continue;
        const std::size_t size = BlockSize(block);
        std::memcpy(next, block, size);
        block = next;
        next += size;
    }
    slabs_.clear();
    slabs_.push_back(std::move(slab));
    slabFree_ = nullptr;
    slabLeft_ = 0;
    garbageBytes_ = 0;
}

void TStringGrid::Changed()
{
    if (observer_)
        observer_->GridChanged(*this);
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    if (count <= fixedCols_)
        SetFixedCols(count - 1);
    const bool shrinking = count < colCount_;
    colCount_ = count;
    colWidths_.resize(count, defaultColWidth_);
    if (shrinking)
        CutCellsToColumns();
    col_ = std::min(col_, count - 1);
    Changed();
}

// Cells of removed columns are dropped, so that columns added later start empty.
void TStringGrid::CutCellsToColumns()
{
    const auto allocate = [this](std::size_t bytes) { return AllocateRowBlock(bytes); };
    for (int row = 0; row < RowCount(); ++row) {
        const char* old = rows_[row];
        if (CellCountOf(old) > colCount_)
            SetRowBlock(row, BuildRow(colCount_, [old](int i) { return CellOf(old, i); }, allocate));
    }
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == RowCount())
        return;
    if (count <= fixedRows_)
        SetFixedRows(count - 1);
    for (int row = count; row < RowCount(); ++row)
        SetRowBlock(row, nullptr);
    rows_.resize(count);
    if (!rowHeights_.empty())
        rowHeights_.resize(count, defaultRowHeight_);
    row_ = std::min(row_, count - 1);
    Changed();
}

void TStringGrid::SetFixedCols(int count)
{
    if (count == fixedCols_)
        return;
    if (count < 0)
        throw EInvalidGridOperation(IndexOutOfRange);
    if (count >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    col_ = fixedCols_;
    row_ = fixedRows_;
    Changed();
}

void TStringGrid::SetFixedRows(int count)
{
    if (count == fixedRows_)
        return;
    if (count < 0)
        throw EInvalidGridOperation(IndexOutOfRange);
    if (count >= RowCount())
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    col_ = fixedCols_;
    row_ = fixedRows_;
    Changed();
}

void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount())
        throw EInvalidGridOperation(IndexOutOfRange);
}

std::string_view TStringGrid::Cells(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col >= colCount_)
        return {};
    return CellOf(rows_[row], col);
}

void TStringGrid::SetCells(int col, int row, std::string_view text)
{
    CheckCell(col, row);
    const char* old = rows_[row];
    const int count = std::max(CellCountOf(old), col + 1);
    SetRowBlock(row, BuildRow(count, [&](int i) { return i == col ? text : CellOf(old, i); },
                              [this](std::size_t bytes) { return AllocateRowBlock(bytes); }));
    Changed();
}

void TStringGrid::WriteRow(int row, std::span<const std::string> texts)
{
    CheckCell(0, row);
    const char* old = rows_[row];
    const int given = static_cast<int>(std::min<std::size_t>(texts.size(), colCount_));
    const int count = std::max(CellCountOf(old), given);
    SetRowBlock(row, BuildRow(count, [&](int i) { return i < given ? std::string_view(texts[i]) : CellOf(old, i); },
                              [this](std::size_t bytes) { return AllocateRowBlock(bytes); }));
    Changed();
}

int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < colCount_ ? colWidths_[col] : defaultColWidth_;
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        throw EInvalidGridOperation(IndexOutOfRange);
    colWidths_[col] = width;
    Changed();
}

int TStringGrid::RowHeights(int row) const
{
    return row >= 0 && row < RowCount() && !rowHeights_.empty() ? rowHeights_[row] : defaultRowHeight_;
}

void TStringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        throw EInvalidGridOperation(IndexOutOfRange);
    if (rowHeights_.empty())
        rowHeights_.assign(RowCount(), defaultRowHeight_);
    rowHeights_[row] = height;
    Changed();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    Changed();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    rowHeights_.clear();
    Changed();
}

void TStringGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = width;
    Changed();
}

void TStringGrid::SetCol(int col)
{
    CheckCell(col, row_);
    col_ = col;
    Changed();
}

void TStringGrid::SetRow(int row)
{
    CheckCell(col_, row);
    row_ = row;
    Changed();
}

void TStringGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    Changed();
}

void TStringGrid::SetColor(TColor colour)
{
    color_ = colour;
    Changed();
}

void TStringGrid::SetFixedColor(TColor colour)
{
    fixedColor_ = colour;
    Changed();
}

void TStringGrid::SetCtl3D(bool on)
{
    ctl3D_ = on;
    Changed();
}

void TStringGrid::SetFont(const TFont& font)
{
    font_ = font;
    Changed();
}

int TStringGrid::CanvasTextWidth(std::string_view text) const
{
    if (!metrics_)
        throw std::logic_error("grid has no text metrics");
    return metrics_->TextWidth(canvasFont_, text);
}

int TStringGrid::CanvasTextHeight(std::string_view text) const
{
    if (!metrics_)
        throw std::logic_error("grid has no text metrics");
    return metrics_->TextHeight(canvasFont_, text);
}

void TStringGrid::SetOnDrawCell(TDrawCellEvent handler)
{
    onDrawCell_ = std::move(handler);
    Changed();
}

void TStringGrid::SetRedraw(bool on)
{
    redrawOn_ = on;
    if (observer_)
        observer_->GridRedrawSwitched(*this, on);
}

void TStringGrid::Refresh()
{
    if (observer_)
        observer_->GridRefresh(*this);
}

void TStringGrid::MoveRow(int fromRow, int toRow)
{
    CheckCell(0, fromRow);
    CheckCell(0, toRow);
    const auto rotateRows = [&](auto& list) {
        if (fromRow < toRow)
            std::rotate(list.begin() + fromRow, list.begin() + fromRow + 1, list.begin() + toRow + 1);
        else
            std::rotate(list.begin() + toRow, list.begin() + fromRow, list.begin() + fromRow + 1);
    };
    rotateRows(rows_);
    if (!rowHeights_.empty())
        rotateRows(rowHeights_);
    Changed();
}
