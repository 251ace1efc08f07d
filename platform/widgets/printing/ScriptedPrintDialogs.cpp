/*
 * Records every showing before looking at the queue, so cancelled dialogs are recorded too.
 * Answers are used in order, and From and To are written back only for page numbers.
 */
#include "ScriptedPrintDialogs.h"

bool ScriptedPrintDialogs::Execute(TPrintDialog& dialog, Printer&)
{
    ShownDialogs.push_back({dialog.MinPage, dialog.MaxPage, dialog.FromPage, dialog.ToPage, dialog.PrintRange});
    if (Answers.empty())
        return false;
    const Answer answer = Answers.front();
    Answers.pop_front();
    if (!answer.Accepted)
        return false;
    dialog.PrintRange = answer.Range;
    if (answer.Range == TPrintRange::prPageNums) {
        dialog.FromPage = answer.From;
        dialog.ToPage = answer.To;
    }
    return true;
}
