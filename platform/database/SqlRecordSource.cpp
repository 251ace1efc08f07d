#include "SqlRecordSource.h"

#include "Codec.h"
#include "DatabaseError.h"
#include "EngineHandle.h"
#include "FieldKinds.h"
#include "PostgresqlClient.h"
#include "RecordNumberText.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

template <typename Number>
std::string NumberText(Number value)
{
    NumberBuffer buffer;
    return std::string(RecordNumberText(buffer, value));
}

// The length of a plain decimal's text (a leading '-', digits, at most one point) once the zeros that
// end its fraction, and a point left bare, are cut: "1234.50" keeps "1234.5", "100.00" keeps "100".
// Npos for any other text.
std::size_t PlainDecimalLength(std::string_view text)
{
    bool hasDigit = false;
    int points = 0;
    for (std::size_t at = text.starts_with('-') ? 1 : 0; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            hasDigit = true;
        else if (text[at] == '.')
            ++points;
        else
            return std::string_view::npos;
    }
    if (!hasDigit || points > 1)
        return std::string_view::npos;
    if (points == 0)
        return text.size();
    const std::size_t end = text.find_last_not_of('0') + 1;
    return text[end - 1] == '.' ? end - 1 : end;
}

// Exact decimals (the server's numeric) and money in its C-locale form ("-$1,234.50") become plain
// decimals as a double would print them, so both engines give one text for one value. Exact digits
// stay exact; any other text stays as it is.
void MakeDecimalText(std::string& Text)
{
    std::string plain = Text;
    std::erase_if(plain, [](char c) { return c == '$' || c == ','; });
    const std::size_t length = PlainDecimalLength(plain);
    if (length == std::string_view::npos)
        return;
    plain.resize(length);
    Text = std::move(plain);
}

std::string ValueText(const QVariant& value, TFieldType type)
{
    if (value.isNull())
        return {};
    if (type == TFieldType::ftBoolean)
        return value.toBool() ? "True" : "False";
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return NumberText(value.toLongLong());
    case QMetaType::ULongLong: return NumberText(value.toULongLong());
    case QMetaType::Double: return NumberText(value.toDouble());
    case QMetaType::QDate: return FromQString(value.toDate().toString(u"yyyy-MM-dd"));
    case QMetaType::QTime: return FromQString(value.toTime().toString(u"hh:mm:ss"));
    case QMetaType::QDateTime: return FromQString(value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray: return value.toByteArray().toStdString();
    default: break;
    }
    std::string text = FromQString(value.toString());
    if (type == TFieldType::ftCurrency || type == TFieldType::ftBCD)
        MakeDecimalText(text);
    return text;
}

// One value as Qt's driver gives it.
void ReadQtValue(const QVariant& qtValue, TFieldType type, FieldValue& value)
{
    if (type == TFieldType::ftGraphic) {
        value.Text.clear();
        if (qtValue.isNull()) {
            value.Picture.clear();
        } else {
            const QByteArray bytes = qtValue.toByteArray();
            value.Picture.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    } else {
        value.Picture.clear();
        value.Text = ValueText(qtValue, type);
    }
}

// The value Qt's SQLite driver makes of a column of the statement's current row (at the driver's
// default precision, which keeps doubles).
QVariant SqliteQtValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(static_cast<const QChar*>(sqlite3_column_text16(statement, column)),
                       sqlite3_column_bytes16(statement, column) / static_cast<int>(sizeof(QChar)));
    }
}

// A column's bytes; SQLite gives no pointer for an empty blob.
std::string_view SqliteBytes(const char* bytes, int size)
{
    return bytes != nullptr && size > 0 ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view("", 0);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "yyyy-mm-dd" exactly, as the server writes a date of the common era in its ISO style.
bool IsIsoDate(std::string_view text)
{
    return text.size() == 10 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]) &&
           text[4] == '-' && IsDigit(text[5]) && IsDigit(text[6]) && text[7] == '-' && IsDigit(text[8]) &&
           IsDigit(text[9]);
}

