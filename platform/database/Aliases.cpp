/*
 * Decides which aliases file is in force and reads one alias section from it into a DatabaseAlias.
 * Locate only picks a path. Find checks that the file exists, builds a fresh IniFile on every
 * call, and uses the DRIVER key to decide which other keys are read. Each fault found is thrown as
 * a DatabaseError that names the alias or the file.
 */
#include "Aliases.h"

#include "Codec.h"
#include "DatabaseError.h"
#include "IniFile.h"
#include "WindowsPath.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace {

constexpr char kAliasesFileName[] = "aliases.ini";

bool DriverIs(std::string_view driver, const char* name)
{
    // The driver name is compared without regard to case, so "sqlite" and "SQLite" both match.
    return ToQString(driver).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The folder of the library (or program) this code was linked into: the installed aliases file sits
// beside the libraries, wherever they were installed.
std::filesystem::path LibraryFolder()
{
    Dl_info info{};
    // dladdr on this function's own address finds the loaded library or program that contains it.
    // If that fails, the path is empty and Locate falls back to a bare "aliases.ini", read
    // relative to the working directory.
    if (dladdr(reinterpret_cast<const void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    const std::filesystem::path library = std::filesystem::weakly_canonical(info.dli_fname, error);
    // weakly_canonical resolves symlinks, so the folder found is where the library really lies. On
    // error, the parent of the raw name is used instead.
    return error ? std::filesystem::path(info.dli_fname).parent_path() : library.parent_path();
}

} // namespace

Aliases::Aliases(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::filesystem::path Aliases::Locate()
{
    // A non-empty environment value wins even if no file exists there; Find then reports that file
    // as missing.
    if (const char* named = std::getenv("LEDGERLENS_ALIASES"); named != nullptr && *named != '\0')
        return named;
    std::error_code error;
    // The error_code overload makes a failed stat count as "not there" instead of throwing.
    if (std::filesystem::is_regular_file(kAliasesFileName, error))
        return std::filesystem::absolute(kAliasesFileName, error);
    return LibraryFolder() / kAliasesFileName;
}

DatabaseAlias Aliases::Find(std::string_view name) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error))
        throw DatabaseError("Aliases file not found: " + FileNameText(file_));

    const IniFile ini(file_);
    // A key that is missing reads as empty text.
    auto read = [&](std::string_view key) { return ini.ReadString(name, key, ""); };

    DatabaseAlias alias;
    alias.Name = std::string(name);
    const std::string driver = read("DRIVER");
    // An empty DRIVER is taken to mean the section does not exist.
    if (driver.empty())
        throw DatabaseError("Unknown database alias '" + alias.Name + "' in " + FileNameText(file_));

    if (DriverIs(driver, "SQLITE")) {
        alias.Driver = DatabaseDriver::Sqlite;
        const std::string path = read("PATH");
        if (path.empty())
            throw DatabaseError("Database alias '" + alias.Name + "' has no PATH");
        alias.Path = FileSystemName(path);
        // A relative PATH counts from the aliases file's folder. For example, a file at
        // /srv/cfg/aliases.ini with PATH=dbdemos.db gives /srv/cfg/dbdemos.db.
        if (alias.Path.is_relative())
            alias.Path = std::filesystem::absolute(file_, error).parent_path() / alias.Path;
    } else if (DriverIs(driver, "POSTGRESQL")) {
        alias.Driver = DatabaseDriver::Postgresql;
        // The PostgreSQL keys are stored as read, empty ones included. Only PORT is checked later,
        // when the connection parses it.
        alias.Host = read("HOST");
        alias.Port = read("PORT");
        alias.Database = read("DATABASE");
        alias.User = read("USER");
        alias.Service = read("SERVICE");
    } else {
        throw DatabaseError("Database alias '" + alias.Name + "' has an unknown DRIVER '" + driver + "'");
    }
    return alias;
}
