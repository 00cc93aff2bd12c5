// ui/main_window/rate_chart.h — TRateChart, the small bar chart of the
// transfer rate at the right of the statistics strip: one bar per point of
// a TTransferRateSeries, no legend, no axes to read, the hint as tool tip.
#pragma once

#include <QtCharts/QChartView>

class QBarSet;

namespace ks {

class TTransferRateSeries;

class TRateChart : public QChartView {
    Q_OBJECT

public:
    explicit TRateChart(QWidget* parent = nullptr);

    void Show(const TTransferRateSeries& series);
    int BarCount() const;

private:
    QBarSet* m_bars = nullptr;
};

} // namespace ks
