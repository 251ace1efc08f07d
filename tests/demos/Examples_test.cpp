// The demonstration's examples end to end: each button of the demonstration window hands its script to
// the browser library, whose window shows the sample database's rows or a data file's, with the total
// rows and their markers, placed under the demonstration window; Enter starts the callee for a row.
// The examples run in the programs' folder, where their ".\" names and the aliases file resolve.
#include "Codec.h"
#include "DemodeckForm.h"
#include "ExampleRun.h"
#include "GridWidget.h"
#include "TempFolder.h"
#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QPushButton>

#include "WrittenArguments.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::string>;
using Markers = std::map<int, std::string>;
using Button = QPushButton* Demodeck::TForm1::*;

const fs::path RunFolder = RUN_FOLDER;

// What an example's browse window showed once its data was in; texts in UTF-8 for readable failures.
struct BrowseResult {
    std::vector<Cells> Rows; // the header row first
    Markers TotalRows; // the marker of every row that has one
    std::vector<int> PictureRows;
    Cells Titles;
    QRect Placement;
    Cells Errors;
};

BrowseResult ReadBrowseWindow(const TZuBrowseForm& form)
{
    const TZuStringGrid& grid = form.ZuStringGrid1;
    BrowseResult result;
    for (int row = 0; row < grid.RowCount(); ++row) {
        Cells cells;
        for (int col = 0; col < grid.ColCount(); ++col) {
            cells.push_back(Cp949ToUtf8(grid.Cells(col, row)));
            if (grid.CellPicture(col, row) && (result.PictureRows.empty() || result.PictureRows.back() != row))
                result.PictureRows.push_back(row);
        }
        result.Rows.push_back(cells);
        if (const std::string marker = grid.GetRowAttr(row); !marker.empty())
            result.TotalRows[row] = marker;
    }
    for (const std::string& title : form.Titles)
        result.Titles.push_back(Cp949ToUtf8(title));
    result.Placement = QRect(form.Left(), form.Top(), form.Width(), form.Height());
    return result;
}

// Clicks an example's button and reads its browse window once its data is in, after Act.
BrowseResult RunExample(QPushButton* button, const std::function<void(TZuBrowseForm&)>& act = {})
{
    RecordedMessages shown;
    BrowseResult result;
    const bool read = ActOnExample(button, [&](TZuBrowseForm& form) {
        if (act)
            act(form);
        result = ReadBrowseWindow(form);
    });
    EXPECT_TRUE(read) << "no browse window was read";
    result.Errors = shown.errors;
    return result;
}

// The demonstration window as designed, shown, so that "<AUTOSIZE>,Form1" finds it.
class Examples : public testing::Test {
protected:
    Examples() { form.show(); }

    BrowseResult Run(Button button, const std::function<void(TZuBrowseForm&)>& act = {})
    {
        return RunExample(form.*button, act);
    }

    Demodeck::TForm1 form;
};

struct ExampleCase {
    const char* name;
    Button button;
    int rowCount;
    std::map<int, Cells> rows; // rows checked cell by cell
    Markers totalRows; // every total row
    std::vector<int> pictureRows;
};

