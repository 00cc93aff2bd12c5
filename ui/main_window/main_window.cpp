/*
 * Builds and runs the program's main window. The constructor works in steps reported to the
 * splash: bars, actions and panels, then menus, then placement and toolbar layout. It then
 * installs the engine bridge as the engine's observer, connects the bridge's signals and hosts the
 * views before the engine starts. Work the first paint does not need waits for a zero-delay timer.
 * Engine news reaches the statistics strip, status bar and pass-progress dialog as bridge signals.
 * Closing asks for confirmation while a project runs, then saves placement, toolbar layout and
 * pane sizes.
 */
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_clock.h"
#include "engine/core/version.h"
#include "engine/crawl/dispatcher.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "platform/app_folders.h"
#include "platform/settings.h"
#include "render/client/renderer_pool.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/common/link_label.h"
#include "ui/common/project_stats.h"
#include "ui/common/ui_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main_window/desktop_integration.h"
#include "ui/main_window/language_menu.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/pane_sizes.h"
#include "ui/main_window/rate_chart.h"
#include "ui/main_window/save_web_menu.h"
#include "ui/main_window/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace ks {

namespace {

const QString kFormName = QStringLiteral("FormKestrow");
const QString kFormGroup = QStringLiteral("Settings/FormKestrow");
// The layout of the toolbars, beside the window's placement; a layout saved
// under another number is not restored.
constexpr int kBarsLayoutVersion = 1;

// The splash shows each start-up step as it begins.
void ShowStartupStep(const char* text)
{
    // The splash shows the step in the interface's language.
    App().SetStartupStatus(QCoreApplication::translate("ks::TFormKestrow", text).toStdString());
    // Pending events run here so that the new step text can be painted before the step occupies
    // the thread.
    QCoreApplication::processEvents();
}

} // namespace

// The order matters: BuildBars creates m_actions and m_bars, which the menus need.
// LoadPlacementAndBars restores the layout of toolbars that already exist. The observer is
// installed and the views are hosted before the engine's Start.
TFormKestrow::TFormKestrow(QWidget* parent)
    : QMainWindow(parent)
    , m_bridge(std::make_unique<TEngineBridge>())
    , m_engine(std::make_unique<TKSEngine>())
{
    ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建主应用窗口..."));
    setWindowTitle(QStringLiteral("Kestrow"));
    setMinimumSize(600, 400);
    resize(962, 703);
    setAcceptDrops(true);
    ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "加载工具栏..."));
    BuildBars();
    statusBar()->showMessage(QString());
    ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建语言菜单..."));
    BuildSaveWebAndLanguageMenus();
    ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "加载工具栏位置..."));
    LoadPlacementAndBars();

    SetEngineObserver(m_bridge.get());
    ConnectBridge();
    ConnectPassProgress();
    ConnectCommands();
    HostBrowser();
    HostProjectsView();
    HostOptions();
    HostRunViews();
    HostLocalFiles();
    HostNewProjectWizard();
    HostStartPage();
    HostExplorer();
    HostProjectEditor();
    HostSaveList();
    ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建应用多线程..."));
    m_engine->Start();
    // Projects that render their pages hand them to it; its browser engines
    // start with the first such page.
    if (const QString renderer = render::FindRendererProgram(); !renderer.isEmpty())
        m_engine->Dispatcher().SetPageRenderer(
            std::make_shared<render::TRendererPool>(render::TRendererOptions { .program = renderer }));
    UpdateActions();
    // After the first paint: what the window does not need to appear.
    QTimer::singleShot(0, this, [this] {
        ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "记录落下目标..."));
        // An installed program's launcher, file types and icons are the
        // system's, put there by the install: copies in the user's home
        // would outlive an uninstall. Only a program run from its build
        // folder makes itself known to the desktop this way.
        if (!RunsInstalled())
            RegisterFileTypes(App(),
                { QString::fromStdString(DataFolder()), QCoreApplication::applicationFilePath(), XdgDataHome() });
        ShowStartupStep(QT_TRANSLATE_NOOP("ks::TFormKestrow", "启动 Kestrow 浏览器..."));
        OpenStartupPage();
        // Startup is marked done only after the startup page has been opened.
        App().SetStartupDone(true);
    });
}

