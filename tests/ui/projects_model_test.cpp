// The projects folder as a tree: what is listed, in which order, how it is
// named and marked; checked by QAbstractItemModelTester throughout.
#include "ui/projects/projects_model.h"

#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("projects_model_test");

class ProjectsModelTest : public testing::Test {
protected:
    // Writes a file that holds only a project section header.
    void Touch(const std::string& relative) { test::WriteBytes(dir.path() / relative, "[Project]\r\n"); }
    // Forward slashes keep the paths built by Path equal to the paths the model reports.
    QString Root() const { return QString::fromStdString(dir.path().generic_string()); }
    QString Path(const std::string& relative) const
    {
        return Root() + QLatin1Char('/') + QString::fromStdString(relative);
    }
    QStringList Names(const QModelIndex& parent = {}) const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(parent); ++row)
            names << model.index(row, 0, parent).data().toString();
        return names;
    }

    test::TempDir dir;
    TProjectsModel model;
    // Declared after the model, so it is built once the model exists.
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(ProjectsModelTest, CategoriesFirstThenProjectsWithoutTheirExtension)
{
    // A queue file, the active projects list, a hidden folder and a symlink back to General are
    // all left out. The empty folder is still listed, and Old.KPRJ counts as a project despite its
    // upper-case extension.
    Touch("General/site10.kprj");
    Touch("General/site2.kprj");
    Touch("General/site2.dwn");
    Touch("General/Old.KPRJ");
    Touch("ActiveProjects.lst");
    Touch("Work/Sub/deep.kprj");
    Touch(".hidden/secret.kprj");
    Touch("top.kprj");
    std::filesystem::create_directories(dir.path() / "Empty");
    std::filesystem::create_directory_symlink(dir.path() / "General", dir.path() / "Loop");
    model.SetRootFolder(Root());

    // Categories come first, then projects, each shown without its extension.
    EXPECT_EQ(Names(),
        (QStringList {
            QStringLiteral("Empty"), QStringLiteral("General"), QStringLiteral("Work"), QStringLiteral("top") }));
    const QModelIndex general = model.IndexOfPath(Path("General"));
    EXPECT_EQ(
        Names(general), (QStringList { QStringLiteral("Old"), QStringLiteral("site2"), QStringLiteral("site10") }))
        << "natural order, any letter case";
    const QModelIndex deep = model.IndexOfPath(Path("Work/Sub/deep.kprj"));
    ASSERT_TRUE(deep.isValid());
    EXPECT_TRUE(model.IsProject(deep));
    EXPECT_FALSE(model.IsProject(general));
    EXPECT_EQ(deep.data(TProjectsModel::PathRole).toString(), Path("Work/Sub/deep.kprj"));
    // EditRole gives the name without its extension.
    EXPECT_EQ(deep.data(Qt::EditRole).toString(), QStringLiteral("deep"));
    EXPECT_FALSE(model.IndexOfPath(Path("General/site2.dwn")).isValid()) << "queue files are no nodes";
    EXPECT_FALSE(model.flags(deep) & Qt::ItemIsDragEnabled);

    Touch("General/new.kprj");
    std::filesystem::remove(dir.path() / "top.kprj");
    // Reload reads the folder again: the new project appears and the removed one loses its node.
    // "new" sorts before "Old" because letter case is ignored.
    model.Reload();
    EXPECT_EQ(Names(model.IndexOfPath(Path("General"))),
        (QStringList {
            QStringLiteral("new"), QStringLiteral("Old"), QStringLiteral("site2"), QStringLiteral("site10") }));
    EXPECT_FALSE(model.IndexOfPath(Path("top.kprj")).isValid());
}

TEST_F(ProjectsModelTest, MarksTheActiveRunningAndListedProjects)
{
    for (const char* name : { "a", "b", "c", "d" })
        Touch(std::string("General/") + name + ".kprj");
    model.SetRootFolder(Root());
    // Marks are given as the active path, the running path and the listed paths. Here a is all
    // three, b is only listed, and c and d carry none.
    model.SetProjectMarks(
        { Path("General/a.kprj"), Path("General/a.kprj"), { Path("General/a.kprj"), Path("General/b.kprj") } });

    struct Expected {
        const char* name;
        bool bold;
        QVariant background;
        QVariant text;
    };
    // a, active and running, is bold and green on yellow. b, listed, gets pale yellow with black
    // text. c is neither bold nor coloured.
    const std::vector<Expected> table {
        { "a", true, QColor(255, 255, 0), QColor(0, 128, 0) },
        { "b", false, QColor(255, 255, 128), QColor(Qt::black) },
        { "c", false, {}, {} },
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const QModelIndex index = model.IndexOfPath(Path(std::string("General/") + e.name + ".kprj"));
        EXPECT_EQ(index.data(Qt::FontRole).value<QFont>().bold(), e.bold);
        EXPECT_EQ(index.data(Qt::BackgroundRole), e.background);
        EXPECT_EQ(index.data(Qt::ForegroundRole), e.text);
    }

    // Stopped: still the active project, listed, no longer green on yellow.
    model.SetProjectMarks({ Path("General/a.kprj"), {}, { Path("General/a.kprj") } });
    // a keeps bold for being active and pale yellow for being listed. b, no longer listed, loses
    // its background.
    const QModelIndex a = model.IndexOfPath(Path("General/a.kprj"));
    EXPECT_TRUE(a.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(a.data(Qt::BackgroundRole), QVariant(QColor(255, 255, 128)));
    EXPECT_FALSE(model.IndexOfPath(Path("General/b.kprj")).data(Qt::BackgroundRole).isValid());
}

TEST_F(ProjectsModelTest, EditingANameAsksTheHandler)
{
    Touch("General/site.kprj");
    model.SetRootFolder(Root());
    QString asked;
    // The handler gets the project's full path and the typed text, and its result becomes
    // setData's result.
    model.SetRenameHandler([&](const QString& path, const QString& text) {
        asked = path + QLatin1Char('>') + text;
        return true;
    });
    EXPECT_TRUE(model.setData(model.IndexOfPath(Path("General/site.kprj")), QStringLiteral("docs")));
    EXPECT_EQ(asked, Path("General/site.kprj") + QStringLiteral(">docs"));
    // A category given DisplayRole returns false.
    EXPECT_FALSE(model.setData(model.IndexOfPath(Path("General")), QStringLiteral("x"), Qt::DisplayRole));
}

} // namespace
} // namespace ks
