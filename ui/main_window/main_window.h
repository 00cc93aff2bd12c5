// ui/main_window/main_window.h — TFormKestrow, the program's one top-level
// window: its commands (main_actions.h) on the menu bar and toolbars
// (main_bars.h), the navigation pane and the panels every view plugs into
// (main_panels.h), the statistics strip, the status bar, and the engine it
// owns. The engine's news reaches it only through its TEngineBridge.
//
//   TKSApp app;
//   TFormKestrow window;      // engine threads started, observer installed
//   window.show();
//   QApplication::exec();     // closing asks first while a project runs
//
// A view built later registers with the window (RegisterView) once it
// exists: its commands show and it connects their handlers, and it takes
// its place in a panel (Panels().SetView).
#pragma once

#include "ui/common/transfer_rate.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_bars.h"
#include "ui/main_window/navigation_pane.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMimeData;

namespace ks {

class TEngineBridge;
class TframeBrowser;
class TFormTasks;
class TKSEngine;
class TMainPanels;

class TFormKestrow : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormKestrow(QWidget* parent = nullptr);
    ~TFormKestrow() override;

    TKSEngine& Engine() { return *m_engine; }
    // The window of the pass under way; null between passes.
    class TdlgProgress* PassProgress() const { return m_passProgress.get(); }
    TEngineBridge& Bridge() { return *m_bridge; }
    TMainActions& Actions() { return *m_actions; }
    const TMainBars& Bars() const { return m_bars; }
    TMainPanels& Panels() { return *m_panels; }
    // The tabbed browser: its current page, links and profile for other views.
    TframeBrowser& Browser() { return *m_browser; }

    // A view exists now: its commands show (and the menus and toolbars
    // that hold them).
    void RegisterView(TView view);
    // The enabled, checked and caption states of the commands, from the
    // engine and the window; run on every piece of the engine's news.
    void UpdateActions();

    // What the program was started with, or what a second instance handed
    // over (see ui/common/command_line.h). A project file with "/RUN_NOW" is
    // marked to run now and left to the scheduler; the window comes forward.
    void OpenCommandParameters(const QStringList& parameters, const QString& workingFolder);
    // A new project for url, selected (and the active one unless a project
    // runs). With a template it is marked to run now; without one it is
    // made from the first listed template and saved for the user to start.
    void NewProjectFromURL(const QString& url, const QString& templateName = {});
    // A copy of a project file from elsewhere, in the current project folder, selected.
    void ImportProject(const QString& path);
    // The clipboard's text, when it is an address, as a new project.
    void PasteURL();
    // The navigation pane's page, as a click on its button chooses it.
    void SetNavPage(TNavPage page);
    // Full-screen mode; switching it off leaves a window maximised that was.
    void SetFullScreen(bool on);
    // Files of the Save-web menu's templates (an entry's data is its index).
    QStringList TemplateMenuPaths() const { return m_templateMenuPaths; }

    // The save list in its panel (main_window_save_list.cpp).
    class TformURLList* SaveList() const;
    // The page-saver project dialog for addresses: a new project (empty
    // projectFile) or that one. fromSaveList: the saved addresses leave
    // the save list.
    void OpenPageSaver(
        const QStringList& addresses, const QString& title, const QString& projectFile, bool fromSaveList);

    // The statistics strip from the active project's counters; nothing
    // without an active project.
    void RefreshProjectStats();
    void ClearProjectLabels();

signals:
    // A template of the Save-web menu was chosen: a new project for the
    // browser's current page with that template.
    void saveWebTemplateChosen(const QString& templateFile);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildBars();
    void BuildSaveWebAndLanguageMenus();
    void FillLanguages();
    void ChooseLanguage(const QString& file);
    void LoadPlacementAndBars();
    void SavePlacementAndBars();
    void ConnectCommands();
    void ConnectRunCommands();
    void ConnectViewCommands();
    void RunEngineCommand(const std::function<void()>& command);
    bool EngineBusy() const;
    void ShowAbout();
    void ConnectPassProgress();
    void BuildStatisticsStrip();
    void ConnectBridge();
    void HostBrowser(); // main_window_browser.cpp
    void ConnectBrowserCommands();
    void ConnectBrowserOptions();
    void SyncBrowserStates();
    void HostProjectsView();
    void HostOptions(); // main_window_options.cpp
    void HostRunViews(); // main_window_run_views.cpp
    void HostLocalFiles(); // main_window_local_files.cpp
    void HostNewProjectWizard(); // main_window_new_project.cpp
    void OpenNewProjectWizard(const QString& templateFile);
    void HostStartPage(); // main_window_start_page.cpp
    void ShowStartPage();
    void OpenStartupPage();
    void HostExplorer(); // main_window_explorer.cpp
    void HostProjectEditor(); // main_window_editor.cpp
    void HostSaveList(); // main_window_save_list.cpp
    void HostPageLinks();
    void UpdateSaveListActions();
    void AddToCurrentProject(const QStringList& addresses, const QString& title, bool fromSaveList);
    QString LocalFilesPath() const;
    void ShowNewProject(const std::string& projectFile);
    void OnProjectChanged();
    void OnRunStarted(bool fresh);
    void ShowError(const QString& text);

    std::unique_ptr<TEngineBridge> m_bridge;
    std::unique_ptr<TKSEngine> m_engine;
    std::unique_ptr<TMainActions> m_actions;
    TMainBars m_bars;
    std::unique_ptr<TMainPanels> m_panels;
    QPointer<TFormTasks> m_projectsView; // in the side bar, owned by its panel
    TframeBrowser* m_browser = nullptr; // in the browser panel, owned by it
    class TSaveListHost* m_saveList = nullptr; // child of the window
    QStringList m_templateMenuPaths;
    bool m_wasMaximized = false; // before full-screen mode was switched on
    // Collects the news that asks for UpdateActions into one run, after the
    // engine call that brought it has returned.
    QTimer m_updateTimer;
    TTransferRateSeries m_rate;
    std::unique_ptr<class TdlgProgress> m_passProgress;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_statisticsLabel = nullptr;
    QAction* m_statisticsAction = nullptr; // shows and hides m_statisticsLabel in its tool bar
    class TRateChart* m_rateChart = nullptr;
    class TProjectEditor* m_projectEditor = nullptr; // each edit opens a dialog of its own
};

} // namespace ks