// The engine shuts down while the bridge is still its observer. Members are destroyed in reverse
// order of declaration, so m_bridge outlives m_engine.
TFormKestrow::~TFormKestrow()
{
    m_engine->Shutdown();
    SetEngineObserver(nullptr);
}

void TFormKestrow::BuildBars()
{
    // The actions come first: the bars are built from them, and the statistics strip uses
    // m_bars.download and actProjectSummary.
    m_actions = std::make_unique<TMainActions>(*this);
    m_bars = BuildMainBars(*this, *m_actions);
    BuildStatisticsStrip();
    const TPaneSizes sizes = LoadPaneSizes();
    m_panels = std::make_unique<TMainPanels>(*this, *m_actions, sizes);
    m_actions->SetShortcutScopes(*m_panels->Panel(TPanel::Projects),
        { m_panels->Panel(TPanel::Pages), m_panels->ContentArea(), m_panels->Panel(TPanel::SaveList) });
    // The save-list command's check state starts from the saved pane sizes.
    m_actions->actSaveList->setChecked(sizes.saveListVisible);
    RefreshBarPresence(*this);
}

void TFormKestrow::BuildSaveWebAndLanguageMenus()
{
    AddTemplateMenus(*m_bars.saveWeb, m_bars.saveWebTemplatesBefore, App().TemplatesFolder(), m_templateMenuPaths,
        *m_actions, [this](const QString& templateFile) { emit saveWebTemplateChosen(templateFile); });
    FillLanguages();
    RefreshBarPresence(*this);
}

void TFormKestrow::LoadPlacementAndBars()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When there is no primary screen, the placement is worked out against a 962×703 area at the
    // origin.
    const TPlacement placement = LoadPlacement(kFormName, screen ? screen->availableGeometry() : QRect(0, 0, 962, 703));
    setGeometry(placement.left, placement.top, placement.width, placement.height);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    const QString bars = ReadSetting(kFormGroup, "Toolbars", QString());
    // The toolbar layout is stored as Base64 text; an empty or unreadable setting decodes to empty
    // bytes.
    RestoreBars(*this, QByteArray::fromBase64(bars.toLatin1()), kBarsLayoutVersion);
}

void TFormKestrow::SavePlacementAndBars()
{
    // Full-screen mode is a passing state: what is kept is the window under it.
    SetFullScreen(false);
    SavePlacement(kFormName, *this);
    WriteSetting(kFormGroup, "Toolbars", QString::fromLatin1(SaveBars(*this, kBarsLayoutVersion).toBase64()));
    TPaneSizes sizes = m_panels->Sizes();
    // The visibility is taken from the command's check state, not from the copy held in m_sizes.
    sizes.saveListVisible = m_actions->actSaveList->isChecked();
    SavePaneSizes(sizes);
}

void TFormKestrow::ShowAbout()
{
    QString version = QString::fromStdString(App().Version());
    // When the application reports no version, the product version is shown.
    if (version.isEmpty())
        version = QString::fromStdString(ProductVersion());
    TdlgAbout about(version, QString::fromStdString(App().MediaFolder()), this);
    about.exec();
}

// A pass runs on this thread and lets events run between pages, so its
// window lives from its first event to its last.
void TFormKestrow::ConnectPassProgress()
{
    // Each pass creates a new dialog. Assigning the unique_ptr deletes any dialog still left from
    // an earlier pass.
    connect(m_bridge.get(), &TEngineBridge::passBegan, this, [this](const QString& caption) {
        m_passProgress = std::make_unique<TdlgProgress>(this);
        connect(m_passProgress.get(), &TdlgProgress::cancelled, this, [this] { m_bridge->CancelPass(); });
        m_passProgress->SetTitle(caption);
        m_passProgress->show();
    });
    connect(m_bridge.get(), &TEngineBridge::passMaximumChanged, this, [this](int maximum) {
        // Maximum and position news arriving with no dialog open is ignored.
        if (m_passProgress)
            m_passProgress->SetMaximum(maximum);
    });
    connect(m_bridge.get(), &TEngineBridge::passPositionChanged, this, [this](int position, const QString& text) {
        if (!m_passProgress)
            return;
        m_passProgress->SetText(text);
        m_passProgress->SetPosition(position);
    });
    // Resetting the pointer deletes the dialog and closes it.
    connect(m_bridge.get(), &TEngineBridge::passEnded, this, [this] { m_passProgress.reset(); });
}

