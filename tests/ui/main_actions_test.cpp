// The main window's commands: every named action once, with its caption,
// hint and keys; the commands of views that do not exist yet hidden until
// the views register; the run commands' states over a project's life.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_actions_test");

// The window's own command of that name (a hosted view keeps copies of its
// commands, which the window's trigger).
QAction* ActionNamed(TFormKestrow& window, const char* name)
{
    // Starts null; a single pass then leaves it null when no action has the name, so the caller's
    // non-null check fails both for a missing command and, through the early return below, for a
    // duplicated one.
    QAction* named = nullptr;
    for (QAction* action : window.Actions().All()) {
        if (action->objectName() != QLatin1String(name))
            continue;
        // A second action with the same object name makes the lookup fail rather than pick either,
        // e.g. two actions named "actExit" return null.
        if (named != nullptr)
            return nullptr; // not unique
        named = action;
    }
    return named;
}

TEST(MainActions, EachNamedCommandOnceWithItsCaptionHintAndKeys)
{
    // Captions and hints are UTF-16 literals turned into QString with fromUtf16; an empty hint
    // means the status tip must be empty, and empty keys mean the action has no shortcut at all.
    struct Case {
        const char* name;
        const char16_t* caption;
        const char16_t* hint; // empty: none given
        const char* keys;
    } cases[] = {
        { "actPasteURL", u"粘贴网址...", u"", "Ctrl+B" },
        { "actPasteHTML", u"粘贴 HTML", u"", "Ctrl+H" },
        { "actSelectAll", u"选择所有", u"", "Ctrl+A" },
        { "actFindOnPage", u"查找 (在本页)", u"", "Ctrl+F" },
        { "actPageSetup", u"页面设置...", u"", "" },
        { "actPrintPreview", u"打印预览...", u"", "" },
        { "actPrint", u"打印...", u"", "Ctrl+P" },
        { "actBrowserWorkOffline", u"脱机工作", u"脱机工作", "" },
        { "actExit", u"退出(&X)", u"关闭", "Alt+F4" },
        { "actSaveList", u"保存列表", u"打开保存列表", "" },
        { "actOptions", u"选项(&O)...", u"选项", "Ctrl+O" },
        { "actViewFullScreen", u"全屏", u"全屏幕  F11", "F11" },
        { "actViewNavigationPane", u"导航面板", u"导航面板  Alt+F1", "Alt+F1" },
        { "actNewBrowserTab", u"新浏览器标签", u"创建一个新的浏览器标签", "Ctrl+T" },
        { "actBrowseURLInDefaultBrowser", u"在默认浏览器中打开", u"在默认浏览器中打开链接", "" },
        { "actBrowserViewSource", u"查看源代码", u"", "" },
        { "actDesignMode", u"设计模式", u"", "" },
        { "actInternetOptions", u"Internet 选项...", u"", "" },
        { "actLinksStart", u"开始", u"开始在这里", "" },
        { "actOnlineHelp", u"在线帮助", u"", "" },
        { "actAbout", u"关于...", u"", "" },
        { "actAddPageToNewPageSaverProject", u"添加页到新页面保存方案...", u"", "" },
        { "actAddPageToCurrentProject", u"添加页到当前方案...", u"", "" },
        { "actSaveListAddPage", u"添加页到保存列表...", u"", "" },
        { "actSaveListAddToNewProject", u"添加列表到新方案...", u"", "" },
        { "actSaveListAddToCurrentProject", u"添加列表到当前方案...", u"", "" },
        { "actSaveListAddToNewPageSaverProject", u"添加列表到新页面保存方案...", u"", "" },
        // The projects view's commands the menus carry.
        { "actProjectNew", u"方案(&P)...", u"", "F2" },
        { "actProjectNewFolder", u"方案文件夹(&P)", u"", "" },
        { "actTasksRun", u"运行", u"运行这个方案", "Ctrl+R" },
        { "actTasksPause", u"暂停", u"", "Ctrl+S" },
        { "actTasksRestart", u"重新启动", u"", "Ctrl+T" },
        { "actTasksSmartRecovery", u"灵敏恢复", u"", "" },
        { "actTasksSmartUpdate", u"灵敏更新", u"", "" },
        { "actTasksSchedule", u"计划(&L)...", u"计划方案", "" },
        { "actProjectProperties", u"属性...", u"", "F4" },
        { "actProjectDelete", u"删除...", u"", "Del" },
        { "actTasksRename", u"改名", u"", "" },
        { "actProjectsRefresh", u"刷新", u"", "F5" },
        { "actProjectSummary", u"方案汇总(&S)", u"", "F6" },
        { "actProjectHTMLHelpCreate", u"创建 HTML 帮助...", u"", "F7" },
        { "actProjectHTMLHelpOpen", u"打开 HTML 帮助", u"", "F8" },
        { "actProjectZip", u"Zip...", u"", "F9" },
        { "actTasksPagesReport", u"页面报告(&P)", u"", "" },
        { "actTasksMediaReport", u"媒体报告(&M)", u"", "" },
        { "actTasksErrorReport", u"错误报告(&E)", u"", "" },
        { "actTasksBrowseOffline", u"脱机(&O)", u"", "" },
        { "actTasksBrowseOnline", u"在线(&N)", u"", "" },
        { "actProjectOpenSaveToFolder", u"方案保存到文件夹", u"", "" },
        { "actProjectOpenProjectFolder", u"方案文件夹", u"", "" },
        { "actProjectOpenStartPage", u"方案起始页", u"", "" },
        { "actProjectRelink", u"放弃方案", u"", "" },
    };
    // Declared before the window, so the temporary application state is built first and destroyed
    // last, outliving the window.
    test::TempApp world;
    TFormKestrow window;
    for (const Case& c : cases) {
        // Tags every failure in this iteration with the action's name, so one wrong row in the
        // table is easy to find.
        SCOPED_TRACE(c.name);
        QAction* action = ActionNamed(window, c.name);
        ASSERT_NE(action, nullptr) << "missing or not unique";
        EXPECT_EQ(action->text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(action->statusTip(), QString::fromUtf16(c.hint));
        // PortableText renders the shortcut in Qt's platform-independent form, e.g. "Ctrl+B" or
        // "Alt+F4", matching the table's plain strings.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), QLatin1String(c.keys));
    }
}

// A command shows once every view it needs exists; the ones without an
// effect never.
TEST(MainActions, CommandsOfMissingViewsStayHiddenUntilTheyRegister)
{
    struct Case {
        const char* name;
        // Every case listed here has an empty list, so the inner loop below never runs and each
        // case only checks that the action is visible right after the window is built.
        std::vector<TView> views; // in the order they register; the last one shows it
    } cases[] = {
        // The projects view and its dialogs, the project editor, the options
        // dialog, the browser, the save list and the page saver are there
        // from the start.
        { "actNewBrowserTab", {} },
        { "actSaveList", {} },
        { "actOptions", {} },
        { "actTasksSchedule", {} },
        { "actProjectNewFolder", {} },
        { "actProjectDelete", {} },
        { "actProjectNew", {} },
        { "actAddPageToNewPageSaverProject", {} },
        { "actSaveListAddToNewProject", {} },
    };
    test::TempApp world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so views registered for one command never leak into the
        // next case's check.
        TFormKestrow window;
        QAction* action = ActionNamed(window, c.name);
        ASSERT_NE(action, nullptr);
        // Before each registration the action must still be hidden; only after the last view in
        // the list does it have to show.
        for (TView view : c.views) {
            EXPECT_FALSE(action->isVisible());
            window.RegisterView(view);
        }
        EXPECT_TRUE(action->isVisible());
    }

    // Registers every view the window knows of here, so the commands checked below stay hidden
    // even with all their views present.
    TFormKestrow window;
    for (TView view : { TView::ProjectsView, TView::ProjectEditor, TView::Browser, TView::SaveList, TView::Options,
             TView::PageSaver, TView::NewProjectWizard, TView::ScheduleDialog, TView::DeleteDialog })
        window.RegisterView(view);
    for (const char* never :
        { "actProjectExportToMHT", "actProjectExportToWord", "actProjectSetStartPage", "actProjectRemovePageInfo",
            "actTasksConvertLinksAbsolute", "actTasksPageThumbs", "actRunActiveX", "actRunJava", "actSpeedSlow",
            "actSpeedNormal", "actSpeedFast", "actSpeedFaster", "actSpeedFastest", "actInternetOptions" })
        EXPECT_FALSE(ActionNamed(window, never)->isVisible()) << never;
}

