/*
 * Checks Aliases, which reads a database aliases file in which each INI section names an alias.
 * Find matches a section name without regard to case and returns a DatabaseAlias with its driver,
 * path and connection fields, and Locate picks which file to read. Each file is written as CP949
 * bytes into a temporary folder. AliasesLocation also enters that folder and keeps
 * LEDGERLENS_ALIASES unset for each case.
 */
#include "Aliases.h"

#include "Codec.h"
#include "DatabaseError.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

class AliasesFile : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = folder_ / "aliases.ini";
    }

    // Binary mode writes the CP949 bytes and line ends exactly as given.
    void Write(const std::string& cp949) { std::ofstream(file_, std::ios::binary) << cp949; }

    const TempFolder folder_{"aliases"};
    std::filesystem::path file_;
};

TEST_F(AliasesFile, ReadsSqliteAndPostgresqlAliases)
{
    // CRLF and LF line ends, and keys and drivers in either case, are mixed so that one file shows
    // they are all read alike.
    Write("[DBDEMOS]\r\n"
          "DRIVER=SQLITE\r\n"
          "PATH=data/dbdemos.db\r\n"
          "[Absolute]\n"
          "driver=sqlite\n"
          "path=/srv/db/" + Utf8ToCp949("자료") + ".db\n"
          "[SALES]\n"
          "DRIVER=PostgreSQL\n"
          "HOST=db.example.com\n"
          "PORT=6543\n"
          "DATABASE=sales\n"
          "USER=report\n"
          "PASSWORD=never-used\n"
          "[" + Utf8ToCp949("영업") + "]\n"
          "DRIVER=POSTGRESQL\n"
          "SERVICE=sales_service\n");
    const Aliases aliases(file_);

    const DatabaseAlias demos = aliases.Find("dbdemos");
    // Name is the spelling passed to Find, not the section heading.
    EXPECT_EQ(demos.Name, "dbdemos");
    EXPECT_EQ(demos.Driver, DatabaseDriver::Sqlite);
    EXPECT_EQ(demos.Path, folder_ / "data/dbdemos.db"); // relative to the aliases file, not the current folder

    EXPECT_EQ(aliases.Find("ABSOLUTE").Path, std::filesystem::path("/srv/db/자료.db")); // file names are UTF-8

    const DatabaseAlias sales = aliases.Find("Sales");
    EXPECT_EQ(sales.Driver, DatabaseDriver::Postgresql);
    EXPECT_EQ(sales.Host, "db.example.com");
    EXPECT_EQ(sales.Port, "6543");
    EXPECT_EQ(sales.Database, "sales");
    EXPECT_EQ(sales.User, "report");
    // Host and Service are each left empty when the section does not give them.
    EXPECT_EQ(sales.Service, "");

    const DatabaseAlias service = aliases.Find(Utf8ToCp949("영업"));
    EXPECT_EQ(service.Service, "sales_service");
    EXPECT_EQ(service.Host, "");
}

TEST_F(AliasesFile, RefusesWhatItCannotUse)
{
    Write("[NOPATH]\nDRIVER=SQLITE\n"
          "[ODBC]\nDRIVER=ODBC\nPATH=x\n"
          "[NODRIVER]\nPATH=x.db\n");
    const Aliases aliases(file_);
    struct Case {
        std::string alias;
        std::string message;
    };
    // A section without DRIVER is reported like a missing alias, while NOPATH and ODBC are found
    // and then refused.
    const Case cases[] = {
        {"MISSING", "Unknown database alias 'MISSING' in " + file_.string()},
        {"NODRIVER", "Unknown database alias 'NODRIVER' in " + file_.string()},
        {"NOPATH", "Database alias 'NOPATH' has no PATH"},
        {"ODBC", "Database alias 'ODBC' has an unknown DRIVER 'ODBC'"},
    };
    for (const Case& c : cases) {
        try {
            aliases.Find(c.alias);
            ADD_FAILURE() << c.alias << " was accepted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // A file that does not exist ends in DatabaseError.
    EXPECT_THROW(Aliases(folder_ / "none.ini").Find("DBDEMOS"), DatabaseError);
}

// Locate reads the environment and the current folder; each case sets both and puts them back.
class AliasesLocation : public AliasesFile {
protected:
    void SetUp() override
    {
        AliasesFile::SetUp();
        // The folder is entered only after the base SetUp has set file_, and TearDown leaves it
        // before the fixture's members are destroyed.
        inFolder_.emplace(folder_);
    }
    void TearDown() override { inFolder_.reset(); }

    std::optional<InFolder> inFolder_;
    ScopedEnv named_{"LEDGERLENS_ALIASES", std::nullopt};
};

// Locate prefers a non-empty LEDGERLENS_ALIASES, then an aliases.ini regular file in the current
// folder, then aliases.ini beside the program.
TEST_F(AliasesLocation, VariableThenCurrentFolderThenBesideTheLibraries)
{
    // Beside the code that holds the platform layer: here, the test program itself.
    const std::filesystem::path beside = std::filesystem::canonical("/proc/self/exe").parent_path() / "aliases.ini";
    EXPECT_EQ(Aliases::Locate(), beside);

    std::filesystem::create_directory("aliases.ini"); // a folder is no aliases file
    EXPECT_EQ(Aliases::Locate(), beside);
    std::filesystem::remove("aliases.ini");

    Write("[DBDEMOS]\nDRIVER=SQLITE\nPATH=dbdemos.db\n");
    // The current folder is folder_, so the written file is the one found.
    EXPECT_EQ(Aliases::Locate(), file_);

    named_.Set("/elsewhere/named.ini");
    // The named path is returned even though no such file exists.
    EXPECT_EQ(Aliases::Locate(), "/elsewhere/named.ini");

    // An empty value counts as unset.
    named_.Set("");
    EXPECT_EQ(Aliases::Locate(), file_);
}

} // namespace
