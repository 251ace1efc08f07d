#pragma once
// The record source of a real database: one SQL text opened as a forward-only query on a connection,
// read on that connection's thread.
#include "DatabaseConnection.h"
#include "RecordSource.h"

#include <QMetaType>
#include <QVariant>
#include <QSqlQuery>

#include <string>
#include <string_view>

struct sqlite3_stmt;
struct PostgresqlClient;

class SqlRecordSource : public RecordSource {
public:
    // Opens the SQL text (code page 949) as one query. Throws DatabaseError when the engine refuses it.
    SqlRecordSource(const DatabaseConnection& connection, std::string_view sql);

    const std::vector<FieldDescription>& Fields() const override { return fields_; }
    bool Next() override;
    std::vector<FieldValue> CurrentRecord() const override;
    void AppendCurrentRecord(RecordBatch& Batch) const override;

private:
    // How a server field's values are read from the server's own texts; Qt reads the other kinds.
    enum class Reading { ThroughQt, Text, Integer, Boolean, Decimal, Float, Date, Time, Bytes };
    static Reading PostgresqlReading(int typeOid);

    bool NextSqlite();
    void AppendSqliteRecord(RecordBatch& Batch) const;
    void AppendPostgresqlRecord(RecordBatch& Batch) const;
    void AppendThroughQt(std::size_t field, RecordBatch& Batch) const;
    void AppendQtValue(const QVariant& qtValue, std::size_t field, RecordBatch& Batch) const;
    std::string_view DecimalText(std::string_view text) const;

    QSqlQuery query_;
    std::vector<FieldDescription> fields_;
    // SQLite: the statement, stepped here after Qt has read the first record.
    sqlite3_stmt* statement_ = nullptr;
    bool firstRead_ = false;
    bool finished_ = false;
    std::string fetchError_;
    // PostgreSQL: the client library, the type of the driver's result handle and each field's reading.
    const PostgresqlClient* client_ = nullptr;
    QMetaType resultHandle_;
    std::vector<Reading> readings_;
    // Room for a value converted before it is appended, kept from one value to the next.
    mutable FieldValue converted_;
};
