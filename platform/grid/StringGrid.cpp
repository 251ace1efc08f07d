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

// A row block is [layout byte][cell count][end offset of each cell][texts]. Offsets take the width's bytes
// (1, 2 or 4), the least that holds both the count and the row's text length, so that a cell costs its text
// and usually one byte instead of a string object: a million rows of short cells fit. The layout byte
// holds the width's code in its low bits and the cell count above them; only a row of more cells than
// that room holds writes its count after it.
using Offset = std::uint32_t;

constexpr int WidthBits = 2;
constexpr int CountInLayout = 0xFF >> WidthBits; // this value: the count follows the layout byte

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

int WidthCode(int width) { return width == 1 ? 0 : width == 2 ? 1 : 2; }

// A block's parts as read from its layout byte.
struct BlockLayout {
    int width = 1;
    int count = 0;
    const char* ends = nullptr;

    explicit BlockLayout(const char* block)
    {
        if (!block)
            return;
        const auto layout = static_cast<unsigned char>(*block);
        width = 1 << (layout & ((1 << WidthBits) - 1));
        count = layout >> WidthBits;
        ends = block + 1;
        if (count == CountInLayout) {
            count = static_cast<int>(ReadOffset(ends, width));
            ends += width;
        }
    }
    Offset End(int col) const { return ReadOffset(ends + static_cast<std::size_t>(col) * width, width); }
    const char* Texts() const { return ends + static_cast<std::size_t>(count) * width; }
};

int CellCountOf(const char* block) { return BlockLayout(block).count; }

std::string_view CellOf(const char* block, int col)
{
    const BlockLayout layout(block);
    if (col < 0 || col >= layout.count)
        return {};
    const Offset start = col == 0 ? 0 : layout.End(col - 1);
    return {layout.Texts() + start, layout.End(col) - start};
}

std::size_t HeaderSize(int width, std::size_t count)
{
    return 1 + (count >= CountInLayout ? width : 0) + width * count;
}

std::size_t BlockSize(const char* block)
{
    const BlockLayout layout(block);
    const Offset textBytes = layout.count == 0 ? 0 : layout.End(layout.count - 1);
    return static_cast<std::size_t>(layout.Texts() - block) + textBytes;
}

// A grid's first slab is small, for the many grids of a few rows a report can hold, and each next one
// doubles up to SlabBytes, large enough to hold thousands of ordinary rows; a block larger than a huge
// page gets a slab of its own. A grid that has filled a few slabs is a long one: its later slabs are huge
// pages, which the system fills in at one fault instead of five hundred.
constexpr std::size_t FirstSlabBytes = 4 * 1024;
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

void TStringGrid::BlockStore::SlabDeleter::operator()(char* room) const { std::free(room); }

// Every slab that holds more than one block is at most a huge page long, and a block with a slab of its
// own starts it, so that an offset always fits its bits.
TStringGrid::BlockStore::Placed TStringGrid::BlockStore::Allocate(std::size_t bytes)
{
    static_assert(std::size_t{1} << OffsetBits == HugePageBytes);
    constexpr std::size_t MaxSlabs = std::size_t{1} << (32 - OffsetBits);
    const bool ownSlab = bytes > HugePageBytes;
    if (ownSlab || bytes > left) {
        if (slabs.size() >= MaxSlabs)
            throw std::bad_alloc();
        const std::size_t growing = std::min(SlabBytes, FirstSlabBytes << std::min<std::size_t>(slabs.size(), 6));
        const std::size_t slabBytes = ownSlab ? bytes
            : slabs.size() < SmallSlabsBeforeHuge && bytes <= SlabBytes ? std::max(bytes, growing)
                                                                         : HugePageBytes;
        slabs.emplace_back(AllocateSlabRoom(slabBytes));
        const auto number = static_cast<BlockRef>(slabs.size() - 1);
        if (ownSlab)
            return {slabs.back().get(), number << OffsetBits};
        current = number;
        free = slabs.back().get();
        left = slabBytes;
    }
    // A block takes at least three bytes, so none starts at a huge page's last byte, where the empty
    // row's reference would point.
    const auto offset = static_cast<BlockRef>(free - slabs[current].get());
    const Placed placed{free, current << OffsetBits | offset};
    free += bytes;
    left -= bytes;
    return placed;
}

