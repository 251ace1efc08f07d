// The example scripts as the browser's interpreter takes them, and the bounds in their titles and
// queries.
#include "Codec.h"
#include "DesignedInputs.h"
#include "FixedTextMetrics.h"
#include "OffscreenScriptWindow.h"
#include "ScriptGridOnZuStringGrid.h"
#include "ScriptInterpreter.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Script = std::vector<std::string>;

// What one example's script sets up in the browse window and its grid.
struct Interpreted {
    FixedTextMetrics Metrics;
    OffscreenScriptWindow Window;
    TZuStringGrid Grid;
    std::string HostTitle;
};

std::unique_ptr<Interpreted> Interpret(const Script& script)
{
    auto result = std::make_unique<Interpreted>();
    result->Grid.SetTextMetrics(&result->Metrics);
    ScriptGridOnZuStringGrid grid(result->Grid);
    RunCommandScript(script, result->Window, grid, result->HostTitle);
    return result;
}

using Texts = std::vector<std::string>;

struct ExampleCase {
    const char* name;
    std::function<Script(const ExampleInputs&)> build;
    std::string alias; // empty: the rows come from dataFile
    std::string dataFile;
    Texts titles;
    Texts comments;
    std::string callProgram;
    int sheetsPerPage;
    bool border;
};

// What the rows do not show: where they come from, the titles and comments a print carries, the
// program Enter starts, the sheets a print puts on a page and the window's border.
TEST(ExampleScripts, EachExampleSetsUpWhatItsWindowAndPrintTake)
{
    const Texts ordersTitles = {"O r d e r s", "[ Cust NO 0000000 - 9999999 ]"};
    const Texts ordersComments = {"<FONT16><B>AAAAAAAAAAAAAAAAAAA", "<B>AAAAAAB", ">>AAAAAAB"};
    const ExampleCase cases[] = {
        {"Ex.0", Ex0Script, "DBDEMOS", "", {}, {}, "", 0, true},
        {"Ex.1", Ex1Script, "DBDEMOS", "", {"OUR CUSTOMERS", "[ YEAR : 2002 ]"}, {}, "", 0, false},
        {"Ex.2", Ex2Script, "DBDEMOS", "", ordersTitles, ordersComments, ".\\ECHOLIST.EXE", 2, true},
        {"Ex.3", Ex3Script, "", ".\\DATA001.TXT", ordersTitles, ordersComments, ".\\ECHOLIST.EXE", 0, true},
        {"Func Manual", ManualScript, "", ".\\Manual.TXT", {"Ledgerlens Functions", "", ManualNotice}, {},
         ".\\ECHOLIST.EXE", 0, true},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = Interpret(c.build(DesignedInputs()));
        const OffscreenScriptWindow& window = run->Window;
        EXPECT_EQ(window.FromQuery, !c.alias.empty());
        EXPECT_EQ(window.Alias, c.alias);
        EXPECT_EQ(window.DataFileName, c.dataFile);
        EXPECT_EQ(window.DataSeparator, c.dataFile.empty() ? "" : "^");
        EXPECT_EQ(window.Titles, c.titles);
        EXPECT_EQ(window.Comments, c.comments);
        EXPECT_EQ(window.CallProgram, c.callProgram);
        EXPECT_EQ(window.SheetsPerPage, c.sheetsPerPage);
        EXPECT_EQ(window.HasBorder(), c.border);
        // Every column has a mask; "<AUTOSIZE>" takes the demonstration window's caption.
        EXPECT_EQ(window.Masks.size(), window.Headers.size());
        EXPECT_EQ(run->HostTitle, "Form1");
    }
}

// The demonstration window's caption, colour and fonts reach the browse window: it is placed under the
// window of that caption, its header rows take the window's colour, its cells the window's face.
TEST(ExampleScripts, TheDemonstrationWindowsLooksReachTheGrid)
{
    ExampleInputs inputs = DesignedInputs();
    inputs.Caption = "Orders desk";
    inputs.Color = 0x00C0FFEE;
    inputs.Font.Name = "Face of the window";
    inputs.ManualFont.Name = "Face of the button";
    for (const auto& build : {Ex2Script, Ex3Script}) {
        const auto run = Interpret(build(inputs));
        EXPECT_EQ(run->HostTitle, "Orders desk");
        EXPECT_EQ(run->Grid.FixedColor(), inputs.Color);
        EXPECT_EQ(run->Grid.Font().Name, "Face of the window");
        EXPECT_EQ(run->Grid.Font().Size, 8);
        EXPECT_EQ(run->Grid.HeaderFont.Name, "Face of the window");
        EXPECT_TRUE(run->Grid.HeaderFont.Bold);
    }
    const auto manual = Interpret(ManualScript(inputs));
    EXPECT_EQ(manual->Grid.FixedColor(), clTeal);
    EXPECT_EQ(manual->Grid.Font().Name, "Face of the button");
    EXPECT_EQ(manual->Grid.Font().Size, 9);
    // The manual's headers are the window's face in yellow, whatever the button's face.
    EXPECT_EQ(manual->Grid.HeaderFont.Name, "Face of the window");
    EXPECT_EQ(manual->Grid.HeaderFont.Color, clYellow);
    EXPECT_EQ(manual->Grid.HeaderFont.Size, 10);
}

