// ui/run_views/connections_model.h — TConnectionsModel, one row per connection
// worker of the pool as the connections list shows it: address, progress,
// bytes, size and status, taken from value snapshots of the workers.
//
//   TConnectionsModel model;
//   model.Update(ConnectionSnapshots(engine.Pool()));   // five times a second
//
// Update adds and removes rows only when the pool's size changed and signals
// only the cells whose text changed, so the list neither rebuilds nor
// flickers while the workers fetch.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace ks {

struct TConnectionSnapshot;

inline constexpr int kConnectionColumns = 5;
using TConnectionRow = std::array<QString, kConnectionColumns>;

// "|||||  52%" for 52 %, "  ?" when the size is not known.
QString ConnectionProgressText(std::int64_t received, std::int64_t size);
// The row of the worker numbered number (from 1).
TConnectionRow ConnectionRowTexts(const TConnectionSnapshot& worker, int number);

class TConnectionsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TConnectionsModel(QObject* parent = nullptr);

    void Update(const std::vector<TConnectionSnapshot>& workers);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TConnectionRow> m_rows;
};

} // namespace ks
