// The projects view in the main window's side bar. The window's menus and
// toolbars carry the view's commands: a window command of the same name
// triggers the view's and follows its state, so each command exists once
// for the user and works on the selected project as the view decides.
#include "ui/main_window/main_window.h"

#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/projects/form_tasks.h"

#include <QAction>
#include <QStatusBar>
#include <QUrl>

namespace ks {

namespace {

// The run commands stay the window's own (wired to the engine for the
// active project); the view's copies lose their keys so that no shortcut is
// claimed twice.
bool IsWindowRunCommand(const TMainActions& window, const QAction* action)
{
    return action == window.actTasksRun || action == window.actTasksPause || action == window.actTasksRestart
        || action == window.actTasksSmartRecovery || action == window.actTasksSmartUpdate;
}

void Forward(QAction& own, QAction& view)
{
    QObject::connect(&own, &QAction::triggered, &view, [&view] { view.trigger(); });
    // Where the view gives a reason (the project runs) the command says it;
    // otherwise it keeps the window's own hint.
    auto follow = [&own, &view, ownTip = own.statusTip()] {
        own.setEnabled(view.isEnabled());
        const bool reason = view.statusTip() != HintOfCaption(view.text());
        own.setStatusTip(reason ? view.statusTip() : ownTip);
    };
    QObject::connect(&view, &QAction::changed, &own, follow);
    follow();
}

} // namespace

void TFormKestrow::HostProjectsView()
{
    auto* view = new TFormTasks(*m_engine);
    m_projectsView = view;
    m_panels->SetView(TPanel::Projects, view);
    view->ConnectBridge(*m_bridge);
    for (QAction* own : m_actions->All()) {
        for (QAction* viewAction : view->Actions().All()) {
            if (viewAction->objectName() != own->objectName())
                continue;
            viewAction->setShortcut(QKeySequence());
            if (!IsWindowRunCommand(*m_actions, own))
                Forward(*own, *viewAction);
        }
    }
    connect(view, &TFormTasks::projectSelected, this, [this] { UpdateActions(); });
    connect(view, &TFormTasks::statusMessage, this, [this](const QString& text) { statusBar()->showMessage(text); });
    // The offline copy opens in the program's own browser, never with the
    // desktop's generic opener.
    connect(view, &TFormTasks::browseOffline, this,
        [this](const QString& localFile) { m_browser->Navigate(QUrl::fromLocalFile(localFile).toString()); });
    connect(view, &TFormTasks::openInBrowser, this, [this](const QString& address) { m_browser->Navigate(address); });
    RegisterView(TView::ProjectsView);
    // The view opens these dialogs itself.
    RegisterView(TView::ScheduleDialog);
    RegisterView(TView::DeleteDialog);
}

// A project the window made (from an address, a dropped or named file)
// appears in the tree, selected.
void TFormKestrow::ShowNewProject(const std::string& projectFile)
{
    if (m_projectsView)
        m_projectsView->SelectPath(QString::fromStdString(projectFile));
    UpdateActions();
}

} // namespace ks
