// Print and Excel hand the browse window to the bridge library; Enter and a double-click start the call
// program with the current row's cells.
#include "LedgerlensP.h"

#include "Application.h"
#include "CellText.h"
#include "PagewrightFunc.h"
#include "Process.h"
#include "SharedLibrary.h"
#include "WindowsPath.h"
#include "ZuLib.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTimer>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char BridgeLibrary[] = "PagewrightFunc.dll";
// Lying in the current folder, the browser library's own file makes Print show the about panel first.
constexpr char BrowserLibrary[] = ".\\Ledgerlens.dll";

// Runs an action when the scope ends, on every way out.
template <class Action>
class AtScopeEnd {
public:
    explicit AtScopeEnd(Action action) : action_(std::move(action)) {}
    ~AtScopeEnd() { action_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    Action action_;
};

// An open array as the bridge reads it: the address of the first text (null when there is none).
struct OpenArray {
    explicit OpenArray(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            addresses.push_back(text.c_str());
    }
    const char* const* First() const { return addresses.empty() ? nullptr : addresses.data(); }
    int High() const { return static_cast<int>(addresses.size()) - 1; }

    std::vector<const char*> addresses;
};

// Print and Excel hand over every row: a running query is waited for, not stopped.
void WaitForAllRows(TZuBrowseForm& form)
{
    if (form.FromQuery && !form.ZuStringGrid1.QueryFinished(false))
        form.ZuStringGrid1.WaitForQuery();
}

// A cell as one argument of the call program: without its double quotes, trimmed, an empty one as one blank.
std::string CallArgument(std::string_view cell)
{
    const std::string unquoted = ReplaceAllText(cell, "\"", "");
    const std::string_view trimmed = TrimBlanks(unquoted);
    return trimmed.empty() ? std::string(" ") : std::string(trimmed);
}

} // namespace

void TZuBrowseForm::BitBtn2Click()
{
    // F8, a tick or a click while a Print waits for the about panel or the bridge prints nothing more.
    if (printing_)
        return;
    printing_ = true;
    quitAfterPrint_ = false;
    const AtScopeEnd printEnd([this] { printing_ = false; });
    Timer1->stop(); // no tick starts a print while this one runs
    WaitForAllRows(*this);
    // In batch mode nobody is there to close the panel.
    if (ProgramFileExists(BrowserLibrary) && !BatchMode()) {
        LogoImageClick();
        AboutPanel->repaint();
        // "O.K" or a click on the panel hides it; closing the window meanwhile ends the wait too.
        while (AboutPanel->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CallBridge("ZuReportGRIDByName");
    printing_ = false; // the print has returned: a Quit kept for it closes now
    if (SkipInquiry || quitAfterPrint_)
        BitBtn1Click();
}

void TZuBrowseForm::BitBtn3Click()
{
    WaitForAllRows(*this);
    CallBridge("SheetfeederByName");
}

void TZuBrowseForm::CallBridge(std::string_view ProcName)
{
    const SharedLibrary library(ProgramFileName(BridgeLibrary));
    if (!library.Loaded())
        return;
    auto* const procedure = library.Procedure<PagewrightFuncProcedure>(std::string(ProcName).c_str());
    if (!procedure)
        return;

    if (Tails.empty())
        Tails.resize(1);
    Tails[0] = ZuStringGrid1Name;
    std::vector<std::string> params = Comments;
    params.insert(params.end(), Tails.begin(), Tails.end());
    const OpenArray titles(Titles);
    const OpenArray paramArray(params);
    const auto* const form = reinterpret_cast<const LedgerlensForm*>(static_cast<const TZuBrowseForm*>(this));

    // The keys go to the bridge's windows while it runs; afterwards the hook is first again, whatever
    // the bridge did with the application's hooks. It is back before the library goes.
    RemoveAppMessage();
    const AtScopeEnd hookBack([this] { InstallAppMessage(); });
    try {
        procedure(form, titles.First(), titles.High(), paramArray.First(), paramArray.High(), nullptr, -1,
                  SheetsPerPage);
    } catch (const std::exception& error) {
        // The error's type and text may live in the library: its text goes on, the library is unloaded.
        throw std::runtime_error(error.what());
    } catch (...) {
        throw std::runtime_error("Unknown error");
    }
}

void TZuBrowseForm::RunCallProgram()
{
    if (CallProgram.empty() || !ProgramFileExists(CallProgram))
        return;
    std::vector<std::string> arguments;
    const int row = ZuStringGrid1.Row();
    for (int col = 0; col < ZuStringGrid1.ColCount(); ++col)
        arguments.push_back(CallArgument(ZuStringGrid1.Cells(col, row)));
    // Nobody waits for the program; one that cannot be started shows nothing.
    StartProgram(ResolveProgramPath(CallProgram), arguments);
}
