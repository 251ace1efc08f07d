#pragma once
// Module LedgerlensP: the browse window TZuBrowseForm and the module's state. One call of an entry point
// makes one window, runs its command script (before the window shows), shows it modally and frees it.
// The window loads its query or data file once, when its modal showing begins; Enter, Esc and F8 act
// on it through its key hook wherever the focus is inside it.
#include "Form.h"
#include "QtTextMetrics.h"
#include "ScriptWindow.h"
#include "ZuStringGrid.h"

#include <span>
#include <string>
#include <string_view>

class GridWidget;
class KeyHook;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTimer;

// The database component: the alias that "<DATABASE>" names, also the name queries reach it by.
struct TDatabase {
    std::string AliasName;
    std::string DatabaseName;
};

// The query component: the database name its SQL runs through.
struct TQuery {
    std::string DatabaseName;
};

class TZuBrowseForm : public TForm, public ScriptWindow {
public:
    explicit TZuBrowseForm(QWidget* owner = nullptr);
    ~TZuBrowseForm() override;

    // ---- Components, in their designed order -------------------------------------------------------
    QFrame* Panel1;
    QPushButton* BitBtn1;             // "Quit"
    TZuStringGrid ZuStringGrid1;      // the grid component: its contents and set-up
    static constexpr char ZuStringGrid1Name[] = "ZuStringGrid1"; // its component name, as bridges get it
    GridWidget* ZuStringGrid1View;    // the grid component on the screen
    TDatabase Database1;
    TQuery Query1;
    QPushButton* BitBtn2;             // "Print"
    QPushButton* BitBtn3;             // "Excel"
    QLabel* LogoImage;
    QFrame* AboutPanel;
    QLabel* AboutImage1;
    QLabel* Label1;
    QLabel* MakerLogo;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Button1;             // "O.K"
    QLabel* Label8;                   // " Processing......" in the no-inquiry mode
    QTimer* Timer1;

    // Reads a script file (a missing one runs nothing) and runs it.
    void LoadScriptFile(std::string_view FileName);
    // Interprets a command script into this window and its grid.
    void RunScript(std::span<const std::string> Lines);

    // ---- Handlers --------------------------------------------------------------------------------
    void BitBtn1Click();  // Quit; while a Print runs, once it has returned
    void BitBtn2Click();  // Print (BridgeCalls.cpp)
    void BitBtn3Click();  // Excel (BridgeCalls.cpp)
    void Timer1Timer();
    void LogoImageClick();
    void AboutPanelClick();
    void Label1Click();
    void ZuStringGrid1DblClick();
    void ZuStringGrid1TopLeftChanged();
    // The key hook: Enter runs the call program, Esc is Quit, F8 is Print.
    void AppMessage(int VirtualKey, bool& Handled);
    // Print, Excel and the call program (BridgeCalls.cpp).
    void CallBridge(std::string_view ProcName);
    void RunCallProgram();

    // Puts AppMessage first among the application's key hooks (again); takes it away.
    void InstallAppMessage();
    void RemoveAppMessage();

    // ScriptWindow: what the script does to the window.
    void SetDatabaseName(std::string_view alias) override;
    void SetCaption(std::string_view caption) override;
    void SetBorderNone() override;
    bool HasBorder() const override;
    void SetTop(int top) override;
    void SetLeft(int left) override;
    void SetHeight(int height) override;
    void SetWidth(int width) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    std::optional<TRect> FindHostWindow(std::string_view title) const override;

protected:
    void FormActivate() override;
    void FormClose() override;
    void FormResize() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateAboutPanel();
    // The grid fills the area above the bottom panel until the no-inquiry mode takes it out.
    void AlignControls();
    void ShrinkToProcessingBox();

    QtTextMetrics metrics_;
    KeyHook* appMessageHook_;
    bool gridAligned_ = true;
    bool printing_ = false; // a Print runs: another one does nothing (BridgeCalls.cpp)
    bool quitAfterPrint_ = false; // Quit came while a Print ran: the window closes once it has returned
    bool loadFailed_ = false; // the data load ended with an error: the no-inquiry mode prints nothing
};

// The browse window of the running call, or null.
extern TZuBrowseForm* BrowseForm;
// The title of the window under which "<AUTOSIZE>" places the browse window.
extern std::string HostTitle;
