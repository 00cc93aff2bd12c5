// The queue explorer in the real main window: made when the navigation pane
// turns to Explore, showing the active project's queue, following the
// engine's news through the bridge, and holding nothing on other pages.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/queue_explorer/explore_model.h"
#include "ui/queue_explorer/form_explore.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_window_explorer_test");

TEST(MainWindowExplorer, TheExplorePageShowsTheActiveQueueAndFollowsTheEngine)
{
    test::TempApp world;
    TKSTask project;
    project.FileName = world.ProjectsFolder() + "General/site.kprj";
    project.URL = "http://host.test/";
    project.Destination = world.SitesFolder() + "site/";
    project.SaveProject();
    test::WriteBytes(project.GetDownloadStatePath(),
        "http://host.test/\r\n10\tHTTP/1.1 200 OK\tHTML\ttext/html\t0\t\t\t1\tHome\t10\t\t\r\n"
        "http://host.test/a.gif\r\n0\t\tImages\t\t1\thttp://host.test/\t\t1\t\t0\t\t\r\n");
    App().LoadActiveTask(project.FileName);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);

    TFormKestrow window;
    QWidget* panel = window.Panels().Panel(TPanel::Explorer);
    EXPECT_FALSE(panel->findChild<TFormExplore*>()) << "made when first shown";
    window.SetNavPage(TNavPage::Explore);
    auto* explorer = panel->findChild<TFormExplore*>();
    ASSERT_TRUE(explorer);
    EXPECT_EQ(explorer->Model().rowCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.statusBar()->currentMessage(), QString()) << "the queue was loaded: nothing left to say";

    // The engine stored the picture and found a page.
    auto item = task->LoadItem(2);
    item->SetState(TItemState::Saved);
    item->SaveItem();
    TKSQItem found(task.get());
    found.URL = "http://host.test/b.htm";
    found.FileType = "HTML";
    found.FetchMode = TFetchMode::Normal;
    found.SaveItem();
    window.Bridge().Flush();
    EXPECT_EQ(explorer->Model().rowCount(), 3);
    EXPECT_EQ(explorer->Model().index(1, TExploreModel::StatusColumn).data().toString(), QStringLiteral("保存"));

    window.SetNavPage(TNavPage::Projects);
    EXPECT_EQ(explorer->Model().rowCount(), 0) << "nothing held while hidden";
    window.SetNavPage(TNavPage::Explore);
    EXPECT_EQ(panel->findChild<TFormExplore*>(), explorer);
    EXPECT_EQ(explorer->Model().rowCount(), 3);

    // A page save makes its page-saver project the active one: it has no
    // queue, so the list keeps the crawl project it showed, also when the
    // pane is left and shown again (read from its file then).
    task->SaveDownloadState();
    TKSTask saved;
    saved.FileName = world.ProjectsFolder() + "General/pages.kprj";
    saved.Destination = world.SitesFolder() + "pages/";
    saved.IsPageSaverProject = true;
    saved.SaveProject();
    App().SelectTask(saved.FileName);
    ASSERT_TRUE(App().ActiveTask() && App().ActiveTask()->IsPageSaverProject);
    window.Bridge().Flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(explorer->Model().rowCount(), 3) << "the crawl project stays";
    window.SetNavPage(TNavPage::Projects);
    window.SetNavPage(TNavPage::Explore);
    EXPECT_EQ(explorer->Model().rowCount(), 3) << "and comes back with the pane";
    EXPECT_EQ(explorer->Model().index(0, TExploreModel::AddressColumn).data().toString(),
        QStringLiteral("http://host.test/"));
}

} // namespace
} // namespace ks