TEST_F(Examples, EachExampleShowsItsRowsTotalsAndMarkersUnderTheDemonstrationWindow)
{
    const InFolder folder(RunFolder);
    const ExampleCase cases[] = {
        { "Ex.0", &Demodeck::TForm1::Ex0, 9,
            {
                { 0,
                    { "Species_No", "Category", "Common_Name", "Species_Name", "Length_Cm", "Depth_M", "Weight_Kg",
                        "Market_Price", "Notes", "Graphic" } },
                { 1,
                    { "             1", "Damselfish", "Clownfish", "Amphiprion ocellaris", "11", "            15", "0.25",
                        "18.5",
                        "[ftMemo]\rLives among the stinging tentacles of sea anemones, \rprotected by a layer of "
                        "mucus. A small family keeps one \ranemone as its home and chases every visitor away.",
                        "[ftGraphic]" } },
                { 4,
                    { "             4", "Rockfish", "조피볼락", "Sebastes schlegelii", "45.5", "           100", "2.8",
                        "31.2",
                        "[ftMemo]\r우리나라 서해와 남해의 암초 지대에 사는 물고기입니다. \r양식이 활발하여 횟감으로 "
                        "널리 쓰입니다.",
                        "[ftGraphic]" } },
                { 7,
                    { "             7", "Pufferfish", "Tiger Puffer", "Takifugu rubripes", "70", "           100", "",
                        "250.5",
                        "[ftMemo]\rInflates itself with water when threatened. Only licensed \rcooks may prepare it.",
                        "[ftGraphic]" } },
            },
            {}, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "Ex.1", &Demodeck::TForm1::Ex1, 23,
            {
                { 0, { "STATE", "CITY", "ACCOUNT NO", "FIRST NAME", "LAST NAME", "ZIP", "ADDRESS" } },
                { 1, { "AK", "Anchorage", "9999999", "Rita", "Lindqvist", "99501", "Anchorage\f3 Last Light Lane" } },
                { 2, { "AK", "Anchorage", "S.TTL 1 CSTS", "", "", "", "" } },
                { 6, { "FL", "Miami", "4410982", "Hannah", "Stroud", "33132", "Miami\f45 Palm Way" } },
                { 7, { "FL", "Miami", "S.TTL 2 CSTS", "", "", "", "" } },
                { 16, { "부산광역시", "부산", "3087210", "민준", "김", "48094", "부산\f해운대구 우동 1234" } },
                { 20, { "서울특별시", "서울", "3092005", "하은", "최", "06159", "서울\f강남구 테헤란로 427" } },
                { 21, { "서울특별시", "서울", "S.TTL 2 CSTS", "", "", "", "" } },
                { 22, { "G.TTL 13 CSTS", "", "", "", "", "", "" } },
            },
            { { 2, "<STL2>" }, { 4, "<STL2>" }, { 7, "<STL2>" }, { 10, "<STL2>" }, { 13, "<STL2>" }, { 15, "<STL2>" },
                { 18, "<STL2>" }, { 21, "<STL2>" }, { 22, "<GTL0>" } },
            {} },
        { "Ex.2", &Demodeck::TForm1::Ex2, 16,
            {
                { 0, { "SALE DATE", "CUST NO", "COMPANY", "CITY N STAT", "AMT of SALE", "AMT of PAID" } },
                { 1,
                    { "2002-03-04", "1001", "한빛 해양레저", "부산 부산광역시", "        15,430.50US$",
                        "USD         30,861.00" } },
                { 2,
                    { "2002-03-04", "1002", "Coral Reef Supply, Ltd.", "Key West FL", "         2,250.00US$",
                        "USD          4,500.00" } },
                { 4, { "2002-03-04", "SUB TOTAL", "", "", "        18,580.49US$", "USD         37,160.98" } },
                { 5,
                    { "2002-03-05", "1003", "O'Malley's Dive Centre", "Galway Connacht", "        12,075.25US$",
                        "USD         24,150.50" } },
                { 8, { "2002-03-11", "SUB TOTAL", "", "", "        29,645.10US$", "USD         59,290.20" } },
                { 12, { "2002-04-02", "SUB TOTAL", "", "", "        14,970.74US$", "USD         29,941.48" } },
                { 13,
                    { "2002-04-09", "1005", "제주 바다 스쿠버", "서귀포 제주특별자치도", "         1,290.40US$",
                        "USD          2,580.80" } },
                { 14,
                    { "2002-04-22", "1006", "Deep Current Co.", "Monterey CA", "        21,340.80US$",
                        "USD         42,681.60" } },
                { 15, { "G.TTL", "", "", "", "        97,902.78US$", "USD        195,805.56" } },
            },
            { { 4, "<STL1>" }, { 8, "<STL1>" }, { 12, "<STL1>" }, { 15, "<GTL0>" } }, {} },
        { "Func Manual", &Demodeck::TForm1::Ex5, 29,
            {
                // "<TSTYLE>,1,3,T-STYLE TEST": character 14 marks the grouped headers, the caption comes first.
                { 0,
                    { "Function", "\x0EParameter", "\x0Eusage",
                        "T-STYLE TEST\x0E"
                        "example" } },
                { 1,
                    { "DatabaseCmd", "Alias: text", "데이터베이스 별칭을 지정",
                        "DatabaseCmd(\"DBDEMOS\") = <DATABASE>,DBDEMOS" } },
                { 28,
                    { "SheetsPerPageCmd", "Sheets: 1, 2 or 4", "인쇄 용지 한 장에 넣을 쪽 수",
                        "SheetsPerPageCmd(2) = <SHEETSPERPAGE>,2" } },
            },
            {}, {} },
    };
    const QRect host = form.frameGeometry();
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BrowseResult shown = Run(c.button);
        EXPECT_EQ(shown.Errors, Cells {});
        ASSERT_EQ(shown.Rows.size(), static_cast<std::size_t>(c.rowCount));
        for (const auto& [row, cells] : c.rows)
            EXPECT_EQ(shown.Rows[row], cells) << "row " << row;
        EXPECT_EQ(shown.TotalRows, c.totalRows);
        EXPECT_EQ(shown.PictureRows, c.pictureRows);
        // Ex.1's window has no border, so it starts one pixel further left.
        const int left = c.button == &Demodeck::TForm1::Ex1 ? host.left() - 1 : host.left();
        EXPECT_EQ(shown.Placement.topLeft(), QPoint(left, host.bottom() + 1));
        EXPECT_EQ(shown.Placement.width(), host.width());
    }
}

