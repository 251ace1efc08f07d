/*
 * Checks SqlRecordSource against a new SQLite file and, when a PostgreSQL fixture is configured, a
 * schema on that server, running each TEST_P once per engine. KindsTable builds a table with one
 * column per declared type, holding a value row and an all-NULL row, through plain Qt queries. It
 * removes the file or the schema when it goes out of scope. The Column tables list the field
 * description and the text or picture bytes each column must produce. A test opens a
 * DatabaseConnection on the table's alias, runs SQL through SqlRecordSource, reads Fields() first
 * and calls Next() before each CurrentRecord(); texts are compared in code page 949, so
 * expectations pass through Utf8ToCp949.
 */
#include "Aliases.h"
#include "Codec.h"
#include "DatabaseConnection.h"
#include "DatabaseError.h"
#include "ImageBytes.h"
#include "QtTestApplication.h"

#include <QGuiApplication>
#include "SqlRecordSource.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Readable test names: gtest prints the parameter through this.
const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

// Any driver other than Sqlite prints as PostgreSQL.
void PrintTo(DatabaseDriver driver, std::ostream* out) { *out << (driver == DatabaseDriver::Sqlite ? "SQLite" : "PostgreSQL"); }

namespace {

// R and L shorten the two alignments so each Column row fits on one line: numeric kinds are
// expected right-justified and every other kind left-justified.
constexpr auto R = TAlignment::taRightJustify;
constexpr auto L = TAlignment::taLeftJustify;

// One column of the test table: how it is declared, the value of the first row, and what the record
// source must make of both. Texts are UTF-8 here and code page 949 in the record source.
struct Column {
    std::string name;
    // Goes verbatim into CREATE TABLE, so it may carry a length or precision such as VARCHAR(30)
    // or NUMERIC(10,2).
    std::string declaredType;
    std::string valueSql; // "?" binds picture
    // kind, alignment and width are the FieldDescription the record source must report; text is
    // the expected value-row text in UTF-8, and picture holds the expected bytes, empty for every
    // column that is not bound through "?".
    TFieldType kind;
    TAlignment alignment;
    int width;
    std::string text;
    std::string picture;
};

// Each entry pairs an input with the text it must become. For example, 12.00 in CURRENCY shows as
// 12, 3.10 in NUMERIC(10,2) as 3.1, and 1e20 in FLOAT as the fixed text 100000000000000000000.
// 9007199254740993 is 2^53 + 1, which no double can hold, so BIGINT must be read as an integer to
// show it exactly. The doubled quote in O''Brien is SQL escaping for O'Brien, and the unknown JSON
// type falls back to a string of width 20.
std::vector<Column> SqliteColumns()
{
    using enum TFieldType;
    // Two images of different formats and sizes, so a swap between the two picture columns would
    // show up in the byte comparison.
    const std::string png = ImageFile("PNG", 40, 20);
    const std::string bmp = ImageFile("BMP", 9, 7);
    return {
        {"c_smallint", "SMALLINT", "-32768", ftSmallint, R, 6, "-32768", ""},
        {"c_integer", "INTEGER", "2147483647", ftInteger, R, 11, "2147483647", ""},
        {"c_mediumint", "MEDIUMINT", "-5", ftInteger, R, 11, "-5", ""},
        {"c_word", "WORD", "65535", ftWord, R, 5, "65535", ""},
        {"c_autoinc", "AUTOINC", "7", ftAutoInc, R, 11, "7", ""},
        {"c_bigint", "BIGINT", "9007199254740993", ftLargeint, R, 20, "9007199254740993", ""},
        {"c_float", "FLOAT", "1e20", ftFloat, R, 10, "100000000000000000000", ""},
        {"c_real", "REAL", "0.00000015", ftFloat, R, 10, "0.00000015", ""},
        {"c_double", "DOUBLE PRECISION", "-0.1", ftFloat, R, 10, "-0.1", ""},
        {"c_money", "MONEY", "-1234567.5", ftCurrency, R, 10, "-1234567.5", ""},
        {"c_currency", "CURRENCY", "12.00", ftCurrency, R, 10, "12", ""},
        {"c_numeric", "NUMERIC(10,2)", "3.10", ftBCD, R, 10, "3.1", ""},
        {"c_memo", "MEMO", "'첫째 줄, second line'", ftMemo, L, 10, "첫째 줄, second line", ""},
        {"c_clob", "CLOB", "'clob'", ftMemo, L, 10, "clob", ""},
        {"c_text", "TEXT", "'text'", ftMemo, L, 10, "text", ""},
        {"c_graphic", "GRAPHIC", "?", ftGraphic, L, 10, "", png},
        {"c_blob", "BLOB", "?", ftGraphic, L, 10, "", bmp},
        {"c_date", "DATE", "'2002-03-04'", ftDate, L, 10, "2002-03-04", ""},
        {"c_time", "TIME", "'10:11:12'", ftTime, L, 8, "10:11:12", ""},
        {"c_timestamp", "TIMESTAMP", "'2002-03-04 10:11:12'", ftDateTime, L, 19, "2002-03-04 10:11:12", ""},
        {"c_boolean", "BOOLEAN", "1", ftBoolean, L, 5, "True", ""},
        {"c_varchar", "VARCHAR(30)", "'한글, O''Brien'", ftString, L, 30, "한글, O'Brien", ""},
        {"c_char", "CHAR(3)", "'abc'", ftString, L, 3, "abc", ""},
        {"c_national", "NATIONAL VARYING CHARACTER (12)", "'n'", ftString, L, 12, "n", ""},
        {"c_other", "JSON", "'{}'", ftString, L, 20, "{}", ""},
    };
}

// Holds the server's counterpart of the SQLite list. It omits the SQLite-only names and adds
// NUMERIC cases: a NUMERIC(40,20) value whose 34 significant digits must survive, with the
// trailing zero dropped, and -100 and 0 in NUMERIC(10,2), which must show without the scale's .00.
std::vector<Column> PostgresqlColumns()
{
    using enum TFieldType;
    const std::string png = ImageFile("PNG", 40, 20);
    const std::string bmp = ImageFile("BMP", 9, 7);
    return {
        {"c_smallint", "SMALLINT", "-32768", ftSmallint, R, 6, "-32768", ""},
        {"c_integer", "INTEGER", "2147483647", ftInteger, R, 11, "2147483647", ""},
        {"c_bigint", "BIGINT", "9007199254740993", ftLargeint, R, 20, "9007199254740993", ""},
        {"c_float", "FLOAT", "1e20", ftFloat, R, 10, "100000000000000000000", ""},
        {"c_real", "REAL", "0.00000015", ftFloat, R, 10, "0.00000015", ""},
        {"c_double", "DOUBLE PRECISION", "-0.1", ftFloat, R, 10, "-0.1", ""},
        {"c_money", "MONEY", "-1234567.5", ftCurrency, R, 10, "-1234567.5", ""},
        {"c_numeric", "NUMERIC(10,2)", "3.10", ftBCD, R, 10, "3.1", ""},
        {"c_exact", "NUMERIC(40,20)", "12345678901234567890.12345678901230", ftBCD, R, 10,
         "12345678901234567890.1234567890123", ""},
        {"c_whole", "NUMERIC(10,2)", "-100", ftBCD, R, 10, "-100", ""},
        {"c_zero", "NUMERIC(10,2)", "0", ftBCD, R, 10, "0", ""},
        {"c_memo", "MEMO", "'첫째 줄, second line'", ftMemo, L, 10, "첫째 줄, second line", ""},
        {"c_text", "TEXT", "'text'", ftMemo, L, 10, "text", ""},
        {"c_graphic", "GRAPHIC", "?", ftGraphic, L, 10, "", png},
        {"c_bytea", "BYTEA", "?", ftGraphic, L, 10, "", bmp},
        {"c_date", "DATE", "'2002-03-04'", ftDate, L, 10, "2002-03-04", ""},
        {"c_time", "TIME", "'10:11:12'", ftTime, L, 8, "10:11:12", ""},
        {"c_timestamp", "TIMESTAMP", "'2002-03-04 10:11:12'", ftDateTime, L, 19, "2002-03-04 10:11:12", ""},
        {"c_boolean", "BOOLEAN", "TRUE", ftBoolean, L, 5, "True", ""},
        {"c_varchar", "VARCHAR(30)", "'한글, O''Brien'", ftString, L, 30, "한글, O'Brien", ""},
        {"c_char", "CHAR(3)", "'abc'", ftString, L, 3, "abc", ""},
        {"c_other", "JSON", "'{}'", ftString, L, 20, "{}", ""},
    };
}

// The PostgreSQL fixture (scripts/pg-fixture) names its aliases file here; without it the server's
// cases are skipped.
std::optional<std::filesystem::path> ServerAliasesFile()
{
    // An empty value counts as unset, so the server cases are skipped just as when the variable is
    // missing.
    const char* file = std::getenv("LEDGERLENS_TEST_PG_ALIASES");
    if (file == nullptr || *file == '\0')
        return std::nullopt;
    return std::filesystem::path(file);
}

constexpr char kNoServer[] = "LEDGERLENS_TEST_PG_ALIASES is not set: start scripts/pg-fixture and export its env";

// The thrown message carries both the engine's error text and the failing statement, so a broken
// setup names the SQL that caused it.
void Execute(QSqlQuery& query, const std::string& sql)
{
    if (!query.exec(QString::fromStdString(sql)))
        throw std::runtime_error(query.lastError().text().toStdString() + " in " + sql);
}

// A table holding one column of each declared type: a row of values, then a row of NULLs. It lives in
// a new SQLite file, or in a schema of its own on the fixture's server.
class KindsTable {
public:
    // The columns are chosen before the table is built, because Fill declares and inserts exactly
    // these columns in this order.
    explicit KindsTable(DatabaseDriver driver)
        : driver_(driver)
        , columns_(driver == DatabaseDriver::Sqlite ? SqliteColumns() : PostgresqlColumns())
    {
        if (driver == DatabaseDriver::Sqlite) {
            folder_ = MakeTempFolder("recordsource");
            alias_.Name = "KINDS";
            alias_.Path = folder_ / "종류 #1?.db"; // characters that a file URI must escape
            table_ = "kinds";
            FillSqliteFile();
        } else {
            // The server alias comes from the fixture's aliases file. This branch runs only after
            // a caller has checked that ServerAliasesFile() is set, as the test SetUps do.
            alias_ = Aliases(*ServerAliasesFile()).Find("DBDEMOS");
            // A schema named after the process id keeps concurrent test processes on one server
            // from colliding, and dropping it with CASCADE removes every table a test adds to it.
            schema_ = "record_source_" + std::to_string(::getpid());
            table_ = schema_ + ".kinds";
            DatabaseConnection connection(alias_);
            QSqlQuery query(connection.Database());
            Execute(query, "CREATE SCHEMA " + schema_);
            Fill(query);
        }
    }

