/*
 * Shows the projects folder as a tree of category folders and project files, and drives the
 * project commands for it. The selection is the hub. SelectionChanged stores it as the last task
 * and category, selects the task in the app context, refreshes the active, running and listed
 * marks and emits projectSelected. UpdateCommands then builds a TTasksSelection and applies each
 * action's enabled state, caption and hint. Engine-bridge signals keep the running project and the
 * marks current. ReloadAndSelect reads the tree again with m_reading set, so the selection handler
 * stays quiet until the chosen path is selected once more.
 */
#include "ui/projects/form_tasks.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "outputs/reports/report_browser.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/common/ui_texts.h"
#include "ui/projects/projects_model.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace ks {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The path is cleaned so that the prefix test in SelectionChanged and the category path built in
// showEvent compare against a root with no trailing separator.
QString ProjectsRoot()
{
    return QDir::cleanPath(Q(App().ProjectsFolder()));
}

} // namespace

// Reports open in the host's browser; where it is comes from the host.
class TFormTasks::TReportLink : public TReportBrowser {
public:
    // Holds a reference to the view, which owns this object through m_reportLink and so outlives
    // it.
    explicit TReportLink(TFormTasks& view)
        : m_view(view)
    {
    }
    QString CurrentLocation() const override { return m_view.m_browserAddress; }
    // The address is stored before the signal, so CurrentLocation already returns it to any code
    // that openInBrowser runs.
    void Navigate(const QString& url) override
    {
        m_view.m_browserAddress = url;
        emit m_view.openInBrowser(url);
    }

private:
    TFormTasks& m_view;
};

// m_actions is built in the initializer list because BuildTree and BuildContextMenu use its
// actions; RefreshMarks and UpdateCommands need the model that BuildTree creates.
TFormTasks::TFormTasks(TKSEngine& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_actions(CreateTasksActions(this))
    , m_reportLink(std::make_unique<TReportLink>(*this))
{
    setObjectName(QStringLiteral("FormTasks"));
    BuildTree();
    BuildContextMenu();
    ConnectActions();
    RefreshMarks();
    UpdateCommands();
}

// Defaulted here, where TReportLink is a complete type, so the unique_ptr can destroy it.
TFormTasks::~TFormTasks() = default;

TReportBrowser& TFormTasks::ReportBrowser()
{
    return *m_reportLink;
}

void TFormTasks::BuildTree()
{
    m_model = new TProjectsModel(this);
    m_model->SetRootFolder(ProjectsRoot());
    // A rename through the model goes to RenameNode with the node's path and the new text.
    m_model->SetRenameHandler([this](const QString& path, const QString& text) { return RenameNode(path, text); });
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvTasks"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Renaming only through its command; no drag and drop: a project file
    // must never move without its queue file.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Delete is added only to the tree, so its shortcut acts only while the tree has focus;
    // ConnectActions adds every other action to the whole view.
    m_tree->addAction(m_actions.actProjectDelete);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { SelectionChanged(current); });
    connect(m_tree, &QTreeView::customContextMenuRequested, this, &TFormTasks::ShowContextMenu);
    // For a folder the handler does nothing more. For a project it asks for the pages panel and
    // shows the project's summary.
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!m_model->IsProject(index))
            return;
        emit pagesPageRequested();
        ShowSummary(false);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
}