TEST(MainActions, MenusAndToolbarsWithNothingToOfferAreHidden)
{
    test::TempApp world;
    TFormKestrow window;
    const TMainBars& bars = window.Bars();
    EXPECT_TRUE(bars.browse->menuAction()->isVisible()) << "the browser is there from the start";
    EXPECT_TRUE(bars.project->menuAction()->isVisible()) << "the run commands are the engine's";
    EXPECT_TRUE(bars.file->menuAction()->isVisible()) << "退出";
    // The download toolbar is visible before any view registers, unlike the web and search bars
    // checked after the browser registers.
    EXPECT_FALSE(bars.download->isHidden());
    // A menu whose every entry has no counterpart in the browser engine.
    QMenu* speed = nullptr;
    // The speed submenu is found by its caption among the browse menu's entries; only entries that
    // carry a submenu are considered.
    for (QAction* entry : bars.browse->actions())
        if (entry->menu() && entry->text() == QStringLiteral("浏览速度"))
            speed = entry->menu();
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->menuAction()->isVisible());

    // Registering the browser keeps its menu shown and brings up the web and search toolbars.
    window.RegisterView(TView::Browser);
    EXPECT_TRUE(bars.browse->menuAction()->isVisible());
    EXPECT_FALSE(bars.web->isHidden());
    EXPECT_FALSE(bars.search->isHidden());
    // The bar's toggle action is hidden, so no menu entry can close it.
    EXPECT_FALSE(bars.download->toggleViewAction()->isVisible()) << "the download bar cannot be closed";
}

