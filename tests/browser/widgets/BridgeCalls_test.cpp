// Print and Excel with a recording bridge library: what the bridge gets, in which order and when, and
// what it reads of the window through the form interface. Each test runs in a current folder of its
// own, which the library search path names ("."); the test puts the bridge there or leaves it out.
#include "Ledgerlens.h"
#include "LedgerlensForm.h"
#include "LedgerlensP.h"
#include "bridge/RecordingBridge.h"

#include "CellText.h"
#include "GridWidget.h"
#include "ImageBytes.h"
#include "ScopedChanges.h"
#include "TempFolder.h"
#include "WindowTestSupport.h"

#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

// One entry of the bridge as recorded: the open arrays for titles and params are copied into
// texts, while the extra array is kept only as its address and high index, because every test
// expects it to arrive empty.
struct BridgeCall {
    std::string procName;
    const LedgerlensForm* form = nullptr;
    // The titles address is kept beside the copied titles so that a test can tell an empty array
    // passed as a null address from one passed with storage behind it.
    const void* titlesAddress = nullptr;
    Texts titles;
    Texts params;
    const void* extraAddress = nullptr;
    // Open-array convention: this is the last valid index, so -1 means no elements at all.
    int extraHigh = 0;
    int sheetsPerPage = 0;
};

// What the bridge reported, what a test does inside a call, and whether the bridge raises.
struct BridgeRecorder {
    // Calls are appended in order of arrival; each test case clears the list before it presses
    // anything.
    std::vector<BridgeCall> calls;
    // Runs inside the bridge call, after the call has been appended, so calls.back() is the
    // current call and calls.size() already counts it; the window is still handed over while it
    // runs.
    std::function<void(const BridgeCall&)> during;
    // Returned as the bridge's result; with true the browser treats the call as a raise, and the
    // raise test then expects the error text "the bridge failed".
    bool raise = false;
};

// Points at the fixture's recorder from SetUp to TearDown; RecordBridgeCall dereferences it
// without a check, so the bridge may only be called while a test runs.
BridgeRecorder* recorder = nullptr;

// Copies an open array whose size is high + 1: high 2 reads first[0], first[1] and first[2], and
// high -1 reads nothing, so first is never touched for an empty array.
Texts OpenArrayTexts(const char* const* first, int high)
{
    Texts texts;
    for (int i = 0; i <= high; ++i)
        texts.emplace_back(first[i]);
    return texts;
}

} // namespace

// Has C linkage, so its name is unmangled and can be found by that plain name. It records the call
// and then hands it to the test's hook, and the test decides what it returns.
extern "C" bool RecordBridgeCall(const char* ProcName, const LedgerlensForm* Form, const char* const* Titles, int TitlesHigh,
                                 const char* const* Params, int ParamsHigh, const char* const* Extra, int ExtraHigh,
                                 int SheetsPerPage)
{
    // Pushed before the hook runs so the hook sees this call as the last entry.
    recorder->calls.push_back({ProcName, Form, Titles, OpenArrayTexts(Titles, TitlesHigh),
                               OpenArrayTexts(Params, ParamsHigh), Extra, ExtraHigh, SheetsPerPage});
    // A test that sets no hook leaves this empty, and the call is then only recorded.
    if (recorder->during)
        recorder->during(recorder->calls.back());
    return recorder->raise;
}

