#pragma once
// A database connection opened for an alias on the calling thread. Qt SQL connections belong to the
// thread that opened them, so each worker opens its own; every connection gets a name of its own.
#include "Aliases.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct pg_conn;

// A read-only connection can change, convert or create nothing: SQLite opens the file read-only,
// PostgreSQL runs a read-only session inside a read-only transaction.
enum class DatabaseAccess { ReadWrite, ReadOnly };

class DatabaseConnection {
public:
    // Connects at once. Throws DatabaseError when it cannot: a SQLite file that is missing or no regular
    // file (no empty database is ever created in its place), a driver that is not installed, a server
    // that refuses. Passwords are left to the server's client library (PGPASSFILE, service file).
    explicit DatabaseConnection(const DatabaseAlias& alias, DatabaseAccess access = DatabaseAccess::ReadWrite);
    // Closes the connection; the queries opened on it must be gone by then.
    ~DatabaseConnection();

    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    DatabaseDriver Driver() const { return driver_; }
    DatabaseAccess Access() const { return access_; }
    // The Qt connection, for queries on this thread while this object lives.
    QSqlDatabase Database() const;
    // The engine's own connection behind Qt's driver; null for the other engine.
    sqlite3* SqliteHandle() const;
    pg_conn* PostgresqlHandle() const;

private:
    void Remove() noexcept;

    QString name_;
    DatabaseDriver driver_;
    DatabaseAccess access_;
};
