// ui/main_window/main_actions.h — every command of the main window as a
// QAction, made in one place: its object name (the name the rest of the
// program knows it by), caption, hint, shortcut and icon.
//
//   TMainActions actions(window);             // all made; those of missing views hidden
//   actions.actTasksRun->trigger();
//   actions.RegisterView(TView::Browser);     // the browser's commands show
//   ApplyRunCommandStates(actions, engine.CommandStates(), busy);
//
// Most commands belong to views that are built one by one (the projects
// view, the browser, the save list ...). A command shows only once every
// view it needs has been registered; until then it is hidden, so that
// nothing offers a command that cannot run. A view registers once it exists
// (TFormKestrow::RegisterView, which also shows the menus and toolbars that
// now have something to offer) and connects its commands' handlers.
//
// Shortcuts that two views share are kept apart by where the focus is:
// Ctrl+T restarts the project while the projects pane has the focus and
// opens a new browser tab anywhere else, and Del deletes a project only
// from the projects pane (never while typing an address).
#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QWidget;

namespace ks {

struct TRunCommandStates;

// The views whose commands the window carries.
enum class TView : unsigned {
    ProjectsView = 1u << 0, // the projects tree (its commands work on the selected project)
    ProjectEditor = 1u << 1, // new project, properties, import
    Browser = 1u << 2, // tabs, pages, the address box
    SaveList = 1u << 3,
    Options = 1u << 4,
    PageSaver = 1u << 5,
    NewProjectWizard = 1u << 6, // the Save-web menu's templates
    ScheduleDialog = 1u << 7,
    DeleteDialog = 1u << 8,
    // Commands that have no effect: never offered.
    Never = 1u << 31,
};
Q_DECLARE_FLAGS(TViews, TView)
Q_DECLARE_OPERATORS_FOR_FLAGS(TViews)

// Where a shortcut works.
enum class TShortcutScope {
    Window, // anywhere in the window
    ProjectsPane, // while the projects pane (navigation pane) has the focus
    Elsewhere, // anywhere but the projects pane
};

class TMainActions {
public:
    // The actions are children of window. No view is registered yet.
    explicit TMainActions(QWidget& window);
    TMainActions(const TMainActions&) = delete;
    TMainActions& operator=(const TMainActions&) = delete;

    // A view exists now: the commands whose views are all registered show.
    void RegisterView(TView view);
    bool IsRegistered(TView view) const { return m_registered.testFlag(view); }
    // An action made elsewhere (a template item of the Save-web menu) that
    // shows once views are registered, like the ones made here.
    void Track(QAction* action, TViews views);
    // Shortcuts of the two scopes above work inside these widgets.
    void SetShortcutScopes(QWidget& projectsPane, const std::vector<QWidget*>& elsewhere);
    // Every action made here, in the order made.
    std::vector<QAction*> All() const;

