/*
 * Opens a Qt SQL connection for one alias, registered under a name no other connection in the
 * process shares. The connection is set up for its driver, and for PostgreSQL session statements
 * are run before it is used. Database() and both handle accessors look the connection up again by
 * name_ on each call. Remove closes and unregisters it; it runs both when the constructor fails
 * and in the destructor, so a name is never left registered. The handle accessors return the
 * engine's own object behind Qt's driver handle, or null for the other engine.
 */
#include "DatabaseConnection.h"

#include "Codec.h"
#include "DatabaseError.h"
#include "EngineHandle.h"
#include "WindowsPath.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>
#include <charconv>
#include <span>
#include <system_error>

namespace {

QString UniqueConnectionName(const DatabaseAlias& alias)
{
    // Named after the alias; the number keeps two connections to one alias (two grids) apart.
    static std::atomic<unsigned> opened{0};
    // For example, alias SALES on the third connection the process opens gives "SALES0#3". The
    // counter is atomic, so threads opening connections at the same time never get the same
    // number.
    return ToQString(alias.Name) + QStringLiteral("0#") + QString::number(++opened);
}

// libpq's quoting of a connection parameter value.
QString QuotedParameter(const QString& value)
{
    QString quoted = value;
    // Backslashes are doubled before quotes are escaped: the other order would double the
    // backslash just added in front of each quote. For example, a'b becomes 'a\'b'.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

void SetUpSqlite(QSqlDatabase& database, const DatabaseAlias& alias, DatabaseAccess access)
{
    std::error_code error;
    // The error_code overload makes a failed stat report the file as not found instead of throwing
    // a filesystem error.
    if (!std::filesystem::is_regular_file(alias.Path, error))
        throw DatabaseError("Database file not found: " + FileNameText(alias.Path));
    // mode=rw opens without creating: a file removed meanwhile still gives no empty database. Read-only
    // flags also hold for every database a statement attaches.
    const bool readOnly = access == DatabaseAccess::ReadOnly;
    database.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_OPEN_URI"));
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(alias.Path.string()));
    // The URI form lets the mode parameter apply, and full encoding keeps a '?' or '#' in the path
    // from being read as part of the query.
    database.setDatabaseName(url.toString(QUrl::FullyEncoded) + (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
}

void SetUpPostgresql(QSqlDatabase& database, const DatabaseAlias& alias)
{
    database.setHostName(ToQString(alias.Host));
    database.setDatabaseName(ToQString(alias.Database));
    database.setUserName(ToQString(alias.User));
    if (!alias.Port.empty()) {
        int port = 0;
        const char* end = alias.Port.data() + alias.Port.size();
        // The whole text must parse and fall between 1 and 65535. "5432" passes; "5432x", " 5432",
        // "0" and "70000" all throw, and so does a value too large for an int.
        const auto [last, error] = std::from_chars(alias.Port.data(), end, port);
        if (error != std::errc() || last != end || port <= 0 || port > 65535)
            throw DatabaseError("Database alias '" + alias.Name + "' has an invalid PORT '" + alias.Port + "'");
        database.setPort(port);
    }
    if (!alias.Service.empty())
        database.setConnectOptions(QStringLiteral("service=") + QuotedParameter(ToQString(alias.Service)));
}

} // namespace

DatabaseConnection::DatabaseConnection(const DatabaseAlias& alias, DatabaseAccess access)
    : name_(UniqueConnectionName(alias))
    , driver_(alias.Driver)
    , access_(access)
{
    const QString driverName = driver_ == DatabaseDriver::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    // From here on the name is registered with Qt, so every failure below must reach Remove; the
    // catch block makes sure it does.
    QSqlDatabase database = QSqlDatabase::addDatabase(driverName, name_);
    try {
        if (driver_ == DatabaseDriver::Sqlite)
            SetUpSqlite(database, alias, access);
        else
            SetUpPostgresql(database, alias);
        if (!database.open())
            throw DatabaseError("Cannot connect to database alias '" + alias.Name + "': " + FromQString(database.lastError().text()));
        if (driver_ == DatabaseDriver::Postgresql) {
            // Money values come out in the C locale's form ("-$1,234.50"), which the record source reads.
            QSqlQuery setting(database);
            const QString readOnly[] = {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                                        QStringLiteral("START TRANSACTION READ ONLY")};
            // A read-only session first makes read-only the default for later transactions, then
            // starts a read-only transaction at once. For read-write access the span is empty and
            // the loop does nothing.
            for (const QString& command : access == DatabaseAccess::ReadOnly ? std::span<const QString>(readOnly) : std::span<const QString>())
                if (!setting.exec(command))
                    throw DatabaseError("Cannot set up database alias '" + alias.Name + "': " + FromQString(setting.lastError().text()));
            // This setting is run for both access modes.
            if (!setting.exec(QStringLiteral("SET lc_monetary TO 'C'")))
                throw DatabaseError("Cannot set up database alias '" + alias.Name + "': " + FromQString(setting.lastError().text()));
        }
    } catch (...) {
        // Releases this function's own copy of the connection before Remove, so that
        // removeDatabase finds no copy still in use.
        database = QSqlDatabase();
        Remove();
        // The original exception is passed on unchanged after cleanup.
        throw;
    }
}

DatabaseConnection::~DatabaseConnection() { Remove(); }

// Passing false means a closed connection is not reopened just to be looked up.
QSqlDatabase DatabaseConnection::Database() const { return QSqlDatabase::database(name_, false); }

sqlite3* DatabaseConnection::SqliteHandle() const
{
    return driver_ == DatabaseDriver::Sqlite ? EngineHandle<sqlite3>(Database().driver()->handle(), {"sqlite3*"}) : nullptr;
}

pg_conn* DatabaseConnection::PostgresqlHandle() const
{
    return driver_ == DatabaseDriver::Postgresql
        ? EngineHandle<pg_conn>(Database().driver()->handle(), {"PGconn*", "pg_conn*"})
        : nullptr;
}

void DatabaseConnection::Remove() noexcept
{
    // The temporary copy returned by database() is destroyed at the end of this statement, so no
    // copy is left when removeDatabase runs.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}
