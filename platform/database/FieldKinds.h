#pragma once
// Field kinds, alignments and display widths from what each engine says about a result column.
#include "RecordSource.h"

#include <QMetaType>

#include <string_view>

// SQLite: from the column's declared type ("VARCHAR(30)", "MEMO", "GRAPHIC", "MONEY", ...), matched as
// SQLite matches type names; a column without one (an expression) goes by the value type the driver saw.
FieldDescription DescribeSqliteColumn(std::string_view name, std::string_view declaredType, QMetaType valueType);

// PostgreSQL: from the column's type (its oid) and, for character types, its declared length.
FieldDescription DescribePostgresqlColumn(std::string_view name, int typeOid, int length);
