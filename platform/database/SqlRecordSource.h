#pragma once
// The record source of a real database: one SQL text opened as a forward-only query on a connection,
// read on that connection's thread.
#include "DatabaseConnection.h"
#include "RecordSource.h"

#include <QMetaType>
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
    void ReadCurrentRecord(std::vector<FieldValue>& Record) const override;

private:
    // How a server field's values are read from the server's own texts; Qt reads the other kinds.
    enum class Reading { ThroughQt, Text, Integer, Boolean, Decimal, Float, Date, Time, Bytes };
    static Reading PostgresqlReading(int typeOid);

    bool NextSqlite();
    void ReadSqliteRecord(std::vector<FieldValue>& Record) const;
    void ReadPostgresqlRecord(std::vector<FieldValue>& Record) const;
    void ReadThroughQt(std::size_t field, FieldValue& value) const;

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
};
