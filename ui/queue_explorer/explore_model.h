// ui/queue_explorer/explore_model.h — TExploreModel, the whole queue of a
// project as a table: one row per item (row r is the item whose address is
// line 2r of the queue), ten columns from the mark picture to the referrer.
//
//   TExploreModel model;
//   model.Reload(App().ActiveTask());          // rows: half the queue's lines
//   model.RefreshItems({ 4, 10 });             // items the engine reported
//   model.Row(2)->address                      // a value copy (TQueueRow)
//
// The model keeps no copy of the queue: rows are copied from the engine in
// blocks (QueueRowsOf, one hold of the queue lock per block) as the view
// asks for them, and only the blocks near what is shown are kept. A
// refresh drops the blocks of the reported items and tells the view once
// per call, whatever the number of items, so a run's stream of notices
// costs a few repaints a second (the bridge collects them).
#pragma once

#include "engine/queue/queue_row.h"
#include "ui/queue_explorer/state_pictures.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ks {

class TKSTask;

class TExploreModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        MarkColumn,
        StatusColumn,
        TitleColumn,
        AddressColumn,
        TypeColumn,
        SizeColumn,
        ModifiedColumn,
        ResultColumn,
        LevelColumn,
        RefererColumn,
        ColumnCount
    };
    // The TStatePicture of a row (an int), in every column.
    static constexpr int StatePictureRole = Qt::UserRole + 1;
    // Rows copied from the engine at once.
    static constexpr int kBlockRows = 64;
    // Blocks kept before all are dropped.
    static constexpr int kKeptBlocks = 64;

    explicit TExploreModel(QObject* parent = nullptr);

    // The rows of task's queue (none without a task). The queue file is
    // read first when the queue is empty. The same task again keeps the
    // rows the view knows and refreshes them.
    void Reload(std::shared_ptr<TKSTask> task);
    // Empty, holding no project.
    void Release();
    // The queue may have grown (or been emptied): the row count follows;
    // then the rows of the address lines given show their items anew.
    void RefreshItems(const QList<int>& addressLines);
    // Every row shows its item anew (after a command changed many).
    void RefreshAll();

    // A column's width as designed; 0 for the list's default.
    static int DesignWidth(int column);

    const std::shared_ptr<TKSTask>& Task() const { return m_task; }
    static int AddressLineOf(int row) { return row * 2; }
    // The copy of a row's item; nothing beyond the queue.
    std::optional<TQueueRow> Row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TQueueRow* CachedRow(int row) const;
    QVariant Text(const TQueueRow& row, int column) const;
    QIcon FileIcon(const TQueueRow& row) const;
    int QueueRows() const;
    void FollowRowCount();

    std::shared_ptr<TKSTask> m_task;
    int m_rows = 0;
    TStatePictures m_pictures;
    mutable std::unordered_map<int, std::vector<TQueueRow>> m_blocks; // by row / kBlockRows
};

} // namespace ks