namespace {

// A text of the form interface, read whole: the length first, then the text.
template <class Read>
std::string ReadText(Read read)
{
    // The first read, with a null buffer and size 0, only returns the whole length; one more byte
    // is added for the NUL. For "select 1" that is length 8, so the buffer holds 9 bytes.
    std::vector<char> buffer(read(nullptr, 0) + 1);
    read(buffer.data(), static_cast<int>(buffer.size()));
    // Builds the string up to the first NUL, which the second read wrote at the end of the copied
    // text.
    return buffer.data();
}

// Reads a whole cell text; a cell outside the grid comes back as "", as the cut-texts test checks.
std::string CellText(const LedgerlensGrid* grid, int col, int row)
{
    return ReadText([&](char* buffer, int size) { return LedgerlensGridCell(grid, col, row, buffer, size); });
}

// The count is asked again on every pass, and each item is read whole through ReadText.
Texts FormList(const LedgerlensForm* form, LedgerlensFormListId list)
{
    Texts texts;
    for (int i = 0; i < LedgerlensFormListCount(form, list); ++i)
        texts.push_back(ReadText([&](char* buffer, int size) { return LedgerlensFormListItem(form, list, i, buffer, size); }));
    return texts;
}

// The form-interface handle is the form's own address reinterpreted, so comparing a call's form
// pointer with this checks that the bridge got this very window.
const LedgerlensForm* Handle(const TZuBrowseForm& form) { return reinterpret_cast<const LedgerlensForm*>(&form); }

bool SearchPathHasTheCurrentFolder()
{
    const char* path = std::getenv("LD_LIBRARY_PATH");
    // Colons are added at both ends so "." matches as the first, last or only entry: ".:/usr/lib"
    // becomes ":.:/usr/lib:", which holds ":.:". An entry such as "./" does not match.
    return path && (":" + std::string(path) + ":").find(":.:") != std::string::npos;
}

// Whether the process holds the bridge library, without loading it.
bool BridgeLoaded()
{
    // With RTLD_NOLOAD, dlopen returns a handle only when the library is already loaded and never
    // loads it; that handle adds a reference, which dlclose gives back at once.
    void* handle = dlopen("libPagewrightFunc.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Runs Action once from the event loop as soon as Ready holds; modal waits are driven by it.
class OnceWhen {
public:
    // A 5 ms timer asks Ready on each tick. The timer is a member and the lambda captures this, so
    // the object must stay in place and outlive the modal wait it drives; destroying it stops the
    // polling.
    OnceWhen(std::function<bool()> ready, std::function<void()> action)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, ready = std::move(ready), action = std::move(action)] {
            if (!ready())
                return;
            // Stopped before Action because Action may spin the event loop itself, with clicks or
            // ProcessEventsFor; a running timer would tick again while Ready still holds and run
            // Action twice.
            timer_.stop();
            action();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// A query whose records come slowly, so that it still runs when a key is pressed.
class SlowRecords : public RecordSource {
public:
    // Each Next sleeps 2 ms, so 300 records take at least 600 ms. current_ runs from 1 to count,
    // so Next is true count times and false on the call after that; the last record reads "row
    // 300".
    explicit SlowRecords(int count) : count_(count) {}
    const std::vector<FieldDescription>& Fields() const override { return fields_; }
    bool Next() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ++current_ <= count_;
    }
    std::vector<FieldValue> CurrentRecord() const override { return {{"row " + std::to_string(current_), {}}}; }

private:
    // One left-aligned string column named "Name", 10 wide.
    std::vector<FieldDescription> fields_{{"Name", TFieldType::ftString, TAlignment::taLeftJustify, 10}};
    int count_;
    int current_ = 0;
};

class BridgeCalls : public testing::Test {
protected:
    void SetUp() override
    {
        // Fails the test before it changes folders: without "." on the search path the bridge put
        // into the folder could not be found by its bare name.
        ASSERT_TRUE(SearchPathHasTheCurrentFolder())
            << "the bridge is found by its bare name in the current folder: run the tests through ctest, or with "
               "LD_LIBRARY_PATH=.";
        // Entered before rows.txt is written, so the file lands in the test's own folder.
        inFolder_.emplace(folder_.Path());
        recorder = &bridge;
        // Two records of four '^'-separated fields with CRLF endings; the scripts read them with
        // "<FILE>,rows.txt,^", which gives the grid a header row plus these two rows.
        std::ofstream("rows.txt") << "A01^Apples^1200^x\r\nA02^Pears^900^y\r\n";
    }
    void TearDown() override
    {
        // Cleared first, so no bridge call after the test can reach the destroyed recorder.
        recorder = nullptr;
        // Leaves the folder before folder_ goes away; folder_ is declared first, so it is
        // destroyed after inFolder_.
        inFolder_.reset();
    }

    // Links the recording library under the name BridgeLoaded probes for. create_symlink throws if
    // the name already exists, so each test calls it only once in its fresh folder.
    static void PutBridge() { fs::create_symlink(RECORDING_BRIDGE, "libPagewrightFunc.so"); }
    // ".\Ledgerlens.dll" in the current folder: Print shows the about panel first.
    static void PutBrowserLibrary() { std::ofstream("libLedgerlens.so") << "library"; }
    // ".\Sheetfeeder.exe" in the current folder: the Excel button shows.
    static void PutSpreadsheetLoader() { std::ofstream("Sheetfeeder") << "program"; }

    // The recorder the global pointer names while the test runs.
    BridgeRecorder bridge;

private:
    const TempFolder folder_{"bridge_calls"};
    std::optional<InFolder> inFolder_;
};

// Batch mode on or off for one test: outside it Print waits for the about panel, which a test then
// clicks away.
class BatchModeInForce : public ScopedEnv {
public:
    // Sets LEDGERLENS_BATCH to "1" when on, and passes no value when off.
    explicit BatchModeInForce(bool on)
        : ScopedEnv("LEDGERLENS_BATCH", on ? std::optional<std::string>("1") : std::nullopt)
    {
    }
};

// One way of handing the window over: the script to run, the key or click that starts it, and what
// the bridge must then receive.
struct HandOverCase {
    const char* name;
    Lines script; // none: the window's script never ran
    std::function<void(TZuBrowseForm&)> press;
    std::string procName;
    Texts titles;
    // Params come as the comments, then the grid's name, then the tails, in that order.
    Texts params;
    // 0 when the script sets no <SHEETSPERPAGE>.
    int sheetsPerPage;
};

TEST_F(BridgeCalls, PrintAndExcelHandTheWindowOverWithTitlesParamsAndSheets)
{
    // Excel also needs the spreadsheet loader in the folder, since its button only shows when the
    // loader is there.
    PutBridge();
    PutSpreadsheetLoader();
    const std::vector<HandOverCase> cases{
        {"Print button: a title with its markers, two comments, one tail",
         {"<TITLE>,Sales,2003,<MERGEFILE>,merge.txt", "<COMMENT>,first,second", "<TAIL>,signed", "<SHEETSPERPAGE>,2",
          "<FILE>,rows.txt,^"},
         [](TZuBrowseForm& form) { Click(form.BitBtn2); },
         "ZuReportGRIDByName",
         {"Sales", "2003", "<MERGEFILE>", "merge.txt"},
         {"first", "second", "ZuStringGrid1", "signed"},
         2},
        {"F8 without titles, comments or tails",
         {"<FILE>,rows.txt,^"},
         [](TZuBrowseForm& form) { PressKey(form.ZuStringGrid1View, Qt::Key_F8); },
         "ZuReportGRIDByName",
         {},
         {"ZuStringGrid1"},
         0},
        {"Excel button",
         {"<TITLE>,Stock", "<TAIL>,a,b", "<SHEETSPERPAGE>,4", "<FILE>,rows.txt,^"},
         [](TZuBrowseForm& form) { Click(form.BitBtn3); },
         "SheetfeederByName",
         {"Stock"},
         {"ZuStringGrid1", "a", "b"},
         4},
        {"Print of a window whose script never ran",
         {},
         [](TZuBrowseForm& form) { Click(form.BitBtn2); },
         "ZuReportGRIDByName",
         {},
         {"ZuStringGrid1"},
         0},
    };
    // Each case gets a fresh window, so no state of an earlier press carries over.
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        bridge.calls.clear();
        TZuBrowseForm form;
        // An empty script skips RunScript, which is the case where the window's script never ran;
        // the grid's name must still reach the params.
        if (!c.script.empty())
            form.RunScript(c.script);
        // The press and the close run inside the modal loop; the bridge is called during the
        // press, so it is recorded before ShowModal returns.
        AfterActivation(form, [&] {
            c.press(form);
            form.close();
        });
        form.ShowModal();
        ASSERT_EQ(bridge.calls.size(), 1u);
        const BridgeCall& call = bridge.calls.front();
        EXPECT_EQ(call.procName, c.procName);
        EXPECT_EQ(call.form, Handle(form));
        EXPECT_EQ(call.titles, c.titles);
        EXPECT_EQ(call.titlesAddress == nullptr, c.titles.empty()) << "an empty array travels as a null address";
        EXPECT_EQ(call.params, c.params);
        // The extra array always arrives empty: a null address and a high index of -1, which means
        // zero elements.
        EXPECT_EQ(call.extraAddress, nullptr);
        EXPECT_EQ(call.extraHigh, -1);
        EXPECT_EQ(call.sheetsPerPage, c.sheetsPerPage);
        // The bridge library is expected to be unloaded again once its call has returned.
        EXPECT_FALSE(BridgeLoaded());
    }
}

TEST_F(BridgeCalls, PrintAndExcelWaitForEveryRowOfARunningQuery)
{
    PutBridge();
    PutSpreadsheetLoader();
    // 300 records at 2 ms each keep the query running for at least 600 ms, well past the press.
    static constexpr int Records = 300;
    const std::vector<std::pair<const char*, std::function<void(TZuBrowseForm&)>>> presses{
        {"F8", [](TZuBrowseForm& form) { PressKey(form.ZuStringGrid1View, Qt::Key_F8); }},
        {"Excel", [](TZuBrowseForm& form) { Click(form.BitBtn3); }},
    };
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        bridge.calls.clear();
        TZuBrowseForm form;
        form.RunScript(Lines{"<DATABASE>,SLOW", "<QUERY>,select name from rows", "<HEADER>,Name", "<MASK>,X(10)"});
        // Set after RunScript, so the test relies on the query opening only once the window is
        // shown; the SLOW database is then never connected to.
        form.ZuStringGrid1.QueryOpener = [](const std::string&, const std::string&) -> std::unique_ptr<RecordSource> {
            return std::make_unique<SlowRecords>(Records);
        };
        // Both flags start at the opposite of what the checks expect, so a hook that never runs
        // fails them.
        bool runningBeforeThePress = false;
        bool runningDuringTheCall = true;
        int rowsSeen = 0;
        std::string lastCell;
        bridge.during = [&](const BridgeCall& call) {
            runningDuringTheCall = !form.ZuStringGrid1.QueryFinished(false);
            const LedgerlensGrid* grid = LedgerlensFormGrid(call.form, "ZuStringGrid1");
            rowsSeen = LedgerlensGridValue(grid, LEDGERLENS_ROW_COUNT);
            // Rows 1 to 300 hold the records below the header row, so row rowsSeen - 1 = 300 must
            // read "row 300" if every record arrived before the call.
            lastCell = CellText(grid, 0, rowsSeen - 1);
        };
        AfterActivation(form, [&] {
            runningBeforeThePress = !form.ZuStringGrid1.QueryFinished(false);
            press(form);
            form.close();
        });
        form.ShowModal();
        ASSERT_EQ(bridge.calls.size(), 1u);
        EXPECT_TRUE(runningBeforeThePress);
        EXPECT_FALSE(runningDuringTheCall);
        // One header row plus all 300 records: the press waited for the query to finish before it
        // handed the grid over.
        EXPECT_EQ(rowsSeen, 1 + Records);
        EXPECT_EQ(lastCell, "row " + std::to_string(Records));
    }
}

// Swallows every key of the application, as a bridge might leave behind.
class KeyEater : public QObject {
protected:
    // Returns true for every key press, swallowing it; installed on the application, it stands for
    // a filter a bridge leaves behind.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
};

// Notes the keys that reach a control.
class KeysReaching : public QObject {
public:
    std::vector<int> keys;

protected:
    // Records each key that reaches the watched control, then returns false so the key still goes
    // on to it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

TEST_F(BridgeCalls, KeysAreOffWhileTheBridgeRunsAndFirstAgainAfterwards)
{
    PutBridge();
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,rows.txt,^"});
    KeyEater eater;
    KeysReaching grid;
    form.ZuStringGrid1View->installEventFilter(&grid);
    std::vector<int> keysReachingTheGridDuringTheCall;
    // Acts only in the first call; calls.size() already counts the current call, so it is 2 in the
    // second call.
    bridge.during = [&](const BridgeCall&) {
        if (bridge.calls.size() > 1)
            return;
        // The window's hook would take F8 for itself.
        PressKey(form.ZuStringGrid1View, Qt::Key_F8);
        // Only this inner F8 may be in the list: the F8 that started the print was taken by the
        // window's hook before it reached the grid.
        keysReachingTheGridDuringTheCall = grid.keys;
        // Installed while the bridge runs and left in place after it returns, which the second
        // press outside then has to get past.
        QCoreApplication::instance()->installEventFilter(&eater);
    };
    AfterActivation(form, [&] {
        PressKey(form.ZuStringGrid1View, Qt::Key_F8);
        // Before the key eater the bridge left: the hook prints again.
        PressKey(form.ZuStringGrid1View, Qt::Key_F8);
        form.close();
    });
    form.ShowModal();
    // The eater lives on this stack and filters the whole application, so it must be removed
    // before it goes out of scope and before later tests send keys.
    QCoreApplication::instance()->removeEventFilter(&eater);
    EXPECT_EQ(keysReachingTheGridDuringTheCall, std::vector<int>{Qt::Key_F8});
    // One call from the first F8 and one from the F8 pressed after the call; the F8 pressed inside
    // the call started no print.
    EXPECT_EQ(bridge.calls.size(), 2u);
}

TEST_F(BridgeCalls, WithoutTheLibraryPrintDoesNothingAndTheNoInquiryWindowCloses)
{
    // No bridge is put into the folder here, so the print finds no library.
    TZuBrowseForm form;
    form.RunScript(Lines{"<TITLE>,Report,<SKIPINQUIRY>", "<FILE>,rows.txt,^"});
    // ShowModal returns without the test closing anything: the no-inquiry mode closes the window
    // after its print attempt.
    form.ShowModal();
    EXPECT_TRUE(form.AutoPrinted);
    EXPECT_TRUE(bridge.calls.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(BridgeCalls, ProcedureTheLibraryLacksDoesNothing)
{
    PutBridge();
    TZuBrowseForm form;
    form.RunScript(Lines{"<FILE>,rows.txt,^"});
    // Both start at the opposite of what is expected, so the checks fail if the action never runs.
    std::size_t callsOfTheMissingProcedure = 1;
    bool loadedAfterTheCall = true;
    AfterActivation(form, [&] {
        // The library is there but has no such procedure; nothing must be recorded and the library
        // must not stay loaded.
        form.CallBridge("NoSuchProcedure");
        callsOfTheMissingProcedure = bridge.calls.size();
        loadedAfterTheCall = BridgeLoaded();
        // The keys still act.
        PressKey(form.ZuStringGrid1View, Qt::Key_F8);
        form.close();
    });
    form.ShowModal();
    EXPECT_EQ(callsOfTheMissingProcedure, 0u);
    EXPECT_FALSE(loadedAfterTheCall);
    // Only the F8 print is recorded, which shows that the failed lookup did not leave the keys
    // off.
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls.front().procName, "ZuReportGRIDByName");
}

TEST_F(BridgeCalls, BridgeThatRaisesIsUnloadedItsErrorShownAndTheWindowStaysOpen)
{
    PutBridge();
    bridge.raise = true;
    // Collects the error messages the window shows during this test.
    RecordedMessages shown;
    TZuBrowseForm form;
    // The no-inquiry mode would close the window after its print; the error ends the print before that.
    form.RunScript(Lines{"<TITLE>,Report,<SKIPINQUIRY>", "<FILE>,rows.txt,^"});
    bool openAfterTheError = false;
    bool loadedAfterTheError = true;
    // Waits until an error has been shown, then checks that the window is still open and the
    // library has been unloaded.
    OnceWhen afterTheError([&] { return !shown.errors.empty(); },
                           [&] {
                               openAfterTheError = form.isVisible();
                               loadedAfterTheError = BridgeLoaded();
                               // The hook is back: F8 prints again, and this print closes the window.
                               bridge.raise = false;
                               // Sent to the form itself; this second print succeeds, so the
                               // no-inquiry mode closes the window and ShowModal returns.
                               PressKey(&form, Qt::Key_F8);
                           });
    form.ShowModal();
    EXPECT_EQ(shown.errors, Texts{"the bridge failed"});
    EXPECT_TRUE(openAfterTheError);
    EXPECT_FALSE(loadedAfterTheError);
    // The automatic print that raised, plus the F8 print.
    EXPECT_EQ(bridge.calls.size(), 2u);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(BridgeCalls, AboutPanelWaitsWhenTheBrowserLibraryLiesInTheCurrentFolder)
{
    BatchModeInForce interactive(false);
    PutBridge();
    // The first pass puts the browser library into the folder and the second pass removes it
    // again, so each pass shows one setting.
    for (const bool libraryHere : {true, false}) {
        SCOPED_TRACE(libraryHere);
        bridge.calls.clear();
        if (libraryHere)
            PutBrowserLibrary();
        else
            fs::remove("libLedgerlens.so");
        TZuBrowseForm form;
        form.RunScript(Lines{"<FILE>,rows.txt,^"});
        bool panelShown = false;
        std::size_t callsWhileShown = 0;
        // Polled for each pass; when the panel never shows, it keeps polling until the pass ends
        // and the object is destroyed.
        OnceWhen onThePanel([&] { return form.AboutPanel->isVisible(); },
                            [&] {
                                panelShown = true;
                                callsWhileShown = bridge.calls.size();
                                Click(form.Button1);
                            });
        AfterActivation(form, [&] {
            PressKey(form.ZuStringGrid1View, Qt::Key_F8);
            form.close();
        });
        form.ShowModal();
        EXPECT_EQ(panelShown, libraryHere);
        // Nothing reaches the bridge while the panel waits; the click on Button1 lets the print go
        // on, giving one call in each pass.
        EXPECT_EQ(callsWhileShown, 0u);
        EXPECT_EQ(bridge.calls.size(), 1u);
    }
}

// Esc or Quit while Print waits for the about panel is kept for later: the panel waits for its "O.K", the
// bridge gets the window shown, and the window closes once the print has returned.
TEST_F(BridgeCalls, QuitWhilePrintWaitsForTheAboutPanelClosesTheWindowAfterThePrint)
{
    BatchModeInForce interactive(false);
    PutBridge();
    PutBrowserLibrary();
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Quit");
        bridge.calls.clear();
        TZuBrowseForm form;
        form.RunScript(Lines{"<FILE>,rows.txt,^"});
        bool panelStillWaits = false;
        bool shownDuringTheCall = false;
        // Records whether the window is still shown when the bridge gets it, that is, whether the
        // quit was kept back until after the print.
        bridge.during = [&](const BridgeCall&) { shownDuringTheCall = form.isVisible(); };
        OnceWhen onThePanel([&] { return form.AboutPanel->isVisible(); },
                            [&] {
                                if (byEsc)
                                    PressKey(form.Button1, Qt::Key_Escape);
                                else
                                    form.BitBtn1->click();
                                // Gives a quit that was acted on at once 100 ms to take effect
                                // before the check.
                                ProcessEventsFor(100);
                                panelStillWaits = form.isVisible() && form.AboutPanel->isVisible() && bridge.calls.empty();
                                Click(form.Button1);
                            });
        // Unlike other tests this does not close the window: the close must come from the kept Esc
        // or Quit.
        AfterActivation(form, [&] { PressKey(form.ZuStringGrid1View, Qt::Key_F8); });
        form.ShowModal();
        EXPECT_TRUE(panelStillWaits);
        EXPECT_EQ(bridge.calls.size(), 1u);
        EXPECT_TRUE(shownDuringTheCall);
        EXPECT_FALSE(form.isVisible());
    }
    // The hook captures the last pass's form and flag, which are gone once the loop ends.
    bridge.during = nullptr;
}

TEST_F(BridgeCalls, SecondPrintWhileOneRunsDoesNothingAndTheTimerIsOffFromTheStart)
{
    PutBridge();
    PutBrowserLibrary();
    TZuBrowseForm form;
    // In the no-inquiry mode the window prints by itself; with the browser library present, that
    // print waits for the about panel.
    form.RunScript(Lines{"<TITLE>,Report,<SKIPINQUIRY>", "<FILE>,rows.txt,^"});
    bool timerOnWhileWaiting = true;
    std::size_t callsWhileWaiting = 0;
    // The timer's print waits for the about panel; F8, the hidden button and the timer try again.
    OnceWhen onThePanel([&] { return form.AboutPanel->isVisible(); },
                        [&] {
                            timerOnWhileWaiting = form.Timer1->isActive();
                            PressKey(&form, Qt::Key_F8);
                            form.BitBtn2->click();
                            // 300 ms in which the timer could fire again, had it been left
                            // running.
                            ProcessEventsFor(300);
                            callsWhileWaiting = bridge.calls.size();
                            Click(form.Button1);
                        });
    form.ShowModal();
    EXPECT_FALSE(timerOnWhileWaiting);
    // None of the three extra attempts, F8, the hidden button or the timer, reached the bridge
    // while the first print waited.
    EXPECT_EQ(callsWhileWaiting, 0u);
    EXPECT_EQ(bridge.calls.size(), 1u);
    EXPECT_FALSE(form.isVisible()) << "the no-inquiry mode closes after its print";
}

TEST_F(BridgeCalls, BridgeReadsTheWindowAndItsGridThroughTheFormInterface)
{
    PutBridge();
    // "굴림체" for the cells, Arial for the headers.
    TZuBrowseForm form;
    form.RunScript(Lines{"<TITLE>,Sales,2003", "<COMMENT>,remark", "<TAIL>,signed", "<SHEETSPERPAGE>,4",
                         "<FIRSTHEADER>", "<CALLPROGRAM>, .\\ECHOLIST.EXE", "<HEADER>,Key,Name,Amount,Note",
                         "<MASK>,X(3),<R>########,N(5),X(2)", "<ALIGNS>,1,2,3,1", "<LINES>,1,2,1,1",
                         "<MERGES>,-1,1,1,-1", "<CELLCLEARS>,0", "<COLCOLOR>,3,8388607", "<FIXEDCOLOR>,12632256",
                         "<FONTS>,\xB1\xBC\xB8\xB2\xC3\xBC,10,0,BOLD", "<HEADERFONTS>,Arial,11,255,,ITALIC",
                         "<CENTERHEADER>", "<TOTALCOLS>,2", "<TOTALCOMPS>,0,Total", "<FILE>,rows.txt,^"});
    // What the hook read through the form interface; the value arrays are indexed by the
    // interface's ids, so the ids of each range must run from 0 and fit the array's size.
    struct Seen {
        int values[6];
        Texts texts, titles, tails, comments, headers, masks;
        int gridValues[7];
        std::vector<std::vector<int>> columns; // per column: width, lines, align, merge, clear, colour
        Texts masksOfColumns, rowAttrs;
        std::vector<Texts> cells;
        std::vector<int> heights;
        LedgerlensFontStyle gridFont, headerFont;
        std::string gridFontName, headerFontName;
    } seen{};
    bridge.during = [&](const BridgeCall& call) {
        const LedgerlensForm* f = call.form;
        // Reads every form value id from LEDGERLENS_FROM_QUERY through LEDGERLENS_SHEETS_PER_PAGE;
        // the last of the six is the sheets per page set by the script.
        for (int v = LEDGERLENS_FROM_QUERY; v <= LEDGERLENS_SHEETS_PER_PAGE; ++v)
            seen.values[v] = LedgerlensFormValue(f, static_cast<LedgerlensFormValueId>(v));
        for (int t = LEDGERLENS_DATA_FILE_NAME; t <= LEDGERLENS_CALL_PROGRAM; ++t)
            seen.texts.push_back(ReadText([&](char* buffer, int size) {
                return LedgerlensFormText(f, static_cast<LedgerlensFormTextId>(t), buffer, size);
            }));
        seen.titles = FormList(f, LEDGERLENS_TITLES);
        seen.tails = FormList(f, LEDGERLENS_TAILS);
        seen.comments = FormList(f, LEDGERLENS_COMMENTS);
        seen.headers = FormList(f, LEDGERLENS_HEADERS);
        seen.masks = FormList(f, LEDGERLENS_MASKS);

        // The grid by the name the parameters give.
        const LedgerlensGrid* grid = LedgerlensFormGrid(f, call.params.at(1).c_str());
        // A failed assert returns only from the hook; the checks after ShowModal then fail on the
        // empty results.
        ASSERT_NE(grid, nullptr);
        for (int v = LEDGERLENS_ROW_COUNT; v <= LEDGERLENS_HAS_HEADER_FONT; ++v)
            seen.gridValues[v] = LedgerlensGridValue(grid, static_cast<LedgerlensGridValueId>(v));
        // The column and row counts come through the interface too, not from the form.
        const int cols = seen.gridValues[LEDGERLENS_COL_COUNT];
        const int rows = seen.gridValues[LEDGERLENS_ROW_COUNT];
        for (int col = 0; col < cols; ++col) {
            std::vector<int> settings;
            for (int v = LEDGERLENS_COL_WIDTH; v <= LEDGERLENS_COL_COLOR; ++v)
                settings.push_back(LedgerlensGridColumnValue(grid, static_cast<LedgerlensColumnValueId>(v), col));
            seen.columns.push_back(settings);
            seen.masksOfColumns.push_back(
                ReadText([&](char* buffer, int size) { return LedgerlensGridMask(grid, col, buffer, size); }));
        }
        for (int row = 0; row < rows; ++row) {
            Texts cells;
            for (int col = 0; col < cols; ++col)
                cells.push_back(CellText(grid, col, row));
            seen.cells.push_back(cells);
            seen.heights.push_back(LedgerlensGridRowHeight(grid, row));
            seen.rowAttrs.push_back(
                ReadText([&](char* buffer, int size) { return LedgerlensGridRowAttr(grid, row, buffer, size); }));
        }
        seen.gridFontName = ReadText([&](char* buffer, int size) {
            return LedgerlensGridFont(grid, LEDGERLENS_GRID_FONT, &seen.gridFont, buffer, size);
        });
        seen.headerFontName = ReadText([&](char* buffer, int size) {
            return LedgerlensGridFont(grid, LEDGERLENS_HEADER_FONT, &seen.headerFont, buffer, size);
        });
    };
    AfterActivation(form, [&] {
        Click(form.BitBtn2);
        form.close();
    });
    form.ShowModal();
    ASSERT_EQ(bridge.calls.size(), 1u);

    EXPECT_EQ(std::vector<int>(std::begin(seen.values), std::end(seen.values)), (std::vector<int>{0, 1, 1, 0, 0, 4}));
    EXPECT_EQ(seen.texts, (Texts{"rows.txt", "^", "", ".\\ECHOLIST.EXE"}));
    EXPECT_EQ(seen.titles, (Texts{"Sales", "2003"}));
    EXPECT_EQ(seen.tails, (Texts{"ZuStringGrid1", "signed"}));
    EXPECT_EQ(seen.comments, Texts{"remark"});
    EXPECT_EQ(seen.headers, (Texts{"Key", "Name", "Amount", "Note"}));
    // Compared with the form's own mask list rather than with the script's text.
    EXPECT_EQ(seen.masks, form.Masks);

    const TZuStringGrid& g = form.ZuStringGrid1;
    // Two data rows and the grand total under them.
    EXPECT_EQ(std::vector<int>(std::begin(seen.gridValues), std::end(seen.gridValues)),
              (std::vector<int>{4, 4, 1, 0, 12632256, 1, 1}));
    ASSERT_EQ(seen.columns.size(), 4u);
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(col);
        // Widths are compared with the grid's own widths, not with fixed numbers.
        EXPECT_EQ(seen.columns[col][0], g.ColWidths(col));
        EXPECT_EQ(seen.masksOfColumns[col], g.ColMasks[col]);
    }
    EXPECT_EQ(seen.columns[2][0], -1) << "the stacked column hides the one after it";
    EXPECT_EQ(seen.columns[1], (std::vector<int>{g.ColWidths(1), 2, 2, 1, -1, 12632256}))
        << "the \"<R>\" mask shades its column in the fixed colour";
    EXPECT_EQ(seen.columns[0], (std::vector<int>{g.ColWidths(0), 1, 1, -1, 2, 0}));
    // Column 3 takes the colour that <COLCOLOR> names for it.
    EXPECT_EQ(seen.columns[3], (std::vector<int>{g.ColWidths(3), 1, 1, -1, -1, 8388607}));
    EXPECT_EQ(seen.masksOfColumns[1], "<R>########");
    ASSERT_EQ(seen.cells.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(seen.cells[row][col], g.Cells(col, row));
        EXPECT_EQ(seen.heights[row], g.RowHeights(row));
    }
    // Row 0 holds the headers, so the first record starts at row 1.
    EXPECT_EQ(seen.cells[1][0], "A01");
    // Only the total row, the last of the four, has an attribute text.
    EXPECT_EQ(seen.rowAttrs, (Texts{"", "", "", "<GTL0>"}));
    // The font name comes back byte for byte as the script gave it.
    EXPECT_EQ(seen.gridFontName, "\xB1\xBC\xB8\xB2\xC3\xBC");
    EXPECT_EQ(seen.gridFont.Size, 10);
    EXPECT_EQ(seen.gridFont.Bold, 1);
    EXPECT_EQ(seen.gridFont.Italic, 0);
    EXPECT_EQ(seen.headerFontName, "Arial");
    EXPECT_EQ(seen.headerFont.Size, 11);
    EXPECT_EQ(seen.headerFont.Italic, 1);
    EXPECT_EQ(seen.headerFont.Underline, 0);
    EXPECT_EQ(seen.headerFont.Color, 255);
}

TEST_F(BridgeCalls, FormInterfaceCutsTextsAndReadsWhatIsNotThereAsEmpty)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,A,B"});
    const LedgerlensForm* f = Handle(form);

