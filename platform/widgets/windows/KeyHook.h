#pragma once
// The application's message hook for one window's keys: it sees every key-down that the application
// delivers to the window or to one of its controls before the control does, never those of other
// windows of the process (message boxes, a bridge's windows). A key it handles goes to no control.
// The hook belongs to its window and ends with it.
#include <QObject>

#include <functional>

class QWidget;

// Windows virtual-key codes of the keys the system's hooks look at.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_F8 = 119;

// The virtual-key code of a Qt key: Enter (either key), Esc and F1 to F12; 0 for any other key.
int VirtualKeyCode(int qtKey);

class KeyHook : public QObject {
public:
    // Called with the key's virtual-key code (0 for keys that have none here); sets Handled to keep the
    // key from the controls. Runs guarded: an error is shown by the default error handler.
    using Handler = std::function<void(int virtualKey, bool& handled)>;

    KeyHook(QWidget* window, Handler handler);

    // Puts the hook first among the application's hooks (again, after another one was put there).
    void Install();
    void Remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handler handler_;
};
