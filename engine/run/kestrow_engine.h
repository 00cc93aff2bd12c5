// engine/run/kestrow_engine.h — TKSEngine, the crawl engine as one object: the
// connection pool, the dispatcher, the parse worker and the scheduler, the
// two operations that start and stop the active project, and the run
// commands. The desktop program and kestrow-cli both drive this object.
//
//   TKSApp app;                             // settings, folders, file types
//   TKSEngine engine;                       // news goes to the installed TEngineObserver
//   engine.Start();                         // threads up, pool sized to Connections
//   App().LoadActiveTask(path);
//   engine.Run();                           // marked "Now": the scheduler starts it
//   ...                                     // the event loop runs
//   engine.Pause();                         // stopped, resumable
//   engine.Shutdown();                      // also done by the destructor
//
// Start creates the threads as the program's deferred start-up does: the
// parse worker and the dispatcher paused, the scheduler running (first look
// after 5 s, then every 500 ms; TOptions shortens both for tests and tools).
// Everything here belongs to the main thread, which must run an event loop
// (or wait with WaitPumping) for the engine threads' synchronised steps.
#pragma once

#include "engine/run/run_commands.h"
#include "engine/run/run_control.h"
#include "engine/run/scheduler.h"

#include <memory>

namespace ks {

class TConnectionPool;
class TDurableFiles;
class TRelinkAhead;
class TThreadDownload;
class TThreadParse;

class TKSEngine : public TRunHost {
public:
    struct TOptions {
        int scheduleStartDelayMs = kScheduleStartDelayMs;
        int scheduleTickMs = kScheduleTickMs;
        // False: the scheduler only finishes runs and starts none (a front
        // end that runs one given project).
        bool startDueProjects = true;
    };

    TKSEngine();
    explicit TKSEngine(TOptions options);
    ~TKSEngine() override;
    TKSEngine(const TKSEngine&) = delete;
    TKSEngine& operator=(const TKSEngine&) = delete;

    // Creates the threads and sizes the pool to the Connections setting.
    void Start();
    // Pool size 0, the scheduler and the dispatcher terminated, transfers
    // still running abandoned, the parse worker terminated (each wait lets
    // main-thread work run). A running project is not stopped properly here
    // (no save, no passes): front ends stop it first (StopActiveProject(false)).
    void Shutdown();
    bool Started() const { return m_scheduler != nullptr; }

    // --- the two run operations (TRunHost) ---
    void StartActiveProject() override;
    void StopActiveProject(bool showSummary) override;
    // A stop is in progress: commands must wait (the passes let events run).
    bool Stopping() const { return m_stopping; }

    // --- the run commands, on the active project ---
    bool Run();
    bool Pause();
    bool Restart();
    bool SmartRecovery();
    bool SmartUpdate();
    TRunCommandStates CommandStates() const;

    // The pool follows the Connections setting (the connections pane).
    void RefreshPoolSize();
    // The dispatcher and the parse worker take the settings afresh; done at
    // start, at each start of a run and whenever a setting changes.
    void RefreshCrawlOptions();

    TConnectionPool& Pool() { return *m_pool; }
    TThreadDownload& Dispatcher() { return *m_dispatcher; }
    TThreadParse& Parser() { return *m_parser; }
    TThreadSchedule& Scheduler() { return *m_scheduler; }

private:
    TRunThreads Threads();

    TOptions m_options;
    bool m_stopping = false;
    std::unique_ptr<TConnectionPool> m_pool;
    std::unique_ptr<TThreadParse> m_parser;
    std::unique_ptr<TThreadDownload> m_dispatcher;
    std::unique_ptr<TThreadSchedule> m_scheduler;
    std::unique_ptr<TRelinkAhead> m_ahead;
    // The files the run under way stored, from its start to its stop (main thread).
    std::unique_ptr<TDurableFiles> m_runFiles;
};

} // namespace ks
