// The report folder, staleness, and sending the browser to a viewer page.
#include "outputs/reports/project_report.h"

#include "content/file_utils.h"
#include "engine/project/project.h"

#include <QUrl>

namespace ks {

namespace {

// ReportFolder returns Destination with kReportFolderName appended, so the name is appended to it
// directly.
std::string InReportFolder(const TKSTask& task, std::string_view name)
{
    std::string path = ReportFolder(task);
    path.append(name);
    return path;
}

// FullyEncoded percent-encodes spaces and non-ASCII characters in the path, giving a file address
// the browser can load.
QString FileUrl(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
}

// The browser may hold the page's address percent-encoded or plain.
bool LocationHoldsFile(const QString& location, const std::string& path)
{
    // Matching a substring lets an address that carries a query after the page, or a scheme
    // prefix, still count as being on the page. The decoded form covers a browser that reports the
    // address percent-encoded.
    const QString file = QString::fromStdString(path);
    return location.contains(file) || QUrl::fromPercentEncoding(location.toUtf8()).contains(file);
}

void WriteBothReports(TKSTask& task)
{
    WriteSummaryReport(task);
    WritePageReport(task);
}

} // namespace

bool HasReports(const TKSTask* task)
{
    return task && !task->IsPageSaverProject && !task->Destination.empty();
}

std::string ReportFolder(const TKSTask& task)
{
    std::string folder = IncludeTrailingSlash(task.Destination);
    folder.append(kReportFolderName);
    return folder;
}

bool ReportIsStale(const TKSTask& task)
{
    const std::string summary = InReportFolder(task, kSummaryReportFile);
    if (!FileExists(summary))
        return true;
    const TDateTime written = FileDateOf(summary);
    // A zero file time counts as stale. So does a time equal to LastRun, so reports written in the
    // same tick as a run are rebuilt.
    return written.IsZero() || written <= task.LastRun;
}

void ShowProjectSummary(TKSTask* task, bool force, TReportBrowser& browser)
{
    if (!HasReports(task))
        return;
    const std::string page = InReportFolder(*task, kSummaryViewerPage);
    // After a rebuild the page is always reloaded, even when it is already shown, so the browser
    // reads the new text files.
    if (force || ReportIsStale(*task)) {
        WriteBothReports(*task);
        browser.Navigate(FileUrl(page));
    } else if (!LocationHoldsFile(browser.CurrentLocation(), page)) {
        browser.Navigate(FileUrl(page));
    }
}

void ShowProjectReport(TKSTask* task, const QString& show, TReportBrowser& browser)
{
    if (!HasReports(task))
        return;
    if (ReportIsStale(*task))
        WriteBothReports(*task);
    // show is percent-encoded so that any characters in it survive in the query.
    const QString query = QStringLiteral("?show=") + QString::fromUtf8(QUrl::toPercentEncoding(show));
    browser.Navigate(FileUrl(InReportFolder(*task, kPageViewerPage)) + query);
}

} // namespace ks
