#include "engine/run/run_control.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/parse_worker.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/project/schedule_text.h"
#include "engine/project/start_page.h"
#include "engine/run/post_run_passes.h"
#include "engine/run/scheduler.h"

#include <type_traits>

namespace ks {

namespace {

template <typename... Args> void Call(const std::function<void(Args...)>& hook, std::type_identity_t<Args>... args)
{
    if (hook)
        hook(args...);
}

void PrepareRun(TKSTask& task, const TRunHooks& hooks)
{
    switch (task.RunMethod) {
    case TRunMethod::New:
        Call(hooks.clearTransferRateChart);
        Call(hooks.clearProgressGraph);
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
// the front end leaves its busy state: a stop that failed half-way must not
// leave the program unable to start anything.
class TStopScope {
public:
    TStopScope(const TRunThreads& threads, const TRunHooks& hooks)
        : m_threads(threads)
        , m_hooks(hooks)
    {
        Call(m_hooks.setStopping, true);
        m_threads.scheduler.SetPaused(true);
        m_threads.dispatcher.SetPaused(true);
        m_threads.parser.SetPaused(true);
    }
    ~TStopScope()
    {
        m_threads.scheduler.Resume();
        Call(m_hooks.setStopping, false);
    }
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;

private:
    const TRunThreads& m_threads;
    const TRunHooks& m_hooks;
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

} // namespace

void StartActiveProject(const TRunThreads& threads, const TRunHooks& hooks)
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task)
        return;
    PrepareRun(*task, hooks);
    Call(hooks.goOnline);
    task->Status = TProjectStatus::Downloading;
    task->SaveProject();
    App().TrackActiveProject(*task);
    PostProjectChanged();
    threads.dispatcher.Resume();
    threads.dispatcher.NotifyQueueChanged();
    threads.parser.Resume();
    threads.parser.Wake();
    Call(hooks.updateCommands);
}

void StopActiveProject(const TRunThreads& threads, const TRunHooks& hooks, bool showSummary)
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    TStopScope scope(threads, hooks);
    StopConnections(threads, task);
    if (!task)
        return;

    task->ResetInFlightItems();
    // A repeating schedule marks the project scheduled again; a run that
    // completed still shows as complete, not as one to be continued.
    const bool complete = task->Status == TProjectStatus::ProjectComplete;
    ComputeNextRun(*task);
    task->Status = complete ? TProjectStatus::ProjectComplete : TProjectStatus::Stopped;
    task->SaveProject();
    App().TrackActiveProject(*task);
    PostProjectChanged();

    if (App().InsertPageInfo())
        RelinkProjectWithPageInfo(task->FileName, hooks.passProgress);
    else
        RelinkProject(task->FileName, hooks.passProgress);
    StartPageStep(*task);
    if (showSummary && App().ShowSummaryOnCompletion())
        Call(hooks.showProjectSummary, *task);
    const std::shared_ptr<TKSTask> selected = App().SelectedTask();
    if (selected && selected->FileName == task->FileName)
        App().SelectTask(task->FileName);
    Call(hooks.updateCommands);
}

} // namespace ks