    // On SQLite, removing the folder also removes any extra table a test created in the same file,
    // such as the _floats table.
    ~KindsTable()
    {
        if (driver_ == DatabaseDriver::Sqlite) {
            std::filesystem::remove_all(folder_);
            return;
        }
        try {
            DatabaseConnection connection(alias_);
            QSqlQuery query(connection.Database());
            query.exec(QString::fromStdString("DROP SCHEMA " + schema_ + " CASCADE"));
        } catch (const DatabaseError&) {
            // the server went away: its data folder goes with the fixture
        }
    }

    const DatabaseAlias& Alias() const { return alias_; }
    const std::string& Table() const { return table_; }
    const std::vector<Column>& Columns() const { return columns_; }

private:
    // Through a plain Qt connection, which creates the file: the record source's own way of finding it
    // is under test.
    void FillSqliteFile()
    {
        // Uses a named Qt connection so it stays apart from any connection the record source's own
        // DatabaseConnection makes to the same file.
        const QString setup = QStringLiteral("kinds-setup");
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), setup);
            database.setDatabaseName(QString::fromStdString(alias_.Path.string()));
            if (!database.open())
                throw std::runtime_error(database.lastError().text().toStdString());
            QSqlQuery query(database);
            Fill(query);
        }
        // The inner block ends first so the QSqlDatabase and QSqlQuery handles are gone before
        // removeDatabase; Qt warns about a connection still in use otherwise.
        QSqlDatabase::removeDatabase(setup);
    }

    // Builds CREATE TABLE and INSERT from the same column walk, so names, declared types and value
    // literals stay in step. For SQLite, c_graphic and c_blob are the only "?" columns and take
    // positions 0 and 1.
    void Fill(QSqlQuery& query)
    {
        std::string create = "CREATE TABLE " + table_ + " (";
        std::string names;
        std::string values;
        for (const Column& column : columns_) {
            const std::string comma = names.empty() ? "" : ", ";
            create += comma + column.name + " " + column.declaredType;
            names += comma + column.name;
            values += comma + column.valueSql;
        }
        Execute(query, create + ")");

        query.prepare(QString::fromStdString("INSERT INTO " + table_ + " (" + names + ") VALUES (" + values + ")"));
        // Counts only the "?" columns, because positional placeholders are numbered among
        // themselves and not by column index.
        int picture = 0;
        for (const Column& column : columns_) {
            if (column.valueSql == "?")
                query.bindValue(picture++, QByteArray::fromStdString(column.picture));
        }
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        // No column declares a default, so this second row is NULL in every column; it is the row
        // the NULL checks read.
        Execute(query, "INSERT INTO " + table_ + " DEFAULT VALUES");
    }

    // folder_ is set only for SQLite and schema_ only for PostgreSQL. table_ is schema-qualified
    // on the server, so every query in the tests addresses the right schema.
    DatabaseDriver driver_;
    std::vector<Column> columns_;
    DatabaseAlias alias_;
    std::filesystem::path folder_;
    std::string schema_;
    std::string table_;
};

