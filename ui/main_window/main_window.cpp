#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_clock.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "platform/app_folders.h"
#include "ui/app/command_line.h"
#include "ui/app/desktop_integration.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main_window/project_stats.h"
#include "ui/main_window/rate_chart.h"
#include "ui/main_window/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ks {

namespace {

const QString kFormName = QStringLiteral("FormKestrow");

// The splash shows each start-up step as it begins.
void ShowStartupStep(const char* text)
{
    App().SetStartupStatus(text);
    QCoreApplication::processEvents();
}

// A panel with its title above what it holds; the views of later windows
// go into its body.
QWidget* TitledPanel(const QString& title, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new QLabel(title, panel);
    caption->setObjectName(QStringLiteral("panelTitle"));
    caption->setContentsMargins(6, 3, 6, 3);
    caption->setStyleSheet(QStringLiteral(
        "QLabel#panelTitle { background: palette(mid); color: palette(bright-text); font-weight: bold; }"));
    layout->addWidget(caption);
    auto* body = new QWidget(panel);
    body->setObjectName(title);
    layout->addWidget(body, 1);
    return panel;
}

} // namespace

TFormKestrow::TFormKestrow(QWidget* parent)
    : QMainWindow(parent)
    , m_bridge(std::make_unique<TEngineBridge>())
    , m_engine(std::make_unique<TKSEngine>())
{
    ShowStartupStep("创建主应用窗口...");
    setWindowTitle(QStringLiteral("Kestrow"));
    setMinimumSize(600, 400);
    resize(962, 703);
    ShowStartupStep("加载工具栏...");
    BuildMenus();
    BuildStatisticsStrip();
    BuildPanels();
    statusBar()->showMessage(QString());
    ShowStartupStep("加载工具栏位置...");

    const QScreen* screen = QGuiApplication::primaryScreen();
    const TPlacement placement = LoadPlacement(kFormName, screen ? screen->availableGeometry() : QRect(0, 0, 962, 703));
    setGeometry(placement.left, placement.top, placement.width, placement.height);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    SetEngineObserver(m_bridge.get());
    ConnectBridge();
    ConnectPassProgress();
    ShowStartupStep("创建应用多线程...");
    m_engine->Start();
    // After the first paint: what the window does not need to appear.
    QTimer::singleShot(0, this, [] {
        ShowStartupStep("记录落下目标...");
        RegisterFileTypes(
            App(), { QString::fromStdString(DataFolder()), QCoreApplication::applicationFilePath(), XdgDataHome() });
        App().SetStartupDone(true);
    });
}

TFormKestrow::~TFormKestrow()
{
    m_engine->Shutdown();
    SetEngineObserver(nullptr);
}

void TFormKestrow::BuildMenus()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助"));
    QAction* about = help->addAction(QStringLiteral("关于..."));
    about->setObjectName(QStringLiteral("actAbout"));
    connect(about, &QAction::triggered, this, &TFormKestrow::ShowAbout);
}

void TFormKestrow::ShowAbout()
{
    QString version = QString::fromStdString(App().Version());
    if (version.isEmpty())
        version = QString::fromStdString(ProductVersion());
    TdlgAbout about(version, QString::fromStdString(App().MediaFolder()), this);
    about.exec();
}

// A pass runs on this thread and lets events run between pages, so its
// window lives from its first event to its last.
void TFormKestrow::ConnectPassProgress()
{
    connect(m_bridge.get(), &TEngineBridge::passBegan, this, [this](const QString& caption) {
        m_passProgress = std::make_unique<TdlgProgress>(this);
        connect(m_passProgress.get(), &TdlgProgress::cancelled, this, [this] { m_bridge->CancelPass(); });
        m_passProgress->SetTitle(caption);
        m_passProgress->show();
    });
    connect(m_bridge.get(), &TEngineBridge::passMaximumChanged, this, [this](int maximum) {
        if (m_passProgress)
            m_passProgress->SetMaximum(maximum);
    });
    connect(m_bridge.get(), &TEngineBridge::passPositionChanged, this, [this](int position, const QString& text) {
        if (!m_passProgress)
            return;
        m_passProgress->SetText(text);
        m_passProgress->SetPosition(position);
    });
    connect(m_bridge.get(), &TEngineBridge::passEnded, this, [this] { m_passProgress.reset(); });
}

void TFormKestrow::BuildStatisticsStrip()
{
    auto* strip = addToolBar(QStringLiteral("下载"));
    strip->setObjectName(QStringLiteral("DownloadToolbar"));
    strip->setMovable(false);
    m_statusLabel = new QLabel(QStringLiteral("方案状态"), strip);
    m_statusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: olive;"));
    m_nameLabel = new QLabel(QStringLiteral("Kestrow 7.0"), strip);
    m_nameLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_statisticsLabel = new QLabel(strip);
    m_rateChart = new TRateChart(strip);
    strip->addWidget(m_statusLabel);
    strip->addWidget(m_nameLabel);
    strip->addSeparator();
    strip->addWidget(m_statisticsLabel);
    auto* spacer = new QWidget(strip);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    strip->addWidget(spacer);
    strip->addWidget(m_rateChart);
    m_statusLabel->clear();
    m_statisticsLabel->clear();
}

