/*
 * Works out, from a plain description of the tree's selection, whether each command of the
 * projects view is enabled and which caption and hint it shows. TasksCommandStates first derives a
 * few flags from the selection: a loaded project, one that has reports, one in use by a run, and
 * one that may be edited. It then fills the map by action object name. AddRunCommands takes the
 * engine's run command states for the target project and narrows them, and AddExportCommands does
 * the same for the export commands. Engine texts are translated under the ks::EngineTexts context
 * before they reach the map.
 */
#include "ui/projects/tasks_command_states.h"

#include "engine/app/project_rename.h"
#include "engine/project/project.h"
#include "engine/run/run_commands.h"
#include "outputs/export/export_commands.h"

#include <QCoreApplication>

namespace ks {

namespace {

// Builds a state with the action's own caption. The hint is kept only when the command is
// disabled, so On(true, hint) gives an empty hint and the action keeps its own.
TTasksCommandState On(bool enabled, const QString& hint = {})
{
    return { enabled, {}, enabled ? QString() : hint };
}

// An empty caption or hint stays empty rather than being passed to translate, and the view reads
// that as the action's own text.
TTasksCommandState FromEngine(const TCommandState& state)
{
    // The engine words its run commands, marked for translation there.
    const auto shown = [](const std::string& text) {
        return text.empty() ? QString() : QCoreApplication::translate("ks::EngineTexts", text.c_str());
    };
    return { state.enabled, shown(state.caption), shown(state.hint) };
}

// The target is the selected project when a project node other than the active one is selected,
// otherwise the active project, which may be null. RunCommandStates gives the engine's states for
// it before the narrowing below.
void AddRunCommands(const TTasksSelection& s, bool project, TTasksCommandStates& states)
{
    // The selected project, or the active one when no other project is selected.
    const TKSTask* target = project && !s.isActive ? s.project : s.active;
    TRunCommandStates run = RunCommandStates(target);
    // Pause, Smart recovery and Smart update stay available only when the target is the active
    // project. For any other selection they are disabled, whatever the engine says.
    if (target != s.active) {
        run.pause.enabled = false;
        run.smartRecovery.enabled = false;
        run.smartUpdate.enabled = false;
    }
    // A project that runs (or has just completed) keeps its schedule until
    // it stopped: the dialog would save its file under the run.
    if (target && target->IsRunning())
        run.schedule.enabled = false;
    // While a stop is under way, all six run commands are disabled, Schedule included. The
    // engine's captions and hints are still passed on.
    if (s.stopping)
        for (TCommandState* state :
            { &run.run, &run.pause, &run.restart, &run.smartRecovery, &run.smartUpdate, &run.schedule })
            state->enabled = false;
    states[QStringLiteral("actTasksRun")] = FromEngine(run.run);
    states[QStringLiteral("actTasksPause")] = FromEngine(run.pause);
    states[QStringLiteral("actTasksRestart")] = FromEngine(run.restart);
    states[QStringLiteral("actTasksSmartRecovery")] = FromEngine(run.smartRecovery);
    states[QStringLiteral("actTasksSmartUpdate")] = FromEngine(run.smartUpdate);
    states[QStringLiteral("actTasksSchedule")] = FromEngine(run.schedule);
}

// ExportCommandStates is given the selected project only when one is loaded, and the active
// project in every case. HTML help creation and zipping are also blocked during a stop.
void AddExportCommands(const TTasksSelection& s, bool project, TTasksCommandStates& states)
{
    const TExportCommandStates exports = ExportCommandStates(project ? s.project : nullptr, s.active);
    states[QStringLiteral("actProjectHTMLHelpCreate")] = On(exports.htmlHelpCreateEnabled && !s.stopping);
    states[QStringLiteral("actProjectZip")] = On(exports.zipEnabled && !s.stopping);
    // Unlike On, this keeps the engine's hint whether or not opening the HTML help is enabled.
    states[QStringLiteral("actProjectHTMLHelpOpen")]
        = { exports.htmlHelpOpenEnabled, {}, QString::fromStdString(exports.htmlHelpOpenHint) };
}

} // namespace

// Example: a project file that loads, is not a page-saver project, does not run, and has no stop
// under way gives project, reports and editable all true and inUse false. Properties and Set start
// page are then enabled with no hint.
TTasksCommandStates TasksCommandStates(const TTasksSelection& s)
{
    const bool project = s.isProject && s.project != nullptr;
    const bool reports = project && !s.project->IsPageSaverProject;
    // The project's file is written by its run: nothing else may save it.
    const bool inUse = project && (s.project->IsRunning() || (s.isActive && s.stopping));
    const bool editable = reports && !inUse && !s.stopping;
    // The running hint is used only by Delete and Rename. editHint is empty unless the project is
    // in use, so a folder or page-saver selection shows the action's own hint.
    const QString runningHint = QCoreApplication::translate("ks::EngineTexts", kRunningProjectHint);
    const QString editHint
        = inUse ? QCoreApplication::translate("ks::EngineTexts", kEditRunningProjectHint) : QString();

    TTasksCommandStates states;
    for (const char* name : { "actTasksBrowseOffline", "actTasksBrowseOnline", "actProjectOpenSaveToFolder",
             "actProjectOpenProjectFolder" })
        states[QString::fromLatin1(name)] = On(project);
    for (const char* name :
        { "actProjectSummary", "actTasksPagesReport", "actTasksMediaReport", "actTasksErrorReport" })
        states[QString::fromLatin1(name)] = On(reports);
    states[QStringLiteral("actProjectNew")] = On(true);
    // A new folder is offered whenever the node is not a project file, including when nothing is
    // selected.
    states[QStringLiteral("actProjectNewFolder")] = On(!s.isProject);
    states[QStringLiteral("actProjectsRefresh")] = On(true);
    states[QStringLiteral("actProjectProperties")] = On(editable, editHint);
    states[QStringLiteral("actProjectSetStartPage")] = On(editable, editHint);
    // Delete and Rename accept any selected node, a folder too. They are refused, with the running
    // hint, when the node is or holds the running project.
    const bool removable = !s.path.isEmpty() && !s.holdsRunning;
    states[QStringLiteral("actProjectDelete")] = On(removable, s.holdsRunning ? runningHint : QString());
    states[QStringLiteral("actTasksRename")] = On(removable, s.holdsRunning ? runningHint : QString());
    states[QStringLiteral("actProjectOpenStartPage")] = On(project && s.startLauncherExists);
    // Relink looks only at the active project and the stop flag, not at the selection.
    states[QStringLiteral("actProjectRelink")]
        = On(s.active && !s.active->IsRunning() && !s.active->IsPageSaverProject && !s.stopping);
    AddRunCommands(s, project, states);
    AddExportCommands(s, project, states);
    return states;
}

} // namespace ks