// "hh:mm:ss" exactly, before 24:00:00, which Qt reads its own way.
bool IsIsoTime(std::string_view text)
{
    return text.size() == 8 && IsDigit(text[0]) && IsDigit(text[1]) && text[2] == ':' && IsDigit(text[3]) &&
           IsDigit(text[4]) && text[5] == ':' && IsDigit(text[6]) && IsDigit(text[7]) && text.substr(0, 2) < "24";
}

// The SQLite statement behind a query, for the declared types that Qt does not pass on.
sqlite3_stmt* SqliteStatement(const QSqlQuery& query)
{
    return EngineHandle<sqlite3_stmt>(query.result()->handle(), {"sqlite3_stmt*"});
}

std::vector<FieldDescription> DescribeFields(const QSqlQuery& query, DatabaseDriver driver)
{
    const QSqlRecord record = query.record();
    sqlite3_stmt* statement = driver == DatabaseDriver::Sqlite ? SqliteStatement(query) : nullptr;
    std::vector<FieldDescription> fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const std::string name = FromQString(field.name());
        if (driver == DatabaseDriver::Sqlite) {
            const char* declared = statement != nullptr ? sqlite3_column_decltype(statement, i) : nullptr;
            fields.push_back(DescribeSqliteColumn(name, declared != nullptr ? declared : "", field.metaType()));
        } else {
            fields.push_back(DescribePostgresqlColumn(name, field.typeID(), field.length()));
        }
    }
    return fields;
}

[[noreturn]] void QueryRefused(const std::string& message) { throw DatabaseError("Cannot open the query: " + message); }

// On a read-only connection a query is one statement that changes nothing. SQLite refuses a second
// statement itself; a statement that would write (also into a file it names, which the read-only flags
// do not cover) is refused with the engine's own text.
void PrepareReadOnlySqlite(QSqlQuery& query, const QString& sql)
{
    if (!query.prepare(sql))
        QueryRefused(FromQString(query.lastError().text()));
    sqlite3_stmt* statement = SqliteStatement(query);
    if (statement != nullptr && !sqlite3_stmt_readonly(statement))
        QueryRefused(sqlite3_errstr(SQLITE_READONLY));
}

// The server parses the text as one prepared statement, which refuses a second one; the text is then run
// as it is, inside the connection's read-only transaction.
void CheckSingleStatementPostgresql(const DatabaseConnection& database, const std::string& sql)
{
    PGconn* connection = database.PostgresqlHandle();
    if (connection == nullptr)
        QueryRefused("the server connection cannot be reached");
    const PostgresqlClient* client = LoadedPostgresqlClient();
    if (client == nullptr)
        QueryRefused("the server's client library cannot be reached");
    PGresult* result = client->Prepare(connection, "", sql.c_str(), 0, nullptr);
    const bool prepared = result != nullptr && client->ResultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = prepared ? std::string() : Utf8ToCp949(client->ResultErrorMessage(result));
    client->Clear(result);
    if (!prepared)
        QueryRefused(message);
}

} // namespace

SqlRecordSource::Reading SqlRecordSource::PostgresqlReading(int typeOid)
{
    // The built-in types whose texts are read here as Qt's driver reads them.
    using namespace PostgresqlOid;
    switch (typeOid) {
    case kBool: return Reading::Boolean;
    case kBytea: return Reading::Bytes;
    case kInt8:
    case kInt2:
    case kInt4: return Reading::Integer;
    case kName:
    case kText:
    case kBpchar:
    case kVarchar: return Reading::Text;
    case kFloat4:
    case kFloat8: return Reading::Float;
    case kMoney:
    case kNumeric: return Reading::Decimal;
    case kDate: return Reading::Date;
    case kTime: return Reading::Time;
    default: return Reading::ThroughQt;
    }
}

