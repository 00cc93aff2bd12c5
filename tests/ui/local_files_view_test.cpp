// The local files view over real folders: it shows a page's folder with the
// page selected, re-roots outside its base, and a chosen file is asked for
// in the browser.
#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"
#include "ui/local_files/local_files_view.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("local_files_view_test");

namespace fs = std::filesystem;

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The folder models read in the background: events run until done holds.
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

struct Sites {
    test::TempDir dir;
    fs::path base = dir.path() / "sites";
    fs::path page = base / "docs/host/Index.htm";
    fs::path elsewhere = dir.path() / "elsewhere/site";

    Sites()
    {
        test::WriteBytes(page, "<html></html>");
        test::WriteBytes(base / "docs/host/other.htm", "<html></html>");
        test::WriteBytes(elsewhere / "a.htm", "<html></html>");
    }
};

TEST(LocalFilesView, AFileIsShownInItsFolderAndSelected)
{
    Sites sites;
    TFormPersonalIntranet view(Q(sites.base));
    view.resize(600, 400);
    view.show();

    // Letter case is ignored when the file is looked for.
    view.ShowPath(Q(sites.base / "docs/host/index.htm"));
    EXPECT_EQ(view.ShownFolder(), Q(sites.base / "docs/host"));
    ASSERT_TRUE(WaitUntil([&] { return !view.SelectedFile().isEmpty(); }));
    EXPECT_EQ(view.SelectedFile(), Q(sites.page));

    // A folder: its files, none selected.
    view.ShowPath(Q(sites.base / "docs/host/"));
    EXPECT_EQ(view.ShownFolder(), Q(sites.base / "docs/host"));
    EXPECT_TRUE(view.SelectedFile().isEmpty());
    EXPECT_EQ(view.BaseFolder(), Q(sites.base)) << "inside the base, the tree stays rooted there";
}

TEST(LocalFilesView, APathOutsideTheBaseReRootsTheTree)
{
    Sites sites;
    TFormPersonalIntranet view(Q(sites.base));
    // Rooted at the folder's parent: the folder is a node of the tree, and
    // the current one.
    view.ShowPath(Q(sites.elsewhere) + QStringLiteral("/"));
    EXPECT_EQ(view.BaseFolder(), Q(sites.elsewhere.parent_path()));
    EXPECT_EQ(view.ShownFolder(), Q(sites.elsewhere));
    EXPECT_EQ(view.Folders()->currentIndex().data(QFileSystemModel::FilePathRole).toString(), Q(sites.elsewhere));
    view.ShowPath({});
    EXPECT_EQ(view.ShownFolder(), Q(sites.elsewhere.parent_path())) << "an empty path shows the base";

    // A project that never ran has no folder yet: its nearest existing parent.
    view.ShowPath(Q(sites.base / "never-ran") + QStringLiteral("/"));
    EXPECT_EQ(view.ShownFolder(), Q(sites.base));
    TFormPersonalIntranet missingBase(Q(sites.dir.path() / "no such folder"));
    EXPECT_EQ(missingBase.BaseFolder(), Q(sites.dir.path()));
    EXPECT_EQ(missingBase.FolderRoot(), Q(sites.dir.path())) << "the tree shows it too";
}

TEST(LocalFilesView, AClickedFileIsAskedForInTheBrowser)
{
    Sites sites;
    TFormPersonalIntranet view(Q(sites.base));
    view.resize(600, 400);
    view.show();
    QSignalSpy opened(&view, &TFormPersonalIntranet::openFile);
    view.ShowPath(Q(sites.page));
    ASSERT_TRUE(WaitUntil([&] { return !view.SelectedFile().isEmpty(); }));
    QTreeView& files = *view.Files();
    const QRect row = files.visualRect(files.currentIndex());
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.front().front().toString(), Q(sites.page));
}

} // namespace
} // namespace ks