// Concatenates every record's values in row order, so a result of r rows and c fields yields r × c
// values. For example, one matched row of two fields yields 2.
std::vector<FieldValue> ReadAll(SqlRecordSource& records)
{
    std::vector<FieldValue> flat;
    while (records.Next()) {
        for (FieldValue& value : records.CurrentRecord())
            flat.push_back(std::move(value));
    }
    return flat;
}

class RecordSourceOn : public testing::TestWithParam<DatabaseDriver> {
protected:
    // A skip in SetUp stops the test body from running. That is why table_ is an optional that is
    // filled only after the check, so a skipped server case never tries to connect.
    void SetUp() override
    {
        if (GetParam() == DatabaseDriver::Postgresql && !ServerAliasesFile())
            GTEST_SKIP() << kNoServer;
        table_.emplace(GetParam());
    }

    // NULLS LAST puts the value row, with -32768, before the all-NULL row on both engines, which
    // the tests that read the first record rely on.
    std::string SelectAll() const { return "SELECT * FROM " + table_->Table() + " ORDER BY c_smallint NULLS LAST"; }

    std::optional<KindsTable> table_;
};

// Checks field descriptions before any Next() call, then the value row against each Column's text
// and picture, then the NULL row, then the end of the result.
TEST_P(RecordSourceOn, DescribesEachDeclaredTypeAndReadsItsValue)
{
    DatabaseConnection connection(table_->Alias());
    SqlRecordSource records(connection, SelectAll());
    const std::vector<Column>& columns = table_->Columns();

    ASSERT_EQ(records.Fields().size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].declaredType);
        const FieldDescription& field = records.Fields()[i];
        EXPECT_EQ(field.FieldName, columns[i].name);
        EXPECT_EQ(field.DataType, columns[i].kind);
        EXPECT_EQ(field.Alignment, columns[i].alignment);
        EXPECT_EQ(field.DisplayWidth, columns[i].width);
    }

    ASSERT_TRUE(records.Next());
    const std::vector<FieldValue> values = records.CurrentRecord();
    ASSERT_EQ(values.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].declaredType);
        EXPECT_EQ(values[i].Text, Utf8ToCp949(columns[i].text));
        EXPECT_EQ(values[i].Picture, columns[i].picture); // the stored bytes, unchanged
        if (!columns[i].picture.empty()) {
            // Beyond matching byte for byte, the picture must still decode as an image, so a
            // record source that returned text in its place would fail here.
            EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(values[i].Picture)).isNull());
        }
    }

    // Every column of the second row is NULL, and a NULL must read as empty text and an empty
    // picture whatever its kind.
    ASSERT_TRUE(records.Next());
    for (const FieldValue& null : records.CurrentRecord()) {
        EXPECT_EQ(null.Text, "");
        EXPECT_EQ(null.Picture, "");
    }
    EXPECT_FALSE(records.Next());
}

