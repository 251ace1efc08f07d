// A grid file that names a merge file, shown and printed by the report window: landscape forms in the
// preview and the views, one print job per merge page, and Cancel keeping the jobs already printed.
#include "ShownReport.h"

#include "Codec.h"
#include "ScriptedPrintDialogs.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Answer = ScriptedPrintDialogs::Answer;

const std::string Cancelled = Utf8ToCp949("  출력이 취소되었습니다.  ");

// A merge file of one form per landscape page, and a grid file of `records` records naming it.
std::string MergeReport(const std::filesystem::path& folder, int records)
{
    std::ofstream(folder / "FORM.MRG", std::ios::binary)
        << "<BASESHEET^^LAND^0^1^1^0^5^^WITHOUT\r\n"
           "<FLD^########^1^L^10^10^30^200^^Arial^10^^^^0^0\r\n"
           "<SHP^^1^5^5^300^100^0^RECT\r\n";
    std::string text = "<TITLES>^FORMS^<MERGEFILE>^" + (folder / "FORM.MRG").string() + "\r\n<BEGINGRID>^" +
                       std::to_string(records + 1) + "\r\n<FIXED>^12632256^1^1\r\n<COLWIDTHS>^60^120\r\nCODE^NAME^20\r\n";
    for (int r = 1; r <= records; ++r)
        text += "C" + std::to_string(r) + "^NAME " + std::to_string(r) + "^20\r\n";
    return text + "<END>\r\n";
}

TEST(MergeMode, FormsShowAndPrintOneJobPerPageUntilCancelled)
{
    RecordedMessages messages;
    ScriptedPrintDialogs dialogs;
    const std::filesystem::path folder = MakeTempFolder("merge-window");
    ShownReport shown(MergeReport(folder, 4));
    TReportForm& form = shown.form();
    HookedPrinter* const printer = &shown.printer();
    ASSERT_EQ(form.PageTotal(), 4);
    EXPECT_EQ(form.TotalPagePanel->text().trimmed().toStdString(), "4");
    EXPECT_GT(form.PreviewImage.width(), form.PreviewImage.height()); // landscape forms
    ClickNamed(form, "NextPageButton");
    EXPECT_EQ(form.PageIndex, 1);

    // Cancel clicked while the second job ends: the run sees it before the third page.
    printer->OnEndDoc = [&] {
        if (printer->Jobs().size() == 2)
            QMetaObject::invokeMethod(form.PrintCancelButton, "click", Qt::QueuedConnection);
    };
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
    ClickNamed(form, "PrintOutButton");
    const std::vector<const FakePrinter::Job*> jobs = printer->PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        ASSERT_EQ(jobs[j]->Pages.size(), 1u);
        EXPECT_EQ(jobs[j]->Orientation, TPrinterOrientation::poLandscape);
        EXPECT_NE(jobs[j]->Pages[0].Dump().find("\"NAME " + std::to_string(j + 1) + "\""), std::string::npos);
    }
    EXPECT_EQ(printer->Jobs().size(), 2u);
    EXPECT_EQ(messages.messages, std::vector<std::string>{Cancelled});

    // Four forms to a sheet: one job of one sheet holding all four.
    printer->OnEndDoc = nullptr;
    messages.messages.clear();
    ClickNamed(form, "RadioButton3");
    dialogs.Answers = {Answer{true, TPrintRange::prAllPages}};
    ClickNamed(form, "PrintOutButton");
    ASSERT_EQ(printer->PrintedJobs().size(), 3u);
    const std::string sheet = printer->PrintedJobs()[2]->Pages.at(0).Dump();
    for (int r = 1; r <= 4; ++r)
        EXPECT_NE(sheet.find("\"NAME " + std::to_string(r) + "\""), std::string::npos) << r;
    std::filesystem::remove_all(folder);
}

} // namespace
