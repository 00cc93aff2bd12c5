/*
 * Runs the scheduler thread's loop: after the start delay each pass asks the main thread to start
 * a due project, and while the active project runs it also counts seconds since the last save,
 * checks for completion and asks for fresh statistics. Both steps go through Synchronize and do
 * nothing once the thread is paused or terminated. A completion noted from another thread cuts a
 * tick short, so CheckComplete runs without waiting for the tick to end.
 */
#include "engine/run/scheduler.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/project/project.h"

#include <chrono>
#include <exception>

namespace ks {

namespace {

bool ActiveProjectRunning()
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    return task && task->IsRunning();
}

} // namespace

TThreadSchedule::TThreadSchedule(TRunHost& host, int startDelayMs, int tickMs)
    : m_host(host)
    , m_startDelayMs(startDelayMs)
    , m_tickMs(tickMs)
{
    AddDownloadCompleteListener(this);
}

TThreadSchedule::~TThreadSchedule()
{
    RemoveDownloadCompleteListener(this);
    Shutdown();
}

void TThreadSchedule::NoteDownloadComplete()
{
    m_completionNoted = true;
    Wake();
}

void TThreadSchedule::Shutdown()
{
    Terminate();
    // The main thread keeps pumping while the body finishes, so a step queued in Synchronize can
    // run before the join; a plain join here and that step would wait on each other.
    WaitPumping([this] { return m_bodyDone.load(); });
    TerminateAndWait();
}

void TThreadSchedule::Execute()
{
    m_bodyDone = false;
    SleepFor(m_startDelayMs);
    while (!Terminated()) {
        if (!WaitWhilePaused())
            break;
        Synchronize([this] {
            if (StepAllowed())
                CheckDue();
        });
        SleepTick();
        if (Terminated())
            break;
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        if (task && task->IsRunning()) {
            // A running pass sleeps two ticks, so with the default 500 ms tick this counts about
            // one per second.
            ++task->SecondsSinceSave;
            CompleteStep();
            PostRefreshStats();
            SleepTick();
        }
    }
    m_bodyDone = true;
}

void TThreadSchedule::CompleteStep()
{
    // Cleared before the step, so a completion noted while the step runs triggers one more step
    // from SleepTick.
    m_completionNoted = false;
    Synchronize([this] {
        if (StepAllowed())
            CheckComplete();
    });
}

void TThreadSchedule::SleepTick()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(m_tickMs);
    while (!Terminated() && !Paused()) {
        if (m_completionNoted)
            CompleteStep();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return;
        SleepFor(static_cast<int>(left));
    }
}

void TThreadSchedule::CheckDue()
{
    if (!m_startsDueProjects || ActiveProjectRunning())
        return;
    const std::string path = App().NextDueProject();
    if (path.empty())
        return;
    try {
        App().LoadActiveTask(path);
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        // The start goes ahead only when the project just loaded is the one now active.
        if (!task || task->FileName != path)
            return;
        m_host.StartActiveProject();
    } catch (const std::exception& e) {
        // Off the list, a project that fails to start is not tried again on the next pass.
        App().RemoveActiveProject(path);
        PostStatusText(e.what());
    }
}

void TThreadSchedule::CheckComplete()
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task || task->Status != TProjectStatus::DownloadComplete)
        return;
    // Set before the stop, so a second CheckComplete, such as one from a completion noted
    // meanwhile, finds the status changed and returns.
    task->Status = TProjectStatus::ProjectComplete;
    try {
        m_host.StopActiveProject(true);
    } catch (const std::exception& e) {
        // A pass or a save that failed (a full disk): the stop itself has
        // released the threads; the reason goes to the status bar.
        PostStatusText(e.what());
    }
}

} // namespace ks
