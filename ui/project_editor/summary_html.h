// ui/project_editor/summary_html.h — the summary page of the project
// editor: one table row per setting, every value escaped, because start
// addresses and filters may come from crawled pages and must never become
// markup in the page that shows them.
//
//   TEditorSummary s;  s.name = "site";  s.startLinks = {"http://h/?a=<b>"};
//   SummaryHtml(s)   // "...<td>http://h/?a=&lt;b&gt;</td>..."
#pragma once

#include <QString>
#include <QStringList>

namespace ks {

enum class TScheduleChoice { Now, At, None };

// What the rows show, as the editor's controls hold it now.
struct TEditorSummary {
    QString name;
    QString folder;
    QStringList startLinks;
    QString destination;
    QString templateName;
    QStringList fileTypes; // checked extensions; empty: every type
    QString depth; // caption of the depth choice, with its number
    QString pageLocation; // caption of the chosen button
    QString mediaLocation;
    QStringList include;
    QStringList exclude;
    TScheduleChoice schedule = TScheduleChoice::None;
    QString nextRun;
    QString scheduleText;
};

QString SummaryHtml(const TEditorSummary& summary);

} // namespace ks
