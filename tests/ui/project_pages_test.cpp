// The project pages list: which stored items it lists, its cap, the pages
// the engine reports while the project runs, and opening a page.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "platform/settings.h"
#include "ui/project_pages/page_rows.h"
#include "ui/project_pages/project_page_source.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/project_pages/project_pages_model.h"

#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ks {
namespace {

// Each test here drives Qt widgets and models, so the binary sets up a widget application under
// this name before any test runs.
KS_TEST_WIDGET_APPLICATION("project_pages_test");

TEST(PageRows, ExtensionAndListing)
{
    // An address that ends in a slash, or has no path at all, gets ".htm". Otherwise the extension
    // is taken from the file name in its own letter case, with the query dropped, so "x.PHP?a=1"
    // gives ".PHP".
    EXPECT_EQ(PageExtension("http://host/a/"), ".htm");
    EXPECT_EQ(PageExtension("http://host"), ".htm");
    EXPECT_EQ(PageExtension("http://host/x.PHP?a=1"), ".PHP");

    struct Row {
        const char* extension;
        int state;
        const char* mime;
        bool listed;
    };
    // The list of types is matched one whole extension at a time and by letter case, so ".PHP" and
    // ".ph" do not match ".php".
    const char* types = ".htm,.php";
    // A text/html type lists a row whatever its extension, as ".gif" shows. text/plain keeps even
    // ".htm" out. Only rows of state 10 are listed.
    for (const Row& row : {
             Row { ".php", 10, "", true }, // parsed, no type: the extension decides
             Row { ".PHP", 10, "", false }, // in its own letter case
             Row { ".asp", 10, "", false },
             Row { ".ph", 10, "", false }, // a whole extension only
             Row { ".gif", 10, "text/html", true },
             Row { ".htm", 10, "text/plain", false },
             Row { ".htm", 5, "text/html", false }, // saved but not parsed
             Row { ".js", 10, "text/html", false }, // scripts never
             Row { ".JS", 10, "", false },
         })
        EXPECT_EQ(PageListed(row.extension, row.state, row.mime, types), row.listed)
            << row.extension << " " << row.state << " " << row.mime;
    // The default type list accepts ".php3" when no type is given.
    EXPECT_TRUE(PageListed(".php3", 10, "", kDefaultViewFileTypes));
}

// Builds a row whose caption and relative path are both the text, with extension ".htm" and local
// path "/d/" plus the text.
TPageRow Page(const char* text)
{
    const QString name = QString::fromUtf8(text);
    return { name, QStringLiteral(".htm"), QStringLiteral("/d/") + name, name };
}

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

TEST(ProjectPagesModel, DuplicatesLeftOutAndTheCapKept)
{
    TProjectPagesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With a cap of 3, this reset keeps two rows. The second "a" repeats the first, so it is
    // dropped and not counted against the cap.
    model.SetCap(3);
    model.Reset({ Page("a"), Page("b"), Page("a") });
    ASSERT_EQ(model.rowCount(), 2);
    // Column 0 shows the caption, LocalUrlColumn the local path ("/d/b") and PathColumn the
    // relative path ("b"). Column 0 also carries an icon.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(model.index(1, TProjectPagesModel::LocalUrlColumn).data().toString(), QStringLiteral("/d/b"));
    EXPECT_EQ(model.index(1, TProjectPagesModel::PathColumn).data().toString(), QStringLiteral("b"));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isNull());

    // The spy counts only the inserts that follow, and Add emits nothing when it refuses a row.
    // That leaves one rowsInserted, from "c".
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_FALSE(model.Add(Page("b"))) << "an update run reports a listed page again";
    EXPECT_TRUE(model.Add(Page("c")));
    EXPECT_FALSE(model.Add(Page("d"))) << "the list is full";
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1);

    // Reset obeys the cap as well: of four distinct rows it keeps three. The full list then
    // refuses even "a", which is no longer listed.
    model.Reset({ Page("x"), Page("y"), Page("z"), Page("w") });
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.Add(Page("a")) == false);
}

// A project with a queue file and some of its pages on disk.
class ProjectPagesTest : public testing::Test {
protected:
    struct Item {
        std::string address;
        int state;
        std::string mime;
        std::string title;
        bool onDisk;
    };

