/*
 * Checks that each demonstration button makes exactly one call to ZuBrowse02, which this file
 * defines to record the lines it is given. The recorded lines must equal the example script built
 * from the window's inputs. The bounds in those inputs must be read at each click and handed over
 * in code page 949.
 */
#include "DemodeckForm.h"
#include "DesignedInputs.h"
#include "Ledgerlens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// One entry per ZuBrowse02 call, holding that call's lines in order.
std::vector<std::vector<std::string>> Calls;

void EnsureApplication()
{
    // Kept static because QApplication needs argc and argv valid for its whole lifetime; the
    // static also makes one application serve every test.
    static int argc = 1;
    static char name[] = "DemodeckForm_test";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
}

} // namespace

// Stands in for the browser library: keeps the lines of each call.
extern "C" void ZuBrowse02(const char* const* Lines, int LinesHigh)
{
    // LinesHigh is the last index, not a count: LinesHigh 2 copies three lines.
    Calls.emplace_back(Lines, Lines + LinesHigh + 1);
}

namespace {

using ScriptOf = std::vector<std::string> (*)(const ExampleInputs&);

std::vector<std::string> OnlyCallAfterClicking(QPushButton* button)
{
    // Cleared so that only this click's calls are counted.
    Calls.clear();
    button->click();
    EXPECT_EQ(Calls.size(), 1u);
    // Returns no lines when nothing was called, so the caller's comparison fails as well as the
    // count check.
    return Calls.empty() ? std::vector<std::string> {} : Calls.front();
}

TEST(DemodeckForm, EachButtonHandsItsExampleWithTheWindowsLook)
{
    EnsureApplication();
    Demodeck::TForm1 form;
    const std::pair<QPushButton*, ScriptOf> buttons[] = {
        { form.Ex0, Ex0Script },
        { form.Ex1, Ex1Script },
        { form.Ex2, Ex2Script },
        { form.Ex3, Ex3Script },
        { form.Ex5, ManualScript },
    };
    for (const auto& [button, script] : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(OnlyCallAfterClicking(button), script(DesignedInputs()));
    }
}

TEST(DemodeckForm, BoundsAreReadAtEachClickInCodePage949)
{
    EnsureApplication();
    Demodeck::TForm1 form;
    form.MaskEdit1->setText(QString::fromUtf8("가,1"));
    form.MaskEdit2->setText("O'Brien");
    ExampleInputs typed = DesignedInputs();
    // The typed text is expected as code page 949 bytes, not UTF-8.
    typed.Lower = "\xB0\xA1,1";
    typed.Upper = "O'Brien";
    EXPECT_EQ(OnlyCallAfterClicking(form.Ex2), Ex2Script(typed));

    // Only the lower bound changes; the upper bound keeps "O'Brien" from the first click, so both
    // bounds must be read again at this click.
    form.MaskEdit1->setText("1000");
    typed.Lower = "1000";
    EXPECT_EQ(OnlyCallAfterClicking(form.Ex1), Ex1Script(typed));
}

} // namespace