    // A text is cut to the buffer and ended by a NUL; the result is its whole length.
    char buffer[5] = "####";
    // "select 1" is 8 characters; a buffer of 4 takes 3 of them and the NUL, giving "sel", and the
    // result is still the whole length.
    EXPECT_EQ(LedgerlensFormText(f, LEDGERLENS_QUERY_TEXT, buffer, 4), 8);
    EXPECT_STREQ(buffer, "sel");
    // Leaves the last byte alone, so the buffer stays a NUL-ended "####".
    std::fill(std::begin(buffer), std::end(buffer) - 1, '#');
    EXPECT_EQ(LedgerlensFormText(f, LEDGERLENS_QUERY_TEXT, buffer, 0), 8);
    // With size 0 or a null buffer nothing is written, and the buffer still reads "####".
    EXPECT_EQ(LedgerlensFormText(f, LEDGERLENS_QUERY_TEXT, nullptr, 4), 8);
    EXPECT_STREQ(buffer, "####");

    // The headers are A and B at indexes 0 and 1, so index 2 is outside the list: the result is 0
    // and the buffer is left empty.
    EXPECT_EQ(LedgerlensFormListItem(f, LEDGERLENS_HEADERS, 2, buffer, 5), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LedgerlensFormListItem(f, LEDGERLENS_HEADERS, -1, buffer, 5), 0);
    EXPECT_EQ(LedgerlensFormGrid(f, "ZuStringGrid2"), nullptr);
    EXPECT_EQ(LedgerlensFormGrid(f, nullptr), nullptr);
    EXPECT_EQ(LedgerlensFormValue(nullptr, LEDGERLENS_SHEETS_PER_PAGE), 0);
    EXPECT_EQ(LedgerlensFormListCount(nullptr, LEDGERLENS_TITLES), 0);
    EXPECT_EQ(LedgerlensFormGrid(nullptr, "ZuStringGrid1"), nullptr);
    EXPECT_EQ(LedgerlensGridValue(nullptr, LEDGERLENS_ROW_COUNT), 0);
    EXPECT_EQ(LedgerlensGridCell(nullptr, 0, 0, buffer, 5), 0);

