// ui/projects/tasks_actions.h — alTasks, the projects view's commands as
// QActions: object name, caption, hint (status tip and tool tip) and
// shortcut. The view owns them and sets their enabled state, captions and
// hints in UpdateCommands; a host window puts the same actions into its
// menus and toolbars.
//
//   TTasksActions actions = CreateTasksActions(view);
//   menu->addAction(actions.actTasksRun);      // "运行", Ctrl+R
//   actions.All()                              // every action, in table order
#pragma once

#include <QList>

class QAction;
class QObject;

namespace ks {

struct TTasksActions {
    QAction* actTasksBrowseOffline = nullptr;
    QAction* actTasksBrowseOnline = nullptr;
    QAction* actProjectOpenSaveToFolder = nullptr;
    QAction* actProjectSummary = nullptr;
    QAction* actTasksPagesReport = nullptr;
    QAction* actTasksMediaReport = nullptr;
    QAction* actTasksErrorReport = nullptr;
    QAction* actProjectNew = nullptr;
    QAction* actProjectNewFolder = nullptr;
    QAction* actTasksRun = nullptr;
    QAction* actTasksPause = nullptr;
    QAction* actTasksRestart = nullptr;
    QAction* actTasksSmartUpdate = nullptr;
    QAction* actTasksSmartRecovery = nullptr;
    QAction* actTasksSchedule = nullptr;
    QAction* actProjectProperties = nullptr;
    QAction* actProjectDelete = nullptr;
    QAction* actTasksRename = nullptr;
    QAction* actProjectsRefresh = nullptr;
    QAction* actProjectHTMLHelpCreate = nullptr;
    QAction* actProjectHTMLHelpOpen = nullptr;
    QAction* actProjectZip = nullptr;
    QAction* actProjectOpenProjectFolder = nullptr;
    QAction* actProjectOpenStartPage = nullptr;
    QAction* actProjectSetStartPage = nullptr;
    QAction* actProjectRelink = nullptr;

    QList<QAction*> All() const;
};

// The actions, children of owner, every one disabled until the first
// UpdateCommands.
TTasksActions CreateTasksActions(QObject* owner);

// A caption as a hint: without its "(&X)" accelerator and trailing dots.
QString HintOfCaption(const QString& caption);

} // namespace ks
