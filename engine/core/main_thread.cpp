#include "engine/core/main_thread.h"

#include "engine/core/main_thread_queue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ks {

namespace {

QCoreApplication* Application()
{
    return QCoreApplication::instance();
}

// What a worker in Synchronize waits for: the step ran on the main thread
// (perhaps throwing), or was dropped unrun because the application went.
// Shared by the waiter and the step, so the waiter is woken after the lock
// is released: woken while the main thread still held it, the waiter would
// only go back to sleep on the lock, and a busy processor turns that second
// wake-up into a long wait for every transfer's completion.
class TStepWait {
public:
    void Finish(std::exception_ptr error)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_error = std::move(error);
            m_done = true;
        }
        m_finished.notify_one();
    }
    // Returns when finished; rethrows what the step threw.
    void Wait()
    {
        std::exception_ptr error;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_finished.wait(lock, [this] { return m_done; });
            // Taken, so that the exception is let go on this thread, which
            // handles it, and never by the main thread dropping this object.
            error = std::exchange(m_error, nullptr);
        }
        if (error)
            std::rethrow_exception(error);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_done = false; // guarded by m_lock
    std::exception_ptr m_error; // guarded by m_lock
};

// Shared by the copies of the queued step; the last one to go, run or not,
// finishes the wait.
class TStepWaitRelease {
public:
    explicit TStepWaitRelease(std::shared_ptr<TStepWait> wait)
        : m_wait(std::move(wait))
    {
    }
    TStepWaitRelease(const TStepWaitRelease&) = delete;
    TStepWaitRelease& operator=(const TStepWaitRelease&) = delete;
    ~TStepWaitRelease() { m_wait->Finish(std::move(Error)); }

    std::exception_ptr Error; // what the step threw

private:
    std::shared_ptr<TStepWait> m_wait;
};

} // namespace

bool IsMainThread()
{
    QCoreApplication* app = Application();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread()) {
        fn();
        return;
    }
    const auto wait = std::make_shared<TStepWait>();
    auto release = std::make_shared<TStepWaitRelease>(wait);
    QueueForMainThread([&fn, release] {
        try {
            fn();
        } catch (...) {
            release->Error = std::current_exception();
        }
    });
    release.reset();
    wait->Wait();
}

void PostToMainThread(std::function<void()> fn)
{
    QueueForMainThread(std::move(fn));
}

struct TMainThreadSteps::TState {
    std::mutex lock;
    std::condition_variable changed;
    int pending = 0; // guarded by lock
    std::exception_ptr failure; // the first a step threw; guarded by lock
};

namespace {

// Shared by the copies of a queued step: the last one to go, run or dropped
// unrun, counts the step as done.
class TStepDone {
public:
    explicit TStepDone(std::shared_ptr<TMainThreadSteps::TState> state)
        : m_state(std::move(state))
    {
    }
    TStepDone(const TStepDone&) = delete;
    TStepDone& operator=(const TStepDone&) = delete;
    ~TStepDone()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->lock);
            // Moved, not copied: the worker that rethrows it holds the only
            // reference, and lets it go on its own thread.
            if (Error && !m_state->failure)
                m_state->failure = std::move(Error);
            --m_state->pending;
        }
        m_state->changed.notify_all();
    }

    std::exception_ptr Error;

private:
    std::shared_ptr<TMainThreadSteps::TState> m_state;
};

} // namespace

TMainThreadSteps::TMainThreadSteps(int limit)
    : m_limit(std::max(limit, 1))
    , m_state(std::make_shared<TState>())
{
}

TMainThreadSteps::~TMainThreadSteps()
{
    std::unique_lock<std::mutex> lock(m_state->lock);
    m_state->changed.wait(lock, [this] { return m_state->pending == 0; });
}

void TMainThreadSteps::Post(std::function<void()> step)
{
    if (IsMainThread()) {
        step();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        m_state->changed.wait(lock, [this] { return m_state->pending < m_limit; });
        if (std::exception_ptr failure = std::exchange(m_state->failure, nullptr)) {
            lock.unlock();
            std::rethrow_exception(failure);
        }
        ++m_state->pending;
    }
    auto done = std::make_shared<TStepDone>(m_state);
    QueueForMainThread([step = std::move(step), done]() {
        try {
            step();
        } catch (...) {
            done->Error = std::current_exception();
        }
    });
}

void TMainThreadSteps::Drain()
{
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        m_state->changed.wait(lock, [this] { return m_state->pending == 0; });
    }
    RethrowFailure();
}

void TMainThreadSteps::RethrowFailure()
{
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        failure = std::exchange(m_state->failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ProcessPendingEvents()
{
    if (Application() != nullptr && IsMainThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void WaitPumping(const std::function<bool()>& done)
{
    // Most waits (a thread finishing its last step) end within a fraction
    // of a millisecond: the first looks come quickly, later ones every 2 ms.
    std::chrono::microseconds nap { 50 };
    while (!done()) {
        ProcessPendingEvents();
        std::this_thread::sleep_for(nap);
        nap = std::min<std::chrono::microseconds>(nap * 2, std::chrono::milliseconds(2));
    }
}

void WaitPumpingFor(int ms)
{
    QDeadlineTimer deadline(ms);
    WaitPumping([&] { return deadline.hasExpired(); });
}

} // namespace ks
