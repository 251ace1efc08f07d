// The call program: Enter or a double-click starts the script's program with the current row's cells,
// each one argument without its double quotes, trimmed, an empty one as one blank, and nothing read by
// a shell. The program is a test program that writes its arguments to a file.
#include "LedgerlensP.h"

#include "Codec.h"
#include "GridWidget.h"
#include "TempFolder.h"
#include "WindowTestSupport.h"

#include <QMouseEvent>

#include "WrittenArguments.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

// "한글" in code page 949.
constexpr char Hangul[] = "\xC7\xD1\xB1\xDB";

// A double-click on the grid's area, where the grid widget takes its mouse input.
void DoubleClick(GridWidget* grid)
{
    QWidget* control = grid->viewport();
    const QPoint at = control->rect().center();
    QMouseEvent press(QEvent::MouseButtonDblClick, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

// A current folder of its own with the call program of the examples, ".\ECHOLIST.EXE".
class CallProgram : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(ARGUMENT_WRITER, "Echolist");
    }

    fs::path Output() const { return folder_ / "arguments"; }

    // The arguments the program got once it has written them; nothing within the time limit.
    std::optional<Texts> Arguments(int milliseconds = 10000)
    {
        if (!WaitFor([this] { return fs::exists(Output()); }, milliseconds))
            return std::nullopt;
        return ReadWrittenArguments(Output());
    }

    // Shows a window of the script with Cells in its second data row, the current one, and acts on it.
    void OnRow(const Lines& script, const Texts& cells, const std::function<void(TZuBrowseForm&)>& act)
    {
        TZuBrowseForm form;
        // A data file that loads nothing, so that no query fills the grid meanwhile.
        Lines lines = script;
        lines.push_back("<FILE>,missing.txt,^");
        form.RunScript(lines);
        AfterActivation(form, [&] {
            TZuStringGrid& grid = form.ZuStringGrid1;
            grid.SetColCount(static_cast<int>(cells.size()));
            grid.SetRowCount(3);
            grid.WriteRow(1, Texts(cells.size(), "other row"));
            grid.WriteRow(2, cells);
            grid.SetRow(2);
            act(form);
            form.close();
        });
        form.ShowModal();
    }

private:
    const TempFolder folder_{"call_program"};
    const InFolder inFolder_{folder_.Path()};
    const ScopedEnv output_{"ARGUMENT_WRITER_OUTPUT", Output().string()};
};

TEST_F(CallProgram, EnterAndDoubleClickPassTheCurrentRowsCellsAsTheyStand)
{
    const Texts cells{"A",
                      "",
                      "  B  ",
                      "say \"hi\"",
                      "\" \"",
                      "$(touch shell_ran)",
                      "`touch shell_ran`; echo *",
                      "C:\\dir\\file.txt\\",
                      Hangul};
    const Texts expected{"A",
                         " ",
                         "B",
                         "say hi",
                         " ",
                         "$(touch shell_ran)",
                         "`touch shell_ran`; echo *",
                         "C:\\dir\\file.txt\\",
                         Cp949ToUtf8(Hangul)};
    const std::vector<std::pair<const char*, std::function<void(TZuBrowseForm&)>>> ways{
        {"Enter", [](TZuBrowseForm& form) { PressKey(form.ZuStringGrid1View, Qt::Key_Return); }},
        {"double-click", [](TZuBrowseForm& form) { DoubleClick(form.ZuStringGrid1View); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        fs::remove(Output());
        OnRow({"<CALLPROGRAM>, .\\ECHOLIST.EXE "}, cells, act);
        EXPECT_EQ(Arguments(), expected);
        EXPECT_FALSE(fs::exists("shell_ran")) << "a shell read the arguments";
    }
}

TEST_F(CallProgram, NoProgramOrNoSuchFileStartsNothing)
{
    fs::create_directory("folder");
    // "sh" lies in PATH, which is not searched.
    for (const Lines& script :
         {Lines{}, Lines{"<CALLPROGRAM>,.\\MISSING.EXE"}, Lines{"<CALLPROGRAM>,.\\folder"}, Lines{"<CALLPROGRAM>,sh"}}) {
        SCOPED_TRACE(script.empty() ? "no call program" : script.front());
        OnRow(script, {"A"}, [](TZuBrowseForm& form) { PressKey(form.ZuStringGrid1View, Qt::Key_Return); });
    }
    EXPECT_EQ(Arguments(300), std::nullopt);
}

} // namespace
