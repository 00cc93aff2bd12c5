/*
 * Keeps the transfer-rate chart's points and hint. AddPoint turns the kilobytes received so far
 * into an average rate and a hint text, then hands the rate to AddSlidingPoint, which keeps only
 * about the last minute of points.
 */
#include "ui/common/transfer_rate.h"

#include <QCoreApplication>

#include <cmath>

namespace ks {

namespace {

constexpr int kShownPoints = 60;

} // namespace

void TTransferRateSeries::AddPoint(std::int64_t seconds, double kilobytes)
{
    // This is the average over the whole run, and seconds must be above zero: 4500 KB at 90 s
    // gives 50 KB/s.
    const double rate = kilobytes / static_cast<double>(seconds);
    m_hint = QString::number(kilobytes, 'f', 1) + QCoreApplication::translate("ks::TProjectStats", " KB 在 ")
        + QString::number(rate, 'f', 1) + QCoreApplication::translate("ks::TFormKestrow", " KB/秒");
    AddSlidingPoint(m_points, seconds, rate);
}

void AddSlidingPoint(QList<QPointF>& points, std::int64_t seconds, double value)
{
    if (points.isEmpty()) {
        points.append(QPointF(0, 0));
        // At 90 s this fills x = 30 … 89 with the current rate, so the removal below drops the (0,
        // 0) origin.
        if (seconds > kShownPoints)
            for (std::int64_t x = seconds - kShownPoints; x < seconds; ++x)
                points.append(QPointF(static_cast<double>(x), value));
    }
    if (points.size() >= kShownPoints)
        points.removeFirst();
    points.append(QPointF(static_cast<double>(seconds), value));
}

void TTransferRateSeries::Clear()
{
    m_points.clear();
    m_hint.clear();
}

std::int64_t ElapsedSeconds(double elapsedDays)
{
    // The small epsilon stops a product that lands just below a whole second from flooring one
    // second short.
    return static_cast<std::int64_t>(std::floor(elapsedDays * 86400.0 + 1e-6));
}

} // namespace ks
