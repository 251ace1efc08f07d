#pragma once
// A grid file like the demonstration's: the orders report of its data-file example (masks, company and
// city stacked in one column, sub-totals and a grand total, the fixed colour, a coloured column, a
// header font, repeated dates cleared) over sale lines with texts of mixed lengths, Hangul among them,
// loaded by the browse window and written by the bridge's writer for Reader, as Print hands it to the
// report library and Excel to the spreadsheet loader. Needs the Qt widget application.
#include "ExampleScripts.h"
#include "GridFileWriter.h"
#include "LedgerlensP.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string DemoGridFileText(int rows, GridFileFor reader)
{
    // Companies and cities in code page 949, short and long, Hangul and Latin.
    static const char* const Companies[] = {
        "\xC7\xD1\xBA\xFB \xC7\xD8\xBE\xE7\xB7\xB9\xC0\xFA", // 한빛 해양레저
        "Coral Reef Supply, Ltd.",
        "Blue Lagoon Outfitters",
        "O'Malley's Dive Centre",
        "\xB4\xEB\xC7\xD1\xB9\xAB\xBF\xAA\xC1\xD6\xBD\xC4\xC8\xB8\xBB\xE7", // 대한무역주식회사
        "Sea Pro",
        "\xBC\xAD\xBF\xEF\xBB\xF3\xC8\xB8", // 서울상회
        "Neptune's Trident Diving Supplies and Charters",
    };
    static const char* const Cities[] = {
        "\xBA\xCE\xBB\xEA \xBA\xCE\xBB\xEA\xB1\xA4\xBF\xAA\xBD\xC3", // 부산 부산광역시
        "Key West FL",
        "Honolulu HI",
        "Galway Connacht",
        "\xBC\xAD\xBF\xEF \xC1\xDF\xB1\xB8", // 서울 중구
        "Kato Paphos",
    };
    const TempFolder folder("demo_report");
    const InFolder in(folder.Path());
    {
        std::ofstream data("DATA001.TXT", std::ios::binary);
        std::mt19937 random(2002);
        for (int i = 0; i < rows; ++i) {
            const int day = i / 7; // a few sales a day: a sub-total each day
            const long long sale = 1000 + random() % 5'000'000;
            const long long paid = random() % 3 == 0 ? sale : sale / 2;
            const std::size_t company = random() % std::size(Companies);
            char line[160];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d^%zu^%s^%s^%lld.%02lld^%lld.%02lld\r\n", 2002 + day / 336,
                          day / 28 % 12 + 1, day % 28 + 1, 1001 + company, Companies[company],
                          Cities[company % std::size(Cities)], sale / 100, sale % 100, paid / 100, paid % 100);
            data << line;
        }
        if (!data.flush())
            throw std::runtime_error("cannot write the demonstration's data file");
    }
    ExampleInputs inputs;
    inputs.Lower = "0000000";
    inputs.Upper = "9999999";
    inputs.Caption = "Form1";
    inputs.Color = clBtnFace;
    inputs.Font = {.Name = "MS Sans Serif", .Size = 8, .Color = clWindowText};
    inputs.ManualFont = inputs.Font;
    TZuBrowseForm form;
    form.RunScript(Ex3Script(inputs));
    TZuStringGrid& grid = form.ZuStringGrid1;
    grid.SetCanvasFont(grid.Font());
    grid.LoadFromTextFile(form.DataFileName, form.DataSeparator);
    // The bridge's parameters for Print: the comments, the grid, the tails.
    std::vector<std::string> params = form.Comments;
    params.emplace_back(TZuBrowseForm::ZuStringGrid1Name);
    if (form.Tails.size() > 1)
        params.insert(params.end(), form.Tails.begin() + 1, form.Tails.end());
    return WriteGridFileText(reinterpret_cast<const LedgerlensForm*>(&form), form.Titles, params, form.SheetsPerPage,
                             reader);
}
