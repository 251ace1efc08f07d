/*
 * Grows, resets, rolls back and reads back a batch: bytes_ holds values end to end, ends_ their
 * ends, and a number's end carries NumberMark so ReadRecord writes its text.
 */
#include "RecordBatch.h"

#include "DatabaseError.h"

#include <algorithm>
#include <cstring>

void RecordBatch::Clear()
{
    size_ = 0;
    values_ = 0;
    records_ = 0;
    finishedValues_ = 0;
}

void RecordBatch::Grow(std::size_t n)
{
    constexpr std::size_t kFirstRoom = 64 * 1024;
    // Written as a subtraction so that size_ + n cannot overflow; size_ never passes MaxBytes.
    if (n > MaxBytes - size_)
        throw DatabaseError(RecordsNotReadText("a record is larger than 2 GB."));
    if (bytes_.size() - size_ < n)
        bytes_.resize(std::min(std::max({2 * bytes_.size(), size_ + n, kFirstRoom}), MaxBytes));
    if (values_ == ends_.size())
        ends_.resize(std::max<std::size_t>(2 * ends_.size(), kFirstRoom / sizeof(std::uint32_t)));
}

void RecordBatch::DropUnfinishedRecord()
{
    values_ = finishedValues_;
    // Back to where the last ended record's last value ends.
    size_ = values_ == 0 ? 0 : End(values_ - 1);
}

void RecordBatch::ReadRecord(std::size_t r, BatchRecord& Record) const
{
    // Every record holds the same number of values; records_ must not be zero.
    const std::size_t fields = values_ / records_;
    Record.Values.resize(fields);
    Record.Numbers.resize(fields);
    const std::size_t first = r * fields;
    std::size_t start = first == 0 ? 0 : End(first - 1);
    for (std::size_t i = 0; i < fields; ++i) {
        const std::size_t end = End(first + i);
        if (ends_[first + i] & NumberMark) {
            double value;
            std::memcpy(&value, bytes_.data() + start, sizeof value);
            Record.Values[i] = RecordNumberText(Record.Numbers[i], value);
        } else {
            Record.Values[i] = std::string_view(bytes_.data() + start, end - start);
        }
        start = end;
    }
}
