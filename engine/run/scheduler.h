// engine/run/scheduler.h — TThreadSchedule, the thread through which every run
// starts and ends: about twice a second it lets the main thread start the
// first due project (CheckDue) and, while a project runs, counts the seconds
// since its last save, finishes the run once the dispatcher declared the
// download complete (CheckComplete) and asks for fresh statistics.
//
//   TThreadSchedule scheduler(host);       // host: StartActiveProject/StopActiveProject
//   scheduler.Start();                     // first look after 5 s, then every 500 ms
//   ... scheduler.SetPaused(true) ... scheduler.Resume();   // around a stop
//   scheduler.Shutdown();                  // main thread, before the host goes
//
// Tests pass shorter delays: TThreadSchedule scheduler(host, 0, 20).
//
// The end of a download need not wait for a tick: the dispatcher, having
// declared the download complete, calls NotifyDownloadComplete()
// (core/download_complete.h) and every scheduler runs its CheckComplete step
// at once.
//
// The thread itself only sleeps, counts and hands its two steps to the main
// thread (Synchronize). A step that was already on its way when the thread
// was paused does nothing: a stop in progress must not see a run start.
#pragma once

#include "engine/core/download_complete.h"
#include "engine/core/engine_thread.h"
#include "engine/run/run_control.h"

#include <atomic>

namespace ks {

inline constexpr int kScheduleStartDelayMs = 5000;
inline constexpr int kScheduleTickMs = 500;

class TThreadSchedule : public TEngineThread, public TDownloadCompleteListener {
public:
    explicit TThreadSchedule(TRunHost& host, int startDelayMs = kScheduleStartDelayMs, int tickMs = kScheduleTickMs);
    ~TThreadSchedule() override;

    // Main thread. Nothing while the active project runs; otherwise the first
    // due project of the active-projects list becomes the active project and
    // starts. A project that fails to start is taken off the list, so it is
    // not retried twice a second; the reason goes to the status bar.
    void CheckDue();
    // Main thread. A project whose download is complete (status 5) becomes
    // complete (7) and its run is stopped with the summary. A stop that
    // fails (a file that cannot be written) reports to the status bar.
    void CheckComplete();

    // Whether CheckDue starts due projects (default true). A front end that
    // runs one given project and then ends turns it off, so that no other
    // due project is started behind it.
    void SetStartsDueProjects(bool on) { m_startsDueProjects = on; }
    bool StartsDueProjects() const { return m_startsDueProjects; }

    // Terminates the thread and waits for it, letting main-thread work run
    // meanwhile so a step waiting in Synchronize can finish.
    void Shutdown();

    // Any thread: the active project's download may have completed; the
    // CheckComplete step runs now instead of at the next tick.
    void NoteDownloadComplete() override;

protected:
    void Execute() override;

private:
    bool StepAllowed() const { return !Paused() && !Terminated(); }
    void CompleteStep();
    // Sleeps one tick, running the CheckComplete step at once whenever a
    // completion is noted meanwhile; returns early when paused or terminated.
    void SleepTick();

    TRunHost& m_host;
    const int m_startDelayMs;
    const int m_tickMs;
    std::atomic<bool> m_bodyDone { true };
    std::atomic<bool> m_startsDueProjects { true };
    std::atomic<bool> m_completionNoted { false };
};

} // namespace ks
