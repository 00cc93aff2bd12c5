/*
 * A flat two-column Qt table model over the save list's rows. Beside the row vector it keeps a set
 * of lower-cased addresses, so duplicates are found without a scan. AddMany, RemoveRows and Clear
 * keep m_rows and m_keys in step, notify the views, and then emit countChanged with the new count.
 * Row numbers are positions in m_rows.
 */
#include "ui/save_list/save_list_model.h"

#include <algorithm>

namespace ks {

int TSaveListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int TSaveListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TSaveListModel::data(const QModelIndex& index, int role) const
{
    // A stale or out-of-range index gets an empty QVariant, never a read past the end of m_rows.
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TSaveListRow& row = Row(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? row.title : row.address;
    if (role == Qt::ToolTipRole)
        return row.title + QStringLiteral("\r\n") + row.address;
    return {};
}

QVariant TSaveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? tr("标题") : tr("网址");
}

bool TSaveListModel::Add(const QString& title, const QString& address)
{
    // A single row goes through AddMany, so it is true only when exactly that row was added.
    return AddMany({ { title, address } }) == 1;
}

int TSaveListModel::AddMany(const std::vector<TSaveListRow>& rows)
{
    std::vector<TSaveListRow> fresh;
    for (const TSaveListRow& row : rows) {
        if (row.address.isEmpty())
            continue;
        const QString key = Key(row.address);
        if (m_keys.contains(key))
            continue;
        m_keys.insert(key);
        fresh.push_back(row);
    }
    if (fresh.empty())
        return 0;
    const int first = Count();
    // All new rows are appended after the last row, announced in one begin/end pair.
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    endInsertRows();
    emit countChanged(Count());
    return static_cast<int>(fresh.size());
}

void TSaveListModel::RemoveRows(QList<int> rows)
{
    // Descending order means erasing a row never shifts a row still to be erased. unique only
    // works on neighbours, so it comes after the sort: {1, 3, 1} becomes {3, 1}.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // A reset replaces per-row removal signals, so the views drop their selection and persistent
    // indexes.
    beginResetModel();
    for (int row : rows) {
        if (row < 0 || row >= Count())
            continue;
        // Out-of-range rows are skipped. countChanged is still emitted even if none of the given
        // rows existed.
        m_keys.remove(Key(Row(row).address));
        m_rows.erase(m_rows.begin() + row);
    }
    endResetModel();
    emit countChanged(Count());
}

void TSaveListModel::RemoveAddresses(const QStringList& addresses)
{
    QSet<QString> gone;
    for (const QString& address : addresses)
        gone.insert(Key(address));
    QList<int> rows;
    // The rows are collected in ascending order; RemoveRows re-sorts them before erasing.
    for (int row = 0; row < Count(); ++row)
        if (gone.contains(Key(Row(row).address)))
            rows.push_back(row);
    RemoveRows(rows);
}

void TSaveListModel::Clear()
{
    // An empty list causes no reset and no signal.
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    endResetModel();
    emit countChanged(0);
}

bool TSaveListModel::Contains(const QString& address) const
{
    return m_keys.contains(Key(address));
}

QStringList TSaveListModel::Addresses() const
{
    QStringList addresses;
    addresses.reserve(Count());
    for (const TSaveListRow& row : m_rows)
        addresses.push_back(row.address);
    return addresses;
}

} // namespace ks
