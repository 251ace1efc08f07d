#pragma once
// A query result read forward only, as the query thread reads it: the fields' descriptions once, then
// the records one by one, each copied into plain values that may cross to another thread.
// SqlRecordSource reads a real database; tests supply their own.
#include "RecordBatch.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Field kinds under the names the browser's default columns are specified with.
enum class TFieldType {
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftMemo,
    ftFmtMemo,
    ftGraphic,
    ftLargeint,
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

struct FieldDescription {
    std::string FieldName; // code page 949
    TFieldType DataType = TFieldType::ftString;
    TAlignment Alignment = TAlignment::taLeftJustify; // numbers right, everything else left
    int DisplayWidth = 0;                             // characters a value usually takes
};

// One value of the current record.
struct FieldValue {
    // Code page 949. Numbers are plain decimal texts without exponent ("1234.5", "-0.00000015"), dates
    // "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss", booleans "True" or "False"; NULL gives "".
    // Empty for ftGraphic fields.
    std::string Text;
    // ftGraphic fields only: the stored bytes (an image file such as PNG or BMP); empty for NULL.
    std::string Picture;
};

// The bytes a value holds: a picture field's picture, any other field's text.
inline std::string_view ValueBytes(const FieldDescription& Field, const FieldValue& Value)
{
    return Field.DataType == TFieldType::ftGraphic ? Value.Picture : Value.Text;
}

// Appends a record to Batch, each value as ValueBytes gives it.
inline void AppendRecord(RecordBatch& Batch, std::span<const FieldDescription> Fields, std::span<const FieldValue> Record)
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        Batch.AppendValue(i < Record.size() ? ValueBytes(Fields[i], Record[i]) : std::string_view());
    Batch.EndRecord();
}

class RecordSource {
public:
    virtual ~RecordSource() = default;

    // The result's fields in order, known as soon as the source exists (also for an empty result).
    virtual const std::vector<FieldDescription>& Fields() const = 0;

    // Moves to the next record, the first one on the first call; false once the result is exhausted.
    // Throws DatabaseError when the engine fails while fetching.
    virtual bool Next() = 0;

    // The current record's values in field order; only after Next() returned true.
    virtual std::vector<FieldValue> CurrentRecord() const = 0;

    // The same appended to Batch (AppendRecord): a reader that batches records copies each value once.
    virtual void AppendCurrentRecord(RecordBatch& Batch) const { AppendRecord(Batch, Fields(), CurrentRecord()); }
};
