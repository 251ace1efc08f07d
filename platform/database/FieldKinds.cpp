/*
 * Turns column metadata from SQLite and PostgreSQL into FieldDescription values: a field type, an
 * alignment and a display width. A SQLite column is typed by its declared type name: first an
 * exact table of names, then SQLite's affinity substrings. When nothing was declared, the Qt type
 * of its value decides instead. A PostgreSQL column is typed by its type OID. Every path ends in
 * Describe, which right-aligns number kinds, left-aligns all the rest, and replaces any width of
 * zero or less with a default for the type.
 */
#include "FieldKinds.h"

#include "Blanks.h"

#include <QMetaType>

#include <charconv>
#include <string>
#include <utility>

namespace {

// Width of a string whose length nobody declared: the database components' default string size.
constexpr int kUndeclaredStringWidth = 20;

bool IsNumber(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return true;
    default:
        return false;
    }
}

// Characters the widest usual value takes: integers by their range, dates and times by their text.
int DefaultDisplayWidth(TFieldType type)
{
    // These widths are used only when no positive width was declared.
    switch (type) {
    case TFieldType::ftSmallint: return 6;  // -32768
    case TFieldType::ftWord: return 5;      // 65535
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return 11;  // -2147483648
    case TFieldType::ftLargeint: return 20; // -9223372036854775808
    case TFieldType::ftBoolean: return 5;   // False
    case TFieldType::ftDate: return 10;     // yyyy-mm-dd
    case TFieldType::ftTime: return 8;      // hh:mm:ss
    case TFieldType::ftDateTime: return 19; // yyyy-mm-dd hh:mm:ss
    case TFieldType::ftString: return kUndeclaredStringWidth;
    // Every other kind gets 10 characters: float, currency, BCD, memo and graphic among them.
    default: return 10;
    }
}

FieldDescription Describe(std::string_view name, TFieldType type, int declaredWidth)
{
    FieldDescription field;
    field.FieldName = std::string(name);
    field.DataType = type;
    field.Alignment = IsNumber(type) ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
    // For example, a string with declared width 0 gets 20, a string with declared width 40 keeps
    // 40, and a negative width also falls back to the default.
    field.DisplayWidth = declaredWidth > 0 ? declaredWidth : DefaultDisplayWidth(type);
    return field;
}

