#pragma once
// Field kinds, alignments and display widths from what each engine says about a result column.
#include "RecordSource.h"

#include <QMetaType>

#include <string_view>

// SQLite: from the column's declared type ("VARCHAR(30)", "MEMO", "GRAPHIC", "MONEY", ...), matched as
// SQLite matches type names; a column without one (an expression) goes by the value type the driver saw.
FieldDescription DescribeSqliteColumn(std::string_view name, std::string_view declaredType, QMetaType valueType);

// The server's built-in types' fixed oids.
namespace PostgresqlOid {
enum : int {
    kBool = 16,
    kBytea = 17,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};
} // namespace PostgresqlOid

// PostgreSQL: from the column's type (its oid) and, for character types, its declared length.
FieldDescription DescribePostgresqlColumn(std::string_view name, int typeOid, int length);
