/*
 * Turns one sample of the project counters and the elapsed seconds into the progress graph's
 * texts. ProgressGraphTexts adds pages and resources together and builds each counter label
 * through CounterText. It takes the bar's percent from the processed count over the total, and
 * formats the byte count and average rate with AverageRate and ElapsedClockText. No state is kept
 * between calls.
 */
#include "ui/run_views/progress_graph_texts.h"

#include "ui/common/project_stats.h"

#include <QCoreApplication>

namespace ks {

namespace {

QString CounterText(const char* caption, int done, int total)
{
    // The caption is translated here, at run time, under the same "ks::TProgressGraph" context
    // that QT_TRANSLATE_NOOP marks it with at the call site. The two contexts must match for the
    // lookup to find the translation.
    return QCoreApplication::translate("ks::TProgressGraph", caption) + QString::number(done) + QStringLiteral("/")
        + QString::number(total) + QStringLiteral(" (") + QString::number(RoundedPercent(done, total))
        + QStringLiteral("%)");
}

QString TwoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ElapsedClockText(std::int64_t seconds)
{
    const std::int64_t hours = seconds / 3600;
    // Minutes wrap at 60 but hours do not. For example, 93784 seconds gives 26 hours, 93784 / 60 %
    // 60 = 3 minutes and 93784 % 60 = 4 seconds, which is "26: 03: 04".
    const std::int64_t minutes = seconds / 60 % 60;
    return QString::number(hours) + QStringLiteral(": ") + TwoDigits(minutes) + QStringLiteral(": ")
        + TwoDigits(seconds % 60);
}

double AverageRate(double kilobytes, std::int64_t seconds)
{
    // A zero elapsed time gives a rate of 0 rather than a division by zero.
    return seconds != 0 ? kilobytes / static_cast<double>(seconds) : 0.0;
}

TProgressGraphTexts ProgressGraphTexts(const TProjectCounters& c, std::int64_t seconds)
{
    TProgressGraphTexts texts;
    const int pagesDone = c.pagesSaved + c.pageErrors;
    const int mediaDone = c.resourcesSaved + c.resourceErrors;
    // Errors are counted against pages and resources together, so the error label's total is the
    // sum of both totals.
    const int errors = c.pageErrors + c.resourceErrors;
    const int total = c.totalPages + c.totalResources;
    texts.pages = CounterText(QT_TRANSLATE_NOOP("ks::TProgressGraph", "页面: "), pagesDone, c.totalPages);
    texts.media = CounterText(QT_TRANSLATE_NOOP("ks::TProgressGraph", "媒体: "), mediaDone, c.totalResources);
    texts.errors = CounterText(QT_TRANSLATE_NOOP("ks::TProgressGraph", "错误: "), errors, total);

    const int processed = pagesDone + mediaDone;
    const int queued = total - processed;
    // Errors count as done, and processed + queued is the total again. With 3 pages saved, 1 page
    // error and 2 resources saved out of 8 pages and 4 resources, this gives 6 of 12, shown as 50
    // if RoundedPercent rounds 6 of 12 to 50.
    texts.percentDone = RoundedPercent(processed, processed + queued);
    texts.progressHint
        = QString::number(texts.percentDone) + QCoreApplication::translate("ks::TProgressGraph", "% 完成");

    // Bytes become kilobytes at 1024 per KB. Both the total and the rate are shown with one
    // decimal.
    const double kilobytes = static_cast<double>(c.totalBytes) / 1024.0;
    texts.rate = QString::number(kilobytes, 'f', 1) + QCoreApplication::translate("ks::TProgressGraph", " KB 在 ")
        + QString::number(AverageRate(kilobytes, seconds), 'f', 1)
        + QCoreApplication::translate("ks::TProgressGraph", " KB/秒    ") + ElapsedClockText(seconds);
    return texts;
}

} // namespace ks
