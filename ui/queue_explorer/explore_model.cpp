/*
 * Presents a project's download queue as a ten-column table model without holding the queue
 * itself. The item count comes from the task's download list, at two lines per item, and CachedRow
 * copies rows from the engine on demand in blocks of kBlockRows. Reload and Release swap the task
 * inside a model reset. RefreshItems and RefreshAll first let FollowRowCount match the row count
 * to the queue, then drop the cached blocks of the changed rows and emit a single dataChanged
 * covering them. data, Text and FileIcon turn a cached TQueueRow into the text, pictures, icon and
 * colour the view shows.
 */
#include "ui/queue_explorer/explore_model.h"

#include "engine/project/project.h"
#include "ui/common/file_type_icon.h"
#include "ui/common/ui_texts.h"
#include "ui/queue_explorer/explore_rows.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>

namespace ks {

namespace {

struct TColumnSpec {
    const char* caption;
    int width; // 0: the list's default
};

// One caption and designed width per TColumn, in enum order. headerData and DesignWidth index it
// by column number.
const TColumnSpec kColumns[TExploreModel::ColumnCount] = {
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "标记"), 40 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "状态"), 70 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "标题"), 150 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "网址"), 150 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "类型"), 0 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "大小"), 70 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "上次修改时间"), 80 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "下载结果"), 100 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "等级"), 0 },
    { QT_TRANSLATE_NOOP("ks::TExploreModel", "参考"), 200 },
};

} // namespace

TExploreModel::TExploreModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int TExploreModel::QueueRows() const
{
    // Each item takes two lines of the download list, so 10 lines give 5 rows; an odd last line is
    // dropped by the integer division.
    return m_task ? m_task->DownloadListCount() / 2 : 0;
}

void TExploreModel::Reload(std::shared_ptr<TKSTask> task)
{
    // An empty list is read from the queue file before counting, so a task that truly has no items
    // reads its file again on every reload.
    if (task && task->DownloadListCount() == 0)
        task->LoadDownloadState();
    // The same task is refreshed rather than reset, so the view keeps its scroll position and
    // selection.
    if (task && task == m_task) {
        RefreshAll();
        return;
    }
    // The blocks are cleared inside the reset, so no row of the previous task is served after it.
    beginResetModel();
    m_blocks.clear();
    m_task = std::move(task);
    m_rows = QueueRows();
    endResetModel();
}

void TExploreModel::Release()
{
    beginResetModel();
    m_blocks.clear();
    m_task.reset();
    m_rows = 0;
    endResetModel();
}

// Items are only ever added to a queue; fewer lines mean a queue emptied
// (a restart), whose rows are all new.
void TExploreModel::FollowRowCount()
{
    const int rows = QueueRows();
    // Example: growing from 100 to 130 rows inserts rows 100 to 129 and drops block 1 (rows 64 to
    // 127), which was copied when it held only rows 64 to 99.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        // The block the first new row falls in was copied without it.
        m_blocks.erase(m_rows / kBlockRows);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginResetModel();
        m_blocks.clear();
        m_rows = rows;
        endResetModel();
    }
}

void TExploreModel::RefreshItems(const QList<int>& addressLines)
{
    if (!m_task)
        return;
    FollowRowCount();
    // first starts past the last row and last before the first, so a call without any valid line
    // emits nothing.
    int first = m_rows;
    int last = -1;
    for (const int line : addressLines) {
        const int row = line / 2;
        if (line < 0 || row >= m_rows)
            continue;
        m_blocks.erase(row / kBlockRows);
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last >= first)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

void TExploreModel::RefreshAll()
{
    FollowRowCount();
    // Every block is dropped even when the count is unchanged, so the next paint copies all shown
    // rows anew.
    m_blocks.clear();
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
}

// The pointer aims into the cache and stays valid only until a later call clears or erases its
// block, such as another CachedRow, a refresh or a reload.
const TQueueRow* TExploreModel::CachedRow(int row) const
{
    if (!m_task || row < 0 || row >= m_rows)
        return nullptr;
    const int block = row / kBlockRows;
    auto found = m_blocks.find(block);
    if (found == m_blocks.end()) {
        // The cache is bounded by dropping every block once 64 are held, not by evicting the
        // oldest. At 64 rows per block, that is at most 4096 cached rows.
        if (static_cast<int>(m_blocks.size()) >= kKeptBlocks)
            m_blocks.clear();
        found = m_blocks.emplace(block, QueueRowsOf(*m_task, AddressLineOf(block * kBlockRows), kBlockRows)).first;
    }
    const auto at = static_cast<std::size_t>(row % kBlockRows);
    // If the copied block is shorter than the position asked for, null is returned instead of
    // reading past it.
    return at < found->second.size() ? &found->second[at] : nullptr;
}

std::optional<TQueueRow> TExploreModel::Row(int row) const
{
    // The row is returned by value, so the caller's copy outlives any later change to the cache.
    if (const TQueueRow* cached = CachedRow(row))
        return *cached;
    return std::nullopt;
}

int TExploreModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : m_rows;
}

int TExploreModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TExploreModel::Text(const TQueueRow& row, int column) const
{
    // Display and tooltip share this text. The mark column has no text, only its picture.
    switch (column) {
    case StatusColumn:
        return EngineText(row.stateText);
    case TitleColumn:
        return RowTitle(row.title, row.address);
    case AddressColumn:
        return QString::fromStdString(row.address);
    case TypeColumn:
        return QString::fromStdString(row.fileType);
    case SizeColumn:
        return QString::number(row.size);
    case ModifiedColumn:
        return QString::fromStdString(row.lastModified);
    case ResultColumn:
        return QString::fromStdString(row.resultText);
    case LevelColumn:
        return QString::number(row.level);
    case RefererColumn:
        return QString::fromStdString(row.referer);
    default:
        return {};
    }
}

QVariant TExploreModel::data(const QModelIndex& index, int role) const
{
    // An index from another model or out of range gets an empty value before the cache is touched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TQueueRow* row = CachedRow(index.row());
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Text(*row, index.column());
    case Qt::DecorationRole:
        // Only the mark column (state picture) and the title column (file icon) have a decoration.
        if (index.column() == MarkColumn)
            return m_pictures.Of(StatePictureOf(row->fetchMode, row->state));
        if (index.column() == TitleColumn)
            return FileIcon(*row);
        return {};
    case Qt::ForegroundRole:
        if (const std::optional<QColor> colour = RowColour(row->state))
            return *colour;
        return {};
    case StatePictureRole:
        // This is given for every column, so the picture can be read from any cell of the row.
        return static_cast<int>(StatePictureOf(row->fetchMode, row->state));
    default:
        return {};
    }
}

QVariant TExploreModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal captions exist; a vertical header gets no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("ks::TExploreModel", kColumns[section].caption);
    return {};
}

int TExploreModel::DesignWidth(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].width : 0;
}

// The desktop's icon for the address's file type; an address without an
// extension is a folder's page or an unnamed file.
QIcon TExploreModel::FileIcon(const TQueueRow& row) const
{
    const QString extension = AddressExtension(row.address);
    return FileTypeIcon(extension.isEmpty() && row.fileType == "HTML" ? QStringLiteral(".html") : extension);
}

} // namespace ks
