/*
 * Builds the main window's menus and toolbars from the actions of TMainActions, then keeps what
 * shows in step with which of those actions are visible. BuildMainBars runs the builders in a
 * fixed order, because later ones take menus made by earlier ones: the View menu nests the
 * language menu, and the web toolbar nests the save-web and export menus. RefreshBarPresence hides
 * menus and toolbars whose entries are all hidden, and separators with nothing on both sides.
 * Toolbars carry dynamic properties as marks shared by RefreshToolBar, SaveBars and RestoreBars,
 * so that a bar hidden for being empty is told apart from one the user closed.
 */
#include "ui/main_window/main_bars.h"

#include "ui/common/ui_texts.h"
#include "ui/main_window/main_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <initializer_list>

namespace ks {

namespace {

// Marks on a toolbar: hidden by RefreshBarPresence for having nothing to
// show; closed by the user as the stored layout says; never closable.
constexpr char kHiddenEmpty[] = "ksHiddenEmpty";
// Set only by RestoreBars, from whether the restored layout left the bar hidden; nothing else in
// this file changes it.
constexpr char kClosedByUser[] = "ksClosedByUser";
constexpr char kFixed[] = "ksFixed";

// The entries in order; a null entry is a separator.
void Fill(QWidget& bar, std::initializer_list<QAction*> entries)
{
    for (QAction* entry : entries) {
        if (entry) {
            bar.addAction(entry);
        } else {
            // Each null entry gets its own separator action, owned by the bar, so TidySeparators
            // can show or hide each one on its own.
            auto* separator = new QAction(&bar);
            separator->setSeparator(true);
            bar.addAction(separator);
        }
    }
}

// The menu is a child of parent, so the window owns it and every submenu built here.
QMenu* NewMenu(const char* title, QWidget* parent, std::initializer_list<QAction*> entries = {})
{
    auto* menu = new QMenu(parent);
    SetTitle(menu, title);
    Fill(*menu, entries);
    return menu;
}

// Adding this action to another menu or toolbar nests the whole menu there; the same QMenu can sit
// in several places at once.
QAction* Sub(QMenu* menu)
{
    return menu->menuAction();
}

// QMainWindow's saveState and restoreState match toolbars by object name, so the name is what
// keeps a stored layout tied to the bar. Only the top and bottom areas are allowed.
QToolBar* NewToolBar(QMainWindow& window, const char* name, const char* title)
{
    auto* bar = new QToolBar(&window);
    bar->setObjectName(QLatin1String(name));
    bar->setWindowTitle(QCoreApplication::translate(kWindowTexts, title));
    SetTexts(bar->toggleViewAction(), title);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    return bar;
}

void BuildFileEditView(QMainWindow& window, const TMainActions& a, TMainBars& bars)
{
    // The File menu shows aliases under their own captions; because an alias follows its source's
    // visible state, it hides together with Project > New.
    bars.file = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "文件"), &window,
        { AliasOf(a.actProjectNew, QT_TRANSLATE_NOOP("ks::TFormKestrow", "新建方案...   "), "", &window),
            AliasOf(a.actAddPageToNewPageSaverProject, QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面保存方案..."), "",
                &window),
            AliasOf(a.actProjectNewFolder, QT_TRANSLATE_NOOP("ks::TFormKestrow", "新建方案文件夹    "), "", &window),
            nullptr, a.actPageSetup, a.actPrintPreview, a.actPrint, nullptr, a.actBrowserWorkOffline, a.actExit });
    bars.edit = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "编辑"), &window,
        { a.actBrowserCut, a.actBrowserCopy, a.actBrowserPaste, nullptr, a.actPasteURL, a.actPasteHTML, nullptr,
            a.actSelectAll, nullptr, a.actFindOnPage });
    // Made empty and before the View menu, which nests it. While it stays empty, RefreshMenu hides
    // its entry in View.
    bars.language = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "语言"), &window);
    bars.view = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "查看"), &window,
        { a.actViewFullScreen, a.actViewNavigationPane, nullptr, a.actSaveList, Sub(bars.language), nullptr,
            a.actOptions });
}

