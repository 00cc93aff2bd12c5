// engine/core/engine_thread.h — TEngineThread, the base of the engine's own
// threads (dispatcher, parse worker, scheduler, connection workers).
//
// No thread is ever stopped from outside: a thread pauses, sleeps and ends
// only at the points its body chooses, by calling WaitWhilePaused() and
// SleepFor(), which return early when the thread is woken, paused,
// resumed or terminated.
//
//   class Ticker : public TEngineThread {
//       void Execute() override {
//           while (!Terminated()) { WaitWhilePaused(); Tick(); SleepFor(500); }
//       }
//   };
//   Ticker t; t.Start(); ... t.SetPaused(true); ... t.Resume();
//   // the destructor of the derived class calls TerminateAndWait()
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ks {

class TEngineThread {
public:
    TEngineThread() = default;
    virtual ~TEngineThread();
    TEngineThread(const TEngineThread&) = delete;
    TEngineThread& operator=(const TEngineThread&) = delete;

    // Starts the thread running Execute(). Start(true) starts it paused.
    void Start(bool paused = false);
    // Asks the body to end and wakes it; does not wait.
    void Terminate();
    // Terminate, then wait for the body to return. Every derived class calls
    // this in its destructor, before its own members go.
    void TerminateAndWait();
    // Sequentially consistent, as the flag a body sets on its way in and out:
    // a shutdown that terminates and then reads that flag, and a body that
    // sets it and then checks Terminated, never both miss each other.
    bool Terminated() const { return m_terminated.load(); }
    bool Running() const { return m_thread.joinable(); }

    // The Paused flag: a paused thread waits in WaitWhilePaused() until
    // Resume() clears it (SetPaused(false) alone does the same).
    void SetPaused(bool paused);
    bool Paused() const { return m_paused.load(std::memory_order_acquire); }
    void Resume() { SetPaused(false); }

    // Ends a SleepFor() or WaitUntil() early.
    void Wake();

protected:
    virtual void Execute() = 0;

    // Blocks while Paused and not Terminated. Returns false when terminated.
    bool WaitWhilePaused();
    // Sleeps up to ms milliseconds; returns early on Wake, Terminate or a
    // change of the Paused flag.
    void SleepFor(int ms);
    // The same, and returns at once when woken since mark (WakeMark()): a
    // body takes the mark before it looks for work, so that work handed over
    // while it looked is not slept through.
    //   const unsigned mark = WakeMark();
    //   if (!FoundWork()) SleepFor(50, mark);
    unsigned WakeMark();
    void SleepFor(int ms, unsigned mark);
    // Blocks until ready() (checked under the thread's own mutex after every
    // Wake), Terminate or a pause. ready() must be cheap and must not take
    // locks that are held while calling Wake().
    void WaitUntil(const std::function<bool()>& ready);

private:
    std::thread m_thread;
    std::atomic<bool> m_terminated { false };
    std::atomic<bool> m_paused { false };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    unsigned m_wakeCount = 0; // guarded by m_mutex
};

} // namespace ks
