/*
 * Draws the active project's transfer rate as bars and its received kilobytes as a line. Child
 * widgets are laid over the chart: a clock/rate label, a progress bar and three clickable
 * counters. Sample updates the overlays' texts every time, and adds a point to each series only
 * while the run is going and past second zero. ShowPoints rebuilds both series and rescales the
 * axes from the kept point lists. PlaceOverlays repositions the overlays after every sample,
 * clear, resize or plot-area change, because the plot area moves when axis labels change width.
 */
#include "ui/run_views/progress_graph.h"

#include "platform/settings.h"
#include "ui/common/link_label.h"
#include "ui/common/project_stats.h"
#include "ui/common/transfer_rate.h"
#include "ui/run_views/progress_graph_texts.h"

#include <QLabel>
#include <QProgressBar>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace ks {

namespace {

const char kHeightName[] = "ProgressGraphHeight";
const QString kInitialClock = QStringLiteral("00: 00: 00");

QChart* NewGraphChart()
{
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(QColor(0x20, 0x3a, 0x5c));
    chart->setPlotAreaBackgroundVisible(true);
    return chart;
}

double Highest(const QList<QPointF>& points)
{
    // A floor of 1 gives an empty or all-zero series the range 0 to 1.1 instead of an empty one.
    double highest = 0;
    for (const QPointF& point : points)
        highest = std::max(highest, point.y());
    return highest > 0 ? highest : 1;
}

} // namespace

TframeProgressGraph::TframeProgressGraph(QWidget* parent)
    : QChartView(NewGraphChart(), parent)
{
    setObjectName(QStringLiteral("frameProgressGraph"));
    setMinimumHeight(kMinimumHeight);
    setRenderHint(QPainter::Antialiasing, true);
    // When the axes rescale, their labels change width and the plot area
    // moves: drawn in pieces, old labels and strips of the old plot area
    // would stay on screen. Every change draws the whole chart.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    BuildSeries();

    // The overlays are plain child widgets of the view, positioned by PlaceOverlays and not by the
    // chart.
    m_rateLabel = new QLabel(kInitialClock, this);
    m_rateLabel->setObjectName(QStringLiteral("RateLabel"));
    m_rateLabel->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: rgba(0, 0, 0, 120); padding: 1px 4px;"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(160, 10);
    // Hidden until the first sample gives it a value.
    m_progress->hide();
    m_pagesLabel = NewCounterLabel(QStringLiteral("PagesLabel"), &TframeProgressGraph::pagesClicked);
    m_mediaLabel = NewCounterLabel(QStringLiteral("MediaLabel"), &TframeProgressGraph::mediaClicked);
    m_errorsLabel = NewCounterLabel(QStringLiteral("ErrorsLabel"), &TframeProgressGraph::errorsClicked);
    // The chart lays itself out later than a sample: the labels follow the
    // plot area when it has moved.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { PlaceOverlays(); });
}

TframeProgressGraph::~TframeProgressGraph()
{
    // A store that cannot be written loses only the remembered height.
    try {
        WriteSetting(kSettingsKey, kHeightName, height());
    } catch (const TSettingsError&) {
    }
}

int TframeProgressGraph::StoredHeight()
{
    // A stored height below the minimum is raised to kMinimumHeight, so the pane can't come back
    // collapsed.
    return std::max(kMinimumHeight, ReadSetting(kSettingsKey, kHeightName, kDefaultHeight));
}

void TframeProgressGraph::BuildSeries()
{
    QChart* chart = this->chart();
    auto* bars = new QBarSeries(chart);
    // Wide bars nearly touch, reading as a continuous rate profile.
    bars->setBarWidth(0.9);
    m_rateBars = new QBarSet(tr("传送速度"), bars);
    m_rateBars->setColor(QColor(0x5d, 0xa5, 0xe8));
    m_rateBars->setBorderColor(QColor(0x20, 0x3a, 0x5c));
    bars->append(m_rateBars);
    chart->addSeries(bars);
    m_total = new QLineSeries(chart);
    m_total->setName(tr("总的字节传送"));
    m_total->setPen(QPen(QColor(0xff, 0xc8, 0x3c), 2));
    chart->addSeries(m_total);

    // The bars stand at the positions 0, 1, 2 …; the lines use the same
    // positions, so a bar and its total line up.
    m_positions = new QBarCategoryAxis(chart);
    m_positions->setVisible(false);
    chart->addAxis(m_positions, Qt::AlignBottom);
    bars->attachAxis(m_positions);
    m_timeAxis = new QValueAxis(chart);
    // The hidden value axis gives the line numeric x positions that match the bar categories. The
    // bars can't share it, because they need a category axis.
    m_timeAxis->setVisible(false);
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_total->attachAxis(m_timeAxis);
    m_rateAxis = new QValueAxis(chart);
    m_rateAxis->setLabelFormat(QStringLiteral("%.1f"));
    m_rateAxis->setLabelsColor(Qt::darkGray);
    chart->addAxis(m_rateAxis, Qt::AlignLeft);
    bars->attachAxis(m_rateAxis);
    m_totalAxis = new QValueAxis(chart);
    m_totalAxis->setLabelFormat(QStringLiteral("%.1f"));
    m_totalAxis->setLabelsColor(Qt::darkGray);
    chart->addAxis(m_totalAxis, Qt::AlignRight);
    m_total->attachAxis(m_totalAxis);
    // Sets the axes' initial ranges while both point lists are still empty.
    ShowPoints();
}