void BuildBrowse(QMainWindow& window, const TMainActions& a, TMainBars& bars)
{
    QMenu* tabs = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览器标签"), &window,
        { a.actNewBrowserTab, nullptr, a.actCloseTab, a.actCloseAllTabs, nullptr, a.actNextTab, a.actPreviousTab,
            a.actBrowseURLInDefaultBrowser, nullptr, a.actOpenInNewTab, a.actKeepTabOnTop });
    QMenu* loading = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面加载中"), &window,
        { a.actLoadImages, nullptr, a.actPlaySounds, a.actPlayVideos, nullptr, a.actRunActiveX, a.actRunJava,
            a.actRunScripts });
    QMenu* speed = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览速度"), &window,
        { a.actSpeedSlow, a.actSpeedNormal, a.actSpeedFast, a.actSpeedFaster, a.actSpeedFastest });
    QMenu* popups = NewMenu(
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "阻止弹出"), &window, { a.actStopPopups, nullptr, a.actPopupSound });
    QMenu* textSize = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "文本尺寸"), &window,
        { a.actTextSizeLargest, a.actTextSizeLarger, a.actTextSizeMedium, a.actTextSizeSmaller,
            a.actTextSizeSmallest });
    // actCloseTab appears both in the tabs submenu and here; one action in several menus shares
    // its enabled and visible state.
    bars.browse = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览"), &window,
        { Sub(tabs), nullptr, Sub(loading), Sub(speed), Sub(popups), Sub(textSize), nullptr, a.actCloseTab,
            a.actDesignMode, a.actBrowserViewSource, nullptr, a.actInternetOptions });
    // Not added to the menu bar, so RefreshBarPresence never reaches it or hides its entries'
    // separators.
    bars.tabStrip = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览器标签"), &window,
        { a.actCloseTab, a.actCloseAllTabs, nullptr, a.actBrowseURLInDefaultBrowser, nullptr, a.actDesignMode, nullptr,
            a.actOpenInNewTab, a.actKeepTabOnTop });
}

void BuildProject(QMainWindow& window, const TMainActions& a, TMainBars& bars)
{
    QMenu* create = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "新建"), &window,
        { a.actProjectNew, a.actAddPageToNewPageSaverProject, nullptr, a.actProjectNewFolder });
    QMenu* download = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"), &window,
        { a.actTasksRun, a.actTasksPause, a.actTasksRestart, nullptr, a.actTasksSmartRecovery, a.actTasksSmartUpdate,
            nullptr, a.actTasksSchedule });
    QMenu* open = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "打开"), &window,
        { a.actProjectOpenStartPage, nullptr, a.actProjectOpenSaveToFolder, a.actProjectOpenProjectFolder });
    // Kept in bars because the web toolbar nests this same menu as well.
    bars.exportMenu = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "导出"), &window,
        { a.actProjectHTMLHelpCreate, a.actProjectHTMLHelpOpen, nullptr, a.actProjectZip, a.actProjectExportToMHT,
            a.actProjectExportToWord });
    bars.exportMenu->setIcon(
        QIcon::fromTheme(QStringLiteral("document-send"), window.style()->standardIcon(QStyle::SP_DialogSaveButton)));
    QMenu* tools = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "工具"), &window,
        { a.actProjectSetStartPage, a.actProjectRelink, a.actProjectRemovePageInfo });
    QMenu* browse = NewMenu(
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览"), &window, { a.actTasksBrowseOffline, a.actTasksBrowseOnline });
    QMenu* reports = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "报告"), &window,
        { a.actProjectSummary, nullptr, a.actTasksPagesReport, a.actTasksMediaReport, a.actTasksErrorReport });
    bars.project = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案"), &window,
        { Sub(create), Sub(download), nullptr, Sub(open), Sub(bars.exportMenu), Sub(tools), nullptr, a.actProjectDelete,
            a.actTasksRename, a.actProjectsRefresh, nullptr, Sub(browse), Sub(reports), nullptr,
            a.actProjectProperties });
    bars.help
        = NewMenu(QT_TRANSLATE_NOOP("ks::TFormKestrow", "帮助"), &window, { a.actOnlineHelp, nullptr, a.actAbout });
}

