// Builds the sample database: runs SQL files against an alias, then stores the drawn pictures.
//
//   LoadSampleDatabase <aliases file> <alias> <sql file>...
//
// A SQLite alias gets a new database file (built aside and moved into place once complete); a
// PostgreSQL alias must name an existing, empty database.
#include "Aliases.h"
#include "DatabaseConnection.h"
#include "DatabaseError.h"
#include "FishPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

// The statements of an SQL text: split at ";" outside quotes, "--" comments left out.
QStringList SqlStatements(const QString& script)
{
    QStringList statements;
    QString statement;
    bool inQuotes = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!inQuotes && c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'\'')
            inQuotes = !inQuotes; // a doubled quote inside a literal flips twice
        if (!inQuotes && c == u';') {
            statements.append(statement.trimmed());
            statement.clear();
            continue;
        }
        statement.append(c);
    }
    if (!statement.trimmed().isEmpty())
        statements.append(statement.trimmed());
    statements.removeAll(QString());
    return statements;
}

QString ReadUtf8File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString() + ": " + file.errorString().toStdString());
    return QString::fromUtf8(file.readAll());
}

void Execute(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString() + "\nin: " + statement.toStdString());
}

void Load(const DatabaseAlias& alias, const QStringList& sqlFiles)
{
    DatabaseConnection connection(alias);
    QSqlDatabase database = connection.Database();
    database.transaction();
    QSqlQuery query(database);
    for (const QString& fileName : sqlFiles) {
        for (const QString& statement : SqlStatements(ReadUtf8File(fileName)))
            Execute(query, statement);
    }
    query.prepare(QStringLiteral("UPDATE biolife SET Graphic = ? WHERE Species_No = ?"));
    for (const FishPicture& picture : DrawFishPictures()) {
        query.bindValue(0, picture.Bytes);
        query.bindValue(1, picture.SpeciesNo);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
    }
    query.finish();
    if (!database.commit())
        throw std::runtime_error(database.lastError().text().toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        std::cerr << "usage: LoadSampleDatabase <aliases file> <alias> <sql file>...\n";
        return 2;
    }
    try {
        DatabaseAlias alias = Aliases(arguments[1].toStdString()).Find(arguments[2].toStdString());
        const QStringList sqlFiles = arguments.mid(3);
        if (alias.Driver == DatabaseDriver::Sqlite) {
            const std::filesystem::path target = alias.Path;
            alias.Path += ".part";
            std::filesystem::remove(alias.Path);
            QFile(QString::fromStdString(alias.Path.string())).open(QIODevice::WriteOnly); // an empty file is an empty database
            Load(alias, sqlFiles);
            std::filesystem::rename(alias.Path, target);
        } else {
            Load(alias, sqlFiles);
        }
    } catch (const std::exception& error) {
        std::cerr << "LoadSampleDatabase: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
