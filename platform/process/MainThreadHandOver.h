#pragma once
// How a worker thread has the main thread (the application's thread) carry out every step that touches
// what the main thread owns: the worker hands a step over and the main thread runs it, either from its event
// loop (each step is announced there) or while it waits for the worker. Steps run one at a time and in
// the order they were handed over; the worker hands a step over only once the one before has run.
//
// A step that throws fails the hand-over: the error is kept (the first one), later steps are refused,
// and only the worker's last step (its termination notice) still runs.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class MainThreadHandOver : public std::enable_shared_from_this<MainThreadHandOver> {
public:
    using Step = std::function<void()>;

    // Receiver runs on the main thread, from its event loop, whenever a step has been handed over; it
    // is expected to call RunPending. No announcement reaches a hand-over that is gone. Without a Qt
    // application object steps run only while the main thread waits (RunUntilLast).
    explicit MainThreadHandOver(std::function<void()> Receiver);

    // ---- Worker thread

    // Waits until the step handed over before has run, then hands this one over; with WaitForIt also
    // waits until it has run. False, handing nothing over, once a step has failed or the hand-over is
    // closed: the worker then ends.
    bool Pass(Step step, bool WaitForIt);
    // The worker's last step: handed over also after a failure (not once closed), never waited for.
    void PassLast(Step step);
    // True once the main thread has closed the hand-over: nothing the worker hands over will run.
    bool Closed() const { return closed_; }

    // ---- Main thread

    // Runs the step handed over, if one waits and no step is running already; true once the last step
    // has run.
    bool RunPending();
    // Runs the steps as they come until the last one has run. Throws std::logic_error when called from
    // inside a step, which would wait for itself.
    void RunUntilLast();
    // Drops the step waiting and every later one; the worker's waits return at once.
    void Close();
    // The error of the step that failed the hand-over, or null.
    std::exception_ptr Error() const { return error_; }

private:
    bool IsIdle() const { return !pending_ && !running_; }
    void Announce();

    const std::function<void()> receiver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Step pending_;
    bool pendingIsLast_ = false;
    bool running_ = false;
    bool failed_ = false;
    bool lastRan_ = false;
    std::atomic<bool> closed_{false};
    std::exception_ptr error_; // main thread only
};
