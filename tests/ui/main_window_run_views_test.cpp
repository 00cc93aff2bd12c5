// The run views in the real main window: the progress graph and the
// connections list in the Downloading panel, the pages list in the Pages
// panel, filled from the projects view's selection and fed by the bridge.
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/cli_process.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"
#include "tests/support/widget_application.h"
#include "tests/support/window_run_site.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/project_pages/project_pages_model.h"
#include "ui/projects/form_tasks.h"
#include "ui/run_views/connections_frame.h"
#include "ui/run_views/connections_model.h"
#include "ui/run_views/progress_graph.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_window_run_views_test");

std::string SaveProjectWithPages(const test::TempApp& world)
{
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/site.kprj";
    task.URL = "http://127.0.0.1:9/";
    task.Destination = world.Documents() + "sites/site/";
    task.PagesSaved = 2;
    task.TotalPages = 4;
    task.SaveProject();
    std::string queue;
    for (const char* page : { "a", "b" }) {
        const std::string address = std::string("http://127.0.0.1:9/") + page + ".htm";
        queue += address + "\r\n10\tHTTP/1.1 200 OK\tHTML\ttext/html\t0\t\t\t1\tPage " + page + "\t10\t\t\r\n";
        test::WriteBytes(task.LocalFileOfAddress(address, "text/html"), "<html></html>");
    }
    test::WriteBytes(task.GetDownloadStatePath(), queue);
    return task.FileName;
}

TEST(MainWindowRunViews, PanelsHoldTheViewsAndFollowTheSelectedProject)
{
    test::TempApp world;
    const std::string file = SaveProjectWithPages(world);
    TFormKestrow window;
    QWidget* downloading = window.Panels().Panel(TPanel::Downloading);
    auto* graph = downloading->findChild<TframeProgressGraph*>();
    ASSERT_TRUE(graph);
    auto* connections = downloading->findChild<TframeConnections*>();
    ASSERT_TRUE(connections);
    auto* pages = window.Panels().Panel(TPanel::Pages)->findChild<TframeProjectPages*>();
    ASSERT_TRUE(pages);

    auto* projects = window.findChild<TFormTasks*>();
    ASSERT_TRUE(projects);
    window.show(); // the projects view takes selections once it was shown
    projects->SelectPath(QString::fromStdString(file));
    EXPECT_EQ(pages->ProjectFile(), QString::fromStdString(file));
    ASSERT_EQ(pages->Model().rowCount(), 2);
    EXPECT_EQ(pages->Model().index(1, 0).data().toString(), QStringLiteral("Page b"));

    // The selected project is the active one: a statistics refresh reaches the graph.
    ASSERT_TRUE(App().ActiveTask());
    window.Bridge().RefreshStats();
    window.Bridge().Flush();
    EXPECT_EQ(graph->findChild<QLabel*>(QStringLiteral("PagesLabel"))->text(), QStringLiteral("页面: 2/4 (50%)"));

    // The list shows one row per worker of the engine's pool, which follows
    // the connections bar at once.
    connections->Refresh();
    EXPECT_EQ(connections->Model().rowCount(), App().Connections());
    const int fewer = App().Connections() > 1 ? App().Connections() - 1 : 2;
    connections->ConnectionsBar().setValue(fewer);
    connections->Refresh();
    EXPECT_EQ(connections->Model().rowCount(), fewer);
}

// A whole run of a loopback site: its pages join the list as they are
// stored, and the graph and the statistics strip end on the final counters.
TEST(MainWindowRunViews, ARunAddsItsPagesAndSamples)
{
    test::TempApp world;
    const test::TWindowRunSite site(world, "live");
    ASSERT_TRUE(site.rulesLoaded);
    const std::string& projectFile = site.projectFile;

    TFormKestrow window;
    window.show();
    window.findChild<TFormTasks*>()->SelectPath(QString::fromStdString(projectFile));
    auto* pages = window.Panels().Panel(TPanel::Pages)->findChild<TframeProjectPages*>();
    ASSERT_EQ(pages->ProjectFile(), QString::fromStdString(projectFile));
    EXPECT_EQ(pages->Model().rowCount(), 0) << "nothing stored yet";

    window.UpdateActions();
    QSignalSpy finished(&window.Bridge(), &TEngineBridge::runFinished);
    window.Actions().actTasksRun->trigger();
    ASSERT_TRUE(finished.wait(60000)) << "the run did not end";
    QSignalSpy stats(&window.Bridge(), &TEngineBridge::statsChanged);
    stats.wait(1000);
    QApplication::processEvents();

    QStringList titles;
    for (int row = 0; row < pages->Model().rowCount(); ++row)
        titles << pages->Model().index(row, 0).data().toString();
    titles.sort();
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Second"), QStringLiteral("Start") }));
    const auto* graph = window.Panels().Panel(TPanel::Downloading)->findChild<TframeProgressGraph*>();
    EXPECT_EQ(graph->findChild<QLabel*>(QStringLiteral("PagesLabel"))->text(), QStringLiteral("页面: 2/2 (100%)"));
    EXPECT_EQ(graph->findChild<QLabel*>(QStringLiteral("MediaLabel"))->text(), QStringLiteral("媒体: 1/1 (100%)"));

    // The statistics strip ends on the run's final counters too.
    const auto* status = window.findChild<QLabel*>(QStringLiteral("ProjectStatusLabel"));
    const auto* statistics = window.findChild<QLabel*>(QStringLiteral("ProjectStatisticsLabel"));
    ASSERT_TRUE(status && statistics);
    EXPECT_EQ(status->text(), QStringLiteral("方案完成: "));
    EXPECT_TRUE(statistics->text().startsWith(QStringLiteral("已下载: 3 "))) << statistics->text().toStdString();
    EXPECT_TRUE(statistics->text().contains(QStringLiteral("排队: 0 "))) << statistics->text().toStdString();
}

} // namespace
} // namespace ks
