// The summary report: one header line and one data line, the project's
// settings and counters followed by its template's rules.
#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "outputs/reports/report_text.h"
#include "outputs/reports/report_viewer_files.h"

#include <QDir>

#include <cstdint>

namespace ks {

namespace {

// Each entry followed by CR LF.
std::string LinesText(const std::vector<std::string>& lines)
{
    // An empty list gives an empty value; two entries give two CR LF pairs, the last one trailing,
    // so the quoted value spans several lines of the data line.
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append(kReportLineEnd);
    return text;
}

// "HTML, Images, " for {"HTML", "Images"}: each entry followed by ", ".
std::string FileTypesText(const std::vector<std::string>& fileTypes)
{
    // No file-type filter at all is reported as "All" rather than as an empty value.
    if (fileTypes.empty())
        return "All";
    std::string text;
    for (const std::string& type : fileTypes)
        text.append(type).append(",");
    return ReplaceAll(text, ",", ", ");
}

std::string LocationText(int location)
{
    // Only 0, 1 and 2 are written, as digits; any other number, negative ones included, leaves the
    // value empty.
    return location >= 0 && location <= 2 ? std::to_string(location) : "";
}

// The stored copy of the first start address, when there is one.
std::string LocalUrlText(const TKSTask& task)
{
    // The path is reported only while that file exists on disk; otherwise the value is empty.
    const std::string local = task.LocalStartPage();
    return FileExists(local) ? local : std::string();
}

// Keeps column and value pairs in the order they are added; that order becomes the column order of
// both the header line and the data line.
class TRows {
public:
    void Add(std::string_view column, std::string value) { rows.emplace_back(std::string(column), std::move(value)); }
    void Add(std::string_view column, std::int64_t number) { Add(column, std::to_string(number)); }
    std::vector<TReportRow> rows;
};

void AddProjectRows(const TKSTask& task, TRows& out)
{
    const std::int64_t totalPages = task.TotalPages;
    const std::int64_t pagesSaved = task.PagesSaved;
    const std::int64_t pageErrors = task.PageErrors;
    // Queued is the part of the total neither saved nor failed: 10 pages with 6 saved and 1 error
    // give 3 queued, and PagesQueuedPct is ReportPercent(3, 10) = "30".
    const std::int64_t pagesQueued = totalPages - pagesSaved - pageErrors;
    const std::int64_t totalMedia = task.TotalResources;
    const std::int64_t mediaSaved = task.ResourcesSaved;
    const std::int64_t mediaErrors = task.ResourceErrors;
    const std::int64_t mediaQueued = totalMedia - mediaSaved - mediaErrors;

    out.Add("TaskName", task.ProjectName());
    out.Add("Category", task.Category);
    out.Add("StartPage", task.FileName);
    out.Add("Title", task.StartPageTitle);
    out.Add("URL", task.URL);
    out.Add("URLs", LinesText(task.URLs));
    out.Add("Description", task.Description);
    out.Add("Keywords", task.Keywords);
    out.Add("Status", task.StatusText());
    out.Add("Schedule", task.Schedule);
    out.Add("LastRun", ReportDateText(task.LastRun));
    out.Add("NextRun", ReportDateText(task.NextRun));
    out.Add("TotalBytes", task.TotalBytes.load());
    // The file total adds pages and media; each percentage below divides by its own group's total,
    // and a group total of 0 gives "0".
    out.Add("TotalFiles", totalPages + totalMedia);
    out.Add("PagesDownloaded", pagesSaved);
    out.Add("PagesDownloadedPct", ReportPercent(pagesSaved, totalPages));
    out.Add("PagesQueued", pagesQueued);
    out.Add("PagesQueuedPct", ReportPercent(pagesQueued, totalPages));
    out.Add("PagesError", pageErrors);
    out.Add("PagesErrorPct", ReportPercent(pageErrors, totalPages));
    out.Add("PagesTotal", totalPages);
    out.Add("MediaDownloaded", mediaSaved);
    out.Add("MediaDownloadedPct", ReportPercent(mediaSaved, totalMedia));
    out.Add("MediaQueued", mediaQueued);
    out.Add("MediaQueuedPct", ReportPercent(mediaQueued, totalMedia));
    out.Add("MediaError", mediaErrors);
    out.Add("MediaErrorPct", ReportPercent(mediaErrors, totalMedia));
    out.Add("MediaTotal", totalMedia);
    out.Add("ErrorsTotal", pageErrors + mediaErrors);
    out.Add("LocalURL", LocalUrlText(task));
    // The folder as the system writes it: "/" on this platform, never "\\".
    out.Add("Destination", QDir::toNativeSeparators(QString::fromStdString(task.Destination)).toStdString());
}

void AddTemplateRows(const TKSTemplate& rules, TRows& out)
{
    out.Add("TemplateName", rules.TemplateName);
    out.Add("FileTypes", FileTypesText(rules.FileTypes));
    out.Add("PageLocation", LocationText(rules.PageLocation));
    out.Add("MediaLocation", LocationText(rules.ResourceLocation));
    // Building an std::int64_t selects the numeric Add overload, which writes Depth as decimal
    // text.
    out.Add("Depth", std::int64_t { rules.Depth });
    out.Add("URLFilterInclude", LinesText(rules.IncludeFilters));
    out.Add("URLFilterExclude", LinesText(rules.ExcludeFilters));
}

} // namespace

std::vector<TReportRow> SummaryReportRows(const TKSTask& task)
{
    TRows out;
    // 38 is the exact row count: 31 rows from AddProjectRows and 7 from AddTemplateRows.
    out.rows.reserve(38);
    AddProjectRows(task, out);
    // Project rows come first, then the template's, so the template columns always end the line.
    AddTemplateRows(task.Template, out);
    return std::move(out.rows);
}

std::string SummaryReportText(const TKSTask& task)
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    // Splits the pairs into parallel name and value lists, moving the strings out of the temporary
    // vector that the loop keeps alive.
    for (auto& [name, value] : SummaryReportRows(task)) {
        names.push_back(std::move(name));
        values.push_back(std::move(value));
    }
    std::string text = ReportHeaderLine(names);
    // Exactly two logical lines; a value holding CR LF (the URL and filter lists) continues inside
    // its quotes.
    text.append(kReportLineEnd).append(ReportDataLine(values)).append(kReportLineEnd);
    return text;
}

void WriteSummaryReport(const TKSTask& task)
{
    // A task for which HasReports is false gets neither the text file nor the viewer copies.
    if (!HasReports(&task))
        return;
    const std::string folder = ReportFolder(task);
    // The text file is saved before the viewer page and logo are copied beside it.
    SaveTextFileAtomic(folder + std::string(kSummaryReportFile), SummaryReportText(task));
    CopyViewerFiles(folder, kSummaryViewerPage);
}

} // namespace ks
