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
    changed_.wait(lock, [this] { return HasRoom() || closed_ || failed_; });
    if (closed_ || failed_)
        return false;
    waiting_.push_back({std::move(step), false});
    const std::uint64_t number = ++handedOver_;
    lock.unlock();
    changed_.notify_all();
    Announce();
    if (!WaitForIt)
        return true;
    lock.lock();
    changed_.wait(lock, [this, number] { return ran_ >= number || closed_ || failed_; });
    return !closed_ && !failed_;
}

void MainThreadHandOver::PassLast(Step step)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return HasRoom() || closed_ || failed_; });
    if (closed_)
        return;
    waiting_.push_back({std::move(step), true});
    ++handedOver_;
    lock.unlock();
    changed_.notify_all();
    Announce();
}

bool MainThreadHandOver::RunPending()
{
    Waiting next;
    {
        const std::scoped_lock lock(mutex_);
        // A step that opens an event loop of its own must not have the next step run under it.
        if (running_ || waiting_.empty())
            return lastRan_;
        next = std::move(waiting_.front());
        waiting_.pop_front();
        running_ = true;
    }
    // The worker may hand the next step over while this one runs.
    changed_.notify_all();
    bool failed = false;
    try {
        next.step();
    } catch (...) {
        if (!error_)
            error_ = std::current_exception();
        failed = true;
    }
    bool more = false;
    {
        const std::scoped_lock lock(mutex_);
        running_ = false;
        ++ran_;
        if (failed && !failed_) {
            failed_ = true;
            // The steps waiting are refused, all but the last one.
            std::erase_if(waiting_, [](const Waiting& waiting) { return !waiting.last; });
        }
        lastRan_ = lastRan_ || next.last;
        more = !waiting_.empty();
    }
    changed_.notify_all();
    // An announcement that came while this step ran found it running and did nothing.
    if (more)
        Announce();
    return next.last;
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
        changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
    }
}

void MainThreadHandOver::Close()
{
    std::deque<Waiting> dropped;
    {
        const std::scoped_lock lock(mutex_);
        closed_ = true;
        dropped.swap(waiting_);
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