SqlRecordSource::SqlRecordSource(const DatabaseConnection& connection, std::string_view sql)
    : query_(connection.Database())
{
    query_.setForwardOnly(true);
    // The server's exact decimals as text; SQLite keeps doubles, whose text it would write with exponents.
    if (connection.Driver() == DatabaseDriver::Postgresql)
        query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString text = ToQString(sql);
    bool opened = false;
    if (connection.Access() == DatabaseAccess::ReadOnly && connection.Driver() == DatabaseDriver::Sqlite) {
        PrepareReadOnlySqlite(query_, text);
        opened = query_.exec();
    } else {
        if (connection.Access() == DatabaseAccess::ReadOnly)
            CheckSingleStatementPostgresql(connection, text.toStdString());
        opened = query_.exec(text);
    }
    if (!opened)
        throw DatabaseError("Cannot open the query: " + FromQString(query_.lastError().text()));
    fields_ = DescribeFields(query_, connection.Driver());

    // Values are read from the engine's own result rather than through Qt's variants, which would cost
    // more than the engine's reading itself; they come out as the same texts.
    if (connection.Driver() == DatabaseDriver::Sqlite) {
        statement_ = SqliteStatement(query_);
    } else {
        // Without the client library every value goes through Qt.
        const QVariant handle = query_.result()->handle();
        const PGresult* result = EngineHandle<PGresult>(handle, {"PGresult*", "pg_result*"});
        const PostgresqlClient* client = LoadedPostgresqlClient();
        if (client == nullptr || result == nullptr || client->FieldCount(result) != static_cast<int>(fields_.size()))
            return;
        client_ = client;
        resultHandle_ = handle.metaType();
        for (int i = 0; i < client->FieldCount(result); ++i)
            readings_.push_back(PostgresqlReading(static_cast<int>(client->FieldType(result, i))));
    }
}

bool SqlRecordSource::Next()
{
    if (statement_ != nullptr && firstRead_)
        return NextSqlite();
    firstRead_ = true;
    // Qt read the first record when it opened the query; a SQLite statement stands on it.
    if (query_.next())
        return true;
    if (query_.lastError().isValid())
        throw DatabaseError(RecordsNotReadText(FromQString(query_.lastError().text())));
    statement_ = nullptr;
    return false;
}

// Steps the statement as Qt's driver would, with its texts for a failure.
bool SqlRecordSource::NextSqlite()
{
    if (!fetchError_.empty())
        throw DatabaseError(fetchError_);
    if (finished_)
        return false;
    const int stepped = sqlite3_step(statement_);
    if (stepped == SQLITE_ROW)
        return true;
    finished_ = true;
    // The statement starts again when stepped after its end or a failure: it is stepped no more.
    if (stepped == SQLITE_DONE) {
        sqlite3_reset(statement_);
        return false;
    }
    // A generic failure names its cause only once the statement is reset.
    if (stepped == SQLITE_ERROR || stepped == SQLITE_CONSTRAINT)
        sqlite3_reset(statement_);
    fetchError_ = RecordsNotReadText(Utf8ToCp949(sqlite3_errmsg(sqlite3_db_handle(statement_))) + " Unable to fetch row");
    sqlite3_reset(statement_);
    throw DatabaseError(fetchError_);
}