// A record holds its own values and nothing of the one before: a NULL after a picture, a text after a
// NULL.
TEST_P(RecordSourceOn, EachRecordHoldsItsOwnValuesOnly)
{
    DatabaseConnection connection(table_->Alias());
    const std::vector<Column>& columns = table_->Columns();
    // Both orders are run so that a NULL follows a value row once and precedes it once. Anything
    // carried over from the previous record would then show in one of the two passes.
    for (const std::string nulls : {"FIRST", "LAST"}) {
        SCOPED_TRACE("NULLS " + nulls);
        SqlRecordSource records(connection, "SELECT * FROM " + table_->Table() + " ORDER BY c_smallint NULLS " + nulls);
        std::vector<FieldValue> record;
        // With FIRST the flags run true then false; with LAST they run false then true, matching
        // the row order the query asks for.
        for (const bool nullRow : {nulls == "FIRST", nulls != "FIRST"}) {
            ASSERT_TRUE(records.Next());
            record = records.CurrentRecord();
            ASSERT_EQ(record.size(), columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                SCOPED_TRACE(columns[i].declaredType);
                EXPECT_EQ(record[i].Text, nullRow ? "" : Utf8ToCp949(columns[i].text));
                EXPECT_EQ(record[i].Picture, nullRow ? "" : columns[i].picture);
            }
        }
        EXPECT_FALSE(records.Next());
    }
}

