#include "Codec.h"
#include "DesignedInputs.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Script = std::vector<std::string>;

void ExpectLines(const Script& actual, const Script& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

const Script OrdersColumns = {
    "<TITLE>,O r d e r s,[ Cust NO 0000000 - 9999999 ]",
    "<HEADER>,SALE DATE,CUST NO,COMPANY,CITY N STAT,AMT of SALE,AMT of PAID",
    "<MASK>,##########,X(10),X(40),X(40),\"9#,###,###,###.##US$\",\"USD 9#,###,###,###.##\"",
    "<LINES>,1,1,2,1,1,1",
    "<ALIGNS>,1,2,1,1,3,3",
};

const Script OrdersLooksAndTotals = {
    "<FIXEDCOLOR>,-2147483633",
    "<FONTS>,MS Sans Serif,8,-2147483640,,,",
    "<FONT>,8",
    "<HEADERFONT>,9,BOLD",
    "<TOTALCOLS>,4,5",
    "<TOTALCOMPS>,1,SUB TOTAL,0",
    "<TOTALCOMPS>,0,G.TTL,",
    "<CALCTO>,5,%4*2",
    "<CELLCLEARS>,0,1",
    "<OFFSINGLETOTAL>",
    "<AUTOSIZE>,Form1",
    "<COMMENT>,<FONT16><B>AAAAAAAAAAAAAAAAAAA,<B>AAAAAAB,>>AAAAAAB",
};

Script Joined(std::initializer_list<Script> parts)
{
    Script lines;
    for (const Script& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

struct ExampleCase {
    const char* name;
    std::function<Script(const ExampleInputs&)> build;
    Script expected;
};

TEST(ExampleScripts, EachExampleSendsItsLinesByteForByte)
{
    const ExampleCase cases[] = {
        { "Ex.0", Ex0Script, { "<DATABASE>,DBDEMOS", "<QUERY>,Select * from biolife", "<AUTOSIZE>,Form1" } },
        { "Ex.1", Ex1Script,
            {
                "<DATABASE>,DBDEMOS",
                "<QUERY>,Select State, City, Acct_Nbr, First_Name, Last_Name, Zip, City || '\f' || Address_1 from "
                "Clients where Acct_Nbr between '0000000' and '9999999' order by State, City, Acct_Nbr",
                "<TITLE> ,OUR CUSTOMERS,[ YEAR : 2002 ]",
                "<HEADER>,STATE,CITY ,ACCOUNT NO  ,FIRST NAME,LAST NAME,ZIP,ADDRESS",
                "<MASK>  ,X(14),X(20),\"##############\",X(16)   ,X(16)    ,X(8),X(40)",
                "<LINES> ,1    ,1    ,1             ,2         ,1        ,1   ,1    ",
                "<ALIGNS>,2    ,1    ,2             ,1         ,1        ,2   ,1    ",
                "<CENTERHEADER>",
                "<FONT>,9",
                "<ROWHEIGHT>,54",
                "<TOTALCOLS>,0",
                "<TOTALCOMPS>,2,\"S.TTL # CSTS\",0,1",
                "<TOTALCOMPS>,0,\"G.TTL # CSTS\",-1 ",
                "<CELLCLEARS>,0,1",
                "<AUTOSIZE>,Form1",
                "<FORMSTYLE>,NONE",
            } },
        { "Ex.2", Ex2Script,
            Joined({
                { "<SEPERATOR>= , ", "<DATABASE>,DBDEMOS",
                    "<QUERY>,Select S.SaleDate, S.CustNo, C.Company, C.City || ' ' || C.State, S.ItemsTotal, "
                    "S.AmountPaid from Orders S, Customer C where C.CustNo = S.CustNo and S.CustNo between "
                    "'0000000' and '9999999' and S.AmountPaid <> 0 order by S.SaleDate, S.CustNo" },
                OrdersColumns,
                { "<CENTERHEADER>", "<ROWHEIGHT>,54", "<FIXEDHEIGHT>,100" },
                OrdersLooksAndTotals,
                { "<SHEETSPERPAGE>,2", "<COLCOLOR>,0,8388607", "<CALLPROGRAM>,.\\ECHOLIST.EXE" },
            }) },
        { "Ex.3", Ex3Script,
            Joined({
                { "<FILE>,.\\DATA001.TXT,^" },
                OrdersColumns,
                { "<ROWHEIGHT>,54", "<FIXEDHEIGHT>,100", "<CENTERHEADER>" },
                OrdersLooksAndTotals,
                { "<COLCOLOR>,0,8388607", "<CALLPROGRAM>,.\\ECHOLIST.EXE", "<3DOFF>" },
            }) },
        { "Func Manual", ManualScript,
            {
                "<FILE>,.\\Manual.TXT,^",
                "<TITLE>,Ledgerlens Functions,,\"Sample text by the Ledgerlens developers, free to copy\"",
                "<HEADER>,Function,Parameter,usage,example",
                "<MASK>,X(20),X(40),X(36),X(80)",
                "<LINES>,1,1,1,1",
                "<ALIGNS>,2,1,1,1",
                "<CENTERHEADER>",
                "<FIXEDCOLOR>,8421376",
                "<FONTS>,\xB1\xBC\xB8\xB2\xC3\xBC,8,-2147483640,,,",
                "<FONT>,9",
                "<HEADERFONTS>,MS Sans Serif,8,65535,,,",
                "<HEADERFONT>,10,BOLD",
                "<ROWHEIGHT>,30",
                "<FIXEDHEIGHT>,50",
                "<COLCOLOR>,0,8388607",
                "<AUTOSIZE>,Form1",
                "<TSTYLE>,1,3,T-STYLE TEST",
                "<CALLPROGRAM>,.\\ECHOLIST.EXE",
            } },
    };
    ASSERT_EQ(cases[2].expected.size(), 26u);
    ASSERT_EQ(cases[3].expected.size(), 24u);
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLines(c.build(DesignedInputs()), c.expected);
    }
}

TEST(ExampleScripts, BoundsReachTitlesWhole)
{
    ExampleInputs inputs = DesignedInputs();
    inputs.Lower = "1,2";
    inputs.Upper = "\xB0\xA1  "; // a Hangul syllable and blanks
    // A comma makes the value travel quoted; trailing blanks of the value go, the blanks inside stay.
    const std::string title = "<TITLE>,O r d e r s,\"[ Cust NO 1,2 - \xB0\xA1   ]\"";
    EXPECT_EQ(Ex2Script(inputs)[3], title);
    EXPECT_EQ(Ex3Script(inputs)[1], title);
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
