// engine/run/run_control.h — starting and stopping the download of the active
// project: the two operations every run passes through.
//
// StartActiveProject prepares the queue by the project's run method (new,
// resume, update, recover errors), marks it downloading, saves it and lets
// the dispatcher and the parse worker go. StopActiveProject brings every
// engine thread to rest, waits for the connections, puts half-done items back
// in the queue, moves the schedule on, saves, and runs the post-run passes
// (relink, page information, start page) and the summary.
//
//   TRunThreads threads {dispatcher, parser, scheduler, pool};
//   TRunHooks hooks;                    // what a front end shows (all optional)
//   hooks.showProjectSummary = [](TKSTask& task) { ... };
//   App().LoadActiveTask(path);
//   StartActiveProject(threads, hooks);
//   ...
//   StopActiveProject(threads, hooks, /*showSummary*/ false);
//
// Both run on the main thread. The engine facade (kestrow_engine.h) hosts
// them; front ends call them through it.
#pragma once

#include <functional>
#include <string>

namespace ks {

class TConnectionPool;
class TKSTask;
class TPassProgress;
class TThreadDownload;
class TThreadParse;
class TThreadSchedule;

// Whoever hosts the two operations with its threads (the engine facade):
// what the scheduler and the run commands call.
class TRunHost {
public:
    virtual ~TRunHost() = default;
    virtual void StartActiveProject() = 0;
    virtual void StopActiveProject(bool showSummary) = 0;
};

// The engine threads a run drives.
struct TRunThreads {
    TThreadDownload& dispatcher;
    TThreadParse& parser;
    TThreadSchedule& scheduler;
    TConnectionPool& pool;
};

// What a front end does around a run. Every member may be left empty.
struct TRunHooks {
    // A new run starts: the transfer-rate chart and the progress graph are cleared.
    std::function<void()> clearTransferRateChart;
    std::function<void()> clearProgressGraph;
    // A stop is in progress (true) / over (false): the hourglass is shown and
    // the projects view disabled meanwhile, since the passes let events run.
    std::function<void(bool stopping)> setStopping;
    // The run commands' states may have changed (projects view UpdateCommands).
    std::function<void()> updateCommands;
    // A run ended on its own and ShowSummaryOnCompletion is on.
    std::function<void(TKSTask& task)> showProjectSummary;
    // A run starts: the browser leaves its work-offline mode, which would
    // otherwise keep it from showing what is being downloaded.
    std::function<void()> goOnline;
    // The relink and page-information passes report here (the progress dialog).
    TPassProgress* passProgress = nullptr;
};

// Starts the download of App().ActiveTask() by its RunMethod. Nothing
// happens without an active project. A run method the project cannot be
// prepared for (a file that cannot be written) throws TFileError before any
// thread was let go.
void StartActiveProject(const TRunThreads& threads, const TRunHooks& hooks);

// Stops the download of the active project and runs the after-stop steps.
// Safe to call when nothing runs (the steps then find nothing to stop).
void StopActiveProject(const TRunThreads& threads, const TRunHooks& hooks, bool showSummary);

// The status text shown while a stop waits for busy connections.
inline constexpr const char* kStoppingSocketsText = "结束 sockets...";
inline constexpr const char* kStartingNewText = "开始方案...";
inline constexpr const char* kResumingText = "再召唤方案...";

} // namespace ks