void TFormTasks::BuildContextMenu()
{
    const TTasksActions& a = m_actions;
    m_contextMenu = new QMenu(this);
    QMenu* create = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "新建"), "ks::TFormTasks");
    create->addActions({ a.actProjectNew });
    create->addSeparator();
    create->addAction(a.actProjectNewFolder);
    QMenu* download = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "下载"), "ks::TFormTasks");
    download->addActions({ a.actTasksRun, a.actTasksPause, a.actTasksRestart });
    download->addSeparator();
    download->addActions({ a.actTasksSmartRecovery, a.actTasksSmartUpdate });
    download->addSeparator();
    download->addAction(a.actTasksSchedule);
    m_contextMenu->addSeparator();
    QMenu* open = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "打开"), "ks::TFormTasks");
    open->addAction(a.actProjectOpenStartPage);
    open->addSeparator();
    open->addActions({ a.actProjectOpenSaveToFolder, a.actProjectOpenProjectFolder });
    QMenu* exports = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "导出"), "ks::TFormTasks");
    exports->addActions({ a.actProjectHTMLHelpCreate, a.actProjectHTMLHelpOpen });
    exports->addSeparator();
    exports->addAction(a.actProjectZip);
    QMenu* tools = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "工具"), "ks::TFormTasks");
    tools->addActions({ a.actProjectSetStartPage, a.actProjectRelink });
    m_contextMenu->addSeparator();
    m_contextMenu->addActions({ a.actProjectDelete, a.actTasksRename, a.actProjectsRefresh });
    m_contextMenu->addSeparator();
    QMenu* browse = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "浏览"), "ks::TFormTasks");
    browse->addActions({ a.actTasksBrowseOffline, a.actTasksBrowseOnline });
    QMenu* reports = Kept(
        m_contextMenu->addMenu(QString()), "title", QT_TRANSLATE_NOOP("ks::TFormTasks", "报告"), "ks::TFormTasks");
    reports->addAction(a.actProjectSummary);
    reports->addSeparator();
    reports->addActions({ a.actTasksPagesReport, a.actTasksMediaReport, a.actTasksErrorReport });
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(a.actProjectProperties);
    // The project folder is offered here only while Ctrl is held; the
    // host's menus keep it.
    connect(
        m_contextMenu, &QMenu::aboutToHide, this, [this] { m_actions.actProjectOpenProjectFolder->setVisible(true); });
}

// A right-click on a node selects it first, so the commands are updated for the node the menu acts
// on; a click on empty space keeps the current selection.
void TFormTasks::ShowContextMenu(const QPoint& position)
{
    const QModelIndex index = m_tree->indexAt(position);
    if (index.isValid())
        m_tree->setCurrentIndex(index);
    UpdateCommands();
    m_actions.actProjectOpenProjectFolder->setVisible(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    m_contextMenu->popup(m_tree->viewport()->mapToGlobal(position));
}

void TFormTasks::ConnectActions()
{
    // Shortcuts work wherever the view's window has the focus.
    for (QAction* action : m_actions.All())
        if (action != m_actions.actProjectDelete)
            addAction(action);
    ConnectManageActions();
    ConnectOpenActions();
    ConnectRunActions();
}

// The bool of runStarted is ignored; only the project file is kept.
void TFormTasks::ConnectBridge(TEngineBridge& bridge)
{
    connect(&bridge, &TEngineBridge::projectChanged, this, &TFormTasks::OnProjectChanged);
    connect(&bridge, &TEngineBridge::runStarted, this,
        [this](const QString& projectFile, bool) { SetRunningProject(projectFile); });
    connect(&bridge, &TEngineBridge::runStopping, this, &TFormTasks::UpdateCommands);
    // The run's end is told while the engine is still inside its stop: the
    // commands are looked at again once that call has returned.
    connect(&bridge, &TEngineBridge::runFinished, this, [this] {
        SetRunningProject({});
        QTimer::singleShot(0, this, &TFormTasks::UpdateCommands);
    });
}

// While m_suppressSelection is set, the first show restores the last selection, then clears the
// flag so this runs only once. Selection changes are ignored until then.
void TFormTasks::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_suppressSelection)
        return;
    m_suppressSelection = false;
    const QString lastTask = Q(App().LastTask());
    const QString category = Q(App().LastCategory());
    QModelIndex index = m_model->IndexOfPath(lastTask);
    // A last task that is gone from disk or from the tree falls back to its category folder: root
    // "/p" and category "news" give "/p/news".
    if (!index.isValid() || !QFileInfo::exists(lastTask))
        index = m_model->IndexOfPath(ProjectsRoot() + QLatin1Char('/') + category);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
}

QString TFormTasks::SelectedPath() const
{
    return m_model->PathOf(m_tree->currentIndex());
}

bool TFormTasks::SelectedIsProject() const
{
    return m_model->IsProject(m_tree->currentIndex());
}