// Every double comes out as the shortest fixed text that reads back as it: the few-decimal amounts most
// columns hold, the values around the limits of the quick reading of those, and doubles of every shape.
TEST_P(RecordSourceOn, FloatsComeOutAsTheShortestFixedTextOfTheirValue)
{
    // These are fixed edge cases: negative zero, sums that do not add up exactly in binary, values
    // near 2^50 to 2^53 where doubles stop holding every integer, and the smallest, subnormal and
    // largest finite doubles.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.1, 0.5, -2.5, 0.3, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 4.35, 0.015, 1.005,
                                  1e-8, 1.5e-9, 123456789.12345678, 0x1p50 - 1, 0x1p50, 0x1p50 + 2, 0x1p52 + 1, 0x1p53,
                                  1e15, 1e16, 1e20, 9007199254740993.0 / 1e8, DBL_MIN, DBL_MAX, DBL_TRUE_MIN};
    std::mt19937_64 random(2003);
    // Each pass adds one decimal amount and, usually, one double of arbitrary shape. For example,
    // a draw of 1500000000123 with 3 decimals becomes (1500000000123 − 1000000000000) / 1000 =
    // 500000000.123.
    for (int i = 0; i < 2000; ++i) {
        const auto decimals = static_cast<int>(random() % 11);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2'000'000'000'000) - 1'000'000'000'000) /
                         std::pow(10.0, decimals));
        double any = 0;
        const std::uint64_t bits = random();
        // Reinterprets 64 random bits as a double, so any sign, exponent or mantissa can occur.
        // Patterns that decode to infinity or NaN are dropped, since they have no fixed text.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    DatabaseConnection connection(table_->Alias());
    {
        QSqlQuery fill(connection.Database());
        // The n column records insertion order, so ORDER BY n later reads the values back in the
        // order of the values vector.
        Execute(fill, "CREATE TABLE " + table_->Table() + "_floats (n INTEGER, x DOUBLE PRECISION)");
        // One transaction around the few thousand inserts makes them commit together instead of
        // once per statement.
        connection.Database().transaction();
        fill.prepare(QString::fromStdString("INSERT INTO " + table_->Table() + "_floats VALUES (?, ?)"));
        for (std::size_t i = 0; i < values.size(); ++i) {
            fill.bindValue(0, static_cast<int>(i));
            fill.bindValue(1, values[i]);
            if (!fill.exec())
                FAIL() << fill.lastError().text().toStdString();
        }
        connection.Database().commit();
    }
    // The values as the engine keeps them, read through Qt's own conversion.
    const std::string select = "SELECT x FROM " + table_->Table() + "_floats ORDER BY n";
    QSqlQuery stored(connection.Database());
    Execute(stored, select);
    SqlRecordSource records(connection, select);
    std::vector<FieldValue> record;
    while (stored.next()) {
        // The expected text starts from the value as the engine kept it, read through Qt, so any
        // rounding by the engine itself does not count against the record source.
        const double value = stored.value(0).toDouble();
        std::array<char, 400> text;
        // to_chars in fixed format without a precision gives the shortest fixed text that reads
        // back as the same double. 400 characters are enough: DBL_MAX has 309 integer digits, and
        // the subnormal minimum needs 324 zeros after the point.
        char* end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ptr;
        ASSERT_TRUE(records.Next());
        record = records.CurrentRecord();
        // On a mismatch the value is also printed in hex-float form, which shows its exact bits.
        ASSERT_EQ(record[0].Text, std::string(text.data(), end)) << std::hexfloat << value;
    }
    EXPECT_FALSE(records.Next());
}

// A query with no rows still describes its fields, with the same kinds and widths as the full
// query. On SQLite these must therefore come from the declared types, since there is no value to
// look at.
TEST_P(RecordSourceOn, EmptyResultKeepsItsFields)
{
    DatabaseConnection connection(table_->Alias());
    SqlRecordSource all(connection, SelectAll());
    SqlRecordSource none(connection, "SELECT * FROM " + table_->Table() + " WHERE 1 = 0");
    ASSERT_EQ(none.Fields().size(), all.Fields().size());
    for (std::size_t i = 0; i < all.Fields().size(); ++i) {
        EXPECT_EQ(none.Fields()[i].DataType, all.Fields()[i].DataType) << all.Fields()[i].FieldName;
        EXPECT_EQ(none.Fields()[i].DisplayWidth, all.Fields()[i].DisplayWidth) << all.Fields()[i].FieldName;
    }
    EXPECT_FALSE(none.Next());
}