    // Outside the grid: a column without settings, empty texts, no height.
    const LedgerlensGrid* grid = LedgerlensFormGrid(f, "ZuStringGrid1");
    ASSERT_NE(grid, nullptr);
    // The grid has two columns, 0 and 1, so both -1 and 2 lie outside it and give the default
    // settings.
    for (const int col : {-1, 2}) {
        SCOPED_TRACE(col);
        std::vector<int> settings;
        for (int v = LEDGERLENS_COL_WIDTH; v <= LEDGERLENS_COL_COLOR; ++v)
            settings.push_back(LedgerlensGridColumnValue(grid, static_cast<LedgerlensColumnValueId>(v), col));
        EXPECT_EQ(settings, (std::vector<int>{0, 1, 1, -1, -1, 0}));
        EXPECT_EQ(LedgerlensGridMask(grid, col, buffer, 5), 0);
        EXPECT_EQ(LedgerlensGridCell(grid, col, 0, buffer, 5), 0);
    }
    // Row 2 is outside the grid, so there is no height and no attribute text.
    EXPECT_EQ(LedgerlensGridRowHeight(grid, 2), 0);
    EXPECT_EQ(LedgerlensGridRowAttr(grid, 2, buffer, 5), 0);
    // Row 0 holds the headers given by <HEADER>.
    EXPECT_EQ(CellText(grid, 1, 0), "B");