// The selection is remembered, and its project becomes the selected one
// (and the active one while nothing runs).
void TFormTasks::SelectionChanged(const QModelIndex& current)
{
    // Ignored while the tree is read again, before the first show has restored the selection, and
    // when the selection is cleared.
    if (m_suppressSelection || m_reading || !current.isValid())
        return;
    const QString path = m_model->PathOf(current);
    const std::string file = path.toStdString();
    App().SetLastTask(file);
    // A project's category is the folder that holds it; a folder node is its own category.
    const QString folder = m_model->IsProject(current) ? QFileInfo(path).path() : path;
    const QString root = ProjectsRoot();
    // Only paths under the root set a category: "/p/news/a.ksp" under "/p" gives "news", and the
    // root itself gives an empty one. A path outside the root leaves the last category as it was.
    if (folder == root || folder.startsWith(root + QLatin1Char('/')))
        App().SetLastCategory(folder.mid(root.size() + 1).toStdString());
    App().SelectTask(file);
    RefreshMarks();
    emit projectSelected(path);
    UpdateCommands();
}

void TFormTasks::SelectPath(const QString& path)
{
    ReloadAndSelect(path);
}

void TFormTasks::RefreshTree()
{
    ReloadAndSelect(SelectedPath());
}

// Lists the expanded folders under parent depth-first, each followed by the expanded folders
// inside it; collapsed folders are not entered.
QStringList TFormTasks::ExpandedFolders(const QModelIndex& parent) const
{
    QStringList expanded;
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex child = m_model->index(row, 0, parent);
        if (m_tree->isExpanded(child))
            expanded << m_model->PathOf(child) << ExpandedFolders(child);
    }
    return expanded;
}

// path, or when it is gone the nearest folder above it.
QModelIndex TFormTasks::NearestNode(const QString& path) const
{
    QModelIndex index = m_model->IndexOfPath(path);
    // Climbs one parent at a time while the path is longer than the model's root folder. A removed
    // "/p/news/a.ksp" yields "/p/news" if that folder is still in the tree; otherwise the loop
    // ends at the root, invalid if even that is missing.
    for (QString above = path; !index.isValid() && above.size() > m_model->RootFolder().size();) {
        above = QFileInfo(above).path();
        index = m_model->IndexOfPath(above);
    }
    return index;
}

// The tree read again without drawing in between; the opened folders stay
// open and path is selected (and its selection change runs).
void TFormTasks::ReloadAndSelect(const QString& path)
{
    const QStringList expanded = ExpandedFolders({});
    // Updates stay off until the end, so the reloaded tree is not drawn before its folders are
    // expanded again.
    m_tree->setUpdatesEnabled(false);
    // m_reading keeps SelectionChanged quiet through Reload and the re-expansion; setting the
    // current index below is what lets it run.
    m_reading = true;
    m_model->Reload();
    for (const QString& folder : expanded)
        m_tree->setExpanded(m_model->IndexOfPath(folder), true);
    m_reading = false;
    const QModelIndex index = NearestNode(path);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    } else {
        // With nothing to select, no selection change runs, so the commands are updated here
        // instead.
        UpdateCommands();
    }
    m_tree->setUpdatesEnabled(true);
}

void TFormTasks::SetRunningProject(const QString& path)
{
    m_runningPath = path;
    RefreshMarks();
    UpdateCommands();
}

void TFormTasks::OnProjectChanged()
{
    RefreshMarks();
    UpdateCommands();
}

QString TFormTasks::RunningFile() const
{
    // The project the bridge reported as started comes first; otherwise the engine-side running
    // project file is used.
    if (!m_runningPath.isEmpty())
        return m_runningPath;
    return Q(ks::RunningProjectFile());
}

bool TFormTasks::Busy() const
{
    // Busy while the view's own flag is set or the engine is stopping.
    return m_busy || m_engine.Stopping();
}

// The running project's files, or those of the project whose stop (and
// passes) are under way.
bool TFormTasks::HoldsRunning(const QString& path) const
{
    const std::string node = path.toStdString();
    // A node counts when PathHoldsFile finds the running file in it; while busy, the active task's
    // file counts as well.
    if (PathHoldsFile(node, RunningFile().toStdString()))
        return true;
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    return Busy() && active && PathHoldsFile(node, active->FileName);
}

