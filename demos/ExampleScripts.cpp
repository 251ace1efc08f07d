/*
 * Builds each example's command script as a vector of lines, either written out as literal text or
 * composed through the ZuBrowseFuncP builders. The orders report appears twice, once from the
 * database (Ex2Script) and once from a data file (Ex3Script). Both versions take their columns,
 * looks and totals from the same two helpers, so they keep the same layout. The customer bounds
 * typed in the window reach the SQL only through SqlStringLiteral.
 */
#include "ExampleScripts.h"

#include "ZuBrowseFuncP.h"

const char* const ManualNotice = "Sample text by the Ledgerlens developers, free to copy";

namespace {

// Relative to the current folder, so the client must run from the folder that holds the callee.
const char* const CallProgram = ".\\ECHOLIST.EXE";

std::string CustomerRangeTitle(const ExampleInputs& Inputs)
{
    // With the default bounds it gives "[ Cust NO 0000000 - 9999999 ]".
    return "[ Cust NO " + Inputs.Lower + " - " + Inputs.Upper + " ]";
}

// Titles and columns of the orders report, shared by the query and the data-file versions.
std::vector<std::string> OrdersColumns(const ExampleInputs& Inputs)
{
    // Each list line carries six values, one per column of the query; the mask
    // "9#,###,###,###.##US$" holds commas, so MaskCmd sends it quoted.
    return {
        TitleCmd({ "O r d e r s", CustomerRangeTitle(Inputs) }),
        HeaderCmd({ "SALE DATE", "CUST NO", "COMPANY", "CITY N STAT", "AMT of SALE", "AMT of PAID" }),
        MaskCmd({ "##########", "X(10)", "X(40)", "X(40)", "9#,###,###,###.##US$", "USD 9#,###,###,###.##" }),
        LinesCmd({ 1, 1, 2, 1, 1, 1 }),
        AlignsCmd({ 1, 2, 1, 1, 3, 3 }),
    };
}

// Looks, totals and comments of the orders report, shared by the query and the data-file versions.
std::vector<std::string> OrdersLooksAndTotals(const ExampleInputs& Inputs)
{
    return {
        FixedColorCmd(Inputs.Color),
        FontsCmd(Inputs.Font),
        FontCmd({ 8 }),
        HeaderFontCmd({ 9, "BOLD" }),
        TotalColsCmd({ 4, 5 }),
        TotalCompsCmd(1, "SUB TOTAL", { 0 }),
        TotalCompsCmd(0, "G.TTL", { "" }),
        CalcToCmd(5, "%4*2 "),
        CellClearsCmd({ 0, 1 }),
        OffSingleTotalCmd(),
        AutoSizeCmd(Inputs.Caption),
        CommentCmd({ "<FONT16><B>AAAAAAAAAAAAAAAAAAA", "<B>AAAAAAB", ">>AAAAAAB" }),
    };
}

void Append(std::vector<std::string>& Lines, const std::vector<std::string>& More)
{
    Lines.insert(Lines.end(), More.begin(), More.end());
}

} // namespace

std::vector<std::string> Ex0Script(const ExampleInputs& Inputs)
{
    return {
        "<DATABASE>,DBDEMOS",
        "<QUERY>,Select * from biolife",
        "<AUTOSIZE>," + Inputs.Caption,
    };
}

std::vector<std::string> Ex1Script(const ExampleInputs& Inputs)
{
    // Written by hand with blanks inside the fields: the interpreter trims them.
    return {
        "<DATABASE>,DBDEMOS",
        "<QUERY>," + CustomersQuery(Inputs.Lower, Inputs.Upper),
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
        "<AUTOSIZE>," + Inputs.Caption,
        "<FORMSTYLE>,NONE",
    };
}

std::vector<std::string> Ex2Script(const ExampleInputs& Inputs)
{
    std::vector<std::string> lines {
        "<SEPERATOR>= , ",
        DatabaseCmd("DBDEMOS"),
        QueryCmd(OrdersQuery(Inputs.Lower, Inputs.Upper)),
    };
    Append(lines, OrdersColumns(Inputs));
    Append(lines, { CenterHeaderCmd(), RowHeightCmd(54), FixedHeightCmd(100) });
    Append(lines, OrdersLooksAndTotals(Inputs));
    // The call program lets the browse window start ECHOLIST with the current row's cells as its
    // arguments.
    Append(lines, { SheetsPerPageCmd(2), ColColorCmd(0, 8388607), CallProgramCmd(CallProgram) });
    return lines;
}

std::vector<std::string> Ex3Script(const ExampleInputs& Inputs)
{
    // The file line takes the place of the database and query lines; its fields are split at "^".
    std::vector<std::string> lines { FileCmd(".\\DATA001.TXT", "^") };
    Append(lines, OrdersColumns(Inputs));
    Append(lines, { RowHeightCmd(54), FixedHeightCmd(100), CenterHeaderCmd() });
    Append(lines, OrdersLooksAndTotals(Inputs));
    // Unlike Ex2Script, it sets no sheets per page and adds the 3D-off line.
    Append(lines, { ColColorCmd(0, 8388607), CallProgramCmd(CallProgram), ThreeDOffCmd() });
    return lines;
}

std::vector<std::string> ManualScript(const ExampleInputs& Inputs)
{
    // A copy of the client's font with only its colour changed, used for the header; the body uses
    // the Func Manual button's font.
    TFont yellowFont = Inputs.Font;
    yellowFont.Color = clYellow;
    return {
        FileCmd(".\\Manual.TXT", "^"),
        TitleCmd({ "Ledgerlens Functions", "", ManualNotice }),
        HeaderCmd({ "Function", "Parameter", "usage", "example" }),
        MaskCmd({ "X(20)", "X(40)", "X(36)", "X(80)" }),
        LinesCmd({ 1, 1, 1, 1 }),
        AlignsCmd({ 2, 1, 1, 1 }),
        CenterHeaderCmd(),
        FixedColorCmd(clTeal),
        FontsCmd(Inputs.ManualFont),
        FontCmd({ 9 }),
        HeaderFontsCmd(yellowFont),
        HeaderFontCmd({ 10, "BOLD" }),
        RowHeightCmd(30),
        FixedHeightCmd(50),
        ColColorCmd(0, 8388607),
        AutoSizeCmd(Inputs.Caption),
        TStyleCmd(1, 3, "T-STYLE TEST"),
        CallProgramCmd(CallProgram),
    };
}

std::string CustomersQuery(const std::string& Lower, const std::string& Upper)
{
    // The form feed makes the address a two-line cell under the city.
    return "Select State, City, Acct_Nbr, First_Name, Last_Name, Zip, City || '\f' || Address_1 from Clients"
           " where Acct_Nbr between "
        + SqlStringLiteral(Lower) + " and " + SqlStringLiteral(Upper) + " order by State, City, Acct_Nbr";
}

std::string OrdersQuery(const std::string& Lower, const std::string& Upper)
{
    return "Select S.SaleDate, S.CustNo, C.Company, C.City || ' ' || C.State, S.ItemsTotal, S.AmountPaid"
           " from Orders S, Customer C where C.CustNo = S.CustNo and S.CustNo between "
        + SqlStringLiteral(Lower) + " and " + SqlStringLiteral(Upper)
        + " and S.AmountPaid <> 0 order by S.SaleDate, S.CustNo";
}

std::string SqlStringLiteral(const std::string& Text)
{
    // Each apostrophe is written twice, so "O'Brien" becomes "'O''Brien'".
    std::string literal = "'";
    for (const char c : Text) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}
