#pragma once
// Records laid end to end, each value as the bytes it holds (a picture field's picture, any other
// field's text), for a reader that hands records to another thread: a batch crosses in few cache lines
// and its room serves again for the next one, so that no record is made or freed for a row. A double
// is kept as it came and written out as text when read, on the thread that takes the batch in.
#include "Codec.h"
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
        char* at = Reserve(bytes.size());
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        Take(bytes.size(), 0);
    }
    // A text that the reader converts unless it is plain ASCII: false, appending nothing, when it is not.
    bool AppendText(std::string_view text)
    {
        if (!CopyTellingAscii(text, Reserve(text.size())))
            return false;
        Take(text.size(), 0);
        return true;
    }
    void AppendNumber(double value)
    {
        std::memcpy(Reserve(sizeof value), &value, sizeof value);
        Take(sizeof value, NumberMark);
    }
    void EndRecord()
    {
        ++records_;
        finishedValues_ = values_;
    }
    // Drops the values of a record begun and not ended (its reading failed).
    void DropUnfinishedRecord();

    // Record r (0 for the first one appended), valid while the batch and Record are unchanged.
    void ReadRecord(std::size_t r, BatchRecord& Record) const;

    // The most bytes a batch holds: a value's end is kept in 31 bits, so that the ends of a batch's
    // values cross threads in half the cache lines.
    static constexpr std::size_t MaxBytes = (std::size_t{1} << 31) - 1;

private:
    // Marks the end of a value that is a double's bytes.
    static constexpr std::uint32_t NumberMark = std::uint32_t{1} << 31;

    std::size_t End(std::size_t value) const { return ends_[value] & ~NumberMark; }
    // Room for a value of n bytes at the end; the room grows in large steps, never past MaxBytes (a
    // DatabaseError), and is kept.
    char* Reserve(std::size_t n)
    {
        if (bytes_.size() - size_ < n || values_ == ends_.size())
            Grow(n);
        return bytes_.data() + size_;
    }
    // The value reserved, of n bytes, is taken.
    void Take(std::size_t n, std::uint32_t mark)
    {
        size_ += n;
        ends_[values_++] = static_cast<std::uint32_t>(size_) | mark;
    }
    void Grow(std::size_t n);

    std::vector<char> bytes_; // the room, of which the first size_ bytes are taken
    std::size_t size_ = 0;
    std::vector<std::uint32_t> ends_; // where each value's bytes end, record after record; values_ are taken
    std::size_t values_ = 0;
    std::size_t records_ = 0;
    std::size_t finishedValues_ = 0; // values of the records ended
};
