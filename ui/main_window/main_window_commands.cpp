// TFormKestrow's commands: the run commands on the engine, new projects
// from addresses (command line, drops, the clipboard) and imported project
// files, the navigation pane, full screen, the language, and the update of
// the commands' states.

#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/app/new_project.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "platform/app_folders.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/common/command_line.h"
#include "ui/main_window/dropped_data.h"
#include "ui/main_window/language_menu.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/projects/form_tasks.h"

#include "engine/run/run_commands.h"
#include "ui/browser/frame_browser.h"
#include "ui/common/ui_texts.h"
#include "ui/main_window/interface_language.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

namespace ks {

void TFormKestrow::ConnectCommands()
{
    // News that may change what can run; UpdateActions runs once the engine
    // call that brought it has returned (a stop reports its end before it
    // is quite over).
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(0);
    connect(&m_updateTimer, &QTimer::timeout, this, &TFormKestrow::UpdateActions);
    for (auto signal : { &TEngineBridge::projectChanged, &TEngineBridge::statsChanged, &TEngineBridge::passEnded })
        connect(m_bridge.get(), signal, &m_updateTimer, qOverload<>(&QTimer::start));
    connect(m_bridge.get(), &TEngineBridge::runStarted, &m_updateTimer, qOverload<>(&QTimer::start));
    connect(m_bridge.get(), &TEngineBridge::runFinished, &m_updateTimer, qOverload<>(&QTimer::start));
    // Entering a stop or a pass disables at once: both let events run.
    connect(m_bridge.get(), &TEngineBridge::runStopping, this, &TFormKestrow::UpdateActions);
    connect(m_bridge.get(), &TEngineBridge::passBegan, this, &TFormKestrow::UpdateActions);
    ConnectRunCommands();
    ConnectViewCommands();
}

void TFormKestrow::ConnectRunCommands()
{
    TMainActions& a = *m_actions;
    connect(a.actTasksRun, &QAction::triggered, this, [this] { RunEngineCommand([this] { m_engine->Run(); }); });
    connect(a.actTasksPause, &QAction::triggered, this, [this] { RunEngineCommand([this] { m_engine->Pause(); }); });
    connect(
        a.actTasksRestart, &QAction::triggered, this, [this] { RunEngineCommand([this] { m_engine->Restart(); }); });
    connect(a.actTasksSmartRecovery, &QAction::triggered, this,
        [this] { RunEngineCommand([this] { m_engine->SmartRecovery(); }); });
    connect(a.actTasksSmartUpdate, &QAction::triggered, this,
        [this] { RunEngineCommand([this] { m_engine->SmartUpdate(); }); });
}

void TFormKestrow::ConnectViewCommands()
{
    TMainActions& a = *m_actions;
    connect(a.actExit, &QAction::triggered, this, &QWidget::close);
    connect(a.actAbout, &QAction::triggered, this, &TFormKestrow::ShowAbout);
    connect(a.actPasteURL, &QAction::triggered, this, &TFormKestrow::PasteURL);
    connect(a.actViewFullScreen, &QAction::triggered, this, &TFormKestrow::SetFullScreen);
    // Checked hides the pane: the menu entry says the pane is switched away.
    connect(a.actViewNavigationPane, &QAction::triggered, this, [this](bool checked) {
        m_panels->SetNavigationVisible(!checked);
        UpdateActions();
    });
    connect(a.actSaveList, &QAction::toggled, this, [this] { UpdateActions(); });
    connect(&m_panels->Navigation(), &TNavigationPane::pageChanged, this, [this](TNavPage page) {
        m_panels->ShowPage(page);
        if (page == TNavPage::Welcome)
            ShowStartPage();
    });
}

bool TFormKestrow::EngineBusy() const
{
    return m_engine->Stopping() || m_passProgress != nullptr;
}

void TFormKestrow::RunEngineCommand(const std::function<void()>& command)
{
    if (EngineBusy())
        return;
    try {
        command();
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
    }
    UpdateActions();
}

void TFormKestrow::UpdateActions()
{
    const bool busy = EngineBusy();
    ApplyRunCommandStates(*m_actions, m_engine->CommandStates(), busy);
    // A new project replaces the active one: not while the engine holds it.
    m_actions->actPasteURL->setEnabled(!busy);
    m_actions->actViewFullScreen->setChecked(isFullScreen());
    m_actions->actViewNavigationPane->setChecked(m_panels->Panel(TPanel::Projects)->isHidden());
    m_panels->SetSaveListVisible(m_actions->actSaveList->isChecked() && m_actions->actSaveList->isVisible());
    UpdateSaveListActions();
}

void TFormKestrow::RegisterView(TView view)
{
    m_actions->RegisterView(view);
    RefreshBarPresence(*this);
    UpdateActions();
}

void TFormKestrow::SetNavPage(TNavPage page)
{
    m_panels->Navigation().SetPage(page);
}

void TFormKestrow::SetFullScreen(bool on)
{
    if (on != isFullScreen()) {
        if (on) {
            m_wasMaximized = isMaximized();
            setWindowState(Qt::WindowFullScreen);
        } else {
            setWindowState(m_wasMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
        }
    }
    UpdateActions();
}

void TFormKestrow::OpenCommandParameters(const QStringList& parameters, const QString& workingFolder)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    const TCommand command = CommandOf(parameters, workingFolder);
    if (command.kind == TCommandKind::NewProjectFromUrl) {
        NewProjectFromURL(command.target);
        return;
    }
    if (command.kind == TCommandKind::ImportProject) {
        ImportProject(command.target);
        return;
    }
    if (command.kind != TCommandKind::RunProjectNow)
        return;
    // Only a file that exists with exactly the project extension; anything
    // else is ignored without a message, as a stray parameter would be.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(command.target.toStdString());
    if (!task)
        return;
    try {
        ScheduleRun(*task);
    } catch (const std::exception& error) {
        statusBar()->showMessage(QString::fromStdString(error.what()));
    }
}

// With a template the project is marked to run now; without one the project
// editor comes in front of it ("创建一个新方案"), and a project the user does
// not confirm is dropped.
void TFormKestrow::NewProjectFromURL(const QString& url, const QString& templateName)
{
    if (EngineBusy())
        return;
    TNewProjectOptions options;
    options.address = url.toStdString();
    options.templateName = templateName.toStdString();
    const TNewProject made = MakeNewProject(options);
    if (made.error != TNewProjectError::None) {
        ShowError(EngineText(made.message));
        return;
    }
    if (templateName.isEmpty()) {
        // The rules of the first template, under no template's name; the
        // editor puts the site folder below the sites folder by the name.
        made.task->Template.TemplateName.clear();
        made.task->Destination = App().MyWebsitesFolder();
        const TProjectEditResult edited = m_projectEditor->Edit(*made.task, { TProjectEditMode::NewProject, {} }, this);
        if (!edited.saved)
            return;
    } else {
        try {
            SaveToRunNow(*made.task);
        } catch (const std::exception& error) {
            ShowError(QString::fromStdString(error.what()));
            return;
        }
    }
    App().SelectTask(made.task->FileName);
    ShowNewProject(made.task->FileName);
}

// A copy of the file in the current project folder, confirmed (and maybe
// changed) in the project editor ("添加一个方案"); nothing is written unless
// the user confirms.
void TFormKestrow::ImportProject(const QString& path)
{
    // One import: the projects view's, which asks the same editor.
    if (EngineBusy() || !m_projectsView || !m_projectsView->ImportProject(path))
        return;
    const std::string projectFile = m_projectsView->SelectedPath().toStdString();
    App().SelectTask(projectFile);
    ShowNewProject(projectFile);
}

// The browser's address box will show the address first, once it exists.
void TFormKestrow::PasteURL()
{
    std::string address = QGuiApplication::clipboard()->text().trimmed().toStdString();
    if (address.empty() || !NormaliseUrl(address))
        return;
    NewProjectFromURL(QString::fromStdString(address));
}

void TFormKestrow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!EngineBusy() && DroppedDataOf(*event->mimeData()).kind != TDropKind::Nothing)
        event->acceptProposedAction();
}

