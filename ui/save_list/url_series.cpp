/*
 * Copies the pattern once per number and puts that number, zero-padded to the given width, in
 * place of every mark.
 */
#include "ui/save_list/url_series.h"

namespace ks {

QStringList SeriesAddresses(const QString& pattern, const QString& startText, const QString& endText, int digits)
{
    const qint64 start = startText.trimmed().toLongLong();
    const qint64 end = endText.trimmed().toLongLong();
    QStringList addresses;
    if (end < start)
        return addresses;
    // Caps the length: start 1 and end 5000000 stop at 1000000.
    const qint64 last = std::min(end, start + kMaxSeriesLength - 1);
    addresses.reserve(static_cast<qsizetype>(last - start + 1));
    const QString mark = QString::fromLatin1(kSeriesMark);
    for (qint64 number = start; number <= last; ++number) {
        QString address = pattern;
        address.replace(mark, QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')), Qt::CaseSensitive);
        addresses.push_back(address);
    }
    return addresses;
}

} // namespace ks
