// The browser library's exported entry points. Each call makes one browse window, runs its script, shows
// it modally and frees it. No exception leaves them: an error is shown by the default error handler and
// the call returns.
#include "Ledgerlens.h"
#include "LedgerlensP.h"

#include "Application.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

// Makes the window of one call, lets Configure run its script, then shows it. BrowseForm names the
// window while the call runs and names the caller's window again when it returns (a call from inside a
// window, such as a bridge's, nests).
template <class Configure>
void BrowseCall(Configure&& configure) noexcept
{
    RunGuarded([&] {
        if (!ReadyForWindowCall("Ledgerlens: ZuBrowse01 and ZuBrowse02"))
            return;
        HostTitle = ApplicationTitle();
        // Freed on every way out, also when the script fails before the window shows.
        const auto form = std::make_unique<TZuBrowseForm>();
        TZuBrowseForm* const caller = BrowseForm;
        BrowseForm = form.get();
        struct RestoreCaller {
            TZuBrowseForm* caller;
            ~RestoreCaller() { BrowseForm = caller; }
        } restore{caller};
        configure(*form);
        form->ShowModal();
    });
}

} // namespace

extern "C" void ZuBrowse01(const char* ScriptFile)
{
    BrowseCall([&](TZuBrowseForm& form) {
        const std::string scriptFile = TextOf(ScriptFile);
        form.DataFileName = scriptFile;
        form.LoadScriptFile(scriptFile);
    });
}

extern "C" void ZuBrowse02(const char* const* Lines, int LinesHigh)
{
    BrowseCall([&](TZuBrowseForm& form) {
        std::vector<std::string> lines;
        if (Lines)
            for (int i = 0; i <= LinesHigh; ++i)
                lines.push_back(TextOf(Lines[i]));
        form.RunScript(lines);
    });
}
