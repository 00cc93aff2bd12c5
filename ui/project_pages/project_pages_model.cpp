/*
 * A table model that holds TPageRow values in m_rows, with the set of their local paths in
 * m_listed. Reset and Add admit a row only through Listable, so no two rows share a local path and
 * the count never passes m_cap. Reset rebuilds the whole model, while Add appends with insert
 * notifications. data serves, by column, the caption with its icon, the local path, and the
 * relative path.
 */
#include "ui/project_pages/project_pages_model.h"

#include "ui/common/file_type_icon.h"

namespace ks {

TProjectPagesModel::TProjectPagesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// With a cap of zero or less, no row is ever listed.
bool TProjectPagesModel::Listable(const TPageRow& row) const
{
    return rowCount() < m_cap && !m_listed.contains(row.localPath);
}

void TProjectPagesModel::Reset(const std::vector<TPageRow>& rows)
{
    // m_listed is cleared together with m_rows, so a page left out of the old list can come back.
    beginResetModel();
    m_rows.clear();
    m_listed.clear();
    for (const TPageRow& row : rows) {
        if (!Listable(row))
            continue;
        m_rows.push_back(row);
        m_listed.insert(row.localPath);
    }
    endResetModel();
}

bool TProjectPagesModel::Add(const TPageRow& row)
{
    if (!Listable(row))
        return false;
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_rows.push_back(row);
    m_listed.insert(row.localPath);
    endInsertRows();
    return true;
}

int TProjectPagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TProjectPagesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// In the Items column the text is the caption and the tooltip is the relative path. The local-URL
// column gives the local path, and the path column gives the relative path, for both roles.
QVariant TProjectPagesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TPageRow& row = Row(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case ItemsColumn:
            return role == Qt::ToolTipRole ? row.relativePath : row.caption;
        case LocalUrlColumn:
            return row.localPath;
        default:
            return row.relativePath;
        }
    }
    if (role == Qt::DecorationRole && index.column() == ItemsColumn)
        return FileTypeIcon(row.extension);
    return {};
}

QVariant TProjectPagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ItemsColumn:
        return QStringLiteral("Items");
    case LocalUrlColumn:
        return QStringLiteral("LocalURL");
    case PathColumn:
        return QStringLiteral("Path");
    default:
        return {};
    }
}

} // namespace ks