void TFormTasks::RefreshMarks()
{
    TProjectMarks marks;
    // The model gets the marks as a whole: the active task's file, the running file, and every
    // project in the app's active projects list.
    if (const std::shared_ptr<TKSTask> active = App().ActiveTask())
        marks.active = Q(active->FileName);
    marks.running = RunningFile();
    for (const std::string& listed : App().ActiveProjects())
        marks.listed.insert(Q(listed));
    m_model->SetProjectMarks(marks);
}

std::shared_ptr<TKSTask> TFormTasks::SelectedProject() const
{
    if (!SelectedIsProject())
        return nullptr;
    const std::string path = SelectedPath().toStdString();
    // The active task, and then the selected task, are reused when they are the selected file, so
    // commands see the same instance the app holds. Otherwise the file is loaded again, and a
    // failed load gives null.
    if (std::shared_ptr<TKSTask> active = App().ActiveTask(); active && active->FileName == path)
        return active;
    if (std::shared_ptr<TKSTask> selected = App().SelectedTask(); selected && selected->FileName == path)
        return selected;
    return std::shared_ptr<TKSTask>(TKSTask::LoadProject(path));
}

std::shared_ptr<TKSTask> TFormTasks::ProjectToChange()
{
    const QString path = SelectedPath();
    if (!SelectedIsProject())
        return nullptr;
    // Refused with a warning when the node holds the running project, or holds the active one
    // while busy.
    if (HoldsRunning(path)) {
        Warn(QCoreApplication::translate("ks::EngineTexts", kEditRunningProjectHint));
        return nullptr;
    }
    const std::string file = path.toStdString();
    // The active instance is returned, so changes reach the object the app holds rather than a
    // fresh load from disk.
    if (std::shared_ptr<TKSTask> active = App().ActiveTask(); active && active->FileName == file)
        return active;
    return std::shared_ptr<TKSTask>(TKSTask::LoadProject(file));
}

// keep holds the selected project, so the raw pointers in the returned selection stay valid for as
// long as the caller keeps it.
TTasksSelection TFormTasks::CurrentSelection(std::shared_ptr<TKSTask>& keep) const
{
    TTasksSelection s;
    s.path = SelectedPath();
    s.isProject = SelectedIsProject();
    keep = SelectedProject();
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    s.project = keep.get();
    s.active = active.get();
    // True only when the selected project is the active task's very instance, not merely the same
    // file.
    s.isActive = keep && keep == active;
    s.holdsRunning = !s.path.isEmpty() && HoldsRunning(s.path);
    s.stopping = Busy();
    // The Start.desktop launcher is looked for in the project's destination folder.
    s.startLauncherExists = keep && FileExists(IncludeTrailingSlash(keep->Destination) + "Start.desktop");
    return s;
}

void TFormTasks::UpdateCommands()
{
    std::shared_ptr<TKSTask> project;
    // project keeps the selected task alive for the whole call, so the pointers inside selection
    // stay valid.
    const TTasksSelection selection = CurrentSelection(project);
    ApplyStates(TasksCommandStates(selection));
    // A summary on show follows the selection.
    if (project && m_browserAddress.contains(QStringLiteral("project_summary.htm")) && !Busy())
        ShowSummary(false);
}

// Each action looks up its state by its object name. A given caption replaces the action's text.
// When no hint is given, the hint derived from the current caption is used for both the status tip
// and the tooltip.
void TFormTasks::ApplyStates(const TTasksCommandStates& states)
{
    for (QAction* action : m_actions.All()) {
        const TTasksCommandState state = states.value(action->objectName());
        action->setEnabled(state.enabled);
        if (!state.caption.isEmpty())
            action->setText(state.caption);
        const QString hint = state.hint.isEmpty() ? HintOfCaption(action->text()) : state.hint;
        action->setStatusTip(hint);
        action->setToolTip(hint);
    }
}

void TFormTasks::Warn(const QString& text)
{
    // A modal warning parented to the view, with a fixed window title.
    QMessageBox::warning(this, QStringLiteral("Kestrow"), text);
}

} // namespace ks