    // Headers without a font of their own are drawn in the grid's.
    EXPECT_EQ(LedgerlensGridValue(grid, LEDGERLENS_HAS_HEADER_FONT), 0);
    LedgerlensFontStyle gridFont{};
    LedgerlensFontStyle headerFont{};
    const std::string gridName = ReadText([&](char* b, int size) { return LedgerlensGridFont(grid, LEDGERLENS_GRID_FONT, &gridFont, b, size); });
    const std::string headerName = ReadText([&](char* b, int size) { return LedgerlensGridFont(grid, LEDGERLENS_HEADER_FONT, &headerFont, b, size); });
    EXPECT_EQ(headerName, gridName);
    EXPECT_EQ(headerFont.Size, gridFont.Size);
    EXPECT_EQ(gridName, form.ZuStringGrid1.Font().Name);
}

// ---- Hostile scripts, through the entry point ----------------------------------------------------

void CallZuBrowse02(const Lines& lines)
{
    // The pointers point into the strings of lines, so they are valid only as long as lines is.
    std::vector<const char*> texts;
    for (const std::string& line : lines)
        texts.push_back(line.c_str());
    // Passed as an open array, so the high index is the count minus 1.
    ZuBrowse02(texts.data(), static_cast<int>(texts.size()) - 1);
}

// The sample database copied into the test's folder, named DBDEMOS by ./aliases.ini there: a query that
// changed it would change only the copy.
void PutSampleDatabase()
{
    // The sample database lies beside the aliases file the build names.
    const fs::path aliases = LL_SAMPLE_ALIASES;
    // copy_file throws if the target exists, so this is called once per test.
    fs::copy_file(aliases.parent_path() / "dbdemos.db", "dbdemos.db");
    // The alias points at the copy by a relative path, so it resolves in the test's folder.
    std::ofstream("aliases.ini") << "[DBDEMOS]\nDRIVER=SQLITE\nPATH=dbdemos.db\n";
}

int CustomerCount()
{
    // Stays -1 when the database is missing or sqlite3 does not finish within 10 seconds.
    int count = -1;
    std::ifstream probe("dbdemos.db");
    if (!probe)
        return count;
    QProcess sqlite;
    // Counts through the sqlite3 program, so the check does not go through the browser.
    sqlite.start("sqlite3", {"dbdemos.db", "select count(*) from customer"});
    if (sqlite.waitForFinished(10000))
        count = sqlite.readAllStandardOutput().trimmed().toInt();
    return count;
}

// The expected outcome of one hostile script.
struct HostileCase {
    const char* name;
    Lines script;
    // What the run shows: each error holds its text; the first one exactly, when exact.
    std::vector<std::string> errors;
    bool exact;
    bool printed;
    // Counts the header row, so rows.txt gives 3: the header and its two records.
    int rows; // the grid's row count when printed
    std::vector<std::string> firstRow = {};
};

// Each script runs in the no-inquiry mode, which prints once the data is in and then closes, or closes
// after its message when the load failed. A hang fails by the test's time limit.
TEST_F(BridgeCalls, HostileScriptsShowWhereTheyFailedAndPrintOnlyAFullLoad)
{
    // Batch mode, so no about panel or dialog waits for a click.
    BatchModeInForce batch(true);
    PutBridge();
    PutSampleDatabase();
    const ScopedEnv aliases("LEDGERLENS_ALIASES", "aliases.ini");
    // Present so that the test shows Print does not wait for the panel in batch mode.
    PutBrowserLibrary(); // in batch mode nobody could close the about panel: Print does not wait for it
    std::ofstream("bad.txt") << "A01^1.5\nA02^2\nA03^1.2.3\nA04^4\n";
    const std::string noInquiry = "<TITLE>,T,<SKIPINQUIRY>";
    const std::vector<HostileCase> cases{
        {"shorthand mask with a huge count",
         {noInquiry, "<MASK>,X(4),X(2147483647)", "<FILE>,rows.txt,^"},
         {"'X(2147483647)' is not a valid mask: more than 65535 characters\n<MASK>, script line 2"},
         true, false, 0},
        {"number shorthand with a huge count",
         {noInquiry, "<MASK>,N(2147483647)", "<FILE>,rows.txt,^"},
         {"'N(2147483647)' is not a valid mask: more than 65535 characters\n<MASK>, script line 2"},
         true, false, 0},
        {"formula column that is no number",
         {noInquiry, "<FILE>,rows.txt,^", "", "<CALCTO>,,%1"},
         {"'' is not a valid integer value\n<CALCTO>, script line 4"},
         true, false, 0},
        {"huge sizes, positions, line counts and fonts are held",
         {noInquiry, "<ROWHEIGHT>,2147483647", "<FIXEDHEIGHT>,2147483647", "<POSITION>,-2147483648,2147483647,0,0",
          "<LINES>,-2147483648,2147483647", "<FONT>,2147483647", "<HEADERFONT>,2147483647", "<FILE>,rows.txt,^"},
         {}, true, true, 3},
        {"a value the data file cannot give ends the load: no report",
         {noInquiry, "<MASK>,X(3),9#.#", "<FILE>,bad.txt,^"},
         {"'1.2.3' is not a valid floating point value\nbad.txt, line 3, column 2"},
         true, false, 0},
        {"an alias that does not connect",
         {noInquiry, "<DATABASE>,NO_SUCH_ALIAS", "<QUERY>,select * from customer"},
         {"NO_SUCH_ALIAS"}, false, false, 0},
        {"an SQL error",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,selekt nonsense"},
         {"syntax error"}, false, false, 0},
        {"a delete is refused",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,delete from customer"},
         {"attempt to write a readonly database"}, false, false, 0},
        {"a pragma that would change the file is refused",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,pragma journal_mode=WAL"},
         {"readonly database"}, false, false, 0},
        {"an attach that would create a file is refused",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,attach database 'created.db' as created"},
         {"unable to open database"}, false, false, 0},
        {"a second statement is refused",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,select 1; delete from customer"},
         {"multiple statements"}, false, false, 0},
        {"default columns show integers whole, with sign and group marks",
         {noInquiry, "<DATABASE>,DBDEMOS", "<QUERY>,select 1234567890 as n, -123456789 as m, 0.1 + 0.2 as f"},
         {}, true, true, 2, {"1,234,567,890", "-123,456,789", "0.30000000000000004"}},
    };
    // Taken before the scripts run; the end of the test compares it, so a query that wrote to the
    // copy would show up there.
    const int customers = CustomerCount();
    ASSERT_GT(customers, 0);
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
            RecordedMessages shown;
        bridge.calls.clear();
        int rows = -1;
        std::vector<std::string> firstRow;
        // Reads the global window's grid during the print: row 1 is the first record below the
        // header row, and blanks are trimmed before comparing.
        bridge.during = [&](const BridgeCall&) {
            rows = BrowseForm->ZuStringGrid1.RowCount();
            for (std::size_t col = 0; col < c.firstRow.size(); ++col)
                firstRow.emplace_back(TrimBlanks(BrowseForm->ZuStringGrid1.Cells(static_cast<int>(col), 1)));
        };
        // Runs the entry point itself; the window is shown and closed within this call, without
        // ShowModal here.
        CallZuBrowse02(c.script);
        // Lets events still queued from the closed window run before the checks.
        ProcessEventsFor(20);

        // The message shows the first error shown, to tell which one came instead.
        ASSERT_EQ(shown.errors.size(), c.errors.size()) << (shown.errors.empty() ? "" : shown.errors.front());
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            // Exact cases compare the whole text; the others only look for a part, because those
            // texts come from the database driver.
            if (c.exact)
                EXPECT_EQ(shown.errors[i], c.errors[i]);
            else
                EXPECT_NE(shown.errors[i].find(c.errors[i]), std::string::npos) << shown.errors[i];
        }
        EXPECT_EQ(bridge.calls.size(), c.printed ? 1u : 0u);
        if (c.printed) {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(firstRow, c.firstRow);
        }
        // The global window is gone after each run.
        EXPECT_EQ(BrowseForm, nullptr);
    }
    EXPECT_EQ(CustomerCount(), customers);
    // The refused attach must not have created its file.
    EXPECT_FALSE(fs::exists("created.db"));
}

