/*
 * Shows a live table of the connection workers above a strip of two sliders. A timer pulls
 * snapshots from the given source into TConnectionsModel while the frame is visible. The
 * connections slider writes its setting and signals the pool. The priority slider hands its value
 * to App. Column widths are read from the settings at construction and written back on
 * destruction. The address column is kept filling the viewport's spare width, without losing the
 * width it was given.
 */
#include "ui/run_views/connections_frame.h"

#include "engine/app/app_context.h"
#include "platform/settings.h"
#include "ui/common/ui_texts.h"
#include "ui/run_views/column_widths.h"
#include "ui/run_views/connections_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ks {

namespace {

const QString kWidthsKey = QStringLiteral("\\Software\\Brelant\\Kestrow 7\\Settings\\frameConnections");
const char kWidthsName[] = "lvSockets";
// One width per model column, in the model's order. These are used where the stored text has no
// readable value.
const std::vector<int> kInitialWidths { 160, 100, 70, 70, 150 };

QSlider* NewBar(int minimum, int maximum, int value, const QString& name, QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    // A page step of 1 makes each click on the groove move the value by a single connection or
    // priority step.
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(100);
    return bar;
}

} // namespace

TframeConnections::TframeConnections(TConnectionSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_model(new TConnectionsModel(this))
{
    setObjectName(QStringLiteral("frameConnections"));
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lvSockets"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setItemsExpandable(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setMinimumHeight(50);
    // The last column would otherwise stretch. The address column is widened instead, by
    // FitAddressColumn.
    m_list->header()->setStretchLastSection(false);
    LoadColumnWidths();
    // An address says most at its two ends (host and file name): it takes
    // the width the other columns leave, and is cut in the middle.
    m_list->setTextElideMode(Qt::ElideMiddle);
    // Viewport resizes reach eventFilter, which refits the address column.
    m_list->viewport()->installEventFilter(this);
    connect(m_list->header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // A resize made by FitAddressColumn itself would otherwise be taken as the user's own
        // width and stored.
        if (m_fitting)
            return;
        // A drag of the address column becomes its new own width. A drag of any other column
        // changes the space left, so the address column is refitted.
        if (column == 0)
            m_addressWidth = width;
        else
            FitAddressColumn();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list, 1);
    layout->addWidget(BuildSettingsStrip());

    // The timer keeps running while hidden, but the lambda skips the refresh, so a hidden frame
    // asks the source for nothing.
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            Refresh();
    });
    m_timer.start();
}

TframeConnections::~TframeConnections()
{
    // A store that cannot be written loses only the remembered widths.
    try {
        SaveColumnWidths();
    } catch (const TSettingsError&) {
    }
}

QWidget* TframeConnections::BuildSettingsStrip()
{
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    // The settings value is read once, as the starting position of the bar and its label.
    const int connections = App().Connections();
    row->addWidget(Kept(
        new QLabel(strip), "text", QT_TRANSLATE_NOOP("ks::TframeConnections", "连接数:"), "ks::TframeConnections"));
    m_connectionsBar = NewBar(1, 16, connections, QStringLiteral("tbConnections"), strip);
    row->addWidget(m_connectionsBar);
    m_connectionsLabel = new QLabel(QString::number(connections), strip);
    m_connectionsLabel->setObjectName(QStringLiteral("lblConnections"));
    // Wide enough for the largest value, "16", so the strip doesn't shift as the number changes.
    m_connectionsLabel->setMinimumWidth(m_connectionsLabel->fontMetrics().horizontalAdvance(QStringLiteral("16")));
    row->addWidget(m_connectionsLabel);
    row->addSpacing(16);
    row->addWidget(Kept(
        new QLabel(strip), "text", QT_TRANSLATE_NOOP("ks::TframeConnections", "下载优先权:"), "ks::TframeConnections"));
    row->addWidget(
        Kept(new QLabel(strip), "text", QT_TRANSLATE_NOOP("ks::TframeConnections", "页面"), "ks::TframeConnections"));
    m_priorityBar = NewBar(0, 10, App().Priority(), QStringLiteral("tbPriority"), strip);
    row->addWidget(m_priorityBar);
    row->addWidget(
        Kept(new QLabel(strip), "text", QT_TRANSLATE_NOOP("ks::TframeConnections", "媒体"), "ks::TframeConnections"));
    row->addStretch(1);

    // Each bar change writes the setting at once and emits connectionsChanged, so the pool can
    // follow without waiting for the dialog.
    connect(m_connectionsBar, &QSlider::valueChanged, this, [this](int value) {
        const QString number = QString::number(value);
        QToolTip::showText(
            m_connectionsBar->mapToGlobal(QPoint(m_connectionsBar->width(), 0)), number, m_connectionsBar);
        m_connectionsLabel->setText(number);
        App().Settings().connections.Set(value);
        emit connectionsChanged(value);
    });
    connect(m_priorityBar, &QSlider::valueChanged, this, [](int value) { App().SetPriority(value); });
    return strip;
}

void TframeConnections::Refresh()
{
    m_model->Update(m_source());
}

void TframeConnections::LoadColumnWidths()
{
    // With nothing stored, the empty text splits into one empty field that fails to parse, so all
    // of kInitialWidths stay.
    const std::vector<int> widths
        = ApplyColumnWidthsText(ReadSetting(kWidthsKey, kWidthsName, QString()), kInitialWidths);
    for (std::size_t column = 0; column < widths.size(); ++column)
        m_list->setColumnWidth(static_cast<int>(column), widths[column]);
    // Taken before any fitting widens column 0, so this is the stored width and not the shown one.
    m_addressWidth = widths.front();
}

void TframeConnections::SaveColumnWidths() const
{
    std::vector<int> widths;
    for (std::size_t column = 0; column < kInitialWidths.size(); ++column)
        widths.push_back(m_list->columnWidth(static_cast<int>(column)));
    // The own width is stored, not the fitted one. Otherwise each session on a wide window would
    // raise the stored minimum for good.
    widths.front() = m_addressWidth;
    WriteSetting(kWidthsKey, kWidthsName, ColumnWidthsText(widths));
}

void TframeConnections::FitAddressColumn()
{
    int others = 0;
    for (int column = 1; column < m_model->columnCount(); ++column)
        others += m_list->columnWidth(column);
    // For example: a 600-pixel viewport minus 100+70+70+150 leaves 210, so a stored 160 shows as
    // 210. If the others overflow, free can be negative, and the max keeps 160.
    const int free = m_list->viewport()->width() - others;
    // The flag brackets the call so the sectionResized handler ignores this resize.
    m_fitting = true;
    m_list->setColumnWidth(0, std::max(m_addressWidth, free));
    m_fitting = false;
}

bool TframeConnections::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        FitAddressColumn();
    return QWidget::eventFilter(watched, event);
}

} // namespace ks
