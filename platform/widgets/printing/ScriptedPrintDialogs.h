#pragma once
// A print dialog service for tests: in force while it lives, it shows nothing, keeps what each dialog
// was shown with and answers from a queue. With no answer left a dialog is cancelled.
//   ScriptedPrintDialogs dialogs;
//   dialogs.Answers.push_back({true, TPrintRange::prPageNums, 2, 3});
#include "PrintDialog.h"

#include <deque>
#include <vector>

class ScriptedPrintDialogs final : public PrintDialogService {
public:
    struct Answer {
        bool Accepted = true;
        TPrintRange Range = TPrintRange::prAllPages;
        int From = 0; // for page numbers; given to the dialog as they are, unchecked
        int To = 0;
    };
    struct Shown {
        int MinPage;
        int MaxPage;
        int FromPage;
        int ToPage;
        TPrintRange Range;
    };

    ScriptedPrintDialogs() : previous_(SetPrintDialogService(this)) {}
    ~ScriptedPrintDialogs() override { SetPrintDialogService(previous_); }
    ScriptedPrintDialogs(const ScriptedPrintDialogs&) = delete;
    ScriptedPrintDialogs& operator=(const ScriptedPrintDialogs&) = delete;

    bool Execute(TPrintDialog& dialog, Printer& printer) override;

    std::deque<Answer> Answers;
    std::vector<Shown> ShownDialogs;

private:
    PrintDialogService* previous_;
};