    std::string MakeProject(const std::vector<Item>& items)
    {
        TKSTask task;
        task.FileName = world.ProjectsFolder() + "General/site.kprj";
        task.URL = "http://127.0.0.1:9/";
        task.Destination = world.Documents() + "sites/site/";
        task.SaveProject();
        std::string queue;
        for (const Item& item : items) {
            // Each item takes two CRLF-terminated lines: the address, then a tab-separated record.
            // Only the state, the type and the title change in that record.
            queue += item.address + "\r\n" + std::to_string(item.state) + "\t\tHTML\t" + item.mime + "\t0\t\t\t1\t"
                + item.title + "\t100\t\t\r\n";
            // Items marked onDisk get a stored file at the path the project maps for this address
            // and type.
            if (item.onDisk)
                test::WriteBytes(task.LocalFileOfAddress(item.address, item.mime), "<html></html>");
        }
        test::WriteBytes(task.GetDownloadStatePath(), queue);
        return task.FileName;
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (int row = 0; row < frame.Model().rowCount(); ++row)
            captions << frame.Model().index(row, 0).data().toString();
        return captions;
    }

    // Members are built in declaration order, so the tester attaches only after the frame and its
    // model exist.
    test::TempApp world;
    TframeProjectPages frame;
    QAbstractItemModelTester tester { &frame.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(ProjectPagesTest, AStoredProjectListsItsParsedPagesOnDisk)
{
    // Only Home, docs/ and a/page.htm are expected. missing.htm and queued.htm have no file,
    // style.css is not parsed, app.js is a script, and gone.htm has state 11. The typeless .php
    // page is left out too.
    const std::string file = MakeProject({
        { "http://127.0.0.1:9/", 10, "text/html", "Home", true },
        { "http://127.0.0.1:9/missing.htm", 10, "text/html", "Missing", false },
        { "http://127.0.0.1:9/style.css", 5, "text/css", "", true },
        { "http://127.0.0.1:9/docs/", 10, "text/html", "", true },
        { "http://127.0.0.1:9/app.js", 10, "text/html", "Script", true },
        { "http://127.0.0.1:9/gone.htm", 11, "text/html", "Gone", true },
        { "http://127.0.0.1:9/queued.htm", 0, "text/html", "Queued", false },
        { "http://127.0.0.1:9/typeless.php", 10, "", "Typeless", true },
        { "http://127.0.0.1:9/a/page.htm", 10, "text/html", "", true },
    });
    frame.FillForProject(QString::fromStdString(file));
    EXPECT_EQ(frame.ProjectFile(), QString::fromStdString(file));
    // An empty title falls back differently: the folder address docs/ shows the whole address,
    // while a/page.htm shows its file name.
    EXPECT_EQ(Captions(), Texts({ "Home", "http://127.0.0.1:9/docs/", "page.htm" }));
    const TPageRow& page = frame.Model().Row(2);
    EXPECT_EQ(page.extension, QStringLiteral(".htm"));
    EXPECT_TRUE(page.localPath.endsWith(QStringLiteral("/a/page.htm"))) << page.localPath.toStdString();
    // The local path is the project destination joined with the row's relative path.
    EXPECT_EQ(QString::fromStdString(world.Documents() + "sites/site/") + page.relativePath, page.localPath);
    EXPECT_EQ(frame.Model().Row(1).extension, QStringLiteral(".htm")) << "an address without a file name";

    // A project file that does not exist empties the list.
    frame.FillForProject(QStringLiteral("/nowhere/none.kprj"));
    EXPECT_EQ(frame.Model().rowCount(), 0);
}

TEST_F(ProjectPagesTest, NoMoreRowsThanMaxItemsToDisplay)
{
    // The cap is written and the world restarted before the frame fills. Ten parsed pages on disk
    // then give only the first four, in queue order.
    WriteSetting(kSettingsKey, "Max Items To Display", 4);
    world.Restart();
    std::vector<Item> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(
            { "http://127.0.0.1:9/p" + std::to_string(i) + ".htm", 10, "text/html", "P" + std::to_string(i), true });
    frame.FillForProject(QString::fromStdString(MakeProject(items)));
    EXPECT_EQ(Captions(), Texts({ "P0", "P1", "P2", "P3" }));
}

TEST_F(ProjectPagesTest, TheActiveProjectsReportedPagesJoinOnce)
{
    const std::string file = MakeProject({
        { "http://127.0.0.1:9/", 10, "text/html", "Home", true },
        { "http://127.0.0.1:9/next.htm", 0, "", "", false },
    });
    // The project becomes the active task and its queue is loaded, so the frame is showing the
    // active project.
    App().LoadActiveTask(file);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);
    task->LoadDownloadState();
    frame.FillForProject(QString::fromStdString(file));
    ASSERT_EQ(Captions(), Texts({ "Home" }));

    // The engine fetched and parsed the second page.
    std::unique_ptr<TKSQItem> item = task->LoadItem(2);
    ASSERT_TRUE(item);
    // Listing needs each of these changes: an HTML type, a title for the caption, the Parsed state
    // saved back, and a stored file.
    item->ContentType = "text/html";
    item->Title = "Next";
    item->State = TItemState::Parsed;
    item->SaveItem();
    test::WriteBytes(task->LocalFileOfAddress(item->URL, item->ContentType), "<html></html>");

    // Reporting items 0 and 2 adds only the row for Next, after Home.
    frame.AddQueueItems({ 0, 2 });
    EXPECT_EQ(Captions(), Texts({ "Home", "Next" }));
    frame.AddQueueItems({ 0, 2 }); // an update run reports them again
    EXPECT_EQ(Captions(), Texts({ "Home", "Next" }));

    // Once the list shows another project file, reports about the active task's items are ignored.
    frame.FillForProject(QStringLiteral("/nowhere/other.kprj"));
    frame.AddQueueItems({ 0, 2 });
    EXPECT_EQ(frame.Model().rowCount(), 0) << "only while the list shows the active project";
}

// A page saver project keeps a different queue: one CRLF line per saved file, with status, type,
// address, title, size and time separated by tabs.
TEST_F(ProjectPagesTest, APageSaverProjectListsThePagesItStartedFrom)
{
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/saver.kprj";
    task.URL = "http://127.0.0.1:9/a.htm";
    task.Destination = world.Documents() + "sites/saver/";
    task.IsPageSaverProject = true;
    task.SaveProject();
    struct Record {
        const char* mime;
        const char* address;
        const char* title;
        bool onDisk;
    };
    std::string list;
    for (const Record& r : {
             // Only HTML records with a title and a stored file are listed. That leaves out the
             // stylesheet, the untitled frame, the titled image and gone.htm.
             Record { "text/html", "http://127.0.0.1:9/a.htm", "Page A", true },
             Record { "text/css", "http://127.0.0.1:9/a.css", "", true }, // a resource: no title
             Record { "text/html", "http://127.0.0.1:9/frame.htm", "", true }, // a frame, not a start page
             Record { "image/png", "http://127.0.0.1:9/b.png", "Picture", true },
             Record { "text/html", "http://127.0.0.1:9/gone.htm", "Gone", false },
             Record { "text/html", "http://127.0.0.1:9/", "首页", true },
         }) {
        list += std::string("200 OK\t") + r.mime + "\t" + r.address + "\t" + r.title
            + "\t12 KB\t12/01/2026 10:00:00\r\n";
        if (r.onDisk)
            test::WriteBytes(task.LocalFileOfAddress(r.address, r.mime), "x");
    }
    test::WriteBytes(task.GetDownloadStatePath(), list);
    frame.FillForProject(QString::fromStdString(task.FileName));
    EXPECT_EQ(Captions(), Texts({ "Page A", "首页" }));
    // The root address has no file name, so its row gets ".htm".
    EXPECT_EQ(frame.Model().Row(1).extension, QStringLiteral(".htm"));
}

TEST_F(ProjectPagesTest, ChoosingARowOpensItsFileOnce)
{
    const std::string file = MakeProject({
        { "http://127.0.0.1:9/", 10, "text/html", "Home", true },
        { "http://127.0.0.1:9/b.htm", 10, "text/html", "B", true },
    });
    frame.FillForProject(QString::fromStdString(file));
    QSignalSpy opened(&frame, &TframeProjectPages::openPage);
    frame.setCurrentIndex(frame.Model().index(1, 0));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toString(), frame.Model().Row(1).localPath);
    frame.setCurrentIndex(frame.Model().index(1, 0));
    EXPECT_EQ(opened.count(), 1) << "the same row twice opens the page once";
    // The view's signal is emitted directly, standing in for a double-click, and it opens the row
    // that is already current.
    emit frame.doubleClicked(frame.Model().index(1, 0));
    EXPECT_EQ(opened.count(), 2) << "a double-click opens it again";
    frame.setCurrentIndex(frame.Model().index(0, 0));
    EXPECT_EQ(opened.count(), 3);
}

} // namespace
} // namespace ks
