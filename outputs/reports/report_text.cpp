#include "outputs/reports/report_text.h"

#include "content/text_utils.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace ks {

namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view open, std::string_view close)
{
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            line += ',';
        line.append(open).append(parts[i]).append(close);
    }
    return line;
}

// The locale's long time format without its time-zone fields: a report
// date is a local wall-clock time, and desktop systems name no zone there.
QString TimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept += c;
    }
    return kept.simplified();
}

} // namespace

std::string ReportHeaderLine(const std::vector<std::string>& names)
{
    return Joined(names, "", "");
}

std::string ReportDataLine(const std::vector<std::string>& values)
{
    return Joined(values, "\"", "\"");
}

std::string DoubledQuotes(std::string_view text)
{
    return ReplaceAll(text, "\"", "\"\"");
}

std::string ReportPercent(std::int64_t count, std::int64_t total)
{
    if (total == 0)
        return "0";
    const double percent = static_cast<double>(count) * 100.0 / static_cast<double>(total);
    return std::to_string(std::llround(percent));
}

std::string ReportDateText(TDateTime when, const QLocale& locale)
{
    if (when.days <= 0)
        return {};
    const TDateParts parts = DecodeDateTime(when);
    const QDate date(parts.year, parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second, parts.millisecond);
    // The program's one short date form (as in the schedule texts and the
    // dialogs), whatever the locale writes; the time is the locale's.
    QString text = date.toString(QStringLiteral("MM/dd/yy"));
    if (time != QTime(0, 0))
        text += u' ' + locale.toString(time, TimeFormatWithoutZone(locale));
    return text.toStdString();
}

} // namespace ks
