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
        std::unique_lock<std::mutex> lock(m_lock);
        m_finished.wait(lock, [this] { return m_done; });
        if (m_error)
            std::rethrow_exception(m_error);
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
