// ui/project_pages/project_pages_model.h — TProjectPagesModel, the rows of the
// project pages list: "Items" (the caption with the file type's icon),
// "LocalURL" (the local file) and "Path" (below the destination).
//
//   TProjectPagesModel model;
//   model.SetCap(App().MaxItemsToDisplay());
//   model.Reset(StoredPageRows(*task, model.Cap(), ViewFileTypes()));
//   model.Add(row);      // false: listed already, or the list is full
//
// A page is listed once, whatever reports it again (an update run reports
// every stored page anew), and the list never holds more than its cap.
#pragma once

#include "ui/project_pages/page_rows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QSet>

#include <vector>

namespace ks {

class TProjectPagesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { ItemsColumn, LocalUrlColumn, PathColumn, ColumnCount };

    explicit TProjectPagesModel(QObject* parent = nullptr);

    void SetCap(int cap) { m_cap = cap; }
    int Cap() const { return m_cap; }
    // The rows, as many as the cap allows, duplicates left out.
    void Reset(const std::vector<TPageRow>& rows);
    bool Add(const TPageRow& row);
    const TPageRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Listable(const TPageRow& row) const;

    std::vector<TPageRow> m_rows;
    QSet<QString> m_listed; // local paths
    int m_cap = 500;
};

} // namespace ks
