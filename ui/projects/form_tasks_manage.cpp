// The projects view's project management: new, import, properties, new
// folder, rename, delete.
#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/new_project.h"
#include "engine/app/project_delete.h"
#include "engine/app/project_import.h"
#include "engine/app/project_rename.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "ui/browser/copy_scheme.h"
#include "ui/common/ui_texts.h"
#include "ui/dialogs/delete_project_dialog.h"
#include "ui/projects/form_tasks.h"
#include "ui/projects/projects_model.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

namespace ks {

namespace {

// Converts engine strings to QString through Qt's std::string conversion; the open commands' file
// keeps its own copy of the same helper.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsWebAddress(const QString& address)
{
    return address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// The project file's own reading, also for a ".KPRJ" file the engine's
// loader leaves alone: what the delete dialog names and shows.
std::unique_ptr<TKSTask> ReadProjectForDelete(const std::string& path)
{
    auto task = std::make_unique<TKSTask>();
    task->FileName = path;
    task->ReadProjectFile();
    return task;
}

} // namespace

// Wires the management commands to this view; rename, delete and properties act on whatever node
// is current when they are triggered.
void TFormTasks::ConnectManageActions()
{
    const TTasksActions& a = m_actions;
    connect(a.actProjectNew, &QAction::triggered, this, [this] {
        // When the browser shows a stored local page or nothing at all, the project starts with no
        // address; otherwise the browser's current address becomes its single start address.
        const bool local = IsStoredPageAddress(m_browserAddress);
        NewProject(local || m_browserAddress.isEmpty() ? QStringList() : QStringList { m_browserAddress });
    });
    connect(a.actProjectProperties, &QAction::triggered, this, [this] { EditProject({}); });
    connect(a.actProjectNewFolder, &QAction::triggered, this, &TFormTasks::NewFolder);
    connect(a.actTasksRename, &QAction::triggered, this, [this] {
        // The running check is repeated here because a run may have started after the command
        // states were last applied; a folder holding the running project can't be renamed either.
        if (m_tree->currentIndex().isValid() && !HoldsRunning(SelectedPath()))
            m_tree->edit(m_tree->currentIndex());
    });
    connect(a.actProjectDelete, &QAction::triggered, this, &TFormTasks::DeleteSelected);
    connect(a.actProjectsRefresh, &QAction::triggered, this, &TFormTasks::RefreshTree);
}

bool TFormTasks::NewProject(const QStringList& addresses)
{
    // With no editor installed, the template path below makes and saves the project without
    // showing a form.
    if (!m_editor)
        return NewProjectWithoutEditor(addresses);
    TKSTask task;
    if (addresses.size() == 1)
        task.URL = addresses.front().toStdString();
    else
        for (const QString& address : addresses)
            task.URLs.push_back(address.toStdString());
    const std::string category = App().LastCategory();
    // The name is only the extension inside the category folder: category "news" gives
    // ProjectsFolder() + "news/" + the extension, and no category puts it straight in the projects
    // folder. SelectPath later uses whatever FileName the editor leaves.
    task.FileName
        = App().ProjectsFolder() + (category.empty() ? std::string() : category + "/") + std::string(kProjectFileExt);
    task.Destination = App().MyWebsitesFolder();
    const TProjectEditResult result = m_editor->Edit(task, { TProjectEditMode::NewProject, {} }, this);
    // Only a confirmed edit is selected; SelectPath reads the tree again so the new file gets a
    // node.
    if (result.confirmed)
        SelectPath(Q(task.FileName));
    return result.confirmed;
}

// Until the project editor is there: the default template, with the start
// address asked for when none was given.
bool TFormTasks::NewProjectWithoutEditor(const QStringList& addresses)
{
    QString address = addresses.isEmpty() ? QString() : addresses.front();
    // Only the first address is looked at; a non-web one, or none, is shown in the prompt for the
    // user to correct.
    if (!IsWebAddress(address)) {
        bool ok = false;
        const QString label = tr("网址:");
        address = QInputDialog::getText(
            this, ProjectEditCaption(TProjectEditMode::NewProject), label, QLineEdit::Normal, address, &ok);
        // Cancelling, or entering only blanks, makes nothing.
        if (!ok || address.trimmed().isEmpty())
            return false;
    }
    TNewProjectOptions options;
    options.address = address.trimmed().toStdString();
    TNewProject made = MakeNewProject(options);
    if (made.error != TNewProjectError::None) {
        Warn(EngineText(made.message));
        return false;
    }
    // With several addresses every one, the first included, is appended to URLs after the
    // template's; a single address reaches the project only through options.address.
    if (addresses.size() > 1)
        for (const QString& further : addresses)
            made.task->URLs.push_back(further.toStdString());
    try {
        // A failed save is reported and nothing is selected, so the tree is not read again.
        made.task->SaveProject();
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
        return false;
    }
    SelectPath(Q(made.task->FileName));
    return true;
}

bool TFormTasks::ImportProject(const QString& path)
{
    std::unique_ptr<TKSTask> task;
    try {
        // Any std::exception from preparing the copy is shown as a warning; a null result means
        // the file could not be read.
        task = PrepareImportedProject(path.toStdString());
    } catch (const std::exception& error) {
        Warn(Q(error.what()));
        return false;
    }
    if (!task) {
        Warn(tr("不能读取方案文件: ") + path);
        return false;
    }
    // Without an editor this result stands as it is, and the copy is saved right below; with an
    // editor, the editor's own result says whether it confirmed and saved.
    TProjectEditResult result { true, false, false };
    if (m_editor)
        result = m_editor->Edit(*task, { TProjectEditMode::ImportedCopy, {} }, this);
    if (!result.confirmed)
        return false;
    try {
        if (!m_editor) {
            task->SaveProject();
            result.saved = true;
        }
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
        return false;
    }
    // Only a saved copy is selected and counts as success; a confirmed edit that did not save
    // returns false.
    if (result.saved)
        SelectPath(Q(task->FileName));
    return result.saved;
}

bool TFormTasks::EditProject(const QStringList& addresses)
{
    const std::shared_ptr<TKSTask> task = ProjectToChange();
    // ProjectToChange has already shown why when it returns null, for example a running project.
    if (!task)
        return false;
    const QString path = SelectedPath();
    if (!m_editor) {
        // The host edits the project itself, so nothing counts as changed here.
        emit editProjectRequested(path, addresses);
        return false;
    }
    const TProjectEditResult result = m_editor->Edit(*task, { TProjectEditMode::AddAddresses, addresses }, this);
    if (!result.confirmed)
        return false;
    // A run may have started while the editor was open: its project is not
    // replaced under it.
    if (HoldsRunning(path)) {
        Warn(QCoreApplication::translate("ks::EngineTexts", kEditRunningProjectHint));
        return false;
    }
    try {
        // Either step may throw TFileError; the active project is then neither reloaded nor
        // reselected, and false is returned.
        if (task->DownloadListCount() == 0)
            task->RebuildUrlIndex();
        task->QueueStartAddresses();
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
        return false;
    }
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    // The active project is reloaded when the edited object is the active one, or when the active
    // project has the selected path; task->FileName is used because the editor may have moved it
    // under a new name.
    if (active && (active == task || active->FileName == path.toStdString()))
        App().ReloadActiveTask(task->FileName);
    if (result.fileNameChanged)
        SelectPath(Q(task->FileName));
    PostProjectChanged();
    return true;
}

// A new category in the selected folder (the projects folder when a project
// or nothing is selected), its name edited at once.
void TFormTasks::NewFolder()
{
    const QString selected = SelectedPath();
    // A folder node receives the new category; a project node or an empty selection falls back to
    // the model's root folder.
    const QString parent = selected.isEmpty() || SelectedIsProject() ? m_model->RootFolder() : selected;
    const QString base = tr("新建文件夹");
    QString folder = parent + QLatin1Char('/') + base;
    // Yields the first free name: the base, then "base (2)", "base (3)" and so on; an existing
    // file with that name also counts as taken.
    for (int number = 2; QFileInfo::exists(folder); ++number)
        folder = parent + QLatin1Char('/') + base + QStringLiteral(" (%1)").arg(number);
    if (!QDir().mkdir(folder)) {
        Warn(tr("不能创建文件夹: ") + folder);
        return;
    }
    // SelectPath reads the tree again so the new folder has a node; its name is then opened for
    // in-place editing.
    SelectPath(folder);
    m_tree->edit(m_tree->currentIndex());
}

bool TFormTasks::RenameNode(const QString& path, const QString& text)
{
    const TRenameResult result = RenameProjectNode(path.toStdString(), text.toStdString());
    if (result.error != TRenameError::None) {
        Warn(EngineText(result.message));
        return false;
    }
    // The editor is still closing: the tree is read again after it.
    const QString renamed = Q(result.path);
    // The zero-time timer defers the reread until the in-place editor has closed; the lambda keeps
    // its own copy of the path and is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, renamed] { SelectPath(renamed); });
    return true;
}

void TFormTasks::DeleteSelected()
{
    const QString path = SelectedPath();
    if (path.isEmpty())
        return;
    if (HoldsRunning(path))
        return Warn(QCoreApplication::translate("ks::EngineTexts", kRunningProjectHint));
    if (SelectedIsProject())
        DeleteProjectFile(path);
    else
        DeleteCategory(path);
    // The tree is read again after either kind of delete, even when a dialog was cancelled.
    RefreshTree();
}

bool TFormTasks::DeleteProjectFile(const QString& path)
{
    const std::string file = path.toStdString();
    const std::unique_ptr<TKSTask> task = ReadProjectForDelete(file);
    // The engine decides whether the site folder may be offered for deletion and whether it starts
    // ticked; its reason is shown in the dialog.
    const TSiteFolderCheck check = CheckSiteFolder(file, task->Destination);
    TdlgDeleteProject dialog(this);
    dialog.setWindowTitle(
        QCoreApplication::translate("ks::EngineTexts", kDeleteProjectCaption) + Q(task->ProjectName()));
    dialog.SetFolder(QDir::cleanPath(Q(task->Destination)));
    dialog.OfferFolder(check.offered, check.preTicked, EngineText(check.reason));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A run may have started while the dialog was open.
    if (HoldsRunning(path)) {
        Warn(QCoreApplication::translate("ks::EngineTexts", kRunningProjectHint));
        return false;
    }
    std::vector<std::string> failed;
    // The project files and the site folder follow their own ticks; the failures from both are
    // gathered into one list and reported together.
    if (dialog.DeleteProject())
        failed = TrashProjectFiles(file).failed;
    if (dialog.DeleteFolder()) {
        const std::vector<std::string> folder = TrashSiteFolder(file, task->Destination).failed;
        failed.insert(failed.end(), folder.begin(), folder.end());
    }
    ReportTrashFailures(failed);
    PostProjectChanged();
    // A cancelled dialog and a project that started running also give false.
    return failed.empty();
}

// Every project of the category through its own delete dialog; the folder
// itself only when it held none.
void TFormTasks::DeleteCategory(const QString& folder)
{
    const QString name = m_model->data(m_model->IndexOfPath(folder)).toString();
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Kestrow"), tr("你确定要删除方案文件夹 '") + name + tr("' 和删除全部包含的方案吗?"));
    if (answer != QMessageBox::Yes)
        return;
    // Every project gets its own dialog, so some can be kept; the folder is trashed only when it
    // holds no project, so it remains even after all of its projects are deleted.
    const std::vector<std::string> projects = ProjectFilesBelow(folder.toStdString());
    for (const std::string& project : projects)
        DeleteProjectFile(Q(project));
    if (projects.empty())
        ReportTrashFailures(TrashCategoryFolder(folder.toStdString()).failed);
}

void TFormTasks::ReportTrashFailures(const std::vector<std::string>& failed)
{
    if (failed.empty())
        return;
    QStringList lines;
    // Each path that could not be trashed goes on its own line of a single warning.
    for (const std::string& line : failed)
        lines << Q(line);
    Warn(tr("无法移到回收站:\n") + lines.join(QLatin1Char('\n')));
}

} // namespace ks
