/*
 * Keeps the recent transfer-rate points for the rate chart, and a hint with the last amount and
 * rate.
 */
#include "ui/main_window/transfer_rate.h"

#include <cmath>

namespace ks {

namespace {

constexpr int kShownPoints = 60;

} // namespace

void TTransferRateSeries::AddPoint(std::int64_t seconds, double kilobytes)
{
    const double rate = kilobytes / static_cast<double>(seconds);
    m_hint = QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB 在 ") + QString::number(rate, 'f', 1)
        + QStringLiteral(" KB/秒");
    // The first point starts the series at (0,0). When more than 60 seconds have passed, each of
    // the last 60 seconds is also filled in with the current rate, so the chart starts full. For
    // example, seconds 100 and kilobytes 500 give a rate of 5.0: (0,0), then (40,5) through
    // (99,5), then (100,5).
    if (m_points.isEmpty()) {
        m_points.append(QPointF(0, 0));
        if (seconds > kShownPoints)
            for (std::int64_t x = seconds - kShownPoints; x < seconds; ++x)
                m_points.append(QPointF(static_cast<double>(x), rate));
    }
    if (m_points.size() >= kShownPoints)
        m_points.removeFirst();
    m_points.append(QPointF(static_cast<double>(seconds), rate));
}

void TTransferRateSeries::Clear()
{
    m_points.clear();
    m_hint.clear();
}

std::int64_t ElapsedSeconds(double elapsedDays)
{
    // The 1e-6 absorbs rounding: a product that comes out as 43199.9999999 for half a day floors
    // to 43200 and not 43199.
    return static_cast<std::int64_t>(std::floor(elapsedDays * 86400.0 + 1e-6));
}

} // namespace ks