// The largest sizes a script can set still lay out and paint, at the cost of what shows, with the
// current cell's focus frame on the screen; Esc then closes the window.
TEST_F(BridgeCalls, HugeSizesPaintWhatShowsAndKeysStillArrive)
{
    bool painted = false;
    // Waits until the grid holds the header and both records, then paints it and presses Esc.
    OnBrowseWindow esc([](TZuBrowseForm& form) { return form.ZuStringGrid1.RowCount() == 3; },
                       [&](TZuBrowseForm& form) {
                           form.ZuStringGrid1View->setFocus();
                           // grab() renders the grid into a pixmap, so a null result means nothing
                           // could be painted at these sizes.
                           painted = !form.ZuStringGrid1View->grab().isNull();
                           PressKey(form.ZuStringGrid1View, Qt::Key_Escape);
                       });
    CallZuBrowse02({"<ROWHEIGHT>,2147483647", "<FIXEDHEIGHT>,2147483647", "<POSITION>,-2147483648,-2147483648,400,600",
                    "<LINES>,1,-2147483648", "<FONT>,2147483647", "<HEADERFONT>,2147483647",
                    "<MASK>,X(65535),N(17.15)", "<FILE>,rows.txt,^"});
    // Done shows the action ran, that is, the rows arrived and the window opened.
    EXPECT_TRUE(esc.Done());
    EXPECT_TRUE(painted);
}

