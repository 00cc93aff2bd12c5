#include "engine/run/run_control.h"

#include "content/test_kill_point.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/durable_files.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/parse_worker.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/project/schedule_text.h"
#include "engine/project/start_page.h"
#include "engine/run/destination_lock.h"
#include "engine/run/post_run_passes.h"
#include "engine/run/relink_ahead.h"
#include "engine/run/run_session.h"
#include "engine/run/scheduler.h"
#include "platform/process_memory.h"

#include <stdexcept>

namespace ks {

namespace {

// The lock on the destination of the one run this program drives.
TDestinationLock& RunDestinationLock()
{
    static TDestinationLock lock;
    return lock;
}

// Let go of however the stop ends.
class TDestinationRelease {
public:
    TDestinationRelease() = default;
    ~TDestinationRelease() { RunDestinationLock().Release(); }
    TDestinationRelease(const TDestinationRelease&) = delete;
    TDestinationRelease& operator=(const TDestinationRelease&) = delete;
};

void PrepareRun(TKSTask& task)
{
    // Said at every run, never only once: the choice weakens every transfer.
    if (!task.VerifyCertificates)
        PostLog(TLogLevel::Warning,
            "Certificates are not verified for this project (its own choice, \"Verify Certificates=0\"): "
            "any server can pose as the site",
            task.FileName);
    OpenRunSession(task);
    switch (task.RunMethod) {
    case TRunMethod::New:
        ShowStatusText(kStartingNewText, 0, 0);
        ForgetRedirects(task.FileName);
        // A new run starts from an empty queue and zero counts. Without the
        // reset, what a new run did would depend on whether the old queue
        // happened to be in memory: loaded, the start address is found
        // queued and nothing is fetched; not loaded, everything is fetched
        // again into a fresh queue while the old counts are added to.
        task.Reset();
        task.StartNew();
        break;
    case TRunMethod::Resume:
        ShowStatusText(kResumingText, 0, 0);
        task.Resume();
        break;
    case TRunMethod::Update:
        task.Update();
        break;
    case TRunMethod::RecoverErrors:
        task.RecoverErrors();
        break;
    default:
        break;
    }
}

// Whatever happens during a stop, the scheduler runs again afterwards and
// the front end hears that the run finished: a stop that failed half-way
// must not leave the program unable to start anything.
class TStopScope {
public:
    explicit TStopScope(const TRunThreads& threads)
        : m_threads(threads)
    {
        EngineObserver().RunStopping();
        m_threads.scheduler.SetPaused(true);
        m_threads.dispatcher.SetPaused(true);
        m_threads.parser.SetPaused(true);
    }
    ~TStopScope()
    {
        m_threads.scheduler.Resume();
        EngineObserver().RunFinished(finished);
    }
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;

