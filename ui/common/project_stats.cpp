/*
 * Turns a project's progress into the statistics strip's texts. ReadProjectCounters snapshots a
 * TKSTask into plain values. ProjectStatsTexts builds the status word, the multi-line name hint
 * and the statistics line from those values alone. Every word is translated when the texts are
 * built.
 */
#include "ui/common/project_stats.h"

#include "content/file_utils.h"
#include "engine/project/project.h"
#include <QCoreApplication>

#include <cmath>

namespace ks {

namespace {

// The flags are tried in order, so a running project reads as downloading even when it is also a
// page saver or complete.
QString StatusWord(const TProjectCounters& c)
{
    if (c.running)
        return QCoreApplication::translate("ks::TProjectStats", "正在下载");
    if (c.pageSaver)
        return QCoreApplication::translate("ks::TProjectStats", "页面保存方案");
    if (c.complete)
        return QCoreApplication::translate("ks::TProjectStats", "方案完成");
    if (c.paused)
        return QCoreApplication::translate("ks::TProjectStats", "方案暂停");
    return QCoreApplication::translate("ks::TProjectStats", "方案");
}

// For example, label "页面: " with 4 of 8 gives the label followed by "4/8 -> 50%".
QString RatioLine(const QString& label, int done, int total)
{
    return label + QString::number(done) + QStringLiteral("/") + QString::number(total) + QStringLiteral(" -> ")
        + QString::number(RoundedPercent(done, total)) + QStringLiteral("%");
}

} // namespace

int RoundedPercent(int part, int total)
{
    if (total == 0)
        return 0;
    // For example, 1 of 3 is 33.33, which gives 33; lround rounds halves away from zero, so 1 of 8
    // (12.5) gives 13.
    return static_cast<int>(std::lround(static_cast<double>(part) / total * 100.0));
}

TProjectStatsTexts ProjectStatsTexts(const TProjectCounters& c)
{
    const int pagesDone = c.pagesSaved + c.pageErrors;
    const int mediaDone = c.resourcesSaved + c.resourceErrors;
    // Failed items count as done because they no longer wait. The queued count is the totals minus
    // done: 8 pages and 0 media with 4 done leaves 4.
    const int done = pagesDone + mediaDone;
    const QString downloaded = QCoreApplication::translate("ks::TProjectStats", "已下载: ") + QString::number(done);
    const QString queued = QCoreApplication::translate("ks::TProjectStats", "排队: ")
        + QString::number(c.totalPages + c.totalResources - done);
    const QString crlf = QStringLiteral("\r\n");

    TProjectStatsTexts texts;
    texts.status = StatusWord(c) + QStringLiteral(": ");
    texts.name = c.name;
    // Blank lines split the hint into the name, the three ratio lines, and the downloaded and
    // queued pair. The page label is looked up in the window's context.
    texts.nameHint = QCoreApplication::translate("ks::TProjectStats", "方案: ") + c.name + crlf + crlf
        + RatioLine(QCoreApplication::translate("ks::TFormKestrow", "页面: "), pagesDone, c.totalPages) + crlf
        + RatioLine(QCoreApplication::translate("ks::TProjectStats", "媒体: "), mediaDone, c.totalResources) + crlf
        + RatioLine(QCoreApplication::translate("ks::TProjectStats", "错误: "), c.pageErrors + c.resourceErrors,
            c.totalPages + c.totalResources)
        + crlf + crlf + downloaded + crlf + queued;
    // For example, 12288 bytes is shown as "12.0 KB".
    const double kb = static_cast<double>(c.totalBytes) / 1024.0;
    texts.statistics = downloaded + QStringLiteral("   ") + queued + QStringLiteral("     (")
        + QString::number(kb, 'f', 1) + QStringLiteral(" KB)");
    // A page-saver project hides the statistics line and raises the flag for its icon instead.
    texts.statisticsVisible = !c.pageSaver;
    texts.pageSaverIcon = c.pageSaver;
    return texts;
}

TProjectCounters ReadProjectCounters(TKSTask& task)
{
    TProjectCounters c;
    c.name = QString::fromStdString(task.ProjectName());
    c.pagesSaved = task.PagesSaved;
    c.pageErrors = task.PageErrors;
    c.totalPages = task.TotalPages;
    c.resourcesSaved = task.ResourcesSaved;
    c.resourceErrors = task.ResourceErrors;
    c.totalResources = task.TotalResources;
    c.totalBytes = task.TotalBytes;
    c.running = task.IsRunning();
    c.pageSaver = task.IsPageSaverProject;
    c.complete = task.Status == TProjectStatus::ProjectComplete;
    // Paused is inferred: a task that is not running but whose download-state file is still on
    // disk.
    c.paused = !c.running && FileExists(task.GetDownloadStatePath());
    return c;
}

} // namespace ks
