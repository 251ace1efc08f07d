#pragma once
// What the tests of the libraries' windows share: the Qt application made as the libraries make it, a
// watchdog that ends a test program whose modal loop never returns, a message service that keeps what
// it is told, ways to act on a window from inside its modal loop, and the current folder for one test.
#include "Application.h"
#include "MessageService.h"
#include "RecordedMessages.h"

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

// Ends the program when a test does not finish in time, so that a window that never closes fails the
// run instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(30))
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "watchdog: %s did not finish in time\n",
                               testing::UnitTest::GetInstance()->current_test_info()->name());
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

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

// The current folder for the life of a test.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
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
