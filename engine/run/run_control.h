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
//   App().LoadActiveTask(path);
//   StartActiveProject(threads);        // observer: RunStarted
//   ...
//   StopActiveProject(threads, /*showSummary*/ false);
//                                       // observer: RunStopping, pass events, RunFinished
//
// Both run on the main thread. The engine facade (kestrow_engine.h) hosts
// them; front ends call them through it.
#pragma once

#include <QtGlobal>
#include <string>

namespace ks {

class TConnectionPool;
class TDurableFiles;
class TKSTask;
class TRelinkAhead;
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
    // Relinks the run's pages while it goes on (optional).
    TRelinkAhead* ahead = nullptr;
    // The files the run stored, made durable at its stop with those the walk
    // after it writes (optional: without, only the walk's are).
    TDurableFiles* runFiles = nullptr;
};

// Starts the download of App().ActiveTask() by its RunMethod. Nothing
// happens without an active project. The run locks its destination folder
// (destination_lock.h) until its stop has ended. A destination another run
// writes into (TDestinationBusy) or a run method the project cannot be
// prepared for (a file that cannot be written) throws TFileError before any
// thread was let go; the observer then hears RunFinished with outcome
// Failed and the reason.
void StartActiveProject(const TRunThreads& threads);

// Stops the download of the active project and runs the after-stop steps.
// Safe to call when nothing runs (the steps then find nothing to stop).
// showSummary: the run ended on its own; RunFinished asks for the summary
// when ShowSummaryOnCompletion is on too.
void StopActiveProject(const TRunThreads& threads, bool showSummary);

// The status text shown while a stop waits for busy connections.
inline constexpr const char* kStoppingSocketsText = QT_TRANSLATE_NOOP("ks::EngineTexts", "结束 sockets...");
inline constexpr const char* kStartingNewText = QT_TRANSLATE_NOOP("ks::EngineTexts", "开始方案...");
inline constexpr const char* kResumingText = QT_TRANSLATE_NOOP("ks::EngineTexts", "再召唤方案...");

} // namespace ks