TEST_F(Examples, DataFileExampleShowsTheQueryExamplesGrid)
{
    const InFolder folder(RunFolder);
    const BrowseResult query = Run(&Demodeck::TForm1::Ex2);
    const BrowseResult file = Run(&Demodeck::TForm1::Ex3);
    ASSERT_EQ(query.Rows.size(), 16u);
    EXPECT_EQ(file.Rows, query.Rows);
    EXPECT_EQ(file.TotalRows, query.TotalRows);
    EXPECT_EQ(file.Titles, query.Titles);
}

TEST_F(Examples, BoundsFilterTheOrdersQueryButNotTheDataFile)
{
    const InFolder folder(RunFolder);
    form.MaskEdit1->setText("1002");
    form.MaskEdit2->setText("1004");
    const BrowseResult query = Run(&Demodeck::TForm1::Ex2);
    ASSERT_EQ(query.Rows.size(), 9u);
    for (const int dataRow : { 1, 2, 4, 5, 6 })
        EXPECT_TRUE(query.Rows[dataRow][1] >= "1002" && query.Rows[dataRow][1] <= "1004") << query.Rows[dataRow][1];
    EXPECT_EQ(query.TotalRows, (Markers { { 3, "<STL1>" }, { 7, "<STL1>" }, { 8, "<GTL0>" } }));
    EXPECT_EQ(query.Rows[8], (Cells { "G.TTL", "", "", "", "        20,195.99US$", "USD         40,391.98" }));

    // A bound with a comma travels quoted and reaches the title whole.
    form.MaskEdit1->setText("1,002");
    const BrowseResult file = Run(&Demodeck::TForm1::Ex3);
    EXPECT_EQ(file.Rows.size(), 16u);
    EXPECT_EQ(file.Titles, (Cells { "O r d e r s", "[ Cust NO 1,002 - 1004 ]" }));
}

// A folder where ".\ECHOLIST.EXE" names a program that writes its arguments to a file, beside the data
// file of Ex.3.
class CalleeFolder {
public:
    CalleeFolder()
    {
        fs::create_symlink(ARGUMENT_WRITER, folder_ / "Echolist");
        fs::create_symlink(RunFolder / "DATA001.TXT", folder_ / "DATA001.TXT");
    }
    const fs::path& Path() const { return folder_.Path(); }

    // Where the program started next writes its arguments.
    void WriteArgumentsTo(const std::string& name) const { output_.Set((folder_ / name).string()); }

    // The arguments written to Name, once the program has written them; none within ten seconds.
    Cells Arguments(const std::string& name) const
    {
        const fs::path file = folder_ / name;
        if (!WaitFor([&] { return fs::exists(file); }, 10000))
            return { "(nothing written)" };
        return ReadWrittenArguments(file);
    }

private:
    const TempFolder folder_{"examples_callee"};
    mutable ScopedEnv output_{"ARGUMENT_WRITER_OUTPUT", std::nullopt};
};

TEST_F(Examples, EnterStartsTheCalleeWithTheCurrentRowsCells)
{
    const CalleeFolder callee;
    const InFolder folder(callee.Path());
    const BrowseResult shown = Run(&Demodeck::TForm1::Ex3, [&](TZuBrowseForm& browse) {
        for (const int row : { 1, 4 }) {
            browse.ZuStringGrid1.SetRow(row);
            callee.WriteArgumentsTo("row" + std::to_string(row));
            PressKey(browse.ZuStringGrid1View, Qt::Key_Return);
        }
    });
    ASSERT_EQ(shown.Rows.size(), 16u);
    // Trimmed, an empty cell as one blank, in UTF-8 as arguments travel.
    EXPECT_EQ(callee.Arguments("row1"),
        (Cells { "2002-03-04", "1001", "한빛 해양레저", "부산 부산광역시", "15,430.50US$", "USD         30,861.00" }));
    EXPECT_EQ(callee.Arguments("row4"),
        (Cells { "2002-03-04", "SUB TOTAL", " ", " ", "18,580.49US$", "USD         37,160.98" }));
}

} // namespace
