#pragma once
// The record source of a real database: one SQL text opened as a forward-only query on a connection,
// read on that connection's thread.
#include "DatabaseConnection.h"
#include "RecordSource.h"

#include <QSqlQuery>

#include <string_view>

class SqlRecordSource : public RecordSource {
public:
    // Opens the SQL text (code page 949) as one query. Throws DatabaseError when the engine refuses it.
    SqlRecordSource(const DatabaseConnection& connection, std::string_view sql);

    const std::vector<FieldDescription>& Fields() const override { return fields_; }
    bool Next() override;
    std::vector<FieldValue> CurrentRecord() const override;
    void ReadCurrentRecord(std::vector<FieldValue>& Record) const override;

private:
    QSqlQuery query_;
    std::vector<FieldDescription> fields_;
};
