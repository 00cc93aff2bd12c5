/*
 * Turns a list's column widths into text and back. Reading applies each field over the given
 * widths by position, so widths never grow or lose columns.
 */
#include "ui/run_views/column_widths.h"

#include <QStringList>

namespace ks {

QString ColumnWidthsText(const std::vector<int>& widths)
{
    QString text;
    for (const int width : widths)
        text += QString::number(width) + QLatin1Char(',');
    return text;
}

std::vector<int> ApplyColumnWidthsText(const QString& text, std::vector<int> widths)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Fields beyond the last column are ignored. The trailing comma gives an empty last field,
    // which fails toInt.
    for (qsizetype i = 0; i < fields.size() && i < static_cast<qsizetype>(widths.size()); ++i) {
        bool ok = false;
        const int width = fields[i].trimmed().toInt(&ok);
        if (ok && width >= 0)
            widths[static_cast<std::size_t>(i)] = width;
    }
    return widths;
}

} // namespace ks