TStringGrid::TStringGrid() : rows_(5, NoBlock), colWidths_(colCount_, defaultColWidth_) {}

TStringGrid::~TStringGrid() = default;

TStringGrid::BlockStore::Placed TStringGrid::AllocateRowBlock(std::size_t bytes)
{
    const BlockStore::Placed placed = blocks_.Allocate(bytes);
    liveBytes_ += bytes;
    return placed;
}

template <typename CellAt>
TStringGrid::BlockRef TStringGrid::BuildRow(int count, CellAt cellAt)
{
    std::size_t textBytes = 0;
    for (int i = 0; i < count; ++i)
        textBytes += cellAt(i).size();
    if (textBytes == 0)
        return NoBlock; // a row without text needs no block
    if (textBytes > std::numeric_limits<Offset>::max())
        throw std::length_error("grid row too long");
    const std::size_t largest = std::max<std::size_t>(textBytes, count);
    const int width = largest <= 0xFF ? 1 : largest <= 0xFFFF ? 2 : 4;
    const std::size_t header = HeaderSize(width, count);
    const auto [block, ref] = AllocateRowBlock(header + textBytes);
    char* ends = block + 1;
    if (count < CountInLayout) {
        block[0] = static_cast<char>(count << WidthBits | WidthCode(width));
    } else {
        block[0] = static_cast<char>(CountInLayout << WidthBits | WidthCode(width));
        WriteOffset(ends, width, static_cast<Offset>(count));
        ends += width;
    }
    char* texts = block + header;
    Offset end = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view text = cellAt(i);
        if (!text.empty()) // an empty view may have no data at all
            std::memcpy(texts + end, text.data(), text.size());
        end += static_cast<Offset>(text.size());
        WriteOffset(ends + i * width, width, end);
    }
    return ref;
}

// The new block is complete before the old one is let go, so its texts may come from the old one.
void TStringGrid::SetRowBlock(int row, BlockRef block)
{
    if (const char* old = blocks_.At(rows_[row])) {
        const std::size_t size = BlockSize(old);
        liveBytes_ -= size;
        garbageBytes_ += size;
    }
    rows_[row] = block;
    if (garbageBytes_ > CompactionFloor && garbageBytes_ > liveBytes_)
        CompactRowBlocks();
}

// Copies the live blocks into new slabs; nothing changes when the room cannot be had.
void TStringGrid::CompactRowBlocks()
{
    BlockStore compacted;
    std::vector<BlockRef> moved(rows_.size(), NoBlock);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const char* block = blocks_.At(rows_[row]);
        if (!block)
            continue;
        const std::size_t size = BlockSize(block);
        const BlockStore::Placed placed = compacted.Allocate(size);
        std::memcpy(placed.at, block, size);
        moved[row] = placed.ref;
    }
    blocks_ = std::move(compacted);
    rows_ = std::move(moved);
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
    for (int row = 0; row < RowCount(); ++row) {
        const char* old = RowBlock(row);
        if (CellCountOf(old) > colCount_)
            SetRowBlock(row, BuildRow(colCount_, [old](int i) { return CellOf(old, i); }));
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
        SetRowBlock(row, NoBlock);
    rows_.resize(count, NoBlock);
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
    return CellOf(RowBlock(row), col);
}

void TStringGrid::SetCells(int col, int row, std::string_view text)
{
    CheckCell(col, row);
    const char* old = RowBlock(row);
    const int count = std::max(CellCountOf(old), col + 1);
    SetRowBlock(row, BuildRow(count, [&](int i) { return i == col ? text : CellOf(old, i); }));
    Changed();
}

void TStringGrid::WriteRow(int row, std::span<const std::string> texts)
{
    CheckCell(0, row);
    const char* old = RowBlock(row);
    const int given = static_cast<int>(std::min<std::size_t>(texts.size(), colCount_));
    const int count = std::max(CellCountOf(old), given);
    SetRowBlock(row, BuildRow(count, [&](int i) { return i < given ? std::string_view(texts[i]) : CellOf(old, i); }));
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