void BuildSaveWeb(QMainWindow& window, const TMainActions& a, TMainBars& bars)
{
    bars.saveWeb = NewMenu(
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"), &window, { a.actAddPageToCurrentProject, a.actSaveListAddPage });
    // Gives the menu's entry a hint alongside its caption; the entry is what the web toolbar
    // shows.
    SetTexts(bars.saveWeb->menuAction(), QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "保存网页目录"));
    bars.saveWeb->setIcon(
        QIcon::fromTheme(QStringLiteral("document-save"), window.style()->standardIcon(QStyle::SP_DialogSaveButton)));
    // Kept as an anchor: template submenus added later are inserted before it, above the two
    // aliases that follow.
    bars.saveWebTemplatesBefore = bars.saveWeb->addSeparator();
    Fill(*bars.saveWeb,
        { AliasOf(a.actProjectNew, QT_TRANSLATE_NOOP("ks::TFormKestrow", "新建方案..."),
              QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建一个新方案保存当前页"), &window),
            AliasOf(a.actAddPageToNewPageSaverProject, QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面保存方案..."),
                QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面保存方案"), &window) });
}

void BuildToolBars(QMainWindow& window, const TMainActions& a, TMainBars& bars)
{
    bars.web = NewToolBar(window, "WebToolbar", QT_TRANSLATE_NOOP("ks::TFormKestrow", "网页"));
    Fill(*bars.web,
        { a.actBrowserBack, a.actBrowserForward, nullptr, a.actBrowserStop, a.actBrowserRefresh, nullptr,
            a.actBrowserHome, a.actBrowserGo, nullptr, Sub(bars.saveWeb), nullptr, Sub(bars.exportMenu), nullptr,
            a.actSaveList, a.actNewBrowserTab });
    // These two menu entries open their menu on a single click instead of needing the arrow; only
    // the save-web button shows its caption beside the icon.
    for (QMenu* menu : { bars.saveWeb, bars.exportMenu }) {
        auto* button = qobject_cast<QToolButton*>(bars.web->widgetForAction(Sub(menu)));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(menu == bars.saveWeb ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    bars.search = NewToolBar(window, "SearchToolbar", QT_TRANSLATE_NOOP("ks::TFormKestrow", "搜索"));
    Fill(*bars.search, { a.actGoogleSearch, a.actSearch, nullptr, a.actFindOnPage, a.actSearchHighlight });
    bars.download = NewToolBar(window, "DownloadToolbar", QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"));
    // The download bar cannot be moved or closed. kFixed makes RefreshToolBar keep its toggle
    // hidden when the bar comes back after being empty.
    bars.download->setMovable(false);
    bars.download->setProperty(kFixed, true);
    bars.download->toggleViewAction()->setVisible(false);
    bars.download->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Fill(*bars.download,
        { a.actTasksRun, a.actTasksPause, a.actTasksRestart, nullptr, a.actTasksSmartRecovery, a.actTasksSmartUpdate,
            nullptr, a.actTasksSchedule });
    window.addToolBar(Qt::TopToolBarArea, bars.web);
    window.addToolBar(Qt::TopToolBarArea, bars.search);
    // The break puts the download bar on a row of its own below the other two.
    window.addToolBarBreak(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, bars.download);
}

// Hides the menu's entry when it offers nothing; true when it offers something.
bool RefreshMenu(QMenu& menu)
{
    // Submenus are refreshed first, so their entry's visibility is current when this menu counts
    // it. For example, an empty language menu hides its entry, and View still offers as long as
    // another entry shows.
    bool offers = false;
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu())
            RefreshMenu(*submenu);
        offers = offers || (!action->isSeparator() && action->isVisible());
    }
    menu.menuAction()->setVisible(offers);
    return offers;
}

// A separator shows only between two entries that show; true when any entry shows.
bool TidySeparators(QToolBar& bar)
{
    // Every separator starts hidden. pending holds the latest separator seen after a visible
    // entry, and it is shown only when another visible entry follows. Trace [A, s1, B hidden, s2,
    // C]: s1 becomes pending, B is skipped, s2 replaces s1, and C shows s2, giving "A | C".
    // Leading and trailing separators stay hidden.
    QAction* pending = nullptr;
    bool offers = false;
    for (QAction* action : bar.actions()) {
        // A menu entry on the bar counts as visible only after its menu has been refreshed.
        if (QMenu* menu = action->menu())
            RefreshMenu(*menu);
        if (action->isSeparator()) {
            action->setVisible(false);
            pending = offers ? action : pending;
            continue;
        }
        if (!action->isVisible())
            continue;
        if (pending)
            pending->setVisible(true);
        pending = nullptr;
        offers = true;
    }
    return offers;
}

// An empty bar is marked, hidden, and its toggle is hidden too, so the user cannot show it. A bar
// with entries is changed only if it carries the empty mark: it shows again unless the user closed
// it, and its toggle shows unless the bar is fixed. A bar that was never marked keeps whatever
// state the user gave it.
void RefreshToolBar(QToolBar& bar)
{
    const bool offers = TidySeparators(bar);
    if (!offers) {
        bar.setProperty(kHiddenEmpty, true);
        bar.setVisible(false);
        bar.toggleViewAction()->setVisible(false);
    } else if (bar.property(kHiddenEmpty).toBool()) {
        bar.setProperty(kHiddenEmpty, false);
        bar.setVisible(!bar.property(kClosedByUser).toBool());
        bar.toggleViewAction()->setVisible(!bar.property(kFixed).toBool());
    }
}

// Direct children only: these are the bars NewToolBar parented to the window.
QList<QToolBar*> ToolBarsOf(QMainWindow& window)
{
    return window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The menu bar carries File, Edit, View, Browse, Project and Help in that order; the other menus
// reach the user only nested, on a toolbar, or as the tab strip's context menu.
TMainBars BuildMainBars(QMainWindow& window, const TMainActions& actions)
{
    TMainBars bars;
    BuildFileEditView(window, actions, bars);
    BuildBrowse(window, actions, bars);
    BuildProject(window, actions, bars);
    BuildSaveWeb(window, actions, bars);
    for (QMenu* menu : { bars.file, bars.edit, bars.view, bars.browse, bars.project, bars.help })
        window.menuBar()->addMenu(menu);
    BuildToolBars(window, actions, bars);
    return bars;
}

void RefreshBarPresence(QMainWindow& window)
{
    for (QAction* action : window.menuBar()->actions())
        if (QMenu* menu = action->menu())
            RefreshMenu(*menu);
    for (QToolBar* bar : ToolBarsOf(window))
        RefreshToolBar(*bar);
}

// Bars hidden only for being empty are shown just while saveState runs, so they are stored as
// open, then hidden again. A bar that is both empty and closed by the user is stored as closed.
QByteArray SaveBars(QMainWindow& window, int version)
{
    QList<QToolBar*> hiddenEmpty;
    for (QToolBar* bar : ToolBarsOf(window)) {
        if (bar->property(kHiddenEmpty).toBool() && !bar->property(kClosedByUser).toBool()) {
            hiddenEmpty << bar;
            bar->setVisible(true);
        }
    }
    const QByteArray state = window.saveState(version);
    for (QToolBar* bar : hiddenEmpty)
        bar->setVisible(false);
    return state;
}

// isHidden is used rather than isVisible, so a bar counts as closed by the user exactly when the
// restored layout hid it, even before the window is shown. The refresh that follows then lays
// emptiness on top of that.
bool RestoreBars(QMainWindow& window, const QByteArray& state, int version)
{
    if (state.isEmpty() || !window.restoreState(state, version))
        return false;
    for (QToolBar* bar : ToolBarsOf(window))
        bar->setProperty(kClosedByUser, bar->isHidden());
    RefreshBarPresence(window);
    return true;
}

} // namespace ks
