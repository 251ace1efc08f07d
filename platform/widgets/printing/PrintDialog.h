#pragma once
// The print dialog as the report window uses it: page bounds, the range chosen (all pages, the
// selection, or page numbers from-to), "print to file" and collating. The window keeps one TPrintDialog;
// its range choice starts at the selection, and every later showing starts at the choice made last.
//
// Showing goes through the print dialog service in force: by default the platform's dialog over the
// printer (for the system's printer its choices of printer, copies and file hold for the printer until
// it is selected again; its file name is the one the next job will write, and it never offers to
// replace a file); tests put a scripted service in force (ScriptedPrintDialogs.h). In batch mode
// (LEDGERLENS_BATCH=1), or wherever no dialog can show, the default dialog shows nothing and counts as
// confirmed with all pages.
class Printer;

enum class TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog {
public:
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    TPrintRange PrintRange = TPrintRange::prSelection;
    bool Collate = true;

    // Shows the dialog for printer; true when confirmed. Then PrintRange holds the choice, and for page
    // numbers FromPage and ToPage the pages chosen.
    bool Execute(Printer& printer);
};

class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // Shows dialog for printer and writes the choice back into dialog; false when cancelled.
    virtual bool Execute(TPrintDialog& dialog, Printer& printer) = 0;
};

// The service in force.
PrintDialogService& PrintDialogs();

// Puts a service in force (null: the default again); returns the one it replaces (null for the default).
PrintDialogService* SetPrintDialogService(PrintDialogService* service);
