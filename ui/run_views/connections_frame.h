// ui/run_views/connections_frame.h — TframeConnections, the lower pane of the
// Downloading page: what every connection worker fetches (TConnectionsModel)
// and the strip with the number of connections and the download priority.
//
//   TframeConnections frame([&engine] { return ConnectionSnapshots(engine.Pool()); });
//   connect(&frame, &TframeConnections::connectionsChanged, ... engine.RefreshPoolSize() ...);
//
// While the frame shows, it refreshes every 200 ms from the source it was
// given; it never holds a worker. The bars write the "Connections" and
// "Priority" settings at once, and connectionsChanged lets the pool follow
// at once too. The column widths are kept in the settings.
#pragma once

#include "engine/crawl/connection_snapshot.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QSlider;
class QTreeView;

namespace ks {

class TConnectionsModel;

using TConnectionSource = std::function<std::vector<TConnectionSnapshot>()>;

class TframeConnections : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 200;

    explicit TframeConnections(TConnectionSource source, QWidget* parent = nullptr);
    ~TframeConnections() override;

    // One refresh now (the timer's work).
    void Refresh();

    TConnectionsModel& Model() const { return *m_model; }
    QTreeView& List() const { return *m_list; }
    QSlider& ConnectionsBar() const { return *m_connectionsBar; }
    QSlider& PriorityBar() const { return *m_priorityBar; }

signals:
    // The "Connections" setting was changed with the bar.
    void connectionsChanged(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildSettingsStrip();
    void LoadColumnWidths();
    void SaveColumnWidths() const;
    // The address column takes the width the others leave, never less than
    // the width it was given (stored, or dragged by the user).
    void FitAddressColumn();

    TConnectionSource m_source;
    TConnectionsModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    QSlider* m_connectionsBar = nullptr;
    QLabel* m_connectionsLabel = nullptr;
    QSlider* m_priorityBar = nullptr;
    QTimer m_timer;
    int m_addressWidth = 0; // the address column's own width, as stored
    bool m_fitting = false;
};

} // namespace ks
