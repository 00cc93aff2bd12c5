// outputs/reports/project_report.h — the project reports: a one-record summary of a
// project ("project_summary.txt") and the list of its queue items
// ("project_report.txt"), comma-separated texts written into the report
// folder Destination + "_Reports/", beside copies of the delivered viewer
// pages and logo, which read them and present them in the browser.
//
//   _Reports/project_summary.txt   TaskName,Category,...,URLFilterExclude CR LF
//                                  "site","General",...,"" CR LF
//   _Reports/project_report.txt    Status,Title,URL,LocalFile,... CR LF
//                                  "保存","Home","http://www.example.com/","../www.example.com/www.example.html",... CR
//                                  LF
//   _Reports/project_summary.htm, project_report.htm, kslogo.gif   (copies)
//
// Page-saver projects have no reports: every operation returns at once for
// them (and for no project, or a project without a destination), writing
// nothing and navigating nowhere.
//
//   ShowProjectSummary(task, false, browser);   // rebuilds when stale, shows the summary
//   ShowProjectReport(task, QStringLiteral("errors"), browser); // ...project_report.htm?show=errors
//
//   for (const auto& [column, value] : SummaryReportRows(*task))   // the CLI's table
//       std::cout << column << ": " << value << "\n";
//
// Text files are UTF-8, every line ended by CR LF, written whole and
// renamed into place; a failure to write one throws TFileError to the
// caller. A failed copy of a viewer page or the logo is ignored.
#pragma once

#include "engine/project/project.h"
#include "outputs/reports/report_browser.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {

inline constexpr std::string_view kPageReportFile = "project_report.txt";
inline constexpr std::string_view kSummaryViewerPage = "project_summary.htm";
inline constexpr std::string_view kPageViewerPage = "project_report.htm";
inline constexpr std::string_view kReportLogo = "kslogo.gif";
// The page list names at most this many queue items.
inline constexpr int kPageReportMaxItems = 1000;

// (column name, value) for each column of the summary.
using TReportRow = std::pair<std::string, std::string>;

// task is given, is no page-saver project and has a destination.
bool HasReports(const TKSTask* task);
// Destination + "_Reports/".
std::string ReportFolder(const TKSTask& task);

// True unless the report folder's summary file is newer than the project's
// last run: missing, its time unreadable, or not later than LastRun.
bool ReportIsStale(const TKSTask& task);

// --- the summary (project_report_summary.cpp) ---

// The 31 project columns, then the 7 template columns, in file order, with
// their values as written between the quotes. The summary file is built
// from these rows, so a table printed from them shows what the file holds.
std::vector<TReportRow> SummaryReportRows(const TKSTask& task);
// The whole summary file: header line and data line, each ended by CR LF.
std::string SummaryReportText(const TKSTask& task);
// Writes project_summary.txt and copies project_summary.htm and kslogo.gif.
void WriteSummaryReport(const TKSTask& task);

// --- the page list (project_report_pages.cpp) ---

// The whole page-list file: header, CR LF, up to 1000 item lines joined by
// CR LF, CR LF. Loads the queue file first when the queue is empty.
std::string PageReportText(TKSTask& task);
// Writes project_report.txt and copies project_report.htm and kslogo.gif.
// The GUI shows the hourglass cursor around this call. When the queue holds
// more items than the list may name, the log says how many were left out.
void WritePageReport(TKSTask& task);
// Items of the queue past the first kPageReportMaxItems: left out of the list.
int PageReportItemsLeftOut(const TKSTask& task);

// --- showing ---

// Rebuilds both reports when force is set or they are stale, then shows the
// summary page; otherwise shows it only when the browser is not already on it.
void ShowProjectSummary(TKSTask* task, bool force, TReportBrowser& browser);
// Rebuilds both reports when stale, then shows the page list with the query
// "?show=" + show ("html", "media" or "errors").
void ShowProjectReport(TKSTask* task, const QString& show, TReportBrowser& browser);

} // namespace ks