TEST_P(RecordSourceOn, HangulGoesInAndComesOutInCodePage949)
{
    DatabaseConnection connection(table_->Alias());
    // The whole statement, literal and column alias included, is passed in code page 949, so the
    // record source must convert it back before the engine sees it.
    SqlRecordSource records(connection, Utf8ToCp949("SELECT c_varchar AS \"이름\", c_memo FROM " + table_->Table() +
                                                    " WHERE c_varchar = '한글, O''Brien'"));
    EXPECT_EQ(records.Fields()[0].FieldName, Utf8ToCp949("이름"));
    ASSERT_EQ(ReadAll(records).size(), 2u); // the literal matched: the query text reached the engine intact
}

// Covers both failure points: preparing a query on a missing table, and a row that fails only once
// the result is being read.
TEST_P(RecordSourceOn, EngineErrorsBecomeExceptions)
{
    DatabaseConnection connection(table_->Alias());
    try {
        SqlRecordSource records(connection, "SELECT * FROM no_such_table");
        ADD_FAILURE() << "a query on a missing table opened";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_table"), std::string::npos) << error.what();
    }

    // A failure after the first record is no silent end of the result.
    const std::string failsOnSecondRecord = GetParam() == DatabaseDriver::Sqlite
        ? "SELECT CASE WHEN n = 2 THEN abs(-9223372036854775807 - 1) ELSE n END FROM (SELECT 1 AS n UNION ALL SELECT 2)"
        : "SELECT 1 / (n - 2) FROM generate_series(1, 3) AS n";
    // SQLite: -9223372036854775807 - 1 is the smallest 64-bit integer, written so the literal
    // stays in range, and abs() of it overflows on row 2. PostgreSQL: 1 / (n - 2) is -1 for n = 1
    // and divides by zero for n = 2. Either way the first Next() succeeds and the second must
    // throw.
    SqlRecordSource records(connection, failsOnSecondRecord);
    ASSERT_TRUE(records.Next());
    try {
        records.Next();
        ADD_FAILURE() << "the failing record was read";
    } catch (const DatabaseError& error) {
        // rfind with position 0 tests whether the message starts with the prefix; the engine's own
        // text may follow it.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot read the query's records: ", 0), 0u) << error.what();
    }
}

// Qt database connections belong to the thread that made them, so the worker must open its own
// DatabaseConnection and not borrow mainConnection.
TEST_P(RecordSourceOn, EachThreadOpensItsOwnConnection)
{
    const std::string sql = "SELECT c_smallint FROM " + table_->Table() + " ORDER BY c_smallint NULLS LAST";
    DatabaseConnection mainConnection(table_->Alias());
    // The main record source is opened before the worker starts and read only after it joins, to
    // show that the worker's connection to the same alias left this one working.
    SqlRecordSource mainRecords(mainConnection, sql);

    std::string workerText;
    std::string workerError;
    // The worker reports through captured strings instead of gtest assertions. An exception is
    // caught inside the thread, so none escapes it to terminate the process.
    std::thread worker([&] {
        try {
            DatabaseConnection connection(table_->Alias());
            SqlRecordSource records(connection, sql);
            if (records.Next())
                workerText = records.CurrentRecord()[0].Text;
        } catch (const std::exception& error) {
            workerError = error.what();
        }
    });
    worker.join();
    EXPECT_EQ(workerError, "");
    EXPECT_EQ(workerText, "-32768");

    // The worker's connection to the same alias came and went without touching this one.
    ASSERT_TRUE(mainRecords.Next());
    EXPECT_EQ(mainRecords.CurrentRecord()[0].Text, "-32768");
    // A second record source on the same main connection must also work after the worker's
    // connection is gone.
    SqlRecordSource again(mainConnection, sql);
    ASSERT_TRUE(again.Next());
    EXPECT_EQ(again.CurrentRecord()[0].Text, "-32768");
}

// The name generator gives the instantiated tests readable Sqlite and Postgresql suffixes.
INSTANTIATE_TEST_SUITE_P(Engines, RecordSourceOn, testing::Values(DatabaseDriver::Sqlite, DatabaseDriver::Postgresql),
                         [](const testing::TestParamInfo<DatabaseDriver>& info) {
                             return info.param == DatabaseDriver::Sqlite ? "Sqlite" : "Postgresql";
                         });