QLabel* TframeProgressGraph::NewCounterLabel(const QString& name, void (TframeProgressGraph::*clicked)())
{
    // Readable over the bars; underlined while the mouse is over it, as a link.
    auto* label
        = new TLinkLabel(this, QStringLiteral("color: white; background: rgba(0, 0, 0, 120); padding: 1px 4px;"));
    label->setObjectName(name);
    // clicked is one of the three counter signals, so a click on the label re-emits it from the
    // frame.
    connect(label, &TLinkLabel::clicked, this, clicked);
    label->hide(); // until the first sample gives it a text
    return label;
}

void TframeProgressGraph::Sample(const TProjectCounters& counters, std::int64_t seconds, bool running)
{
    const TProgressGraphTexts texts = ProgressGraphTexts(counters, seconds);
    m_pagesLabel->setText(texts.pages);
    m_mediaLabel->setText(texts.media);
    m_errorsLabel->setText(texts.errors);
    for (QLabel* label : { m_pagesLabel, m_mediaLabel, m_errorsLabel })
        label->show();
    // The point lists change only here and in Clear, so a stopped run keeps its last graph while
    // its labels still refresh.
    if (seconds != 0 && running) {
        // Bytes become kilobytes, so 2048 bytes are plotted as 2.0.
        const double kilobytes = static_cast<double>(counters.totalBytes) / 1024.0;
        AddSlidingPoint(m_ratePoints, seconds, AverageRate(kilobytes, seconds));
        AddSlidingPoint(m_totalPoints, seconds, kilobytes);
        ShowPoints();
    }
    m_progress->setValue(texts.percentDone);
    m_progress->setToolTip(texts.progressHint);
    m_progress->show();
    m_rateLabel->setText(texts.rate);
    PlaceOverlays();
}

void TframeProgressGraph::Clear()
{
    // Only the graph and the clock are reset. The counter labels and the progress bar keep their
    // last texts until the next sample.
    m_ratePoints.clear();
    m_totalPoints.clear();
    ShowPoints();
    m_rateLabel->setText(kInitialClock);
    PlaceOverlays();
}

int TframeProgressGraph::BarCount() const
{
    return m_rateBars->count();
}

void TframeProgressGraph::ShowPoints()
{
    QList<qreal> rates;
    rates.reserve(m_ratePoints.size());
    for (const QPointF& point : m_ratePoints)
        rates.append(point.y());
    // The bar set is emptied and refilled each time, so the bars always match m_ratePoints one for
    // one.
    m_rateBars->remove(0, m_rateBars->count());
    m_rateBars->append(rates);
    QStringList positions;
    for (qsizetype i = 0; i < rates.size(); ++i)
        positions.append(QString::number(i));
    m_positions->setCategories(positions);
    QList<QPointF> totals;
    totals.reserve(m_totalPoints.size());
    for (qsizetype i = 0; i < m_totalPoints.size(); ++i)
        totals.append(QPointF(static_cast<double>(i), m_totalPoints[i].y()));
    m_total->replace(totals);
    // Bar categories are centred on 0 … n-1, so this range places them in order. For example,
    // three points give -0.5 to 2.5. With no points, the range -0.5 to 0.5 keeps it valid.
    m_timeAxis->setRange(-0.5, std::max<double>(0.5, static_cast<double>(m_ratePoints.size()) - 0.5));
    // A tenth of headroom keeps the tallest bar below the top of the plot, and then the range is
    // rounded out to nice tick values.
    m_rateAxis->setRange(0, Highest(m_ratePoints) * 1.1);
    m_rateAxis->applyNiceNumbers();
    m_totalAxis->setRange(0, Highest(m_totalPoints) * 1.1);
    m_totalAxis->applyNiceNumbers();
}

void TframeProgressGraph::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // The base class relays out the chart first, so the plot area read by PlaceOverlays is
    // current.
    PlaceOverlays();
}

void TframeProgressGraph::PlaceOverlays()
{
    const QRect plot = chart()->plotArea().toRect();
    constexpr int kGap = 6;
    m_rateLabel->adjustSize();
    // The rate label sits at the plot's top right, and the progress bar 3 pixels below it,
    // right-aligned with it.
    m_rateLabel->move(plot.right() - m_rateLabel->width() - kGap, plot.top() + kGap);
    m_progress->move(plot.right() - m_progress->width() - kGap, m_rateLabel->geometry().bottom() + 3);
    int x = plot.left() + kGap;
    for (QLabel* label : { m_pagesLabel, m_mediaLabel, m_errorsLabel }) {
        label->adjustSize();
        label->move(x, plot.bottom() - label->height() - kGap);
        // The counters run left to right along the plot's bottom, 18 pixels apart. Each label is
        // sized to its current text first.
        x += label->width() + 3 * kGap;
    }
}

} // namespace ks
