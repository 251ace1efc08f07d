// The report library printing a grid file, as a program calling its entry point would:
//   print_grid_file GRIDFILE
// prints every page to the default printer (a PDF file in LEDGERLENS_PRINT_TO when the system has no
// printer of its own). For the end-to-end benchmark, which runs it as a program of its own.
#include "Application.h"
#include "Pagewright.h"
#include "PagewrightP.h"
#include "ScriptedPrintDialogs.h"

#include <QFrame>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// The entry point's window with a print run asked for at once: the whole report, then the window
// closes. The one place that knows how a print is asked for.
void PrintGridFile(const char* file)
{
    ScriptedPrintDialogs dialogs;
    dialogs.Answers.push_back({true, TPrintRange::prAllPages});
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        TReportForm* const form = ReportForm;
        if (!form || !form->isVisible() || !form->HasReport() || form->ProgressPanel->isVisible())
            return;
        poll.stop();
        form->PrintOutButton->click();
        form->reject();
    });
    poll.start(1);
    ZuReportN1(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_grid_file GRIDFILE\n");
        return 2;
    }
    if (!EnsureApplication())
        return 1;
    PrintGridFile(argv[1]);
    return 0;
}
