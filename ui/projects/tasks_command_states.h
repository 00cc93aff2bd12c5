// ui/projects/tasks_command_states.h — which of the projects view's commands
// can run for the node the tree selects, with the captions and hints that
// change: plain data in, plain data out, so the rules read in one place.
//
//   TTasksSelection s;
//   s.path = ".../General/site.kprj";  s.isProject = true;
//   s.project = App().SelectedTask().get();  s.active = App().ActiveTask().get();
//   TTasksCommandStates states = TasksCommandStates(s);
//   states["actProjectDelete"].enabled      // false while site runs, with kRunningProjectHint
//
// The run commands act on the selected project. While another project runs
// (the only time the selection is not the active project), Run and Restart
// put the selected one on the list to run after it; Pause, Smart recovery
// and Smart update, which start a run at once, wait.
#pragma once

#include "engine/app/running_project.h"

#include <QHash>
#include <QString>

namespace ks {

class TKSTask;

struct TTasksSelection {
    QString path; // the selected node; empty when none
    bool isProject = false; // the node is a project file
    // The selected project (the active one when it has the path); null for
    // a folder or a file that does not load.
    const TKSTask* project = nullptr;
    const TKSTask* active = nullptr;
    bool isActive = false; // project is the active project
    // The node is the project that runs (or whose stop is under way), or a
    // folder holding it.
    bool holdsRunning = false;
    bool stopping = false; // a stop and its passes are under way
    bool startLauncherExists = false; // the project's Start.desktop
};

struct TTasksCommandState {
    bool enabled = false;
    QString caption; // empty: the action's own
    QString hint; // empty: the action's own
};

// By action object name, for every action of TTasksActions.
using TTasksCommandStates = QHash<QString, TTasksCommandState>;

TTasksCommandStates TasksCommandStates(const TTasksSelection& selection);

} // namespace ks
