/*
 * Copies the viewer page and the logo from the program's data folders into a report folder, and
 * recognises a delivered viewer page by comparing its bytes with the data folder's copy. Both data
 * folders come from the running App when there is one, else from DataFolder().
 */
#include "outputs/reports/report_viewer_files.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "outputs/reports/project_report.h"
#include "platform/app_folders.h"

namespace ks {

namespace {

std::string ReportsDataFolder()
{
    return HasApp() ? App().ReportsFolder() : DataFolder() + "Reports/";
}

std::string MediaDataFolder()
{
    return HasApp() ? App().MediaFolder() : DataFolder() + "Media/";
}

std::string InFolder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    path.append(name);
    return path;
}

} // namespace

void CopyViewerFiles(const std::string& reportFolder, std::string_view viewerPage)
{
    CopyFileForce(InFolder(ReportsDataFolder(), viewerPage), InFolder(reportFolder, viewerPage));
    CopyFileForce(InFolder(MediaDataFolder(), kReportLogo), InFolder(reportFolder, kReportLogo));
}

bool IsDeliveredViewerPage(const std::string& file)
{
    const std::string name = ExtractFileName(file);
    if (name != kSummaryViewerPage && name != kPageViewerPage)
        return false;
    try {
        // A read failure on either side counts as not delivered.
        return LoadRawFile(file) == LoadRawFile(InFolder(ReportsDataFolder(), name));
    } catch (const TFileError&) {
        return false;
    }
}

} // namespace ks