// The values as the batch reading gives them, so that both ways give one text for one value.
std::vector<FieldValue> SqlRecordSource::CurrentRecord() const
{
    RecordBatch batch;
    AppendCurrentRecord(batch);
    BatchRecord read;
    batch.ReadRecord(0, read);
    std::vector<FieldValue> values(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        (fields_[i].DataType == TFieldType::ftGraphic ? values[i].Picture : values[i].Text).assign(read.Values[i]);
    return values;
}

void SqlRecordSource::AppendCurrentRecord(RecordBatch& Batch) const
{
    if (statement_ != nullptr) {
        AppendSqliteRecord(Batch);
    } else if (resultHandle_.isValid()) {
        AppendPostgresqlRecord(Batch);
    } else {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            AppendThroughQt(i, Batch);
    }
    Batch.EndRecord();
}

void SqlRecordSource::AppendQtValue(const QVariant& qtValue, std::size_t field, RecordBatch& Batch) const
{
    ReadQtValue(qtValue, fields_[field].DataType, converted_);
    Batch.AppendValue(ValueBytes(fields_[field], converted_));
}

void SqlRecordSource::AppendThroughQt(std::size_t field, RecordBatch& Batch) const
{
    AppendQtValue(query_.value(static_cast<int>(field)), field, Batch);
}

// A decimal's text as the record source gives it, in the converted value's room.
std::string_view SqlRecordSource::DecimalText(std::string_view text) const
{
    // The server's own decimals need neither conversion nor copy.
    if (const std::size_t length = PlainDecimalLength(text); length != std::string_view::npos)
        return text.substr(0, length);
    Utf8ToCp949(text, converted_.Text);
    MakeDecimalText(converted_.Text);
    return converted_.Text;
}

void SqlRecordSource::AppendSqliteRecord(RecordBatch& Batch) const
{
    NumberBuffer number;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const TFieldType type = fields_[i].DataType;
        const int column = static_cast<int>(i);
        const int stored = sqlite3_column_type(statement_, column);
        // Booleans, and pictures stored as numbers or text, go by Qt's conversions.
        if (stored != SQLITE_NULL && (type == TFieldType::ftBoolean || (type == TFieldType::ftGraphic && stored != SQLITE_BLOB))) {
            AppendQtValue(SqliteQtValue(statement_, column), i, Batch);
            continue;
        }
        switch (stored) {
        case SQLITE_NULL: Batch.AppendValue({}); break;
        case SQLITE_INTEGER:
            Batch.AppendValue(RecordNumberText(number, static_cast<long long>(sqlite3_column_int64(statement_, column))));
            break;
        case SQLITE_FLOAT: Batch.AppendNumber(sqlite3_column_double(statement_, column)); break;
        case SQLITE_BLOB:
            Batch.AppendValue(SqliteBytes(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                                          sqlite3_column_bytes(statement_, column)));
            break;
        default: {
            const std::string_view text = SqliteBytes(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                                      sqlite3_column_bytes(statement_, column));
            // Other UTF-8 goes through Qt as before, so that even malformed text comes out the same.
            if (type == TFieldType::ftCurrency || type == TFieldType::ftBCD) {
                if (IsAscii(text))
                    Batch.AppendValue(DecimalText(text));
                else
                    AppendQtValue(SqliteQtValue(statement_, column), i, Batch);
            } else if (!Batch.AppendText(text)) {
                AppendQtValue(SqliteQtValue(statement_, column), i, Batch);
            }
            break;
        }
        }
    }
}

void SqlRecordSource::AppendPostgresqlRecord(RecordBatch& Batch) const
{
    const QVariant handle = query_.result()->handle();
    if (handle.metaType() != resultHandle_ || !handle.isValid()) {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            AppendThroughQt(i, Batch);
        return;
    }
    const PGresult* result = *static_cast<PGresult* const*>(handle.constData());
    // In single-row mode the result holds the current record alone.
    const int row = query_.isForwardOnly() ? 0 : query_.at();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int column = static_cast<int>(i);
        const Reading reading = readings_[i];
        if (reading == Reading::ThroughQt) {
            AppendThroughQt(i, Batch);
            continue;
        }
        if (client_->IsNull(result, row, column)) {
            Batch.AppendValue({});
            continue;
        }
        const std::string_view text(client_->Value(result, row, column),
                                    static_cast<std::size_t>(client_->Length(result, row, column)));
        switch (reading) {
        case Reading::Text:
            if (!Batch.AppendText(text)) {
                Utf8ToCp949(text, converted_.Text);
                Batch.AppendValue(converted_.Text);
            }
            break;
        case Reading::Integer: Batch.AppendValue(text); break;
        case Reading::Boolean: Batch.AppendValue(text.starts_with('t') ? "True" : "False"); break;
        case Reading::Decimal: Batch.AppendValue(DecimalText(text)); break;
        case Reading::Float: {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value))
                Batch.AppendNumber(value);
            else
                AppendThroughQt(i, Batch);
            break;
        }
        case Reading::Date:
        case Reading::Time:
            // Other shapes (eras, fractions of seconds, infinities) go by Qt's reading.
            if (reading == Reading::Date ? IsIsoDate(text) : IsIsoTime(text))
                Batch.AppendValue(text);
            else
                AppendThroughQt(i, Batch);
            break;
        case Reading::Bytes: {
            std::size_t size = 0;
            unsigned char* bytes = client_->UnescapeBytea(reinterpret_cast<const unsigned char*>(text.data()), &size);
            if (bytes == nullptr) {
                AppendThroughQt(i, Batch);
                break;
            }
            Batch.AppendValue(std::string_view(reinterpret_cast<const char*>(bytes), size));
            client_->FreeMemory(bytes);
            break;
        }
        case Reading::ThroughQt: break;
        }
    }
}
