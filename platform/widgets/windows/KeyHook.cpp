#include "KeyHook.h"

#include "Application.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

int VirtualKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    default:
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
            return 112 + (qtKey - Qt::Key_F1);
        return 0;
    }
}

KeyHook::KeyHook(QWidget* window, Handler handler) : QObject(window), window_(window), handler_(std::move(handler)) {}

void KeyHook::Install()
{
    // Installing again moves the filter to the front.
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyHook::Remove() { QCoreApplication::instance()->removeEventFilter(this); }

bool KeyHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Key events also pass the window's Qt window object first; the widget receiving them decides.
    if (static_cast<QWidget*>(watched)->window() != window_)
        return false;
    bool handled = false;
    const int virtualKey = VirtualKeyCode(static_cast<QKeyEvent*>(event)->key());
    RunGuarded([&] { handler_(virtualKey, handled); });
    return handled;
}
