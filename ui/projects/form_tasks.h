// ui/projects/form_tasks.h — TFormTasks, the projects view: the projects folder
// as a tree in the side bar (TProjectsModel), its commands (alTasks, owned
// here, see tasks_actions.h) and its context menu. The main window hosts it:
//
//   auto* view = new TFormTasks(window->Engine(), sideBarPage);
//   view->ConnectBridge(window->Bridge());          // runs and project news
//   projectMenu->addAction(view->Actions().actTasksRun);
//   connect(view, &TFormTasks::browseOffline, window, &Window::OpenLocalPage);
//   connect(view, &TFormTasks::openInBrowser, window, &Window::OpenInBrowser);
//   view->SetBrowserAddress(address);               // whenever the browser moves
//
// Selecting a node remembers it (LastTask, LastCategory) and makes its
// project the selected one (and the active one while nothing runs). Until
// the view is first shown selection changes are ignored; on first show the
// last node is selected again.
//
// Nothing the view does moves or deletes the running project or a folder
// holding it: those commands are disabled with a hint while it runs, and
// checked again after every dialog, since a run may start meanwhile.
// Deleting goes to the trash, and a site folder only goes when it is the
// project's own (engine/app/project_delete.h). Crawled files are never opened
// with the desktop's generic opener: the offline copy opens in the program's
// own browser (browseOffline); only http and https addresses go to the
// user's default browser.
#pragma once

#include "ui/projects/project_editor.h"
#include "ui/projects/tasks_actions.h"
#include "ui/projects/tasks_command_states.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class QMenu;
class QModelIndex;
class QTreeView;

namespace ks {

class TEngineBridge;
class TKSEngine;
class TKSTask;
class TProjectsModel;
class TReportBrowser;

class TFormTasks : public QWidget {
    Q_OBJECT

public:
    explicit TFormTasks(TKSEngine& engine, QWidget* parent = nullptr);
    ~TFormTasks() override;

    // --- for the host ---
    const TTasksActions& Actions() const { return m_actions; }
    QMenu* ContextMenu() const { return m_contextMenu; }
    QTreeView* Tree() const { return m_tree; }
    TProjectsModel* Model() const { return m_model; }

    // The editor NewProject, ImportProject and EditProject show; not owned.
    void SetProjectEditor(TProjectEditor* editor) { m_editor = editor; }
    // The address the host's browser shows (and its address box holds).
    void SetBrowserAddress(const QString& address) { m_browserAddress = address; }
    QString BrowserAddress() const { return m_browserAddress; }
    // The project that runs now (its node bold, green on yellow); empty
    // when none.
    void SetRunningProject(const QString& path);
    // Runs, stops and project news of the engine reach the view.
    void ConnectBridge(TEngineBridge& bridge);

    // --- the view's operations ---
    QString SelectedPath() const;
    bool SelectedIsProject() const;
    // Reads the tree again and selects path (after new, import, rename).
    void SelectPath(const QString& path);
    void UpdateCommands();
    // A new project for these start addresses; true when one was made.
    bool NewProject(const QStringList& addresses);
    // A copy of the project file at path as a new project of the current
    // category, confirmed in the editor; true when it was saved (and is
    // selected). A file that cannot be read is told.
    bool ImportProject(const QString& path);
    // The selected project in the editor, with addresses to add.
    bool EditProject(const QStringList& addresses);
    // Reads the tree again, keeping the opened folders and the selection.
    void RefreshTree();

public slots:
    // The active or selected project changed: marks and commands follow.
    void OnProjectChanged();

signals:
    void projectSelected(const QString& path);
    // The local file of a project's start page, for the program's browser.
    void browseOffline(const QString& localFile);
    // A page for the program's browser: a report viewer page, an address.
    void openInBrowser(const QString& address);
    // A double click: the navigation pane's Pages page.
    void pagesPageRequested();
    // Properties while no project editor is installed.
    void editProjectRequested(const QString& path, const QStringList& addresses);
    void statusMessage(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TReportLink;
    // Where reports are shown: the host's browser, through openInBrowser.
    TReportBrowser& ReportBrowser();

    // form_tasks.cpp: the tree and the selection
    void BuildTree();
    void BuildContextMenu();
    void ConnectActions();
    void ConnectManageActions();
    void ConnectOpenActions();
    void ConnectRunActions();
    void ApplyStates(const TTasksCommandStates& states);
    void SelectionChanged(const QModelIndex& current);
    void ReloadAndSelect(const QString& path);
    QStringList ExpandedFolders(const QModelIndex& parent) const;
    QModelIndex NearestNode(const QString& path) const;
    void ShowContextMenu(const QPoint& position);
    void RefreshMarks();
    QString RunningFile() const;
    bool Busy() const;
    bool HoldsRunning(const QString& path) const;
    TTasksSelection CurrentSelection(std::shared_ptr<TKSTask>& keep) const;
    // The selected project: the active one when it has the path, else the
    // selected slot or a fresh load; null for a folder.
    std::shared_ptr<TKSTask> SelectedProject() const;
    // The selected project to change and save: the active object when it is
    // the active project, otherwise loaded afresh. Null, with a message, when
    // it runs.
    std::shared_ptr<TKSTask> ProjectToChange();
    void Warn(const QString& text);

    // form_tasks_manage.cpp: new, import, edit, folders, rename, delete
    bool NewProjectWithoutEditor(const QStringList& addresses);
    void NewFolder();
    bool RenameNode(const QString& path, const QString& text);
    void DeleteSelected();
    bool DeleteProjectFile(const QString& path);
    void DeleteCategory(const QString& folder);
    void ReportTrashFailures(const std::vector<std::string>& failed);

    // form_tasks_open.cpp: browse, open, reports, exports, relink
    void BrowseOffline();
    void BrowseOnline();
    void OpenFolder(const QString& folder);
    void OpenStartPage();
    void ShowSummary(bool force);
    void ShowReport(const QString& show);
    void ExportHtmlHelp();
    void OpenHtmlHelp();
    void ExportZip();
    void Relink();

    // form_tasks_run.cpp: run commands, schedule, start page
    void RunSelected(bool restart);
    void RunEngineCommand(bool (TKSEngine::*command)());
    void Schedule();
    void SetStartPage();

    TKSEngine& m_engine;
    TTasksActions m_actions;
    TProjectsModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QMenu* m_contextMenu = nullptr;
    TProjectEditor* m_editor = nullptr;
    std::unique_ptr<TReportLink> m_reportLink;
    QString m_browserAddress;
    QString m_runningPath;
    bool m_suppressSelection = true; // until first shown
    bool m_reading = false; // the tree is being read again
    bool m_busy = false; // a pass or export of the view runs
};

} // namespace ks
