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
#include "ui/local_files/local_files_view.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/project_pages/project_pages_model.h"
#include "ui/projects/form_tasks.h"
#include "ui/projects/tasks_actions.h"
#include "ui/run_views/connections_frame.h"
#include "ui/run_views/connections_model.h"
#include "ui/run_views/progress_graph.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <filesystem>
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

// The local files view opened with a page chosen in the pages list shows
// that page's folder in the tree, opened down to it, and the page selected.
TEST(MainWindowRunViews, LocalFilesShowThePageChosenInThePagesList)
{
    test::TempApp world;
    // The sites folder exists, and this project's site lies elsewhere.
    std::filesystem::create_directories(world.SitesFolder() + "other");
    const std::string file = SaveProjectWithPages(world);
    TFormKestrow window;
    window.show();
    window.findChild<TFormTasks*>()->SelectPath(QString::fromStdString(file));
    window.SetNavPage(TNavPage::Pages);
    auto* pages = window.Panels().Panel(TPanel::Pages)->findChild<TframeProjectPages*>();
    ASSERT_EQ(pages->Model().rowCount(), 2);
    pages->setCurrentIndex(pages->Model().index(1, 0));
    const QString page = pages->CurrentLocalFile();
    ASSERT_TRUE(page.endsWith(QStringLiteral("/b.htm"))) << page.toStdString();

    window.SetNavPage(TNavPage::LocalFiles);
    auto* view = window.Panels().Panel(TPanel::LocalFiles)->findChild<TFormPersonalIntranet*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    const QString folder = QFileInfo(page).absolutePath();
    EXPECT_EQ(view->ShownFolder(), folder);
    QElapsedTimer clock;
    clock.start();
    while (view->SelectedFile().isEmpty() && clock.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_EQ(view->SelectedFile(), page);

    // The tree is no empty box: it shows the sites folder's entries, and the
    // page's folder is current and in sight, its parents opened.
    const QTreeView& folders = *view->Folders();
    EXPECT_GT(folders.model()->rowCount(folders.rootIndex()), 0);
    const QModelIndex current = folders.currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.data(QFileSystemModel::FilePathRole).toString(), folder);
    for (QModelIndex above = current.parent(); above.isValid() && above != folders.rootIndex(); above = above.parent())
        EXPECT_TRUE(folders.isExpanded(above)) << above.data().toString().toStdString();
    EXPECT_FALSE(folders.visualRect(current).isEmpty()) << "the folder's row is drawn";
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

// A book-like site: an index and a preface without titles, a chapter whose
// title element carries an attribute. After its run, the projects view's
// commands are those of a project at rest without another click, the pages
// list and the contents page name every page.
TEST(MainWindowRunViews, AfterARunTheProjectIsAtRestAndEveryPageIsNamed)
{
    test::TempApp world;
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    test::UseUnpacedCliSettings();
    App().Settings().showSummaryOnCompletion.Set(false);
    test::TestHttpServer server;
    server.Serve("/b/index.html", { .body = "<html><body><a href=\"pr01.html\">Preface</a></body></html>" });
    server.Serve("/b/pr01.html", { .body = "<html><body><a href=\"ch06s02.html\">6.2.</a></body></html>" });
    server.Serve("/b/ch06s02.html",
        { .body = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                  "<title xmlns:d=\"http://docbook.org/ns/docbook\">6.2. Threads and locks</title>"
                  "</head><body>text</body></html>" });
    TKSTask project;
    project.FileName = world.ProjectsFolder() + "General/book.kprj";
    project.URL = server.Url("/b/index.html");
    project.Destination = world.Documents() + "sites/book/";
    project.Template.Depth = kDepthAllLevels;
    project.StartPageType = TStartPageType::SimpleContents;
    project.SaveProject();
    const QString projectFile = QString::fromStdString(project.FileName);

    TFormKestrow window;
    window.show();
    auto* projects = window.findChild<TFormTasks*>();
    projects->SelectPath(projectFile);
    const TTasksActions& commands = projects->Actions();
    ASSERT_TRUE(commands.actProjectDelete->isEnabled()) << "a project at rest before its run";

    window.UpdateActions();
    QSignalSpy finished(&window.Bridge(), &TEngineBridge::runFinished);
    window.Actions().actTasksRun->trigger();
    ASSERT_TRUE(finished.wait(60000)) << "the run did not end";
    QApplication::processEvents();
    ASSERT_EQ(projects->SelectedPath(), projectFile);
    for (const QAction* action : { commands.actProjectDelete, commands.actTasksRename, commands.actProjectProperties })
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " after the run";

    auto* pages = window.Panels().Panel(TPanel::Pages)->findChild<TframeProjectPages*>();
    QStringList titles;
    for (int row = 0; row < pages->Model().rowCount(); ++row)
        titles << pages->Model().index(row, 0).data().toString();
    titles.sort();
    EXPECT_EQ(titles,
        QStringList(
            { QStringLiteral("6.2. Threads and locks"), QStringLiteral("Preface"), QStringLiteral("index.html") }));

    const std::string contents = test::ReadBytes(project.Destination + "Start.htm");
    for (const char* entry : { ">index.html</a>", ">Preface</a>", ">6.2. Threads and locks</a>" })
        EXPECT_NE(contents.find(entry), std::string::npos) << entry << " in\n" << contents;
    EXPECT_EQ(contents.find("\"></a>"), std::string::npos) << "no empty link:\n" << contents;
}

} // namespace
} // namespace ks