// The strip's order is separator, status, project name, separator, statistics, then an expanding
// spacer that pushes the rate chart to the far end.
void TFormKestrow::BuildStatisticsStrip()
{
    QToolBar* strip = m_bars.download;
    strip->addSeparator();
    m_statusLabel = new QLabel(tr("方案状态"), strip);
    m_statusLabel->setObjectName(QStringLiteral("ProjectStatusLabel"));
    m_statusLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: olive;"));
    // A click on the project's name shows its summary.
    auto* name = new TLinkLabel(strip, QStringLiteral("font-weight: bold;"));
    name->setObjectName(QStringLiteral("ProjectNameLabel"));
    name->setText(QStringLiteral("Kestrow 7.0"));
    connect(name, &TLinkLabel::clicked, m_actions->actProjectSummary, &QAction::trigger);
    // Only the status and statistics labels are cleared below, so the name label keeps this text
    // until the first refresh or clear.
    m_nameLabel = name;
    m_statisticsLabel = new QLabel(strip);
    m_statisticsLabel->setObjectName(QStringLiteral("ProjectStatisticsLabel"));
    m_rateChart = new TRateChart(strip);
    strip->addWidget(m_statusLabel);
    strip->addWidget(m_nameLabel);
    strip->addSeparator();
    // A widget in a tool bar is shown and hidden through its action.
    m_statisticsAction = strip->addWidget(m_statisticsLabel);
    auto* spacer = new QWidget(strip);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    strip->addWidget(spacer);
    strip->addWidget(m_rateChart);
    m_statusLabel->clear();
    m_statisticsLabel->clear();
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

// The labels are cleared when no project is selected. With an active project that is neither
// running nor set to resume, they are cleared and then filled again by RefreshProjectStats. The
// status label's tooltip is reset only by ClearProjectLabels.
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
    // A fresh run starts the rate chart from an empty series; a resumed run keeps the earlier
    // points.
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
    // Elapsed time is recomputed only while the project runs, as the difference in days between
    // now and the run's start.
    if (counters.running)
        task->ElapsedTime = TDateTime { EngineNow().days - task->RunStart.days };
    const std::int64_t seconds = ElapsedSeconds(task->ElapsedTime.days);
    // A point is added only while the project runs and after at least one whole second. Bytes are
    // plotted in KiB: for example, 2048 bytes plot as 2.0.
    if (seconds != 0 && counters.running) {
        m_rate.AddPoint(seconds, static_cast<double>(counters.totalBytes) / 1024.0);
        m_rateChart->Show(m_rate);
    }
    const TProjectStatsTexts texts = ProjectStatsTexts(counters);
    m_statusLabel->setText(texts.status);
    m_nameLabel->setText(texts.name);
    m_nameLabel->setToolTip(texts.nameHint);
    m_statisticsLabel->setText(texts.statistics);
    // The statistics label is shown and hidden through its toolbar action, not through the label.
    m_statisticsAction->setVisible(texts.statisticsVisible);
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
    // Confirmation is asked only while the active project is running. A close without one goes
    // straight to saving.
    if (active && active->IsRunning()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Kestrow"), tr("一个 Kestrow 方案正在运行中。  \n你确定要终止方案和退出吗？"));
        if (answer != QMessageBox::Yes) {
            // Ignoring the event keeps the window open.
            event->ignore();
            return;
        }
        m_engine->StopActiveProject(false);
    }
    // Every accepted close saves placement, toolbar layout and pane sizes.
    SavePlacementAndBars();
    event->accept();
}

} // namespace ks
