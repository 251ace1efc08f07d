#pragma once
// The aliases file: an ini file with one section per database alias.
//
//   [DBDEMOS]                  [SALES]
//   DRIVER=SQLITE              DRIVER=POSTGRESQL
//   PATH=dbdemos.db            HOST=db.example.com
//                              PORT=5432
//                              DATABASE=sales
//                              USER=report
//
// A PostgreSQL alias may name a SERVICE of the server's service file instead of (or besides) the
// other keys. Passwords come only from the server's own mechanisms (PGPASSFILE, the service file):
// the aliases file has no password key, and any such line is ignored.
#include <filesystem>
#include <string>
#include <string_view>

enum class DatabaseDriver { Sqlite, Postgresql };

// What one alias names. Texts other than the path are code page 949, as the file holds them.
struct DatabaseAlias {
    std::string Name;
    DatabaseDriver Driver = DatabaseDriver::Sqlite;
    std::filesystem::path Path; // SQLite: the database file; a relative PATH counts from the aliases file's folder
    std::string Host;
    std::string Port;
    std::string Database;
    std::string User;
    std::string Service;
};

class Aliases {
public:
    explicit Aliases(std::filesystem::path file);

    // The aliases file in force: $LEDGERLENS_ALIASES when set, else ./aliases.ini when it exists,
    // else the aliases.ini installed beside the libraries.
    static std::filesystem::path Locate();

    const std::filesystem::path& File() const { return file_; }

    // The alias of that name (regardless of case). Throws DatabaseError when the file or the alias is
    // missing or the alias is incomplete, FileError when the file cannot be read.
    DatabaseAlias Find(std::string_view name) const;

private:
    std::filesystem::path file_;
};
