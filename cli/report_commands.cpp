// cli/report_commands.cpp — `report` and `export`: the outputs of a project
// that has run, written where the desktop program writes them.
#include "cli/cli_commands.h"
#include "cli/english_texts.h"
#include "cli/project_lookup.h"
#include "content/text_utils.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "outputs/export/export_commands.h"
#include "outputs/export/help_export.h"
#include "outputs/export/zip_export.h"
#include "outputs/reports/project_report.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace ks::cli {

namespace {

// A value that spans lines (start addresses, filters) continues under
// itself; the separators the file keeps after each entry are not shown.
void PrintRow(const std::string& column, const std::string& value)
{
    std::string shown = value;
    while (EndsText(shown, "\r\n"))
        shown.resize(shown.size() - 2);
    std::string indented;
    for (const char c : shown) {
        if (c == '\r')
            continue;
        indented += c;
        if (c == '\n')
            indented += std::string(22, ' ');
    }
    std::printf("%-22s%s\n", column.c_str(), indented.c_str());
}

// The archive's progress as a percentage on one line of a terminal.
class TZipProgressLine {
public:
    explicit TZipProgressLine(bool shown)
        : m_shown(shown)
    {
    }
    ~TZipProgressLine()
    {
        if (m_lastPercent >= 0)
            std::fputc('\n', stderr);
    }
    TZipProgressLine(const TZipProgressLine&) = delete;
    TZipProgressLine& operator=(const TZipProgressLine&) = delete;

    bool operator()(double fraction)
    {
        const int percent = static_cast<int>(fraction * 100);
        if (m_shown && percent != m_lastPercent) {
            std::fprintf(stderr, "\rWriting the archive: %d%%", percent);
            std::fflush(stderr);
            m_lastPercent = percent;
        }
        return true;
    }

private:
    bool m_shown;
    int m_lastPercent = -1;
};

} // namespace

int ReportCommand(const TCliOptions& options)
{
    int status = kExitDone;
    const std::unique_ptr<TKSTask> task = LoadNamedProject(options, status);
    if (!task)
        return status;
    if (!HasReports(task.get())) {
        PrintError("a page-saver project has no reports: " + task->FileName);
        return kExitFailure;
    }
    WriteSummaryReport(*task);
    WritePageReport(*task);
    if (options.csv) {
        std::fputs(SummaryReportText(*task).c_str(), stdout);
        return kExitDone;
    }
    // The file keeps the status as the desktop program words it; the
    // command line says it in its own words.
    for (const auto& [column, value] : SummaryReportRows(*task))
        PrintRow(column, column == "Status" ? ProjectStatusWords(task->Status) : value);
    const std::string folder = ReportFolder(*task);
    std::printf("\nReports: %s%s (summary), %s%s (pages)\n", folder.c_str(), std::string(kSummaryViewerPage).c_str(),
        folder.c_str(), std::string(kPageViewerPage).c_str());
    if (!task->VerifyCertificates)
        std::printf("Certificates: NOT verified for this project (its own choice: Verify Certificates=0)\n");
    if (CarriesSession(task->FileName))
        std::printf("Session: login cookies kept in %s; addresses that would log out are left unfetched (see the "
                    "pages' DownloadResult)\n",
            CookieFileOf(task->FileName).c_str());
    if (const int leftOut = PageReportItemsLeftOut(*task); leftOut > 0)
        std::printf("The page list names the first %d items; %d more are left out.\n", kPageReportMaxItems, leftOut);
    return kExitDone;
}

int ExportCommand(const TCliOptions& options)
{
    int status = kExitDone;
    const std::unique_ptr<TKSTask> task = LoadNamedProject(options, status);
    if (!task)
        return status;
    // The desktop program offers the exports only then, too.
    if (!ExportCommandStates(task.get(), nullptr).zipEnabled) {
        PrintError("the project has no saved page to export yet: " + task->FileName);
        return kExitFailure;
    }
    TExportResult result;
    if (options.zip) {
        TZipProgressLine progress(::isatty(STDERR_FILENO) == 1);
        result = ExportToZip(*task, [&progress](double fraction) { return progress(fraction); });
    } else {
        result = ExportToHtmlHelp(*task);
    }
    if (!result.ok) {
        // The desktop program's message box text, in English; the desktop
        // program ends silently without a queue file, a script should not.
        if (result.message.empty())
            PrintError("the project has no queue file to export: " + task->FileName);
        else
            std::fprintf(stderr, "%s\n", ExportFailureWords(result.message).c_str());
        return kExitFailure;
    }
    std::printf("%s\n", result.path.c_str());
    return kExitDone;
}

} // namespace ks::cli