TEST(ExampleScripts, BoundsReachTitlesWhole)
{
    ExampleInputs inputs = DesignedInputs();
    inputs.Lower = "1,2";
    inputs.Upper = "\xB0\xA1  "; // a Hangul syllable and blanks
    // A comma makes the value travel quoted; the blanks after the syllable stay in the title.
    const Texts titles = {"O r d e r s", "[ Cust NO 1,2 - \xB0\xA1   ]"};
    EXPECT_EQ(Interpret(Ex2Script(inputs))->Window.Titles, titles);
    EXPECT_EQ(Interpret(Ex3Script(inputs))->Window.Titles, titles);
}

TEST(ExampleScripts, SqlStringLiteralDoublesApostrophes)
{
    EXPECT_EQ(SqlStringLiteral(""), "''");
    EXPECT_EQ(SqlStringLiteral("0' or 'x'='x"), "'0'' or ''x''=''x'");
    EXPECT_EQ(SqlStringLiteral("\xB0\xA1\"'"), "'\xB0\xA1\"'''");
}

// The queries on a small copy of the sample tables: the bounds filter, and a bound that tries to end
// its literal changes nothing but the bound's value.
class ExampleQueries : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "ExampleScripts_test";
        static char* argv[] = { name, nullptr };
        static QCoreApplication application(argc, argv);
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE");
        database.setDatabaseName(":memory:");
        ASSERT_TRUE(database.open());
        for (const char* statement : {
                 "CREATE TABLE Clients (Acct_Nbr INTEGER, First_Name VARCHAR(16), Last_Name VARCHAR(16), "
                 "Address_1 VARCHAR(40), City VARCHAR(20), State VARCHAR(14), Zip VARCHAR(8))",
                 "CREATE TABLE Customer (CustNo INTEGER, Company VARCHAR(40), City VARCHAR(20), State VARCHAR(20))",
                 "CREATE TABLE Orders (CustNo INTEGER, SaleDate DATE, ItemsTotal MONEY, AmountPaid MONEY)",
                 "INSERT INTO Clients VALUES (1023495, 'Grace', 'Holloway', '14 Harbor View Road', 'Seattle', 'WA', "
                 "'98101'), (12345678, 'Nora', 'Feldman', '19 Far Reach Street', 'Juneau', 'AK', '99801')",
                 "INSERT INTO Customer VALUES (1002, 'Coral Reef Supply, Ltd.', 'Key West', 'FL'), "
                 "(10000000, 'Boundary Bay Charters', 'Vancouver', 'BC')",
                 "INSERT INTO Orders VALUES (1002, '2002-03-04', 2250, 1000), (1002, '2002-03-11', 530, 0), "
                 "(10000000, '2002-04-02', 7300, 7300)",
             }) {
            ASSERT_TRUE(QSqlQuery(database).exec(statement)) << statement;
        }
    }

    static std::vector<QStringList> Rows(const std::string& sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        EXPECT_TRUE(query.exec(ToQString(sql))) << query.lastError().text().toStdString();
        std::vector<QStringList> rows;
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(ExampleQueries, DefaultBoundsKeepTheNumbersInsideThem)
{
    const std::vector<QStringList> clients = {
        { "WA", "Seattle", "1023495", "Grace", "Holloway", "98101", "Seattle\f14 Harbor View Road" },
    };
    EXPECT_EQ(Rows(CustomersQuery("0000000", "9999999")), clients);
    const std::vector<QStringList> orders = {
        { "2002-03-04", "1002", "Coral Reef Supply, Ltd.", "Key West FL", "2250", "1000" },
    };
    EXPECT_EQ(Rows(OrdersQuery("0000000", "9999999")), orders);
}

TEST_F(ExampleQueries, ABoundCannotEndItsLiteral)
{
    for (const char* hostile : { "0' or '1'='1", "0' --", "0\" or \"1\"=\"1", "0') or ('1'='1" }) {
        SCOPED_TRACE(hostile);
        EXPECT_TRUE(Rows(CustomersQuery(hostile, "99999999")).empty());
        EXPECT_TRUE(Rows(OrdersQuery(hostile, "99999999")).empty());
    }
}

} // namespace