void TFormKestrow::dropEvent(QDropEvent* event)
{
    const TDropped dropped = DroppedDataOf(*event->mimeData());
    if (dropped.kind == TDropKind::Nothing)
        return;
    event->acceptProposedAction();
    if (dropped.kind == TDropKind::Address)
        NewProjectFromURL(dropped.target);
    else
        ImportProject(dropped.target);
}

void TFormKestrow::FillLanguages()
{
    FillLanguageMenu(*m_bars.language, QString::fromStdString(DataFolder()) + QStringLiteral("Languages"),
        LanguageFileInUse(), [this](const QString& file) { ChooseLanguage(file); });
}

void TFormKestrow::ChooseLanguage(const QString& file)
{
    if (!UseLanguageFile(file)) {
        statusBar()->showMessage(tr("无法加载语言文件: ") + file);
        // The menu's entries are rebuilt after the one chosen has finished.
        QMetaObject::invokeMethod(this, &TFormKestrow::FillLanguages, Qt::QueuedConnection);
        return;
    }
    App().Settings().language.Set(file.isEmpty() ? std::string(kNativeLanguage) : file.toStdString());
    RefreshProjectStats();
}

void TFormKestrow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!m_actions)
        return; // still being made
    if (event->type() == QEvent::LanguageChange) {
        RetranslateTexts(this);
        if (m_browser)
            m_browser->SetReportLanguage(LanguageCodeInUse());
        // Models translate their headers when asked: the headers ask again.
        for (QHeaderView* header : findChildren<QHeaderView*>())
            header->viewport()->update();
        // A toolbar's title follows its entry in the toolbars' menu.
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            bar->setWindowTitle(bar->toggleViewAction()->text());
        UpdateActions();
    } else if (event->type() == QEvent::WindowStateChange) {
        m_actions->actViewFullScreen->setChecked(isFullScreen());
    }
}

void TFormKestrow::ShowError(const QString& text)
{
    QMessageBox::warning(this, QStringLiteral("Kestrow"), text);
}

} // namespace ks
