// The projects view's browse, open, report and export commands. Crawled
// files are never handed to the desktop's generic opener: the offline copy
// opens in the program's own browser, folders in the file manager, and the
// compiled help only when it is one.
#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/start_page.h"
#include "engine/run/destination_lock.h"
#include "engine/run/post_run_passes.h"
#include "outputs/export/help_export.h"
#include "outputs/export/zip_export.h"
#include "outputs/reports/project_report.h"
#include "outputs/reports/report_browser.h"
#include "ui/common/ui_texts.h"
#include "ui/common/wait_cursor.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/projects/form_tasks.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

namespace ks {

namespace {

// Converts engine strings to QString; the same helper appears in the management file.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A compiled help file starts with "ITSF"; anything else under its name is
// not opened.
bool IsCompiledHelp(const QString& path)
{
    const QFileInfo info(path);
    // A symlink under the help file's name is refused, so only a regular file is checked.
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile file(path);
    // A file that can't be opened, or one shorter than four bytes, fails the comparison.
    return file.open(QIODevice::ReadOnly) && file.read(4) == "ITSF";
}

} // namespace

void TFormTasks::ConnectOpenActions()
{
    const TTasksActions& a = m_actions;
    connect(a.actTasksBrowseOffline, &QAction::triggered, this, &TFormTasks::BrowseOffline);
    connect(a.actTasksBrowseOnline, &QAction::triggered, this, &TFormTasks::BrowseOnline);
    connect(a.actProjectOpenSaveToFolder, &QAction::triggered, this, [this] {
        // A folder node yields no project, so nothing is opened.
        if (const std::shared_ptr<TKSTask> project = SelectedProject())
            OpenFolder(Q(project->Destination));
    });
    connect(a.actProjectOpenProjectFolder, &QAction::triggered, this,
        [this] { OpenFolder(QFileInfo(SelectedPath()).path()); });
    connect(a.actProjectOpenStartPage, &QAction::triggered, this, &TFormTasks::OpenStartPage);
    connect(a.actProjectSummary, &QAction::triggered, this, [this] { ShowSummary(true); });
    connect(a.actTasksPagesReport, &QAction::triggered, this, [this] { ShowReport(QStringLiteral("html")); });
    connect(a.actTasksMediaReport, &QAction::triggered, this, [this] { ShowReport(QStringLiteral("media")); });
    connect(a.actTasksErrorReport, &QAction::triggered, this, [this] { ShowReport(QStringLiteral("errors")); });
    connect(a.actProjectHTMLHelpCreate, &QAction::triggered, this, &TFormTasks::ExportHtmlHelp);
    connect(a.actProjectHTMLHelpOpen, &QAction::triggered, this, &TFormTasks::OpenHtmlHelp);
    connect(a.actProjectZip, &QAction::triggered, this, &TFormTasks::ExportZip);
    connect(a.actProjectRelink, &QAction::triggered, this, &TFormTasks::Relink);
}

void TFormTasks::BrowseOffline()
{
    // The host opens this local file in the program's own browser, not in a desktop application.
    if (const std::shared_ptr<TKSTask> project = SelectedProject())
        emit browseOffline(Q(project->LocalStartPage()));
}

void TFormTasks::BrowseOnline()
{
    const std::shared_ptr<TKSTask> project = SelectedProject();
    if (!project)
        return;
    const QUrl url(Q(project->URLs.empty() ? project->URL : project->URLs.front()));
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty()
        && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")))
        QDesktopServices::openUrl(url);
}

// Only a folder: the file manager shows it, nothing in it is opened.
void TFormTasks::OpenFolder(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    // The emptiness check is made on the raw string, because QDir::cleanPath of an empty string
    // stays empty.
    if (!folder.isEmpty() && info.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// The page the project's launcher names, opened here instead of by the
// launcher: a launcher file in a site folder is never run.
void TFormTasks::OpenStartPage()
{
    const std::shared_ptr<TKSTask> project = SelectedProject();
    if (!project)
        return;
    const std::string page = StartPageFile(*project);
    // An empty page name means no start page was found, and nothing is opened.
    if (!page.empty())
        emit browseOffline(Q(page));
}

void TFormTasks::ShowSummary(bool force)
{
    const std::shared_ptr<TKSTask> project = SelectedProject();
    if (!project)
        return;
    try {
        // The wait cursor is restored when this scope ends, before the catch block shows its
        // warning.
        TWaitCursor wait;
        ShowProjectSummary(project.get(), force, ReportBrowser());
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
    }
}

void TFormTasks::ShowReport(const QString& show)
{
    const std::shared_ptr<TKSTask> project = SelectedProject();
    if (!project)
        return;
    try {
        TWaitCursor wait;
        ShowProjectReport(project.get(), show, ReportBrowser());
    } catch (const TFileError& error) {
        Warn(Q(error.what()));
    }
}

void TFormTasks::ExportHtmlHelp()
{
    if (!SelectedIsProject() || Busy())
        return;
    TExportResult result;
    {
        // m_busy stays true for this block and goes back to its earlier value even if an exception
        // escapes; the inner UpdateCommands disables the commands, and the one after the block
        // enables them again.
        const QScopedValueRollback busy(m_busy, true);
        UpdateCommands();
        TWaitCursor wait;
        result = ks::ExportToHtmlHelp(SelectedPath().toStdString());
    }
    UpdateCommands();
    if (result.ok) {
        emit statusMessage(Q(result.path));
    } else if (!result.message.empty()) {
        Warn(EngineText(result.message));
        // When the help compiler is missing, its install page also opens in the program's browser,
        // next to the warning.
        if (result.failure == TExportFailure::HelpCompilerMissing)
            emit openInBrowser(Q(std::string(kHtmlHelpCompilerInstallPage)));
    }
}

void TFormTasks::OpenHtmlHelp()
{
    // The compiled help belongs to the active project, not the selected one.
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    if (!active)
        return;
    const QString help = Q(HtmlHelpFilePath(*active));
    if (IsCompiledHelp(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TFormTasks::ExportZip()
{
    if (!SelectedIsProject() || Busy())
        return;
    TExportResult result;
    {
        const QScopedValueRollback busy(m_busy, true);
        UpdateCommands();
        TdlgProgress progress(this);
        bool cancelled = false;
        // The dialog's cancel sets this flag; the progress callback returns it negated, so its
        // return value tells the export whether to go on.
        connect(&progress, &TdlgProgress::cancelled, this, [&cancelled] { cancelled = true; });
        progress.SetTitle(QFileInfo(SelectedPath()).completeBaseName());
        progress.SetMaximum(100);
        progress.show();
        result = ks::ExportToZip(SelectedPath().toStdString(), [&](double fraction) {
            // The fraction is rounded to a percent: 0.256 gives 25.6 + 0.5 = 26.1, which becomes
            // 26.
            progress.SetPosition(static_cast<int>(fraction * 100.0 + 0.5));
            return !cancelled;
        });
    }
    UpdateCommands();
    if (result.ok)
        emit statusMessage(Q(result.path));
    else if (!result.message.empty())
        Warn(EngineText(result.message));
}

// The active project's pages rewritten to link to each other. Its site
// folder is held meanwhile, so no run can start writing into it while the
// pass lets events run.
void TFormTasks::Relink()
{
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    // Only the active project is relinked, and only while neither it nor another pass of this view
    // is running.
    if (!active || active->IsRunning() || Busy())
        return;
    {
        const QScopedValueRollback busy(m_busy, true);
        UpdateCommands();
        try {
            TDestinationLock lock;
            // The lock lives only inside the try block; if taking it or relinking throws
            // TFileError, the lock is gone before the warning appears.
            lock.Take(active->Destination);
            RelinkProject(active->FileName);
        } catch (const TFileError& error) {
            Warn(Q(error.what()));
        }
    }
    UpdateCommands();
}

} // namespace ks
