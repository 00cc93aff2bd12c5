// engine/core/main_thread.h — handing work to the main thread, whose event loop
// (QApplication in the GUI, QCoreApplication in kestrow-cli and tests) runs
// every step that changes a project outside the dispatcher's lock: transfer
// completions, page parsing, the scheduler's decisions, the post-run passes.
//
//   Synchronize([&] { OnItemDone(worker); });   // from a worker thread: runs
//                                                // on the main thread, waits
//
// Without a Qt application object (plain unit tests) there is no event loop
// to hand work to, and the work simply runs on the calling thread.
#pragma once

#include <functional>
#include <memory>

namespace ks {

bool IsMainThread();

// Runs fn on the main thread and returns when it has run. Called on the main
// thread it runs fn at once. What fn throws is rethrown here. Should the
// application object go first, it returns without fn having run. A worker
// that synchronises must not hold a lock the main thread may wait for.
void Synchronize(const std::function<void()>& fn);

// Queues fn for the main thread and returns at once.
void PostToMainThread(std::function<void()> fn);

// Steps a worker hands to the main thread in order without waiting for each,
// at most `limit` at a time, so that it prepares the next one while the main
// thread runs the last. What a step throws is rethrown by the next Post or
// by Drain. On the main thread a step simply runs at once.
//
//   TMainThreadSteps steps(2);
//   for (...) { Prepared p = Prepare(); steps.Post([p] { Use(p); }); }
//   steps.Drain();                 // every step has run (or was dropped)
//
// Like Synchronize, it must not be used while holding a lock the main thread
// may wait for.
class TMainThreadSteps {
public:
    explicit TMainThreadSteps(int limit);
    // Drains, dropping what the steps threw.
    ~TMainThreadSteps();
    TMainThreadSteps(const TMainThreadSteps&) = delete;
    TMainThreadSteps& operator=(const TMainThreadSteps&) = delete;

    // Waits while `limit` steps are pending, then queues step.
    void Post(std::function<void()> step);
    // Returns when no step is pending.
    void Drain();

    struct TState; // what the steps on their way share with this object

private:
    void RethrowFailure();
    const int m_limit;
    std::shared_ptr<TState> m_state;
};

// Lets pending main-thread work run (synchronised calls from workers
// included): what a main-thread wait does so the program stays responsive.
// On another thread it does nothing.
void ProcessPendingEvents();

// Waits on the main thread until done() is true, letting pending work run;
// polls at once and then every few milliseconds. Elsewhere it simply polls.
void WaitPumping(const std::function<bool()>& done);
// Waits ms milliseconds the same way.
void WaitPumpingFor(int ms);

} // namespace ks
