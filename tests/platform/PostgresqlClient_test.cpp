#include "Aliases.h"
#include "DatabaseConnection.h"
#include "PostgresqlClient.h"
#include "QtTestApplication.h"
#include "SqlRecordSource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

namespace {

bool ClientLibraryMapped()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libpq.so") != std::string::npos)
            return true;
    return false;
}

// A program that reads its data from SQLite never maps the server's client library (and what it brings
// along), and asking for the library's functions does not load it.
TEST(PostgresqlClient, StaysOutOfAProgramThatNeverTalksToTheServer)
{
    EXPECT_FALSE(ClientLibraryMapped()) << "mapped at start";
    {
        DatabaseConnection connection(Aliases(LL_SAMPLE_ALIASES).Find("DBDEMOS"), DatabaseAccess::ReadOnly);
        SqlRecordSource records(connection, "SELECT CustNo, Company FROM Customer");
        ASSERT_TRUE(records.Next());
        EXPECT_FALSE(records.CurrentRecord()[1].Text.empty());
    }
    EXPECT_FALSE(ClientLibraryMapped()) << "mapped by reading SQLite";
    EXPECT_EQ(LoadedPostgresqlClient(), nullptr);
    EXPECT_FALSE(ClientLibraryMapped()) << "mapped by asking for its functions";
}

} // namespace