std::string Uppercase(std::string_view text)
{
    std::string upper(text);
    // Only ASCII a to z is changed; the locale plays no part.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The first number in "NAME(n)" or "NAME(n,m)"; 0 without one.
int DeclaredLength(std::string_view declaredType)
{
    const std::size_t open = declaredType.find('(');
    // With no parenthesis the length is 0.
    if (open == std::string_view::npos)
        return 0;
    const std::string_view arguments = TrimSpaces(declaredType.substr(open + 1));
    int length = 0;
    // from_chars stops at the first non-digit, so "VARCHAR(40)" gives 40 and "NUMERIC(10,2)" gives
    // 10. If no digits come first, or the number is too large for an int, length stays 0.
    std::from_chars(arguments.data(), arguments.data() + arguments.size(), length);
    return length;
}

TFieldType SqliteTypeFromName(std::string_view declaredType)
{
    const std::string upper = Uppercase(declaredType);
    // The part before '(' is trimmed, so "varchar (40)" gives the base "VARCHAR". Without a '(',
    // find returns npos and the whole name is used.
    const std::string base(TrimSpaces(std::string_view(upper).substr(0, upper.find('('))));

    // Names of the kinds themselves and the usual SQL names that SQLite's own rules would lump together.
    static constexpr std::pair<std::string_view, TFieldType> kNames[] = {
        {"SMALLINT", TFieldType::ftSmallint},  {"TINYINT", TFieldType::ftSmallint},
        {"INT2", TFieldType::ftSmallint},      {"WORD", TFieldType::ftWord},
        {"AUTOINC", TFieldType::ftAutoInc},    {"BIGINT", TFieldType::ftLargeint},
        {"INT8", TFieldType::ftLargeint},      {"LARGEINT", TFieldType::ftLargeint},
        {"MONEY", TFieldType::ftCurrency},     {"CURRENCY", TFieldType::ftCurrency},
        {"NUMERIC", TFieldType::ftBCD},        {"DECIMAL", TFieldType::ftBCD},
        {"BCD", TFieldType::ftBCD},            {"MEMO", TFieldType::ftMemo},
        {"FMTMEMO", TFieldType::ftFmtMemo},    {"GRAPHIC", TFieldType::ftGraphic},
        {"DATE", TFieldType::ftDate},          {"TIME", TFieldType::ftTime},
        {"DATETIME", TFieldType::ftDateTime},  {"TIMESTAMP", TFieldType::ftDateTime},
        {"BOOLEAN", TFieldType::ftBoolean},    {"BOOL", TFieldType::ftBoolean},
    };
    // Exact names are checked before any substring, so "BIGINT" gives ftLargeint and "TINYINT"
    // gives ftSmallint instead of the ftInteger that the "INT" rule would give. Names such as
    // "TIMESTAMP" would otherwise fall through to ftString.
    for (const auto& [name, type] : kNames) {
        if (base == name)
            return type;
    }

    // SQLite's affinity rules, in its order, for every other name.
    auto contains = [&](std::string_view part) { return base.find(part) != std::string::npos; };
    // The order decides mixed names: "FLOATING POINT" contains "INT" and so gives ftInteger before
    // the FLOA rule is ever reached.
    if (contains("INT"))
        return TFieldType::ftInteger;
    if (contains("CHAR"))
        return TFieldType::ftString;
    if (contains("CLOB") || contains("TEXT"))
        return TFieldType::ftMemo;
    if (contains("BLOB"))
        return TFieldType::ftGraphic;
    if (contains("REAL") || contains("FLOA") || contains("DOUB"))
        return TFieldType::ftFloat;
    // Any name no rule matches, such as "UUID", is described as a string.
    return TFieldType::ftString;
}

TFieldType SqliteTypeFromValue(QMetaType valueType)
{
    switch (valueType.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return TFieldType::ftInteger;
    case QMetaType::Double:
        return TFieldType::ftFloat;
    case QMetaType::QByteArray:
        return TFieldType::ftGraphic;
    default:
        return TFieldType::ftString;
    }
}

} // namespace

FieldDescription DescribeSqliteColumn(std::string_view name, std::string_view declaredType, QMetaType valueType)
{
    // A blank declared type means the value decides the kind, and passing width 0 gives that
    // kind's default width.
    if (TrimSpaces(declaredType).empty())
        return Describe(name, SqliteTypeFromValue(valueType), 0);
    const TFieldType type = SqliteTypeFromName(declaredType);
    // Only string kinds take the declared length. "CHAR(8)" gives width 8, while "DECIMAL(10,2)"
    // gives ftBCD with the default width of 10.
    return Describe(name, type, type == TFieldType::ftString ? DeclaredLength(declaredType) : 0);
}

FieldDescription DescribePostgresqlColumn(std::string_view name, int typeOid, int length)
{
    using namespace PostgresqlOid;
    switch (typeOid) {
    case kBool: return Describe(name, TFieldType::ftBoolean, 0);
    case kBytea: return Describe(name, TFieldType::ftGraphic, 0);
    case kInt2: return Describe(name, TFieldType::ftSmallint, 0);
    case kInt4: return Describe(name, TFieldType::ftInteger, 0);
    case kInt8: return Describe(name, TFieldType::ftLargeint, 0);
    case kText: return Describe(name, TFieldType::ftMemo, 0);
    case kFloat4:
    case kFloat8: return Describe(name, TFieldType::ftFloat, 0);
    case kMoney: return Describe(name, TFieldType::ftCurrency, 0);
    case kNumeric: return Describe(name, TFieldType::ftBCD, 0);
    case kDate: return Describe(name, TFieldType::ftDate, 0);
    case kTime: return Describe(name, TFieldType::ftTime, 0);
    case kTimestamp:
    case kTimestampTz: return Describe(name, TFieldType::ftDateTime, 0);
    // Name columns always get a width of 63, whatever length was passed in.
    case kName: return Describe(name, TFieldType::ftString, 63);
    case kBpchar:
    // The width is the length passed in; a length of zero or less falls back to the string default
    // of 20.
    case kVarchar: return Describe(name, TFieldType::ftString, length);
    // Any other type OID is shown as a string with a default width of 20.
    default: return Describe(name, TFieldType::ftString, 0);
    }
}
