/*
 * Implements the cooperative stop, pause and sleep points of engine threads: two atomic flags are
 * read without locking, while a mutex, condition variable and wake counter let Wake, SetPaused and
 * Terminate end any wait in progress.
 */
#include "engine/core/engine_thread.h"

#include <chrono>

namespace ks {

TEngineThread::~TEngineThread()
{
    // Derived classes stop the thread before their members are destroyed;
    // this is the last guard for one that did not.
    TerminateAndWait();
}

void TEngineThread::Start(bool paused)
{
    m_terminated.store(false);
    m_paused.store(paused);
    m_thread = std::thread([this] { Execute(); });
}

void TEngineThread::Terminate()
{
    m_terminated.store(true);
    Wake();
}

void TEngineThread::TerminateAndWait()
{
    Terminate();
    // Skipped on the thread itself, where join would deadlock; joinable is false when Start never
    // ran.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TEngineThread::SetPaused(bool paused)
{
    m_paused.store(paused, std::memory_order_release);
    Wake();
}

void TEngineThread::Wake()
{
    {
        std::lock_guard lock(m_mutex);
        // Incremented under the mutex so a waiter cannot check its predicate and then miss this
        // notify.
        ++m_wakeCount;
    }
    m_wake.notify_all();
}

bool TEngineThread::WaitWhilePaused()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !Paused() || Terminated(); });
    return !Terminated();
}

void TEngineThread::SleepFor(int ms)
{
    SleepFor(ms, WakeMark());
}

unsigned TEngineThread::WakeMark()
{
    std::lock_guard lock(m_mutex);
    return m_wakeCount;
}

void TEngineThread::SleepFor(int ms, unsigned mark)
{
    if (ms <= 0 || Terminated())
        return;
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_wakeCount != mark || Terminated(); });
}

void TEngineThread::WaitUntil(const std::function<bool()>& ready)
{
    std::unique_lock lock(m_mutex);
    // Any change of pause state ends the wait, and a thread already paused returns at once.
    const bool pausedAtStart = Paused();
    m_wake.wait(lock, [&] { return Terminated() || Paused() != pausedAtStart || Paused() || ready(); });
}

} // namespace ks
