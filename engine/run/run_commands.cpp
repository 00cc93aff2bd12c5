/*
 * Turns the active project's status and counters into plain enabled/caption/hint states, and
 * carries out the run commands on that project. Each command sets the project's RunMethod, then
 * either marks it due through ScheduleRun, so the scheduler starts it later, or starts it at once
 * through the TRunHost. ScheduleRun, RestartProject and ApplyScheduleCommand save the project and
 * tell App and the front end about it.
 */
#include "engine/run/run_commands.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/run/run_control.h"

#include <QtGlobal>
#include <memory>

namespace ks {

namespace {

std::shared_ptr<TKSTask> Active()
{
    return App().ActiveTask();
}

TCommandState State(bool enabled, std::string caption, std::string hint = {})
{
    return { enabled, std::move(caption), std::move(hint) };
}

} // namespace

TRunCommandStates RunCommandStates(const TKSTask* active)
{
    // Every enabled flag below includes usable, so a null or page-saver project enables nothing.
    const bool usable = active != nullptr && !active->IsPageSaverProject;
    const TProjectStatus status = active ? active->Status.load() : TProjectStatus::Idle;
    const bool running = usable && active->IsRunning();
    const bool notDownloading = usable && status != TProjectStatus::Downloading;
    // A stopped or incomplete project gets the continue caption and hint for Run; any other status
    // gets the plain Run texts.
    const bool stopped = status == TProjectStatus::Stopped || status == TProjectStatus::Incomplete;

    TRunCommandStates states;
    states.run = stopped
        ? State(usable && !running && status != TProjectStatus::ProjectComplete,
            QT_TRANSLATE_NOOP("ks::EngineTexts", "继续运行"), QT_TRANSLATE_NOOP("ks::EngineTexts", "继续运行这个方案"))
        : State(usable && !running && status != TProjectStatus::ProjectComplete,
            QT_TRANSLATE_NOOP("ks::EngineTexts", "运行"), QT_TRANSLATE_NOOP("ks::EngineTexts", "运行这个方案"));
    states.pause = State(running, QT_TRANSLATE_NOOP("ks::EngineTexts", "暂停"));
    states.restart = State(notDownloading, QT_TRANSLATE_NOOP("ks::EngineTexts", "重新启动"));
    // Short-circuit matters here: active is dereferenced only when notDownloading is true, which
    // needs a non-null active.
    states.smartUpdate = State(notDownloading && active->TotalPages + active->TotalResources > 0,
        QT_TRANSLATE_NOOP("ks::EngineTexts", "灵敏更新"));
    states.smartRecovery = State(notDownloading && active->PageErrors + active->ResourceErrors > 0,
        QT_TRANSLATE_NOOP("ks::EngineTexts", "灵敏恢复"));
    states.schedule = status == TProjectStatus::Scheduled
        ? State(notDownloading, QT_TRANSLATE_NOOP("ks::EngineTexts", "取消计划(&U)"),
            QT_TRANSLATE_NOOP("ks::EngineTexts", "取消计划方案"))
        : State(notDownloading, QT_TRANSLATE_NOOP("ks::EngineTexts", "计划(&L)..."),
            QT_TRANSLATE_NOOP("ks::EngineTexts", "计划方案"));
    return states;
}

void ScheduleRun(TKSTask& task)
{
    // Example: TotalBytes 0 gives a new run; 1 or more resumes the run.
    task.RunMethod = task.TotalBytes > 0 ? TRunMethod::Resume : TRunMethod::New;
    task.NextRun = TDateTime {};
    task.ScheduleNow();
    App().TrackActiveProject(task);
    PostProjectChanged();
}

void RestartProject(TKSTask& task)
{
    // Reset comes before the save and before ScheduleRun, so the saved file and ScheduleRun's
    // choice of method both see the counters as Reset left them.
    task.Reset();
    task.SaveProject();
    App().TrackActiveProject(task);
    ScheduleRun(task);
}

bool RunCommand()
{
    const std::shared_ptr<TKSTask> task = Active();
    if (!task)
        return false;
    ScheduleRun(*task);
    return true;
}

bool PauseCommand(TRunHost& host)
{
    const std::shared_ptr<TKSTask> task = Active();
    if (!task)
        return false;
    // Pause toggles: a running project is stopped without a summary, and any other one is started
    // as a resumed run.
    if (task->IsRunning()) {
        host.StopActiveProject(false);
    } else {
        task->RunMethod = TRunMethod::Resume;
        host.StartActiveProject();
    }
    return true;
}

bool RestartCommand()
{
    const std::shared_ptr<TKSTask> task = Active();
    if (!task)
        return false;
    RestartProject(*task);
    return true;
}

bool SmartRecoveryCommand(TRunHost& host)
{
    const std::shared_ptr<TKSTask> task = Active();
    if (!task)
        return false;
    task->RunMethod = TRunMethod::RecoverErrors;
    host.StartActiveProject();
    return true;
}

bool SmartUpdateCommand(TRunHost& host)
{
    const std::shared_ptr<TKSTask> task = Active();
    if (!task)
        return false;
    task->RunMethod = TRunMethod::Update;
    host.StartActiveProject();
    return true;
}

void ApplyScheduleCommand(TKSTask& project, const std::string& scheduleText, TDateTime nextRun)
{
    project.Status = TProjectStatus::Scheduled;
    project.Schedule = scheduleText;
    project.NextRun = nextRun;
    // Example: a zero nextRun overrides the Scheduled status set above with Idle before the save,
    // so the project ends up unscheduled.
    if (nextRun.IsZero())
        project.Status = TProjectStatus::Idle;
    project.SaveProject();
    App().TrackActiveProject(project);
    // The file-name test also catches a different object loaded from the same project file as the
    // active one.
    if (App().IsActiveTask(&project) || (Active() && Active()->FileName == project.FileName))
        App().ReloadActiveTask(project.FileName);
    PostProjectChanged();
}

} // namespace ks
