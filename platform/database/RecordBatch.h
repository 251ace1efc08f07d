#pragma once
// Records laid end to end, each value as the bytes it holds (a picture field's picture, any other
// field's text), for a reader that hands records to another thread: a batch crosses in few cache lines
// and its room serves again for the next one, so that no record is made or freed for a row. A double
// is kept as it came and written out as text when read, on the thread that takes the batch in.
#include "RecordNumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// A record read from a batch: its values' bytes, a number's text written in its room.
struct BatchRecord {
    std::vector<std::string_view> Values;
    std::vector<NumberBuffer> Numbers; // one a value
};

class RecordBatch {
public:
    void Clear();
    std::size_t Records() const { return records_; }
    std::size_t Bytes() const { return size_; }

    // A record is appended value by value, in field order, and ended.
    void AppendValue(std::string_view bytes)
    {
        char* at = Room(bytes.size());
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        ends_.push_back(size_);
    }
    void AppendNumber(double value)
    {
        std::memcpy(Room(sizeof value), &value, sizeof value);
        ends_.push_back(size_ | NumberMark);
    }
    void EndRecord()
    {
        ++records_;
        finishedValues_ = ends_.size();
    }
    // Drops the values of a record begun and not ended (its reading failed).
    void DropUnfinishedRecord();

    // Record r (0 for the first one appended), valid while the batch and Record are unchanged.
    void ReadRecord(std::size_t r, BatchRecord& Record) const;

private:
    // Marks the end of a value that is a double's bytes.
    static constexpr std::size_t NumberMark = std::size_t{1} << 63;

    std::size_t End(std::size_t value) const { return ends_[value] & ~NumberMark; }
    // Room for n more bytes at the end; the room grows in large steps and is kept.
    char* Room(std::size_t n)
    {
        if (bytes_.size() - size_ < n)
            Grow(n);
        char* at = bytes_.data() + size_;
        size_ += n;
        return at;
    }
    void Grow(std::size_t n);

    std::vector<char> bytes_; // the room, of which the first size_ bytes are taken
    std::size_t size_ = 0;
    std::vector<std::size_t> ends_; // where each value's bytes end, record after record
    std::size_t records_ = 0;
    std::size_t finishedValues_ = 0; // values of the records ended
};