// The stored toolbar layout keeps what the user closed, and a toolbar that
// was empty when the window closed comes back once it has commands.
TEST(MainActions, ToolbarsComeBackAsTheUserLeftThem)
{
    test::TempApp world;
    {
        // A first session closes without the browser registered, so the stored layout is written
        // while the web and search bars are still empty.
        TFormKestrow window;
        window.close();
    }
    {
        TFormKestrow window;
        window.show();
        // The browser registers after show(), and both bars appear even though the stored layout
        // recorded them while they had no commands.
        window.RegisterView(TView::Browser);
        EXPECT_FALSE(window.Bars().web->isHidden());
        EXPECT_FALSE(window.Bars().search->isHidden());
        // Triggering the bar's toggle action hides it the same way the user closing it would, and
        // the close below stores that choice.
        window.Bars().search->toggleViewAction()->trigger();
        ASSERT_TRUE(window.Bars().search->isHidden());
        window.close();
    }
    TFormKestrow window;
    window.show();
    window.RegisterView(TView::Browser);
    EXPECT_FALSE(window.Bars().web->isHidden());
    // The third session restores the user's choice for the search bar, while the web bar, left
    // open, shows again.
    EXPECT_TRUE(window.Bars().search->isHidden()) << "closed by the user";
    EXPECT_TRUE(window.Bars().search->toggleViewAction()->isVisible()) << "and can be opened again";
}

// Writes a project file under the projects folder's General subfolder and returns its path for
// ReloadActiveTask; saved pages are derived from the counts, e.g. 4 pages with 1 error gives 3
// saved.
std::string SaveProject(const test::TempApp& world, const std::string& name, int totalPages, int pageErrors)
{
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
    task.URL = "http://127.0.0.1:9/";
    task.Destination = world.Documents() + "sites/" + name + "/";
    task.TotalPages = totalPages;
    task.PagesSaved = totalPages - pageErrors;
    task.PageErrors = pageErrors;
    task.SaveProject();
    return task.FileName;
}

// The enabled state of the five run commands plus the run command's caption; the defaulted
// operator== compares every field, so one EXPECT_EQ checks them all.
struct TRunStates {
    bool run, pause, restart, recovery, update;
    QString runCaption;
    bool operator==(const TRunStates&) const = default;
};

