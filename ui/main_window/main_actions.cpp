/*
 * Builds every command of the main window from the kActions table and decides which of them are
 * visible. Create makes one QAction per row, parented to the window, and stores it in the
 * TMainActions member the row points to. It also records an entry with the views the action needs
 * and its shortcut scope. Views are registered as they come into being, and after each change
 * ShowRegistered shows just the entries whose views are all registered. SetShortcutScopes attaches
 * scoped shortcuts to their widgets, and ApplyRunCommandStates copies the engine's states onto the
 * six run commands.
 */
#include "ui/main_window/main_actions.h"

#include "engine/run/run_commands.h"
#include "ui/common/ui_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QStyle>
#include <QWidget>

#include <initializer_list>

namespace ks {

namespace {

using A = TMainActions;

// Decides only whether an action is checkable: Check and Radio are handled alike here. The radio
// rows get their one-at-a-time behaviour from the Exclusive calls in Create, which name them one
// by one, not from this value.
enum class TKind { Plain, Check, Radio };

// A marker for a row without a style picture; IconOf never passes it to QStyle::standardIcon and
// uses an empty icon instead.
constexpr QStyle::StandardPixmap kNoIcon = QStyle::SP_CustomBase;

// One command: its name, texts, keys ("; " between several), the views it
// needs (none: the window's own), and its icon from the desktop's theme
// with the style's picture where the theme has none.
struct TActionSpec {
    // Where Create stores the action made for the row, so each row fills the TMainActions member
    // it names.
    QAction* TMainActions::*member;
    const char* name;
    const char* caption;
    const char* hint = "";
    // An empty string means no shortcut; otherwise it is a list separated by "; ", as
    // QKeySequence::listFromString reads it.
    const char* keys = "";
    // Every view listed here must be registered for the action to show; the empty set needs none,
    // so ShowRegistered always shows such actions.
    TViews views = {};
    TKind kind = TKind::Plain;
    // A theme icon name. When it is empty the style fallback is used alone, and with kNoIcon as
    // well the action has no icon.
    const char* icon = "";
    QStyle::StandardPixmap fallback = kNoIcon;
    // Window keeps Qt's default shortcut context. Any other scope switches the action to
    // WidgetWithChildrenShortcut, so its keys act only inside the widgets SetShortcutScopes adds
    // it to and their children.
    TShortcutScope scope = TShortcutScope::Window;
};

// A row's views combine with | and all of them are required, not any one: a PV | BR row shows only
// once both the projects view and the browser are registered.
constexpr TView PV = TView::ProjectsView;
constexpr TView PE = TView::ProjectEditor;
constexpr TView BR = TView::Browser;
constexpr TView SL = TView::SaveList;
constexpr TView PS = TView::PageSaver;
constexpr TView Never = TView::Never;

// clang-format off
const TActionSpec kActions[] = {
    // File
    { &A::actProjectNew, "actProjectNew", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案(&P)..."), "", "F2", PV | PE, TKind::Plain, "document-new", QStyle::SP_FileIcon },
    { &A::actAddPageToNewPageSaverProject, "actAddPageToNewPageSaverProject", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加页到新页面保存方案..."), "", "", BR | PS },
    { &A::actProjectNewFolder, "actProjectNewFolder", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案文件夹(&P)"), "", "", PV, TKind::Plain, "folder-new", QStyle::SP_FileDialogNewFolder },
    { &A::actPageSetup, "actPageSetup", QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面设置..."), "", "", BR },
    { &A::actPrintPreview, "actPrintPreview", QT_TRANSLATE_NOOP("ks::TFormKestrow", "打印预览..."), "", "", BR, TKind::Plain, "document-print-preview" },
    { &A::actPrint, "actPrint", QT_TRANSLATE_NOOP("ks::TFormKestrow", "打印..."), "", "Ctrl+P", BR, TKind::Plain, "document-print" },
    { &A::actBrowserWorkOffline, "actBrowserWorkOffline", QT_TRANSLATE_NOOP("ks::TFormKestrow", "脱机工作"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "脱机工作"), "", BR, TKind::Check },
    { &A::actExit, "actExit", QT_TRANSLATE_NOOP("ks::TFormKestrow", "退出(&X)"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "关闭"), "Alt+F4", {}, TKind::Plain, "application-exit", QStyle::SP_DialogCloseButton },
    // Edit
    { &A::actBrowserCut, "actBrowserCut", QT_TRANSLATE_NOOP("ks::TFormKestrow", "剪切"), "", "", BR, TKind::Plain, "edit-cut" },
    { &A::actBrowserCopy, "actBrowserCopy", QT_TRANSLATE_NOOP("ks::TFormKestrow", "复制"), "", "", BR, TKind::Plain, "edit-copy" },
    { &A::actBrowserPaste, "actBrowserPaste", QT_TRANSLATE_NOOP("ks::TFormKestrow", "粘贴"), "", "", BR, TKind::Plain, "edit-paste" },
    { &A::actPasteURL, "actPasteURL", QT_TRANSLATE_NOOP("ks::TFormKestrow", "粘贴网址..."), "", "Ctrl+B", {}, TKind::Plain, "edit-paste" },
    { &A::actPasteHTML, "actPasteHTML", QT_TRANSLATE_NOOP("ks::TFormKestrow", "粘贴 HTML"), "", "Ctrl+H", BR },
    { &A::actSelectAll, "actSelectAll", QT_TRANSLATE_NOOP("ks::TFormKestrow", "选择所有"), "", "Ctrl+A", BR, TKind::Plain, "edit-select-all" },
    { &A::actFindOnPage, "actFindOnPage", QT_TRANSLATE_NOOP("ks::TFormKestrow", "查找 (在本页)"), "", "Ctrl+F", BR, TKind::Plain, "edit-find", QStyle::SP_FileDialogContentsView },
    // View
    { &A::actViewFullScreen, "actViewFullScreen", QT_TRANSLATE_NOOP("ks::TFormKestrow", "全屏"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "全屏幕  F11"), "F11", {}, TKind::Check, "view-fullscreen", QStyle::SP_TitleBarMaxButton },
    { &A::actViewNavigationPane, "actViewNavigationPane", QT_TRANSLATE_NOOP("ks::TFormKestrow", "导航面板"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "导航面板  Alt+F1"), "Alt+F1", {}, TKind::Check },
    { &A::actSaveList, "actSaveList", QT_TRANSLATE_NOOP("ks::TFormKestrow", "保存列表"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "打开保存列表"), "", SL, TKind::Check, "view-list-details", QStyle::SP_FileDialogListView },
    { &A::actOptions, "actOptions", QT_TRANSLATE_NOOP("ks::TFormKestrow", "选项(&O)..."), QT_TRANSLATE_NOOP("ks::TFormKestrow", "选项"), "Ctrl+O", TView::Options, TKind::Plain, "preferences-system" },
    // Browse: tabs
    { &A::actNewBrowserTab, "actNewBrowserTab", QT_TRANSLATE_NOOP("ks::TFormKestrow", "新浏览器标签"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建一个新的浏览器标签"), "Ctrl+T", BR, TKind::Plain, "tab-new", QStyle::SP_FileDialogNewFolder, TShortcutScope::Elsewhere },
    { &A::actCloseTab, "actCloseTab", QT_TRANSLATE_NOOP("ks::TFormKestrow", "关闭标签 (双击)"), "", "Ctrl+W", BR, TKind::Plain, "window-close" },
    { &A::actCloseAllTabs, "actCloseAllTabs", QT_TRANSLATE_NOOP("ks::TFormKestrow", "关闭所有"), "", "", BR },
    { &A::actNextTab, "actNextTab", QT_TRANSLATE_NOOP("ks::TFormKestrow", "下一个标签"), "", "Ctrl+Tab; Alt+Right", BR },
    { &A::actPreviousTab, "actPreviousTab", QT_TRANSLATE_NOOP("ks::TFormKestrow", "前一个标签"), "", "Ctrl+Shift+Tab; Alt+Left", BR },
    { &A::actBrowseURLInDefaultBrowser, "actBrowseURLInDefaultBrowser", QT_TRANSLATE_NOOP("ks::TFormKestrow", "在默认浏览器中打开"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "在默认浏览器中打开链接"), "", BR },
    { &A::actOpenInNewTab, "actOpenInNewTab", QT_TRANSLATE_NOOP("ks::TFormKestrow", "在新标签打开"), "", "", BR, TKind::Check },
    { &A::actKeepTabOnTop, "actKeepTabOnTop", QT_TRANSLATE_NOOP("ks::TFormKestrow", "保持当前标签在顶部"), "", "", BR, TKind::Check },
    // Browse: page loading, speed, pop-up stopper, text size. ActiveX, Java,
    // a connection limit per server and the Internet options have no
    // counterpart in the browser engine: never shown.
    { &A::actLoadImages, "actLoadImages", QT_TRANSLATE_NOOP("ks::TFormKestrow", "加载图像"), "", "", BR, TKind::Check },
    { &A::actPlaySounds, "actPlaySounds", QT_TRANSLATE_NOOP("ks::TFormKestrow", "播放声音"), "", "", BR, TKind::Check },
    { &A::actPlayVideos, "actPlayVideos", QT_TRANSLATE_NOOP("ks::TFormKestrow", "播放视频"), "", "", BR, TKind::Check },
    { &A::actRunActiveX, "actRunActiveX", QT_TRANSLATE_NOOP("ks::TFormKestrow", "运行 ActiveX"), "", "", Never, TKind::Check },
    { &A::actRunJava, "actRunJava", QT_TRANSLATE_NOOP("ks::TFormKestrow", "运行 Java Applets"), "", "", Never, TKind::Check },
    { &A::actRunScripts, "actRunScripts", QT_TRANSLATE_NOOP("ks::TFormKestrow", "运行脚本"), "", "", BR, TKind::Check },
    { &A::actSpeedSlow, "actSpeedSlow", QT_TRANSLATE_NOOP("ks::TFormKestrow", "缓慢"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大连接每个服务器 = 1"), "", Never, TKind::Radio },
    { &A::actSpeedNormal, "actSpeedNormal", QT_TRANSLATE_NOOP("ks::TFormKestrow", "标准"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大连接每个服务器 = 2 (默认)"), "", Never, TKind::Radio },
    { &A::actSpeedFast, "actSpeedFast", QT_TRANSLATE_NOOP("ks::TFormKestrow", "快速"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大连接每个服务器 = 5"), "", Never, TKind::Radio },
    { &A::actSpeedFaster, "actSpeedFaster", QT_TRANSLATE_NOOP("ks::TFormKestrow", "更快"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大连接每个服务器 = 10"), "", Never, TKind::Radio },
    { &A::actSpeedFastest, "actSpeedFastest", QT_TRANSLATE_NOOP("ks::TFormKestrow", "快"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大连接每个服务器 = 50"), "", Never, TKind::Radio },
    { &A::actStopPopups, "actStopPopups", QT_TRANSLATE_NOOP("ks::TFormKestrow", "停止弹出"), "", "", BR, TKind::Check },
    { &A::actPopupSound, "actPopupSound", QT_TRANSLATE_NOOP("ks::TFormKestrow", "当弹出停止时播放声音"), "", "", BR, TKind::Check },
    { &A::actTextSizeLargest, "actTextSizeLargest", QT_TRANSLATE_NOOP("ks::TFormKestrow", "最大"), "", "", BR, TKind::Radio },
    { &A::actTextSizeLarger, "actTextSizeLarger", QT_TRANSLATE_NOOP("ks::TFormKestrow", "较大"), "", "", BR, TKind::Radio },
    { &A::actTextSizeMedium, "actTextSizeMedium", QT_TRANSLATE_NOOP("ks::TFormKestrow", "中"), "", "", BR, TKind::Radio },
    { &A::actTextSizeSmaller, "actTextSizeSmaller", QT_TRANSLATE_NOOP("ks::TFormKestrow", "较小"), "", "", BR, TKind::Radio },
    { &A::actTextSizeSmallest, "actTextSizeSmallest", QT_TRANSLATE_NOOP("ks::TFormKestrow", "极小"), "", "", BR, TKind::Radio },
    { &A::actDesignMode, "actDesignMode", QT_TRANSLATE_NOOP("ks::TFormKestrow", "设计模式"), "", "", BR, TKind::Check },
    { &A::actBrowserViewSource, "actBrowserViewSource", QT_TRANSLATE_NOOP("ks::TFormKestrow", "查看源代码"), "", "", BR },
    { &A::actInternetOptions, "actInternetOptions", QT_TRANSLATE_NOOP("ks::TFormKestrow", "Internet 选项..."), "", "", Never },
    // Browser toolbar
    { &A::actBrowserBack, "actBrowserBack", QT_TRANSLATE_NOOP("ks::TFormKestrow", "后退"), "", "", BR, TKind::Plain, "go-previous", QStyle::SP_ArrowBack },
    { &A::actBrowserForward, "actBrowserForward", QT_TRANSLATE_NOOP("ks::TFormKestrow", "前进"), "", "", BR, TKind::Plain, "go-next", QStyle::SP_ArrowForward },
    { &A::actBrowserStop, "actBrowserStop", QT_TRANSLATE_NOOP("ks::TFormKestrow", "停止"), "", "", BR, TKind::Plain, "process-stop", QStyle::SP_BrowserStop },
    { &A::actBrowserRefresh, "actBrowserRefresh", QT_TRANSLATE_NOOP("ks::TFormKestrow", "刷新"), "", "", BR, TKind::Plain, "view-refresh", QStyle::SP_BrowserReload },
    { &A::actBrowserHome, "actBrowserHome", QT_TRANSLATE_NOOP("ks::TFormKestrow", "主页"), "", "", BR, TKind::Plain, "go-home", QStyle::SP_DirHomeIcon },
    { &A::actBrowserGo, "actBrowserGo", QT_TRANSLATE_NOOP("ks::TFormKestrow", "转到"), "", "", BR, TKind::Plain, "go-jump", QStyle::SP_ArrowRight },
    { &A::actGoogleSearch, "actGoogleSearch", "Google", "", "", BR },
    { &A::actSearch, "actSearch", QT_TRANSLATE_NOOP("ks::TFormKestrow", "搜索"), "", "", BR, TKind::Plain, "edit-find", QStyle::SP_FileDialogContentsView },
    { &A::actSearchHighlight, "actSearchHighlight", QT_TRANSLATE_NOOP("ks::TFormKestrow", "高亮"), "", "", BR },
    { &A::actLinksStart, "actLinksStart", QT_TRANSLATE_NOOP("ks::TFormKestrow", "开始"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "开始在这里"), "", BR, TKind::Plain, "go-home" },
    // Project: run commands (the engine's own, always offered)
    { &A::actTasksRun, "actTasksRun", QT_TRANSLATE_NOOP("ks::TFormKestrow", "运行"), QT_TRANSLATE_NOOP("ks::TFormKestrow", "运行这个方案"), "Ctrl+R", {}, TKind::Plain, "media-playback-start", QStyle::SP_MediaPlay },
    { &A::actTasksPause, "actTasksPause", QT_TRANSLATE_NOOP("ks::TFormKestrow", "暂停"), "", "Ctrl+S", {}, TKind::Plain, "media-playback-pause", QStyle::SP_MediaPause },
    { &A::actTasksRestart, "actTasksRestart", QT_TRANSLATE_NOOP("ks::TFormKestrow", "重新启动"), "", "Ctrl+T", {}, TKind::Plain, "media-skip-backward", QStyle::SP_MediaSkipBackward, TShortcutScope::ProjectsPane },
    { &A::actTasksSmartRecovery, "actTasksSmartRecovery", QT_TRANSLATE_NOOP("ks::TFormKestrow", "灵敏恢复"), "", "", {}, TKind::Plain, "edit-redo", QStyle::SP_DialogRetryButton },
    { &A::actTasksSmartUpdate, "actTasksSmartUpdate", QT_TRANSLATE_NOOP("ks::TFormKestrow", "灵敏更新"), "", "", {}, TKind::Plain, "view-refresh", QStyle::SP_BrowserReload },
    { &A::actTasksSchedule, "actTasksSchedule", QT_TRANSLATE_NOOP("ks::TFormKestrow", "计划(&L)..."), QT_TRANSLATE_NOOP("ks::TFormKestrow", "计划方案"), "", TView::ScheduleDialog, TKind::Plain, "x-office-calendar" },
    // Project: the projects view's commands
    { &A::actProjectOpenStartPage, "actProjectOpenStartPage", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案起始页"), "", "", PV },
    { &A::actProjectOpenSaveToFolder, "actProjectOpenSaveToFolder", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案保存到文件夹"), "", "", PV, TKind::Plain, "folder-open", QStyle::SP_DirOpenIcon },
    { &A::actProjectOpenProjectFolder, "actProjectOpenProjectFolder", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案文件夹"), "", "", PV },
    { &A::actProjectHTMLHelpCreate, "actProjectHTMLHelpCreate", QT_TRANSLATE_NOOP("ks::TFormKestrow", "创建 HTML 帮助..."), "", "F7", PV },
    { &A::actProjectHTMLHelpOpen, "actProjectHTMLHelpOpen", QT_TRANSLATE_NOOP("ks::TFormKestrow", "打开 HTML 帮助"), "", "F8", PV },
    { &A::actProjectZip, "actProjectZip", "Zip...", "", "F9", PV },
    { &A::actProjectExportToMHT, "actProjectExportToMHT", QT_TRANSLATE_NOOP("ks::TFormKestrow", "到 MHT..."), "", "", Never },
    { &A::actProjectExportToWord, "actProjectExportToWord", QT_TRANSLATE_NOOP("ks::TFormKestrow", "到 Word..."), "", "", Never },
    { &A::actProjectSetStartPage, "actProjectSetStartPage", QT_TRANSLATE_NOOP("ks::TFormKestrow", "设置起始页..."), "", "", Never },
    { &A::actProjectRelink, "actProjectRelink", QT_TRANSLATE_NOOP("ks::TFormKestrow", "放弃方案"), "", "", PV },
    { &A::actProjectRemovePageInfo, "actProjectRemovePageInfo", QT_TRANSLATE_NOOP("ks::TFormKestrow", "删除页面信息"), "", "", Never },
    { &A::actTasksConvertLinksAbsolute, "actTasksConvertLinksAbsolute", QT_TRANSLATE_NOOP("ks::TFormKestrow", "转换所有链接到逃走的网址"), "", "", Never },
    { &A::actTasksPageThumbs, "actTasksPageThumbs", QT_TRANSLATE_NOOP("ks::TFormKestrow", "钉住页面"), "", "", Never },
    { &A::actProjectDelete, "actProjectDelete", QT_TRANSLATE_NOOP("ks::TFormKestrow", "删除..."), "", "Del", PV | TView::DeleteDialog, TKind::Plain, "edit-delete", QStyle::SP_TrashIcon, TShortcutScope::ProjectsPane },
    { &A::actTasksRename, "actTasksRename", QT_TRANSLATE_NOOP("ks::TFormKestrow", "改名"), "", "", PV },
    { &A::actProjectsRefresh, "actProjectsRefresh", QT_TRANSLATE_NOOP("ks::TFormKestrow", "刷新"), "", "F5", PV, TKind::Plain, "view-refresh" },
    { &A::actTasksBrowseOffline, "actTasksBrowseOffline", QT_TRANSLATE_NOOP("ks::TFormKestrow", "脱机(&O)"), "", "", PV },
    { &A::actTasksBrowseOnline, "actTasksBrowseOnline", QT_TRANSLATE_NOOP("ks::TFormKestrow", "在线(&N)"), "", "", PV },
    { &A::actProjectSummary, "actProjectSummary", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案汇总(&S)"), "", "F6", PV | BR },
    { &A::actTasksPagesReport, "actTasksPagesReport", QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面报告(&P)"), "", "", PV | BR },
    { &A::actTasksMediaReport, "actTasksMediaReport", QT_TRANSLATE_NOOP("ks::TFormKestrow", "媒体报告(&M)"), "", "", PV | BR },
    { &A::actTasksErrorReport, "actTasksErrorReport", QT_TRANSLATE_NOOP("ks::TFormKestrow", "错误报告(&E)"), "", "", PV | BR },
    { &A::actProjectProperties, "actProjectProperties", QT_TRANSLATE_NOOP("ks::TFormKestrow", "属性..."), "", "F4", PV | PE, TKind::Plain, "document-properties" },
    // Save web and the save list
    { &A::actAddPageToCurrentProject, "actAddPageToCurrentProject", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加页到当前方案..."), "", "", BR | PS | PV | PE },
    { &A::actSaveListAddPage, "actSaveListAddPage", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加页到保存列表..."), "", "", BR | SL },
    { &A::actSaveListAddToNewProject, "actSaveListAddToNewProject", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加列表到新方案..."), "", "", SL | PV | PE },
    { &A::actSaveListAddToCurrentProject, "actSaveListAddToCurrentProject", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加列表到当前方案..."), "", "", SL | PS | PV | PE },
    { &A::actSaveListAddToNewPageSaverProject, "actSaveListAddToNewPageSaverProject", QT_TRANSLATE_NOOP("ks::TFormKestrow", "添加列表到新页面保存方案..."), "", "", SL | PS },
    // Help
    { &A::actOnlineHelp, "actOnlineHelp", QT_TRANSLATE_NOOP("ks::TFormKestrow", "在线帮助"), "", "", BR, TKind::Plain, "help-browser", QStyle::SP_DialogHelpButton },
    { &A::actAbout, "actAbout", QT_TRANSLATE_NOOP("ks::TFormKestrow", "关于..."), "", "", {}, TKind::Plain, "help-about", QStyle::SP_MessageBoxInformation },
};
// clang-format on

QIcon IconOf(const QWidget& window, const TActionSpec& spec)
{
    // The style's picture is fetched only for rows that name one; the others fall back to an empty
    // icon.
    const QIcon fallback = spec.fallback == kNoIcon ? QIcon() : window.style()->standardIcon(spec.fallback);
    // QIcon::fromTheme returns the fallback when the theme lacks the name, so actPrint, with
    // "document-print" and no style picture, gets an empty icon on a desktop without that icon.
    return *spec.icon ? QIcon::fromTheme(QLatin1String(spec.icon), fallback) : fallback;
}

// One of the actions is checked at a time.
void Exclusive(QWidget& window, std::initializer_list<QAction*> actions)
{
    // The group is a child of the window and lives as long as it does. With exclusivity on,
    // checking one member unchecks the others, so triggering actSpeedFast unchecks actSpeedNormal.
    auto* group = new QActionGroup(&window);
    group->setExclusive(true);
    for (QAction* action : actions)
        group->addAction(action);
}

void ApplyState(QAction* action, const TCommandState& state, bool busy)
{
    // busy overrides the engine: a command the engine enables stays disabled while busy is true.
    action->setEnabled(state.enabled && !busy);
    // An empty caption leaves the action's texts as they are and changes only whether it is
    // enabled.
    if (state.caption.empty())
        return;
    // The engine words its run commands, in its own context.
    SetTexts(action, state.caption.c_str(), state.hint.c_str(), kEngineTexts);
}

} // namespace

TMainActions::TMainActions(QWidget& window)
{
    // Once the constructor returns, the table's actions exist and their members are set.
    Create(window);
}

void TMainActions::Create(QWidget& window)
{
    // Actions are made in table order, so m_entries, and with it All, keeps that order; tracked
    // actions can only be appended after them.
    for (const TActionSpec& spec : kActions) {
        auto* action = new QAction(&window);
        // The object name is the row's name, which All uses to tell named actions from unnamed
        // ones.
        action->setObjectName(QLatin1String(spec.name));
        SetTexts(action, spec.caption, spec.hint);
        if (*spec.keys)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(spec.keys)));
        if (spec.scope != TShortcutScope::Window)
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setCheckable(spec.kind != TKind::Plain);
        action->setIcon(IconOf(window, spec));
        this->*spec.member = action;
        // The entry keeps the action together with its views and scope, for ShowRegistered and
        // SetShortcutScopes to read later.
        m_entries.push_back({ action, spec.views, spec.scope });
    }
    // The groups can only be formed after the loop, once every member they name has been set.
    Exclusive(window, { actSpeedSlow, actSpeedNormal, actSpeedFast, actSpeedFaster, actSpeedFastest });
    Exclusive(
        window, { actTextSizeLargest, actTextSizeLarger, actTextSizeMedium, actTextSizeSmaller, actTextSizeSmallest });
    // Applies the visibility rule for the views registered so far, so actions that need views not
    // yet registered start hidden.
    ShowRegistered();
}

void TMainActions::RegisterView(TView view)
{
    // Views only accumulate here: nothing in this class unregisters one, so this method can only
    // turn hidden actions visible.
    m_registered |= view;
    ShowRegistered();
}

void TMainActions::Track(QAction* action, TViews views)
{
    // An action made elsewhere follows the same visibility rule; its scope is Window, so
    // SetShortcutScopes leaves its shortcut context alone.
    m_entries.push_back({ action, views, TShortcutScope::Window });
    ShowRegistered();
}

// Meant to run once the widgets exist; actions added later through Track are Window-scoped and
// need no further call.
void TMainActions::SetShortcutScopes(QWidget& projectsPane, const std::vector<QWidget*>& elsewhere)
{
    // Only ProjectsPane and Elsewhere entries are attached, which lets one key serve two commands:
    // Ctrl+T is actNewBrowserTab in the widgets of elsewhere and actTasksRestart in the projects
    // pane.
    for (const TEntry& entry : m_entries) {
        // Entries with a null action, which Track can record, are skipped here just as in All and
        // ShowRegistered.
        if (!entry.action)
            continue;
        if (entry.scope == TShortcutScope::ProjectsPane)
            projectsPane.addAction(entry.action);
        else if (entry.scope == TShortcutScope::Elsewhere)
            for (QWidget* widget : elsewhere)
                widget->addAction(entry.action);
    }
}

std::vector<QAction*> TMainActions::All() const
{
    std::vector<QAction*> all;
    for (const TEntry& entry : m_entries)
        if (entry.action && !entry.action->objectName().isEmpty())
            all.push_back(entry.action);
    return all;
}

// Recomputes every entry's visibility from the registered set alone, so it gives the same result
// whenever it runs.
void TMainActions::ShowRegistered()
{
    for (const TEntry& entry : m_entries)
        if (entry.action)
            entry.action->setVisible(!(entry.views & ~m_registered));
}

// The alias has its own texts and a copy of source's icon taken once; its state follows source,
// and triggering it is passed on to source.
QAction* AliasOf(QAction* source, const char* caption, const char* hint, QObject* parent)
{
    auto* alias = new QAction(parent);
    SetTexts(alias, caption, hint);
    alias->setIcon(source->icon());
    const auto follow = [alias, source] {
        alias->setEnabled(source->isEnabled());
        alias->setVisible(source->isVisible());
        // setCheckable comes before setChecked because a non-checkable action ignores being
        // checked.
        alias->setCheckable(source->isCheckable());
        alias->setChecked(source->isChecked());
    };
    follow();
    // Every change of source, including its visibility and checked state, is copied again; the
    // alias as receiver ends the connection when it is deleted.
    QObject::connect(source, &QAction::changed, alias, follow);
    // A checkable source toggles itself when triggered, and that change comes back to the alias
    // through changed.
    QObject::connect(alias, &QAction::triggered, source, &QAction::trigger);
    return alias;
}

void ApplyRunCommandStates(TMainActions& actions, const TRunCommandStates& states, bool busy)
{
    // Each engine state maps onto its own action, and the same busy flag goes to all six, so while
    // busy none of them can be chosen.
    ApplyState(actions.actTasksRun, states.run, busy);
    ApplyState(actions.actTasksPause, states.pause, busy);
    ApplyState(actions.actTasksRestart, states.restart, busy);
    ApplyState(actions.actTasksSmartRecovery, states.smartRecovery, busy);
    ApplyState(actions.actTasksSmartUpdate, states.smartUpdate, busy);
    ApplyState(actions.actTasksSchedule, states.schedule, busy);
}

} // namespace ks
