/*
 * Keeps one row of five display texts per connection worker. Update compares fresh snapshot texts
 * with the shown ones cell by cell, emits dataChanged only for cells that differ, and inserts or
 * removes rows only at the end when the worker count changes. The view reads the stored strings
 * through data, and translated captions through headerData.
 */
#include "ui/run_views/connections_model.h"

#include "engine/crawl/connection_snapshot.h"
#include "ui/common/ui_texts.h"

#include <cmath>

#include <QCoreApplication>

namespace ks {

namespace {

// The captions must stay in the order ConnectionRowTexts fills a row: address, progress, bytes,
// size, status.
const std::array<const char*, kConnectionColumns> kCaptions { QT_TRANSLATE_NOOP("ks::TConnectionsModel", "向后"),
    QT_TRANSLATE_NOOP("ks::TConnectionsModel", "进程"), QT_TRANSLATE_NOOP("ks::TConnectionsModel", "字节"),
    QT_TRANSLATE_NOOP("ks::TConnectionsModel", "大小"), QT_TRANSLATE_NOOP("ks::TConnectionsModel", "状态") };

} // namespace

QString ConnectionProgressText(std::int64_t received, std::int64_t size)
{
    // A size of 0 or less also avoids dividing by zero.
    if (size <= 0)
        return QStringLiteral("  ?");
    // For example, 520 of 1000 bytes gives 52, which becomes five bars: "|||||  52%".
    const auto percent
        = static_cast<int>(std::lround(static_cast<double>(received) / static_cast<double>(size) * 100.0));
    return QString(percent / 10, QLatin1Char('|')) + QStringLiteral("  ") + QString::number(percent)
        + QStringLiteral("%");
}

TConnectionRow ConnectionRowTexts(const TConnectionSnapshot& worker, int number)
{
    // An idle worker, or one without an address, shows only "Socket n: " in the first column. Its
    // other four cells are empty strings.
    if (!worker.busy || worker.address.empty())
        return { QStringLiteral("Socket ") + QString::number(number) + QStringLiteral(": ") };
    // A current status wins. Without one, the last result is shown.
    const std::string& status = worker.statusText.empty() ? worker.resultText : worker.statusText;
    return { QString::fromStdString(worker.address), ConnectionProgressText(worker.bytesReceived, worker.contentLength),
        QString::number(worker.bytesReceived), QString::number(worker.contentLength), EngineText(status) };
}

TConnectionsModel::TConnectionsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TConnectionsModel::Update(const std::vector<TConnectionSnapshot>& workers)
{
    const int count = static_cast<int>(workers.size());
    // Rows present both before and after the update are patched in place, so the selection and
    // scroll position survive.
    const int kept = std::min(count, rowCount());
    for (int row = 0; row < kept; ++row) {
        const TConnectionRow texts = ConnectionRowTexts(workers[static_cast<std::size_t>(row)], row + 1);
        TConnectionRow& shown = m_rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < kConnectionColumns; ++column) {
            auto& cell = shown[static_cast<std::size_t>(column)];
            if (cell == texts[static_cast<std::size_t>(column)])
                continue;
            cell = texts[static_cast<std::size_t>(column)];
            emit dataChanged(index(row, column), index(row, column), { Qt::DisplayRole });
        }
    }
    // New workers are appended as whole rows, numbered from the current row count plus one.
    if (count > rowCount()) {
        beginInsertRows({}, rowCount(), count - 1);
        for (int row = rowCount(); row < count; ++row)
            m_rows.push_back(ConnectionRowTexts(workers[static_cast<std::size_t>(row)], row + 1));
        endInsertRows();
    } else if (count < rowCount()) {
        // Surplus rows are always the last ones, so cutting the vector matches the removed range.
        beginRemoveRows({}, count, rowCount() - 1);
        m_rows.resize(static_cast<std::size_t>(count));
        endRemoveRows();
    }
}

int TConnectionsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TConnectionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kConnectionColumns;
}

QVariant TConnectionsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QVariant TConnectionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kConnectionColumns)
        return {};
    return QCoreApplication::translate("ks::TConnectionsModel", kCaptions[static_cast<std::size_t>(section)]);
}

} // namespace ks