// Result columns that are expressions have no declared type, so the kind comes from the value.
// c_integer + 1 is 2147483648, still ftInteger; 1e20 / 4 shows as 25000000000000000000; the
// concatenation is a string of width 20.
TEST(SqliteRecordSource, ExpressionsGoByTheirValues)
{
    KindsTable table(DatabaseDriver::Sqlite);
    DatabaseConnection connection(table.Alias());
    SqlRecordSource records(connection, "SELECT c_integer + 1, c_float / 4, c_varchar || '!' FROM kinds LIMIT 1");
    ASSERT_EQ(records.Fields().size(), 3u);
    EXPECT_EQ(records.Fields()[0].DataType, TFieldType::ftInteger);
    EXPECT_EQ(records.Fields()[1].DataType, TFieldType::ftFloat);
    EXPECT_EQ(records.Fields()[2].DataType, TFieldType::ftString);
    EXPECT_EQ(records.Fields()[2].DisplayWidth, 20);
    ASSERT_TRUE(records.Next());
    EXPECT_EQ(records.CurrentRecord()[0].Text, "2147483648");
    EXPECT_EQ(records.CurrentRecord()[1].Text, "25000000000000000000");
}

// SQLite keeps each value in the class it came in, whatever its column declares; the text goes by
// the column's kind and the value's class together.
TEST(SqliteRecordSource, EachValueGoesByWhatItsRowHolds)
{
    // The kinds table is built only for its alias, which gives this test an SQLite file to add its
    // own mixed table to.
    KindsTable table(DatabaseDriver::Sqlite);
    DatabaseConnection connection(table.Alias());
    QSqlQuery fill(connection.Database());
    Execute(fill, "CREATE TABLE mixed (n INTEGER, c_varchar VARCHAR(10), c_money MONEY, c_boolean BOOLEAN)");
    // The stored values disagree with their columns: numbers and a blob in VARCHAR, a text with a
    // currency sign and grouping and the text n/a in MONEY, and 'false', 2, NULL and 0 in BOOLEAN.
    Execute(fill, "INSERT INTO mixed VALUES (1, 7, '$1,234.50', 'false'), (2, 2.5, 12, 2), (3, '한글', 0.5, NULL), "
                  "(4, x'4142', 'n/a', 0)");
    // Releases the insert statement before the record source reads the same table through this
    // connection.
    fill.finish();

    // For example, the text '$1,234.50' in MONEY shows as 1234.5 while 'n/a' stays as it is. In
    // BOOLEAN, 2 shows as True, 0 and 'false' show as False, and NULL shows as empty. The blob of
    // bytes 0x41 0x42 in VARCHAR shows as AB.
    const std::vector<std::vector<std::string>> expected = {
        {"7", "1234.5", "False"},
        {"2.5", "12", "True"},
        {Utf8ToCp949("한글"), "0.5", ""},
        {"AB", "n/a", "False"},
    };
    SqlRecordSource records(connection, "SELECT c_varchar, c_money, c_boolean FROM mixed ORDER BY n");
    std::vector<FieldValue> record;
    for (const auto& texts : expected) {
        ASSERT_TRUE(records.Next());
        record = records.CurrentRecord();
        ASSERT_EQ(record.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(record[i].Text, texts[i]) << "row " << texts[0] << ", column " << i;
    }
    EXPECT_FALSE(records.Next());
}

TEST(SqliteRecordSource, MissingFileFailsAndStaysMissing)
{
    const std::filesystem::path folder = MakeTempFolder("recordsource");
    DatabaseAlias alias;
    alias.Name = "GONE";
    // Tries both a file that does not exist and a path that is a folder; both must be refused with
    // the same message naming the path.
    for (const std::filesystem::path& path : {folder / "missing.db", folder}) {
        alias.Path = path;
        try {
            DatabaseConnection connection(alias);
            ADD_FAILURE() << path << " was opened";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.what(), "Database file not found: " + path.string());
        }
    }
    // The failed open must not create the file, as a plain SQLite open would.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db"));
    std::filesystem::remove_all(folder);
}