// Lets gtest print both sides of a failed comparison, with each flag shown as 1 or 0 followed by
// the caption.
std::ostream& operator<<(std::ostream& out, const TRunStates& s)
{
    return out << "run " << s.run << " \"" << s.runCaption.toStdString() << "\" pause " << s.pause << " restart "
               << s.restart << " recovery " << s.recovery << " update " << s.update;
}

TRunStates RunStatesOf(TFormKestrow& window)
{
    const TMainActions& a = window.Actions();
    return { a.actTasksRun->isEnabled(), a.actTasksPause->isEnabled(), a.actTasksRestart->isEnabled(),
        a.actTasksSmartRecovery->isEnabled(), a.actTasksSmartUpdate->isEnabled(), a.actTasksRun->text() };
}

// The table's rows show how counts and status combine: errors enable recovery, any pages enable
// update, and only a stopped project renames run to resume.
TEST(MainActions, RunCommandsFollowTheActiveProjectsState)
{
    const QString run = QStringLiteral("运行");
    const QString resume = QStringLiteral("继续运行");
    struct Case {
        const char* name;
        TProjectStatus status;
        int totalPages, pageErrors;
        TRunStates expected;
    } cases[] = {
        { "idle, never run", TProjectStatus::Idle, 0, 0, { true, false, true, false, false, run } },
        { "idle with pages and errors", TProjectStatus::Idle, 4, 1, { true, false, true, true, true, run } },
        { "downloading", TProjectStatus::Downloading, 4, 1, { false, true, false, false, false, run } },
        { "stopped", TProjectStatus::Stopped, 4, 0, { true, false, true, false, true, resume } },
        { "complete", TProjectStatus::ProjectComplete, 4, 0, { false, false, true, false, true, run } },
    };
    test::TempApp world;
    TFormKestrow window;
    // Called explicitly after each change; the test does not rely on the window noticing status
    // changes by itself.
    window.UpdateActions();
    // With no active project loaded, every run command is disabled and run keeps its plain
    // caption.
    EXPECT_EQ(RunStatesOf(window), (TRunStates { false, false, false, false, false, run })) << "no active project";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading from the saved file gives each case its own page counts; the status is then
        // set only in memory, after the reload.
        App().ReloadActiveTask(SaveProject(world, "site", c.totalPages, c.pageErrors));
        App().ActiveTask()->Status = c.status;
        window.UpdateActions();
        EXPECT_EQ(RunStatesOf(window), c.expected);
    }
}

// Pause on a running project stops it; while the stop runs (it lets events
// run) nothing that would enter the engine again can be chosen.
TEST(MainActions, WhileAStopRunsTheRunCommandsAreDisabled)
{
    test::TempApp world;
    TFormKestrow window;
    App().ReloadActiveTask(SaveProject(world, "busy", 4, 0));
    App().ActiveTask()->Status = TProjectStatus::Downloading;
    window.UpdateActions();
    ASSERT_TRUE(window.Actions().actTasksPause->isEnabled());

    // Stays empty unless runStopping fires, so the assertion below also fails when the signal is
    // never emitted.
    std::optional<TRunStates> duringStop;
    // Starts true, so only the slot recording a disabled paste command can make the later check
    // pass.
    bool pasteDuringStop = true;
    QObject::connect(&window.Bridge(), &TEngineBridge::runStopping, &window, [&] {
        duringStop = RunStatesOf(window);
        pasteDuringStop = window.Actions().actPasteURL->isEnabled();
    });
    // The slot runs while trigger() is still in progress, capturing the commands' states in the
    // middle of the stop.
    window.Actions().actTasksPause->trigger();
    ASSERT_TRUE(duringStop.has_value());
    EXPECT_EQ(*duringStop, (TRunStates { false, false, false, false, false, QStringLiteral("运行") }));
    EXPECT_FALSE(pasteDuringStop);

    // Once pending events are processed, the project is expected to be Stopped, with run, restart
    // and update enabled again and run captioned as resume.
    QApplication::processEvents();
    EXPECT_EQ(App().ActiveTask()->Status.load(), TProjectStatus::Stopped);
    EXPECT_EQ(RunStatesOf(window), (TRunStates { true, false, true, false, true, QStringLiteral("继续运行") }));
    EXPECT_TRUE(window.Actions().actPasteURL->isEnabled());
}

} // namespace
} // namespace ks
