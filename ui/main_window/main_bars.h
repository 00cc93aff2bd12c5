// ui/main_window/main_bars.h — the main window's menu bar and its three
// toolbars ("网页" and "搜索" side by side, "下载" below them), built from
// its actions (main_actions.h). Menus and toolbars with nothing to offer
// yet (every entry belongs to a view that does not exist) are hidden, and
// so are separators that separate nothing: RefreshBarPresence after every
// change of what is registered.
//
//   TMainActions actions(window);
//   TMainBars bars = BuildMainBars(window, actions);
//   ... AddTemplateMenus(*bars.saveWeb, bars.saveWebTemplatesBefore, ...);
//   RefreshBarPresence(window);
//
// The browser's address box goes into bars.web before actions.actBrowserGo,
// its search box into bars.search before actions.actSearch. A toolbar the
// user closed stays closed: one is shown again only when it was hidden for
// having nothing to show.
#pragma once

#include <QByteArray>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace ks {

class TMainActions;

struct TMainBars {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* browse = nullptr;
    QMenu* project = nullptr;
    QMenu* help = nullptr;
    QMenu* language = nullptr; // "语言", filled by FillLanguageMenu
    QMenu* saveWeb = nullptr; // "下载" on the web toolbar
    QAction* saveWebTemplatesBefore = nullptr; // the template submenus go before it
    QMenu* exportMenu = nullptr; // "导出"
    QMenu* tabStrip = nullptr; // the context menu of the browser's tab strip
    QToolBar* web = nullptr;
    QToolBar* search = nullptr;
    QToolBar* download = nullptr; // not closable; the statistics strip follows the run commands
};

TMainBars BuildMainBars(QMainWindow& window, const TMainActions& actions);
void RefreshBarPresence(QMainWindow& window);

// The toolbars' places and which ones the user closed, as QMainWindow keeps
// them (saveState); a toolbar hidden for having nothing to show is stored
// as the user left it, so that it comes back once it has something.
QByteArray SaveBars(QMainWindow& window, int version);
// False when state is empty or of another version: the bars stay as built.
bool RestoreBars(QMainWindow& window, const QByteArray& state, int version);

} // namespace ks