void TFormKestrow::BuildPanels()
{
    auto* navigation = new QSplitter(Qt::Horizontal, this);
    navigation->setObjectName(QStringLiteral("NavigationContainer"));
    navigation->addWidget(TitledPanel(QStringLiteral("方案"), navigation));
    navigation->addWidget(TitledPanel(QStringLiteral("页面"), navigation));

    auto* content = new QSplitter(Qt::Vertical, navigation);
    content->addWidget(TitledPanel(QStringLiteral("下载"), content));
    content->addWidget(TitledPanel(QStringLiteral("本地文件"), content));
    content->addWidget(TitledPanel(QStringLiteral("资源管理器"), content));
    auto* browser = new QWidget(content);
    browser->setObjectName(QStringLiteral("BrowserPanel"));
    content->addWidget(browser);
    content->setStretchFactor(3, 1);
    navigation->addWidget(content);

    QWidget* saveList = TitledPanel(QStringLiteral("保存列表"), navigation);
    saveList->setVisible(false);
    navigation->addWidget(saveList);
    navigation->setStretchFactor(2, 1);
    navigation->setSizes({ 200, 200, 560, 200 });
    setCentralWidget(navigation);
}

void TFormKestrow::ConnectBridge()
{
    connect(m_bridge.get(), &TEngineBridge::statsChanged, this, &TFormKestrow::RefreshProjectStats);
    connect(m_bridge.get(), &TEngineBridge::projectChanged, this, &TFormKestrow::OnProjectChanged);
    connect(
        m_bridge.get(), &TEngineBridge::runStarted, this, [this](const QString&, bool fresh) { OnRunStarted(fresh); });
    connect(m_bridge.get(), &TEngineBridge::statusText, this,
        [this](const QString& text, int, int) { statusBar()->showMessage(text); });
}

void TFormKestrow::OpenCommandParameters(const QStringList& parameters, const QString& workingFolder)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    const TCommand command = CommandOf(parameters, workingFolder);
    if (command.kind != TCommandKind::RunProjectNow)
        return; // new projects and imports open views that are not built yet
    // Only a file that exists with exactly the project extension; anything
    // else is ignored without a message, as a stray parameter would be.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(command.target.toStdString());
    if (!task)
        return;
    try {
        task->ScheduleNow();
        App().TrackActiveProject(*task);
    } catch (const std::exception& error) {
        statusBar()->showMessage(QString::fromStdString(error.what()));
    }
}

void TFormKestrow::OnProjectChanged()
{
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    if (!App().SelectedTask())
        ClearProjectLabels();
    if (!active)
        return;
    if (!active->IsRunning() && active->RunMethod != TRunMethod::Resume)
        ClearProjectLabels();
    RefreshProjectStats();
}

void TFormKestrow::OnRunStarted(bool fresh)
{
    if (fresh) {
        m_rate.Clear();
        m_rateChart->Show(m_rate);
    }
}

void TFormKestrow::RefreshProjectStats()
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task)
        return;
    const TProjectCounters counters = ReadProjectCounters(*task);
    if (counters.running)
        task->ElapsedTime = TDateTime { EngineNow().days - task->RunStart.days };
    const std::int64_t seconds = ElapsedSeconds(task->ElapsedTime.days);
    if (seconds != 0 && counters.running) {
        m_rate.AddPoint(seconds, static_cast<double>(counters.totalBytes) / 1024.0);
        m_rateChart->Show(m_rate);
    }
    const TProjectStatsTexts texts = ProjectStatsTexts(counters);
    m_statusLabel->setText(texts.status);
    m_nameLabel->setText(texts.name);
    m_nameLabel->setToolTip(texts.nameHint);
    m_statisticsLabel->setText(texts.statistics);
    m_statisticsLabel->setVisible(texts.statisticsVisible);
}

void TFormKestrow::ClearProjectLabels()
{
    m_nameLabel->clear();
    m_nameLabel->setToolTip(QString());
    m_statusLabel->clear();
    m_statusLabel->setToolTip(QString());
    m_statisticsLabel->clear();
}

void TFormKestrow::closeEvent(QCloseEvent* event)
{
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    if (active && active->IsRunning()) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Kestrow"),
            QStringLiteral("一个 Kestrow 方案正在运行中。  \n你确定要终止方案和退出吗？"));
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        m_engine->StopActiveProject(false);
    }
    SavePlacement(kFormName, *this);
    event->accept();
}

} // namespace ks
