/*
 * Runs the example queries against the sample database that the aliases file names DBDEMOS. It
 * checks that each query opens, returns rows and keeps to its bounds. It also runs the data-maker
 * program and compares its DATA001.TXT byte for byte with the copy in the run folder.
 */
#include "Aliases.h"
#include "DatabaseConnection.h"
#include "ExampleScripts.h"
#include "SqlRecordSource.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class SampleDatabase : public testing::Test {
protected:
    // Runs before each test, but the static application is built only once.
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "SampleDatabase_test";
        static char* argv[] = { name, nullptr };
        static QCoreApplication application(argc, argv);
    }

    static Rows Query(const std::string& sql)
    {
        // Opens a new connection for each query.
        const DatabaseConnection connection(Aliases(SAMPLE_ALIASES).Find("DBDEMOS"));
        SqlRecordSource source(connection, sql);
        Rows rows;
        while (source.Next()) {
            std::vector<std::string> row;
            // Keeps only each field's text, in the record's column order.
            for (const FieldValue& value : source.CurrentRecord())
                row.push_back(value.Text);
            rows.push_back(row);
        }
        return rows;
    }
};

// Parses a leading decimal number; from_chars leaves the value untouched on failure or overflow,
// so "12a" gives 12 and "abc" gives -1.
long long Number(const std::string& text)
{
    long long number = -1;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// The library shows nothing for a query that does not open, so each must fit the sample schema.
TEST_F(SampleDatabase, ExampleQueriesOpenAndKeepToTheBounds)
{
    EXPECT_FALSE(Query("Select * from biolife").empty());

    const Rows clients = Query(CustomersQuery("0000000", "9999999"));
    ASSERT_FALSE(clients.empty());
    for (const auto& client : clients) {
        ASSERT_EQ(client.size(), 7u);
        // The account number must not exceed the upper bound 9999999.
        EXPECT_LE(Number(client[2]), 9999999) << client[2];
        // The last column must begin with the city, then a form feed.
        EXPECT_TRUE(client[6].starts_with(client[1] + "\f")) << client[6];
    }

    const Rows orders = Query(OrdersQuery("0000000", "9999999"));
    ASSERT_FALSE(orders.empty());
    for (const auto& order : orders) {
        ASSERT_EQ(order.size(), 6u);
        EXPECT_LE(Number(order[1]), 9999999) << order[1];
        EXPECT_NE(order[5], "0");
    }
}

TEST_F(SampleDatabase, Data001HoldsTheOrdersExamplesRows)
{
    QTemporaryDir folder;
    const QString made = folder.filePath("DATA001.TXT");
    QProcess maker;
    // The maker takes the output path first, then the aliases file.
    maker.start(MAKE_DATA001, { made, SAMPLE_ALIASES });
    ASSERT_TRUE(maker.waitForFinished());
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    // Compared as raw bytes, so a change in encoding or line ends also fails.
    EXPECT_EQ(ReadFileBytes(made.toStdString()), ReadFileBytes(std::filesystem::path(RUN_FOLDER) / "DATA001.TXT"))
        << "the sample rows changed: regenerate demos/data/DATA001.TXT with the build target data001";
}

} // namespace
