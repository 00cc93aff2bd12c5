// The projects view's run commands, schedule and start page. They act on the
// selected project; the active one goes through the engine's commands, any
// other (only while another project runs) waits on the list of active
// projects until the scheduler starts it.
#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "engine/run/run_commands.h"
#include "ui/dialogs/schedule_dialog.h"
#include "ui/dialogs/start_page_dialog.h"
#include "ui/projects/form_tasks.h"

#include <QAction>
#include <QCoreApplication>

namespace ks {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void TFormTasks::ConnectRunActions()
{
    const TTasksActions& a = m_actions;
    connect(a.actTasksRun, &QAction::triggered, this, [this] { RunSelected(false); });
    connect(a.actTasksRestart, &QAction::triggered, this, [this] { RunSelected(true); });
    connect(a.actTasksPause, &QAction::triggered, this, [this] { RunEngineCommand(&TKSEngine::Pause); });
    connect(
        a.actTasksSmartRecovery, &QAction::triggered, this, [this] { RunEngineCommand(&TKSEngine::SmartRecovery); });
    connect(a.actTasksSmartUpdate, &QAction::triggered, this, [this] { RunEngineCommand(&TKSEngine::SmartUpdate); });
    connect(a.actTasksSchedule, &QAction::triggered, this, &TFormTasks::Schedule);
    connect(a.actProjectSetStartPage, &QAction::triggered, this, &TFormTasks::SetStartPage);
}

void TFormTasks::RunSelected(bool restart)
{
    const std::shared_ptr<TKSTask> project = SelectedProject();
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    if (!project || project == active)
        return RunEngineCommand(restart ? &TKSEngine::Restart : &TKSEngine::Run);
    if (Busy() || HoldsRunning(SelectedPath()))
        return;
    try {
        const std::shared_ptr<TKSTask> fresh(TKSTask::LoadProject(project->FileName));
        if (!fresh)
            return;
        if (restart)
            RestartProject(*fresh);
        else
            ScheduleRun(*fresh);
        App().SelectTask(fresh->FileName);
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
    }
    OnProjectChanged();
}

void TFormTasks::RunEngineCommand(bool (TKSEngine::*command)())
{
    try {
        (m_engine.*command)();
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
    }
    OnProjectChanged();
}

// The dialog opens on the project's schedule; the change is saved into the
// project only when it still does not run.
void TFormTasks::Schedule()
{
    const std::shared_ptr<TKSTask> project = SelectedIsProject() ? ProjectToChange() : App().ActiveTask();
    if (!project || project->IsRunning() || Busy())
        return;
    TdlgSchedule dialog(this);
    dialog.SetSchedule(project->Schedule, project->NextRun);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (project->IsRunning() || HoldsRunning(Q(project->FileName)) || Busy())
        return Warn(QCoreApplication::translate("ks::EngineTexts", kEditRunningProjectHint));
    try {
        ApplyScheduleCommand(*project, dialog.ScheduleText(), dialog.NextRun());
        if (App().SelectedTask() && App().SelectedTask()->FileName == project->FileName)
            App().SelectTask(project->FileName);
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
    }
    OnProjectChanged();
}

void TFormTasks::SetStartPage()
{
    const std::shared_ptr<TKSTask> project = ProjectToChange();
    if (!project || Busy())
        return;
    TdlgProjectStartPage dialog(*project, this);
    dialog.exec();
    OnProjectChanged();
}

} // namespace ks
