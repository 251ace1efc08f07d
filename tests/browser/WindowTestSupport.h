#pragma once
// What the browse window's tests share: the Qt application made as the library makes it, a watchdog
// that ends a test program whose modal loop never returns, a message service that keeps what it is
// told, ways to act on a window from inside its modal loop, and the current folder for one test.
#include "Application.h"
#include "LedgerlensP.h"
#include "MessageService.h"
#include "InFolder.h"
#include "Watchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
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

// Keeps the messages and errors shown while it is in force.
class RecordedMessages : public MessageService {
public:
    RecordedMessages() : previous_(SetMessageService(this)) {}
    ~RecordedMessages() override { SetMessageService(previous_); }

    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }

    std::vector<std::string> messages;
    std::vector<std::string> errors;

private:
    MessageService* previous_;
};

// Runs Action from the window's modal loop after its activation: the activation is posted when the
// window is shown, so an action posted from a step posted before the showing comes after it.
inline void AfterActivation(QObject& window, std::function<void()> action)
{
    QMetaObject::invokeMethod(
        &window,
        [&window, action = std::move(action)] { QMetaObject::invokeMethod(&window, action, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

// Acts once on the window of the running call, from its modal loop, when Ready says it is time.
class OnBrowseWindow {
public:
    OnBrowseWindow(std::function<bool(TZuBrowseForm&)> ready, std::function<void(TZuBrowseForm&)> action)
        : ready_(std::move(ready)), action_(std::move(action))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (done_ || !BrowseForm || !BrowseForm->isVisible() || !ready_(*BrowseForm))
                return;
            done_ = true;
            timer_.stop();
            action_(*BrowseForm);
        });
        timer_.start(10);
    }
    bool Done() const { return done_; }

private:
    std::function<bool(TZuBrowseForm&)> ready_;
    std::function<void(TZuBrowseForm&)> action_;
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

// Runs the event loop until Condition holds or Milliseconds have passed; the condition's last answer.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline void ProcessEventsFor(int milliseconds)
{
    WaitFor([] { return false; }, milliseconds);
}
