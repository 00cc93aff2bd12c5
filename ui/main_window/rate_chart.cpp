#include "ui/main_window/rate_chart.h"

#include "ui/common/transfer_rate.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

namespace ks {

namespace {

// Given to the view at construction: a chart set later would leave the
// view's default one behind undeleted.
QChart* NewRateChart()
{
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    return chart;
}

} // namespace

TRateChart::TRateChart(QWidget* parent)
    : QChartView(NewRateChart(), parent)
{
    QChart* chart = this->chart();
    auto* series = new QBarSeries(chart);
    series->setName(tr("传送速度"));
    series->setBarWidth(1.0);
    m_bars = new QBarSet(tr("传送速度"), series);
    series->append(m_bars);
    chart->addSeries(series);
    // A series draws only once it has an axis in each direction: without
    // the bars' positions the chart stays an empty box.
    auto* positions = new QBarCategoryAxis(chart);
    positions->setVisible(false);
    chart->addAxis(positions, Qt::AlignBottom);
    series->attachAxis(positions);
    auto* values = new QValueAxis(chart);
    values->setLabelFormat(QStringLiteral("%.1f"));
    values->setVisible(false);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    setRenderHint(QPainter::Antialiasing, false);
    // The bars change every second: the whole box is drawn again, so no
    // piece of an older picture stays behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFixedSize(160, 28);
}

void TRateChart::Show(const TTransferRateSeries& series)
{
    QList<qreal> rates;
    qreal highest = 0;
    for (const QPointF& point : series.Points()) {
        rates.append(point.y());
        highest = std::max(highest, point.y());
    }
    m_bars->remove(0, m_bars->count());
    m_bars->append(rates);
    if (auto* axis = qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0))) {
        QStringList positions;
        for (qsizetype i = 0; i < rates.size(); ++i)
            positions.append(QString::number(i));
        axis->setCategories(positions);
    }
    if (auto* axis = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0)))
        axis->setRange(0, highest > 0 ? highest : 1);
    setToolTip(series.Hint());
}

int TRateChart::BarCount() const
{
    return m_bars->count();
}

} // namespace ks
