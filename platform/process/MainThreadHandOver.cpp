/*
 * One slot, pending_, guarded by mutex_ and signalled through changed_, carries each step. The
 * worker fills it only when it is empty and no step runs, then announces it through a queued call.
 * The main thread empties it in RunPending and runs the step outside the lock.
 */
#include "MainThreadHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <stdexcept>

MainThreadHandOver::MainThreadHandOver(std::function<void()> Receiver)
    : receiver_(std::move(Receiver))
{
}

bool MainThreadHandOver::Pass(Step step, bool WaitForIt)
{
    std::unique_lock lock(mutex_);
    // The wait keeps a new step from overwriting one not yet run.
    changed_.wait(lock, [this] { return IsIdle() || closed_; });
    if (closed_ || failed_)
        return false;
    pending_ = std::move(step);
    pendingIsLast_ = false;
    // Unlocked before notifying and announcing, so the posted call never runs under the mutex.
    lock.unlock();
    changed_.notify_all();
    Announce();
    if (!WaitForIt)
        return true;
    lock.lock();
    // Ends once this step has run; a failure of that step makes the result false.
    changed_.wait(lock, [this] { return IsIdle() || closed_; });
    return !closed_ && !failed_;
}

void MainThreadHandOver::PassLast(Step step)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return IsIdle() || closed_; });
    // No failed_ check, so the termination notice still runs after a failed step.
    if (closed_)
        return;
    pending_ = std::move(step);
    pendingIsLast_ = true;
    lock.unlock();
    changed_.notify_all();
    Announce();
}

bool MainThreadHandOver::RunPending()
{
    Step step;
    bool last = false;
    {
        const std::scoped_lock lock(mutex_);
        // A step that opens an event loop of its own must not have the next step run under it.
        if (running_ || !pending_)
            return lastRan_;
        step = std::move(pending_);
        pending_ = nullptr;
        last = pendingIsLast_;
        running_ = true;
    }
    // The step runs outside the lock: a step that reenters RunPending would otherwise deadlock on
    // the non-recursive mutex.
    bool failed = false;
    try {
        step();
    } catch (...) {
        if (!error_)
            error_ = std::current_exception();
        failed = true;
    }
    {
        const std::scoped_lock lock(mutex_);
        running_ = false;
        failed_ = failed_ || failed;
        lastRan_ = lastRan_ || last;
    }
    changed_.notify_all();
    return last;
}

void MainThreadHandOver::RunUntilLast()
{
    {
        const std::scoped_lock lock(mutex_);
        if (running_)
            throw std::logic_error("waiting for the worker inside one of its own steps");
    }
    while (!RunPending()) {
        std::unique_lock lock(mutex_);
        if (lastRan_ || closed_)
            return;
        // Wakes on a new step or on Close, then loops to run it.
        changed_.wait(lock, [this] { return pending_ || closed_; });
    }
}

void MainThreadHandOver::Close()
{
    {
        const std::scoped_lock lock(mutex_);
        closed_ = true;
        // Dropping the step makes IsIdle true once no step runs, so every waiting Pass returns.
        pending_ = nullptr;
    }
    changed_.notify_all();
}

void MainThreadHandOver::Announce()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    QMetaObject::invokeMethod(
        application,
        [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->receiver_();
        },
        Qt::QueuedConnection);
}