    // What RunFinished says; the stop fills it in as it learns.
    TRunFinished finished;

private:
    const TRunThreads& m_threads;
};

// Brings every connection to rest. The dispatcher holds the project's queue
// lock for a whole dispatch step and checks its Paused flag between steps,
// so once the lock was had, no further hand-over can follow; the stop then
// catches a worker handed a request in that last step too.
void StopConnections(const TRunThreads& threads, const std::shared_ptr<TKSTask>& task)
{
    if (task) {
        TKSTask::TQueueLock barrier(*task);
    }
    threads.pool.StopAllWorkers();
    if (threads.pool.BusyWorkerCount() > 0) {
        ShowStatusText(kStoppingSocketsText, 0, 0);
        WaitPumping([&] { return threads.pool.BusyWorkerCount() == 0; });
    }
}

// The steps of a stop with a project; scope.finished says how it ended.
void StopProject(TKSTask& task, const std::string& failure, bool showSummary, TStopScope& scope, TRelinkedAhead* ahead,
    TDurableFiles* runFiles)
{
    PassKillPoint(TKillPoint::Stopping);
    task.ResetInFlightItems();
    SaveRunSession(task);
    // A repeating schedule marks the project scheduled again; a run that
    // completed still shows as complete, not as one to be continued. A run
    // that failed (a full disk) is one to be continued.
    const bool complete = failure.empty() && task.Status == TProjectStatus::ProjectComplete;
    ComputeNextRun(task);
    task.Status = complete ? TProjectStatus::ProjectComplete : TProjectStatus::Stopped;
    task.SaveProject();
    App().TrackActiveProject(task);
    PostProjectChanged();
    scope.finished.outcome = complete ? TRunOutcome::Completed : TRunOutcome::StoppedByUser;
    if (!failure.empty()) {
        scope.finished.outcome = TRunOutcome::Failed;
        scope.finished.reason = failure;
    }

    if (App().InsertPageInfo())
        RelinkProjectWithPageInfo(task.FileName, ahead, runFiles);
    else
        RelinkProject(task.FileName, ahead, runFiles);
    StartPageStep(task);
    // What the run stored and the walk rewrote goes to disk, and nothing
    // else of the file system: a stop that returned lost nothing to a power
    // loss.
    if (runFiles)
        for (const std::string& failure : runFiles->Finish())
            PostLog(TLogLevel::Warning, "Cannot flush " + failure, task.Destination);
    scope.finished.showSummary = showSummary && App().ShowSummaryOnCompletion();
    const std::shared_ptr<TKSTask> selected = App().SelectedTask();
    if (selected && selected->FileName == task.FileName)
        App().SelectTask(task.FileName);
}

} // namespace

namespace {

// A project without a site folder would write its files relative to the
// working folder; one without an address would fetch nothing and save an
// empty queue over the old one: neither starts.
void RefuseUnrunnable(const TKSTask& task)
{
    if (Trim(task.Destination).empty())
        throw std::runtime_error("the project has no site folder (key \"Destination\"): " + task.FileName);
    if (Trim(task.URL).empty() && task.URLs.empty())
        throw std::runtime_error("the project has no start address (key \"URL\"): " + task.FileName);
}

} // namespace

void StartActiveProject(const TRunThreads& threads)
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task)
        return;
    const bool fresh = task->RunMethod == TRunMethod::New;
    try {
        RefuseUnrunnable(*task);
        if (!task->Destination.empty())
            RunDestinationLock().Take(task->Destination);
        PrepareRun(*task);
        task->Status = TProjectStatus::Downloading;
        task->SaveProject();
        App().TrackActiveProject(*task);
    } catch (const std::exception& error) {
        RunDestinationLock().Release();
        // The caller reports the failure (it gets the exception); the front
        // end learns that no run came of it.
        EngineObserver().RunFinished({ task->FileName, TRunOutcome::Failed, error.what(), false, false });
        throw;
    }
    // Told once the queue is prepared: its counters are the new run's.
    EngineObserver().RunStarted({ task->FileName, fresh });
    PostProjectChanged();
    threads.dispatcher.BeginRun();
    threads.dispatcher.Resume();
    threads.dispatcher.NotifyQueueChanged();
    if (threads.ahead)
        threads.ahead->Begin(task);
    threads.parser.Resume();
    threads.parser.Wake();
}

void StopActiveProject(const TRunThreads& threads, bool showSummary)
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    // Held until the passes have rewritten the pages; let go before the
    // front end hears that the run finished.
    TStopScope scope(threads);
    TDestinationRelease release;
    StopConnections(threads, task);
    // Nothing parses any more: what was relinked ahead is all there is. The
    // run's threads are done with their pages: the walk starts without what
    // they held.
    const std::unique_ptr<TRelinkedAhead> ahead = threads.ahead ? threads.ahead->Finish() : nullptr;
    ReturnFreedMemoryToSystem();
    if (!task)
        return;
    scope.finished.projectFile = task->FileName;
    try {
        StopProject(*task, threads.dispatcher.RunFailure(), showSummary, scope, ahead.get(), threads.runFiles);
    } catch (const std::exception& error) {
        scope.finished = { task->FileName, TRunOutcome::Failed, error.what(), false, false };
        PostLog(TLogLevel::Error, std::string("Stopping the run failed: ") + error.what(), task->FileName);
        throw;
    }
}

} // namespace ks
