// The page list: one line per queue item, in queue order, at most 1000.
#include "content/file_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "outputs/reports/report_text.h"
#include "outputs/reports/report_viewer_files.h"

#include <algorithm>
#include <string>

namespace ks {

namespace {

// The column names of the header line, in the same order as the fields ItemLine writes.
const std::vector<std::string>& PageReportColumns()
{
    static const std::vector<std::string> columns { "Status", "Title", "URL", "LocalFile", "FileType", "Size",
        "LastModified", "DownloadResult", "Level", "Referrer" };
    return columns;
}

// The stored file as seen from the report folder: "../" and the path below
// the destination ("../host/dir/page.htm").
std::string LocalFileFromReportFolder(const std::string& localFile, const std::string& destination)
{
    // Cuts the destination's length off the front of the stored path. When the path is shorter
    // than the destination, min keeps substr in range and the result is "../". For example,
    // "/sites/site/" and "/sites/site/host/a.htm" give "../host/a.htm".
    return "../" + localFile.substr(std::min(destination.size(), localFile.size()));
}

std::string ItemLine(TKSQItem& item, const std::string& destination)
{
    return ReportDataLine({
        item.GetStateText(),
        DoubledQuotes(item.Title),
        item.URL,
        LocalFileFromReportFolder(item.LocalFile(), destination),
        item.FileType,
        std::to_string(item.Size),
        item.LastModified,
        item.ResultText,
        std::to_string(item.Level),
        item.Referer,
    });
}

} // namespace

std::string PageReportText(TKSTask& task)
{
    std::string items;
    {
        // The queue lock is held while the list is loaded and read, and released before the header
        // is built.
        TKSTask::TQueueLock lock(task);
        if (task.DownloadListCount() == 0)
            task.LoadDownloadState();
        // Address line and record line per item: an address line left
        // without its record at the end is no item.
        const int lines = task.DownloadListCount();
        int listed = 0;
        // The index advances by two lines per item. With 7 lines the loop reads items at 0, 2 and
        // 4 and skips the unpaired last line. It stops after kPageReportMaxItems items.
        for (int index = 0; index < lines - 1 && listed < kPageReportMaxItems; index += 2, ++listed) {
            // Separators go only between items. The closing CR LF is appended below, so an empty
            // queue gives the header, CR LF, CR LF.
            if (listed > 0)
                items.append(kReportLineEnd);
            const std::unique_ptr<TKSQItem> item = task.LoadItem(index);
            items += ItemLine(*item, task.Destination);
        }
    }
    std::string text = ReportHeaderLine(PageReportColumns());
    text.append(kReportLineEnd).append(items).append(kReportLineEnd);
    return text;
}

void WritePageReport(TKSTask& task)
{
    if (!HasReports(&task))
        return;
    const std::string folder = ReportFolder(task);
    SaveTextFileAtomic(folder + std::string(kPageReportFile), PageReportText(task));
    CopyViewerFiles(folder, kPageViewerPage);
    // The warning is posted only after the file is written, and it names that file as its source.
    if (const int leftOut = PageReportItemsLeftOut(task); leftOut > 0)
        PostLog(TLogLevel::Warning,
            "The page list names the first " + std::to_string(kPageReportMaxItems) + " items; "
                + std::to_string(leftOut) + " more are left out",
            folder + std::string(kPageReportFile));
}

int PageReportItemsLeftOut(const TKSTask& task)
{
    // Each item takes two lines, so half the line count is the item count. For example, 2500 lines
    // make 1250 items, 250 of them left out. max keeps smaller queues at 0.
    return std::max(task.DownloadListCount() / 2 - kPageReportMaxItems, 0);
}

} // namespace ks
