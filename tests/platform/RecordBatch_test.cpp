// Records laid end to end: each value read back as it went in, a double as its text, a text that is not
// plain ASCII refused wherever its high byte lies, an unfinished record dropped, the room used again, a
// record past the batch's limit refused.
#include "RecordBatch.h"

#include "DatabaseError.h"

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Read(const RecordBatch& batch, std::size_t record)
{
    BatchRecord read;
    batch.ReadRecord(record, read);
    return {read.Values.begin(), read.Values.end()};
}

TEST(RecordBatch, ValuesComeBackAsTheyWentInAndNumbersAsTheirText)
{
    RecordBatch batch;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new room" : "room used again");
        batch.Clear();
        for (int r = 0; r < 3000; ++r) {
            batch.AppendValue("");
            EXPECT_TRUE(batch.AppendText(std::string(static_cast<std::size_t>(r % 40), 'a')));
            batch.AppendNumber(r + 0.25);
            batch.AppendValue(std::string("\0\xC7\xD1", 3) + std::to_string(r));
            batch.EndRecord();
        }
        ASSERT_EQ(batch.Records(), 3000u);
        for (const int r : {0, 1, 39, 40, 2999})
            EXPECT_EQ(Read(batch, static_cast<std::size_t>(r)),
                      (std::vector<std::string>{"", std::string(static_cast<std::size_t>(r % 40), 'a'),
                                                std::to_string(r) + ".25",
                                                std::string("\0\xC7\xD1", 3) + std::to_string(r)}));
    }
}

TEST(RecordBatch, ATextThatIsNotPlainAsciiIsRefusedWhereverItsHighByteLies)
{
    for (std::size_t length = 1; length <= 20; ++length)
        for (std::size_t high = 0; high < length; ++high) {
            SCOPED_TRACE("length " + std::to_string(length) + ", high byte at " + std::to_string(high));
            RecordBatch batch;
            batch.AppendValue("kept");
            std::string text(length, 'x');
            text[high] = '\x80';
            EXPECT_FALSE(batch.AppendText(text));
            // Each byte its own, so that a byte copied to the wrong place shows.
            std::string ascii;
            for (std::size_t i = 0; i < length; ++i)
                ascii += static_cast<char>(i == 0 ? '\x7F' : 'a' + i);
            EXPECT_TRUE(batch.AppendText(ascii));
            batch.EndRecord();
            EXPECT_EQ(Read(batch, 0), (std::vector<std::string>{"kept", ascii}));
        }
}

TEST(RecordBatch, AnUnfinishedRecordIsDropped)
{
    RecordBatch batch;
    batch.AppendValue("first");
    batch.AppendNumber(1.5);
    batch.EndRecord();
    batch.AppendValue("half of the second");
    batch.DropUnfinishedRecord();
    batch.AppendValue("second");
    batch.AppendNumber(-2);
    batch.EndRecord();
    EXPECT_EQ(batch.Records(), 2u);
    EXPECT_EQ(Read(batch, 0), (std::vector<std::string>{"first", "1.5"}));
    EXPECT_EQ(Read(batch, 1), (std::vector<std::string>{"second", "-2"}));
}

// A value that would take the batch past its limit is refused before a byte of it is read or room is
// made for it; the records ended before stay.
TEST(RecordBatch, ARecordPastTheLimitIsRefused)
{
    // Address space only: no page of it is touched.
    void* const huge = ::mmap(nullptr, RecordBatch::MaxBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(huge, MAP_FAILED);
    RecordBatch batch;
    batch.AppendValue("kept");
    batch.EndRecord();
    batch.AppendValue("begun");
    try {
        batch.AppendValue(std::string_view(static_cast<const char*>(huge), RecordBatch::MaxBytes));
        ADD_FAILURE() << "a record past the limit was taken";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Cannot read the query's records: a record is larger than 2 GB.");
    }
    ::munmap(huge, RecordBatch::MaxBytes);
    batch.DropUnfinishedRecord();
    EXPECT_EQ(batch.Records(), 1u);
    EXPECT_EQ(Read(batch, 0), (std::vector<std::string>{"kept"}));
}

} // namespace
