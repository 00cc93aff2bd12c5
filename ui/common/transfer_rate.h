// ui/common/transfer_rate.h — the points of the transfer-rate chart:
// the average rate since the run started, one point per statistics refresh,
// the last minute or so of them.
//
//   TTransferRateSeries series;
//   series.AddPoint(90, 4500.0);     // 90 s into the run, 4500 KB so far
//   series.Points().size() == 61     // sixty bars at 30 … 89 s, then (90, 50)
//   series.Hint() == "4500.0 KB 在 50.0 KB/秒"
//
// A chart that appears late in a run starts full: its first point fills the
// last minute with the current rate.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace ks {

class TTransferRateSeries {
public:
    // seconds since the run started (> 0), kilobytes received meanwhile.
    void AddPoint(std::int64_t seconds, double kilobytes);
    void Clear();

    const QList<QPointF>& Points() const { return m_points; }
    QString Hint() const { return m_hint; }

private:
    QList<QPointF> m_points;
    QString m_hint;
};

// Adds the point (seconds, value) to a window of the last minute or so of
// points: an empty window starts at (0, 0) and, more than a minute into the
// run, with a flat history at value; a full one drops its oldest point.
void AddSlidingPoint(QList<QPointF>& points, std::int64_t seconds, double value);

// Whole seconds of an elapsed time given in days, days included (a run of
// more than a day keeps counting).
std::int64_t ElapsedSeconds(double elapsedDays);

} // namespace ks
