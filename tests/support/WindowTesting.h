#pragma once
// What the tests of the libraries' windows share: the Qt application made as the libraries make it, a
// message service that keeps what it is told, ways to act on a window from inside its modal loop, and
// the kit's folder, environment and event-loop helpers.
#include "Application.h"
#include "EventLoop.h"
#include "MessageService.h"
#include "RecordedMessages.h"
#include "ScopedChanges.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class LibraryApplication : public testing::Environment {
public:
    void SetUp() override
    {
        // A child process that checks the start without any display makes none beforehand.
        if (!std::getenv("LL_TEST_NO_DISPLAY_CHILD")) {
            ASSERT_TRUE(EnsureApplication());
        }
    }
    // The library keeps its application for the life of the process; a test program ends it itself.
    void TearDown() override { delete QCoreApplication::instance(); }
};

inline testing::Environment* const kLibraryApplication = testing::AddGlobalTestEnvironment(new LibraryApplication);

// Acts once on the window of the running call (the library's current window, *Current), from its modal
// loop, when Ready says it is time.
template <class Form, Form** Current>
class OnWindow {
public:
    OnWindow(std::function<bool(Form&)> ready, std::function<void(Form&)> action)
        : ready_(std::move(ready)), action_(std::move(action))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            Form* const form = *Current;
            if (done_ || !form || !form->isVisible() || !ready_(*form))
                return;
            done_ = true;
            timer_.stop();
            action_(*form);
        });
        timer_.start(10);
    }
    bool Done() const { return done_; }

private:
    std::function<bool(Form&)> ready_;
    std::function<void(Form&)> action_;
    QTimer timer_;
    bool done_ = false;
};

// Input as the application delivers it: through its notify, so that application hooks see it first.
inline void PressKey(QWidget* control, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

inline void Click(QWidget* control, QPoint at = QPoint(-1, -1))
{
    const QPoint local = at.x() < 0 ? control->rect().center() : at;
    const QPoint global = control->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}
