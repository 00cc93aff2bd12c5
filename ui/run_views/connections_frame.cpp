#include "ui/run_views/connections_frame.h"

#include "engine/app/app_context.h"
#include "platform/settings.h"
#include "ui/main_window/ui_texts.h"
#include "ui/run_views/column_widths.h"
#include "ui/run_views/connections_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace ks {

namespace {

const QString kWidthsKey = QStringLiteral("\\Software\\Brelant\\Kestrow 7\\Settings\\frameConnections");
const char kWidthsName[] = "lvSockets";
const std::vector<int> kInitialWidths { 160, 100, 70, 70, 150 };

QSlider* NewBar(int minimum, int maximum, int value, const QString& name, QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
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
    m_list->header()->setStretchLastSection(false);
    LoadColumnWidths();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list, 1);
    layout->addWidget(BuildSettingsStrip());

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
    const int connections = App().Connections();
    row->addWidget(Kept(
        new QLabel(strip), "text", QT_TRANSLATE_NOOP("ks::TframeConnections", "连接数:"), "ks::TframeConnections"));
    m_connectionsBar = NewBar(1, 16, connections, QStringLiteral("tbConnections"), strip);
    row->addWidget(m_connectionsBar);
    m_connectionsLabel = new QLabel(QString::number(connections), strip);
    m_connectionsLabel->setObjectName(QStringLiteral("lblConnections"));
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

    connect(m_connectionsBar, &QSlider::valueChanged, this, [this](int value) {
        const QString number = QString::number(value);
        QToolTip::showText(
            m_connectionsBar->mapToGlobal(QPoint(m_connectionsBar->width(), 0)), number, m_connectionsBar);
        m_connectionsLabel->setText(number);
        App().SetConnections(value);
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
    const std::vector<int> widths
        = ApplyColumnWidthsText(ReadSetting(kWidthsKey, kWidthsName, QString()), kInitialWidths);
    for (std::size_t column = 0; column < widths.size(); ++column)
        m_list->setColumnWidth(static_cast<int>(column), widths[column]);
}

void TframeConnections::SaveColumnWidths() const
{
    std::vector<int> widths;
    for (std::size_t column = 0; column < kInitialWidths.size(); ++column)
        widths.push_back(m_list->columnWidth(static_cast<int>(column)));
    WriteSetting(kWidthsKey, kWidthsName, ColumnWidthsText(widths));
}

} // namespace ks