class PostgresqlServer : public testing::Test {
protected:
    void SetUp() override
    {
        if (!ServerAliasesFile())
            GTEST_SKIP() << kNoServer;
        folder_ = MakeTempFolder("recordsource");
    }
    // TearDown still runs after a skip in SetUp, so an empty folder_ is what tells it there is
    // nothing to remove.
    void TearDown() override
    {
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    // Returns empty text if the query yields no row, so a failed lookup reads as a mismatch and
    // not as a crash.
    std::string CurrentDatabase(const DatabaseAlias& alias)
    {
        DatabaseConnection connection(alias);
        SqlRecordSource records(connection, "SELECT current_database()");
        return records.Next() ? records.CurrentRecord()[0].Text : "";
    }

    std::filesystem::path folder_;
};

// The alias identifies the server by a connection service name instead of host and port, and must
// still reach the dbdemos database.
TEST_F(PostgresqlServer, ConnectsByServiceName)
{
    EXPECT_EQ(CurrentDatabase(Aliases(*ServerAliasesFile()).Find("DBDEMOS_SERVICE")), "dbdemos");
}

TEST_F(PostgresqlServer, TimesShowWholeSecondsWithOrWithoutFractions)
{
    DatabaseConnection connection(Aliases(*ServerAliasesFile()).Find("DBDEMOS"));
    SqlRecordSource records(connection, "SELECT t::time, d::timestamp FROM (VALUES (1, '10:11:12', '2002-03-04 10:11:12'), "
                                        "(2, '10:11:12.75', '2002-03-04 10:11:12.75'), (3, '23:59:59', '2002-12-31 23:59:59')) "
                                        "AS v(n, t, d) ORDER BY n");
    // Fractions of a second are cut off, not rounded: 10:11:12.75 shows as 10:11:12. 23:59:59
    // checks that nothing rounds into the next minute or day.
    const std::pair<std::string, std::string> expected[] = {
        {"10:11:12", "2002-03-04 10:11:12"}, {"10:11:12", "2002-03-04 10:11:12"}, {"23:59:59", "2002-12-31 23:59:59"}};
    std::vector<FieldValue> record;
    for (const auto& [time, timestamp] : expected) {
        ASSERT_TRUE(records.Next());
        record = records.CurrentRecord();
        EXPECT_EQ(record[0].Text, time);
        EXPECT_EQ(record[1].Text, timestamp);
    }
    EXPECT_FALSE(records.Next());
}

TEST_F(PostgresqlServer, PasswordComesFromThePasswordFileNeverFromTheAliasesFile)
{
    const DatabaseAlias server = Aliases(*ServerAliasesFile()).Find("DBDEMOS");
    const char* passwordFile = std::getenv("PGPASSFILE");
    ASSERT_NE(passwordFile, nullptr) << "the fixture's env sets PGPASSFILE";
    std::string entry;
    std::getline(std::ifstream(passwordFile), entry);
    // The password is taken from the first line of the password file, after its last colon. A line
    // without a colon yields the whole line, since npos + 1 wraps to 0.
    const std::string rightPassword = entry.substr(entry.rfind(':') + 1);

    const std::filesystem::path aliasesFile = folder_ / "aliases.ini";
    // RIGHT carries the correct password in its PASSWORD entry and WRONG a wrong one; nothing else
    // differs between them.
    std::ofstream(aliasesFile) << "[RIGHT]\nDRIVER=POSTGRESQL\nHOST=" << server.Host << "\nPORT=" << server.Port
                               << "\nDATABASE=" << server.Database << "\nUSER=" << server.User
                               << "\nPASSWORD=" << rightPassword << "\n"
                               << "[WRONG]\nDRIVER=POSTGRESQL\nHOST=" << server.Host << "\nPORT=" << server.Port
                               << "\nDATABASE=" << server.Database << "\nUSER=" << server.User
                               << "\nPASSWORD=wrong\n";
    const Aliases aliases(aliasesFile);

    // WRONG still connects, which shows the password came from the password file and not from the
    // aliases file.
    EXPECT_EQ(CurrentDatabase(aliases.Find("WRONG")), "dbdemos");

    const std::string savedPasswordFile = passwordFile;
    const std::filesystem::path emptyPasswordFile = folder_ / "pgpass";
    std::ofstream(emptyPasswordFile).close();
    std::filesystem::permissions(emptyPasswordFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ::setenv("PGPASSFILE", emptyPasswordFile.c_str(), 1);
    // With no password available from the password file, RIGHT must fail even though its PASSWORD
    // entry is correct. The variable is restored afterwards because later tests rely on the
    // fixture's file.
    EXPECT_THROW(DatabaseConnection{aliases.Find("RIGHT")}, DatabaseError);
    ::setenv("PGPASSFILE", savedPasswordFile.c_str(), 1);
}

} // namespace