// An endless result (a recursive query that never ends): Esc ends the fetch while rows keep arriving, and
// the window keeps handling keys and painting meanwhile.
TEST_F(BridgeCalls, EscEndsAnEndlessQuery)
{
    PutSampleDatabase();
    const ScopedEnv aliases("LEDGERLENS_ALIASES", "aliases.ini");
    int rowsAtEsc = 0;
    // Acts only after more than 2000 rows, while the fetch still goes on; the grab checks that the
    // window still paints meanwhile.
    OnBrowseWindow esc([](TZuBrowseForm& form) { return form.ZuStringGrid1.RowCount() > 2000; },
                       [&](TZuBrowseForm& form) {
                           form.ZuStringGrid1View->grab();
                           rowsAtEsc = form.ZuStringGrid1.RowCount();
                           PressKey(form.ZuStringGrid1View, Qt::Key_Escape);
                       });
    CallZuBrowse02({"<DATABASE>,DBDEMOS",
                    "<QUERY>,with recursive r(n) as (select 1 union all select n + 1 from r) select n from r"});
    EXPECT_TRUE(esc.Done());
    EXPECT_GT(rowsAtEsc, 2000);
    // After Esc the window has closed and the global is cleared.
    EXPECT_EQ(BrowseForm, nullptr);
}