    // File
    QAction* actProjectNew = nullptr;
    QAction* actAddPageToNewPageSaverProject = nullptr;
    QAction* actProjectNewFolder = nullptr;
    QAction* actPageSetup = nullptr;
    QAction* actPrintPreview = nullptr;
    QAction* actPrint = nullptr;
    QAction* actBrowserWorkOffline = nullptr;
    QAction* actExit = nullptr;
    // Edit
    QAction* actBrowserCut = nullptr;
    QAction* actBrowserCopy = nullptr;
    QAction* actBrowserPaste = nullptr;
    QAction* actPasteURL = nullptr;
    QAction* actPasteHTML = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actFindOnPage = nullptr;
    // View
    QAction* actViewFullScreen = nullptr;
    QAction* actViewNavigationPane = nullptr;
    QAction* actSaveList = nullptr;
    QAction* actOptions = nullptr;
    // Browse: tabs
    QAction* actNewBrowserTab = nullptr;
    QAction* actCloseTab = nullptr;
    QAction* actCloseAllTabs = nullptr;
    QAction* actNextTab = nullptr;
    QAction* actPreviousTab = nullptr;
    QAction* actBrowseURLInDefaultBrowser = nullptr;
    QAction* actOpenInNewTab = nullptr;
    QAction* actKeepTabOnTop = nullptr;
    // Browse: page loading, speed, pop-ups, text size
    QAction* actLoadImages = nullptr;
    QAction* actPlaySounds = nullptr;
    QAction* actPlayVideos = nullptr;
    QAction* actRunActiveX = nullptr;
    QAction* actRunJava = nullptr;
    QAction* actRunScripts = nullptr;
    QAction* actSpeedSlow = nullptr;
    QAction* actSpeedNormal = nullptr;
    QAction* actSpeedFast = nullptr;
    QAction* actSpeedFaster = nullptr;
    QAction* actSpeedFastest = nullptr;
    QAction* actStopPopups = nullptr;
    QAction* actPopupSound = nullptr;
    QAction* actTextSizeLargest = nullptr;
    QAction* actTextSizeLarger = nullptr;
    QAction* actTextSizeMedium = nullptr;
    QAction* actTextSizeSmaller = nullptr;
    QAction* actTextSizeSmallest = nullptr;
    QAction* actDesignMode = nullptr;
    QAction* actBrowserViewSource = nullptr;
    QAction* actInternetOptions = nullptr;
    // Browser toolbar
    QAction* actBrowserBack = nullptr;
    QAction* actBrowserForward = nullptr;
    QAction* actBrowserStop = nullptr;
    QAction* actBrowserRefresh = nullptr;
    QAction* actBrowserHome = nullptr;
    QAction* actBrowserGo = nullptr; // the address box goes just before it
    QAction* actGoogleSearch = nullptr;
    QAction* actSearch = nullptr; // the search box goes just before it
    QAction* actSearchHighlight = nullptr;
    QAction* actLinksStart = nullptr;
    // Project
    QAction* actTasksRun = nullptr;
    QAction* actTasksPause = nullptr;
    QAction* actTasksRestart = nullptr;
    QAction* actTasksSmartRecovery = nullptr;
    QAction* actTasksSmartUpdate = nullptr;
    QAction* actTasksSchedule = nullptr;
    QAction* actProjectOpenStartPage = nullptr;
    QAction* actProjectOpenSaveToFolder = nullptr;
    QAction* actProjectOpenProjectFolder = nullptr;
    QAction* actProjectHTMLHelpCreate = nullptr;
    QAction* actProjectHTMLHelpOpen = nullptr;
    QAction* actProjectZip = nullptr;
    QAction* actProjectExportToMHT = nullptr;
    QAction* actProjectExportToWord = nullptr;
    QAction* actProjectSetStartPage = nullptr;
    QAction* actProjectRelink = nullptr;
    QAction* actProjectRemovePageInfo = nullptr;
    QAction* actTasksConvertLinksAbsolute = nullptr;
    QAction* actTasksPageThumbs = nullptr;
    QAction* actProjectDelete = nullptr;
    QAction* actTasksRename = nullptr;
    QAction* actProjectsRefresh = nullptr;
    QAction* actTasksBrowseOffline = nullptr;
    QAction* actTasksBrowseOnline = nullptr;
    QAction* actProjectSummary = nullptr;
    QAction* actTasksPagesReport = nullptr;
    QAction* actTasksMediaReport = nullptr;
    QAction* actTasksErrorReport = nullptr;
    QAction* actProjectProperties = nullptr;
    // Save web, save list
    QAction* actAddPageToCurrentProject = nullptr;
    QAction* actSaveListAddPage = nullptr;
    QAction* actSaveListAddToNewProject = nullptr;
    QAction* actSaveListAddToCurrentProject = nullptr;
    QAction* actSaveListAddToNewPageSaverProject = nullptr;
    // Help
    QAction* actOnlineHelp = nullptr;
    QAction* actAbout = nullptr;

private:
    struct TEntry {
        QPointer<QAction> action; // a tracked one may go with its menu
        TViews views;
        TShortcutScope scope;
    };

    void Create(QWidget& window);
    void ShowRegistered();

    std::vector<TEntry> m_entries;
    TViews m_registered;
};

// An entry that shows another action's command under its own caption (the
// File menu's "新建方案...   "): it runs source and follows its enabled,
// visible and checked states.
QAction* AliasOf(QAction* source, const char* caption, const char* hint, QObject* parent);

// The run commands as the engine's states say (enabled, caption, hint); all
// disabled while busy (a stop or a pass runs: they would re-enter the engine).
void ApplyRunCommandStates(TMainActions& actions, const TRunCommandStates& states, bool busy);

} // namespace ks
