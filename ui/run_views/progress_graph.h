// ui/run_views/progress_graph.h — TframeProgressGraph, the upper pane of the
// Downloading page: the active project's transfer rate (bars) and the
// kilobytes received (a line) over the last minute or so of samples, the
// rate label at the top right, a progress bar under it and the pages, media
// and errors counters at the bottom left (each a link to its report).
//
//   TframeProgressGraph graph;                  // height from "ProgressGraphHeight"
//   graph.Sample(ReadProjectCounters(*task), seconds, task->IsRunning());
//   graph.Clear();                              // a new run
//
// The window takes a sample on every statistics refresh; the frame keeps no
// reference to the engine. Its height goes back to the settings when it goes.
#pragma once

#include <QList>
#include <QPointF>
#include <QtCharts/QChartView>

#include <cstdint>

class QBarCategoryAxis;
class QBarSet;
class QLabel;
class QLineSeries;
class QProgressBar;
class QValueAxis;

namespace ks {

struct TProjectCounters;

class TframeProgressGraph : public QChartView {
    Q_OBJECT

public:
    static constexpr int kDefaultHeight = 300;
    static constexpr int kMinimumHeight = 60;

    explicit TframeProgressGraph(QWidget* parent = nullptr);
    ~TframeProgressGraph() override;

    // The height the user left the pane at ("ProgressGraphHeight").
    static int StoredHeight();

    // Labels and progress bar from counters; while running, one more point
    // on each series once the run is a second old.
    void Sample(const TProjectCounters& counters, std::int64_t seconds, bool running);
    void Clear();

    // The points shown: (seconds, KB per second) and (seconds, KB).
    const QList<QPointF>& RatePoints() const { return m_ratePoints; }
    const QList<QPointF>& TotalPoints() const { return m_totalPoints; }
    int BarCount() const;

signals:
    void pagesClicked();
    void mediaClicked();
    void errorsClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSeries();
    QLabel* NewCounterLabel(const QString& name, void (TframeProgressGraph::*clicked)());
    void ShowPoints();
    void PlaceOverlays();

    QBarSet* m_rateBars = nullptr;
    QLineSeries* m_total = nullptr;
    QBarCategoryAxis* m_positions = nullptr;
    QValueAxis* m_rateAxis = nullptr;
    QValueAxis* m_totalAxis = nullptr;
    QValueAxis* m_timeAxis = nullptr;
    QLabel* m_rateLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_pagesLabel = nullptr;
    QLabel* m_mediaLabel = nullptr;
    QLabel* m_errorsLabel = nullptr;
    QList<QPointF> m_ratePoints;
    QList<QPointF> m_totalPoints;
};

} // namespace ks