TEST_F(BridgeCalls, FormInterfaceGivesAPictureCellsImageBytes)
{
    TZuBrowseForm form;
    form.RunScript(Lines{"<QUERY>,select 1", "<HEADER>,A,B"});
    // A 3 by 2 PNG image, which must not be empty for the checks to mean anything.
    const std::string bytes = ImageFile("PNG", 3, 2);
    ASSERT_FALSE(bytes.empty());
    form.ZuStringGrid1.AddRowGraphic(1, 1, Picture(bytes));
    const LedgerlensGrid* grid = LedgerlensFormGrid(Handle(form), "ZuStringGrid1");

    // A null buffer with size 0 only returns the number of bytes the picture holds.
    const int size = LedgerlensGridPicture(grid, 1, 1, nullptr, 0);
    ASSERT_EQ(size, static_cast<int>(bytes.size()));
    std::string read(size, '\0');
    EXPECT_EQ(LedgerlensGridPicture(grid, 1, 1, reinterpret_cast<unsigned char*>(read.data()), size), size);
    EXPECT_EQ(read, bytes);
    // A short buffer takes the first bytes only.
    std::string cut(8, '#');
    // Copies only as many bytes as the buffer size allows and leaves the rest of the string as it
    // was, and still returns the whole size.
    EXPECT_EQ(LedgerlensGridPicture(grid, 1, 1, reinterpret_cast<unsigned char*>(cut.data()), 4), size);
    EXPECT_EQ(cut, bytes.substr(0, 4) + "####");

    // Cells without a picture, a row outside the grid and column -1 all give 0.
    for (const auto& [col, row] : {std::pair{0, 1}, {1, 0}, {1, 5}, {-1, 1}})
        EXPECT_EQ(LedgerlensGridPicture(grid, col, row, nullptr, 0), 0) << col << "," << row;
    EXPECT_EQ(LedgerlensGridPicture(nullptr, 1, 1, nullptr, 0), 0);
}

} // namespace
