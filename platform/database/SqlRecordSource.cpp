#include "SqlRecordSource.h"

#include "Codec.h"
#include "DatabaseError.h"
#include "FieldKinds.h"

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
#include <type_traits>

namespace {

template <typename Number>
std::string NumberText(Number value)
{
    // Fixed notation never writes an exponent; for doubles it is still the shortest text that reads back.
    // The longest such text, of the smallest denormal, takes 327 characters.
    std::array<char, 400> buffer;
    std::to_chars_result written;
    if constexpr (std::is_floating_point_v<Number>)
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    else
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

bool IsPlainDecimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool onlyDigitsAndPoint = std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return hasDigit && onlyDigitsAndPoint && std::count(text.begin(), text.end(), '.') <= 1;
}

// A decimal text as a double would print it: "1234.50" becomes "1234.5", "100.00" becomes "100", so
// both engines give one text for one value. Exact digits stay exact.
std::string WithoutTrailingZeros(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Exact decimals (the server's numeric) and money in its C-locale form ("-$1,234.50") as plain decimals;
// any other text stays as it is.
std::string DecimalText(std::string text)
{
    std::string digits = text;
    std::erase_if(digits, [](char c) { return c == '$' || c == ','; });
    return IsPlainDecimal(digits) ? WithoutTrailingZeros(std::move(digits)) : text;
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
        return DecimalText(std::move(text));
    return text;
}

// The SQLite statement behind a query, for the declared types that Qt does not pass on.
sqlite3_stmt* SqliteStatement(const QSqlQuery& query)
{
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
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

} // namespace

SqlRecordSource::SqlRecordSource(const DatabaseConnection& connection, std::string_view sql)
    : query_(connection.Database())
{
    query_.setForwardOnly(true);
    // The server's exact decimals as text; SQLite keeps doubles, whose text it would write with exponents.
    if (connection.Driver() == DatabaseDriver::Postgresql)
        query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query_.exec(ToQString(sql)))
        throw DatabaseError("Cannot open the query: " + FromQString(query_.lastError().text()));
    fields_ = DescribeFields(query_, connection.Driver());
}

bool SqlRecordSource::Next()
{
    if (query_.next())
        return true;
    if (query_.lastError().isValid())
        throw DatabaseError("Cannot read the query's records: " + FromQString(query_.lastError().text()));
    return false;
}

std::vector<FieldValue> SqlRecordSource::CurrentRecord() const
{
    std::vector<FieldValue> values;
    ReadCurrentRecord(values);
    return values;
}

void SqlRecordSource::ReadCurrentRecord(std::vector<FieldValue>& Record) const
{
    Record.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QVariant value = query_.value(static_cast<int>(i));
        FieldValue& field = Record[i];
        if (fields_[i].DataType == TFieldType::ftGraphic) {
            field.Text.clear();
            if (value.isNull()) {
                field.Picture.clear();
            } else {
                const QByteArray bytes = value.toByteArray();
                field.Picture.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
        } else {
            field.Picture.clear();
            field.Text = ValueText(value, fields_[i].DataType);
        }
    }
}
