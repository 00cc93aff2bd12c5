// The summary page's HTML.
#include "ui/project_editor/summary_html.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace ks {

namespace {

// Every line of the head built below, and every table row, ends with CR LF.
const QString kLineEnd = QStringLiteral("\r\n");

// Qt's escaper leaves the single quote as it is, so it becomes a numeric reference here too; for
// example O'Neil <x> becomes O&#39;Neil &lt;x&gt;.
QString Escaped(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// Each line is escaped on its own and the lines are then joined with <br>, so the breaks stay
// markup while no line can add any; an empty list gives an empty cell.
QString JoinedEscaped(const QStringList& lines)
{
    QStringList escaped;
    for (const QString& line : lines)
        escaped << Escaped(line);
    return escaped.join(QStringLiteral("<br>"));
}

// The extensions are joined one to a line, dots become spaces and the ends are trimmed, so
// {".htm", ".php"} reads "htm" CR LF " php". An empty list, or one holding only dots, gives the
// translated word for all.
QString FileTypesValue(const QStringList& fileTypes)
{
    QString text = fileTypes.join(kLineEnd);
    text.replace(QLatin1Char('.'), QLatin1Char(' '));
    text = text.trimmed();
    return text.isEmpty() ? QCoreApplication::translate("ks::TSummaryPage", "全部") : Escaped(text);
}

// Now shows a fixed text. At shows the next run, then a break and the schedule text, both escaped.
QString ScheduleValue(const TEditorSummary& summary)
{
    switch (summary.schedule) {
    case TScheduleChoice::Now:
        return QCoreApplication::translate("ks::TSummaryPage", "现在");
    case TScheduleChoice::At:
        return QCoreApplication::translate("ks::TSummaryPage", "在: ") + Escaped(summary.nextRun)
            + QCoreApplication::translate("ks::TSummaryPage", "<br>然后 ") + Escaped(summary.scheduleText);
    case TScheduleChoice::None:
        break;
    }
    // None leaves the switch and reaches this text, as does any value outside the three.
    return QCoreApplication::translate("ks::TSummaryPage", "不计划这个任务");
}

} // namespace

// Each entry of rows becomes one two-cell row, in the order listed. The table's black background
// and one-pixel cell spacing draw the lines between the light cells.
QString SummaryHtml(const TEditorSummary& s)
{
    // Labels are the controls' captions; values are escaped here or built
    // from escaped parts.
    const std::vector<std::pair<QString, QString>> rows {
        { QCoreApplication::translate("ks::TSummaryPage", "方案名:"), Escaped(s.name) },
        { QCoreApplication::translate("ks::TSummaryPage", "方案文件夹:"), Escaped(s.folder) },
        { QCoreApplication::translate("ks::TSummaryPage", "开始链接: "), JoinedEscaped(s.startLinks) },
        { QCoreApplication::translate("ks::TSummaryPage", "保存到文件夹: "), Escaped(s.destination) },
        { QCoreApplication::translate("ks::TSummaryPage", "模板:"), Escaped(s.templateName) },
        { QCoreApplication::translate("ks::TSummaryPage", "文件类型: "), FileTypesValue(s.fileTypes) },
        { QCoreApplication::translate("ks::TSummaryPage", "后继链接 - 层: "), Escaped(s.depth) },
        { QCoreApplication::translate("ks::TSummaryPage", "后继网页链接 - 位置: "), Escaped(s.pageLocation) },
        { QCoreApplication::translate("ks::TSummaryPage", "后继媒体链接 - 位置: "), Escaped(s.mediaLocation) },
        { QCoreApplication::translate("ks::TSummaryPage", "包含过滤器: "), JoinedEscaped(s.include) },
        { QCoreApplication::translate("ks::TSummaryPage", "排除过滤: "), JoinedEscaped(s.exclude) },
        { QCoreApplication::translate("ks::TSummaryPage", "计划: "), ScheduleValue(s) },
    };
    QString html = QStringLiteral("<br>") + kLineEnd + QStringLiteral("<head>") + kLineEnd
        + QStringLiteral("<meta charset=\"utf-8\">") + kLineEnd + QStringLiteral("<style type=\"text/css\">")
        + kLineEnd
        // A standards browser drops a quoted colour: the cells' colour is unquoted.
        + QStringLiteral("td   {font-family:Arial;font-size:9pt;background:#FAFBFE}") + kLineEnd
        + QStringLiteral("</style>") + kLineEnd + QStringLiteral("</head>") + kLineEnd
        + QStringLiteral("<body topmargin=\"0\" bottommargin=\"0\" leftmargin=\"0\" rightmargin=\"0\">") + kLineEnd
        + QStringLiteral("<table  bgcolor=\"#000000\" cellspacing=\"1\" cellpadding=\"5\">") + kLineEnd;
    // Only the first label cell carries a 170-pixel-wide image of zero height, which sets the
    // width of the label column.
    bool first = true;
    for (const auto& [label, value] : rows) {
        html += first ? QStringLiteral("<tr><td><img src=\"\" width=\"170\" height=\"0\"><br><b>")
                      : QStringLiteral("<tr><td><b>");
        first = false;
        html += label + QStringLiteral("</b></td><td>") + value + QStringLiteral("</td></tr>") + kLineEnd;
    }
    html += QStringLiteral("</table>") + kLineEnd + QStringLiteral("</body>");
    return html;
}

} // namespace ks
