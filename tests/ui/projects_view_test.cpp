// The projects view over real project files in a private world: selection,
// command states, rename, delete (to a private trash), import, new, the
// schedule command and the browse commands.
#include "ui/projects/form_tasks.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/dialogs/delete_project_dialog.h"
#include "ui/dialogs/schedule_dialog.h"
#include "ui/projects/projects_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("projects_view_test");

namespace fs = std::filesystem;

// Converts a std::string path to QString.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Sets an environment variable while it lives.
class ScopedEnv {
public:
    // Keeps the old value, if there is one, for the destructor to restore; with no old value the
    // variable is unset again. The name pointer is kept, not copied, so it must outlive the
    // object, as the literals passed here do.
    ScopedEnv(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Records what would be handed to the desktop's opener.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object for each scheme, so QDesktopServices calls the Open slot, found by
    // name, and no real opener runs.
    OpenRecorder()
    {
        for (const char* scheme : { "http", "https", "file", "javascript", "ftp" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Unregisters the same schemes so later tests get the default handling back.
    ~OpenRecorder() override
    {
        for (const char* scheme : { "http", "https", "file", "javascript", "ftp" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// The user's data folder, where the trash lies.
std::string DataHome(const test::TempApp& world)
{
    // The folder is made first because XDG_DATA_HOME points to it, and the trash lies below it.
    const std::string folder = world.Path("xdg-data/");
    fs::create_directories(folder);
    return folder;
}

// A world with a projects folder, a sites folder and a trash of its own.
class ProjectsViewTest : public testing::Test {
protected:
    // A project below the projects folder ("General/site"), storing into
    // destination (default: the sites folder + its name), with a queue file
    // and a stored page.
    std::string Project(const std::string& relative, std::string destination = {})
    {
        // The default destination is the sites folder plus the last path part, so "General/site"
        // stores into sites/site/. The queue file is written beside the project under the same
        // base name, and one page below the destination.
        TKSTask task;
        task.FileName = world.ProjectsFolder() + relative + ".kprj";
        task.URL = "http://www.example.com/";
        task.Destination
            = destination.empty() ? world.SitesFolder() + fs::path(relative).filename().string() + "/" : destination;
        task.SaveProject();
        test::WriteBytes(world.ProjectsFolder() + relative + ".dwn", "http://www.example.com/\r\n");
        test::WriteBytes(task.Destination + "www.example.com/index.html", "<html></html>");
        return task.FileName;
    }
    // Where a file moved to the trash ends up, below the folder set through XDG_DATA_HOME.
    std::string Trashed(const std::string& name) const { return xdgData + "Trash/files/" + name; }

    void Select(TFormTasks& view, const std::string& path)
    {
        const QModelIndex index = view.Model()->IndexOfPath(Q(path));
        ASSERT_TRUE(index.isValid()) << path;
        view.Tree()->setCurrentIndex(index);
    }
    // Lets the view's posted work (the tree read again after a rename) run.
    static void Settle()
    {
        // Several passes let work that was posted while earlier posted work ran get its turn too.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Back to an empty projects folder, sites folder and trash, with no
    // project in a slot or on the list: the next case of a table.
    void ResetWorld()
    {
        // The active task, the selected task and the list are cleared first, so nothing from the
        // previous case points at files about to be removed.
        App().ReloadActiveTask({});
        App().SelectTask({});
        for (const std::string& listed : App().ActiveProjects())
            App().RemoveActiveProject(listed);
        // ActiveProjects.lst stays in place; its entries were removed above.
        for (const fs::directory_entry& entry : fs::directory_iterator(world.ProjectsFolder()))
            if (entry.path().filename() != "ActiveProjects.lst")
                fs::remove_all(entry.path());
        // The trash lives in xdgData, so each case starts with an empty trash. The folders are
        // then made again.
        for (const std::string& folder : { world.SitesFolder(), xdgData, world.Path("elsewhere") })
            fs::remove_all(folder);
        fs::create_directories(world.SitesFolder());
        fs::create_directories(xdgData);
    }
    // A project on the list of active projects, with a daily schedule.
    std::string ListedProject(const std::string& relative, const std::string& destination = {})
    {
        // The schedule and the Scheduled status are saved to the file before TrackActiveProject
        // puts the project on the list.
        const std::string path = Project(relative, destination);
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
        task->Schedule = "Daily at 08:00:00";
        task->Status = TProjectStatus::Scheduled;
        task->SaveProject();
        App().TrackActiveProject(*task);
        return path;
    }
    void Run(const std::string& path)
    {
        // Only the status changes and no download starts, yet the view then treats the project as
        // running.
        App().LoadActiveTask(path);
        App().ActiveTask()->Status = TProjectStatus::Downloading;
    }

    // Declaration order matters. The world exists before DataHome uses it, and xdgData exists
    // before the variable points to it. Destruction runs the other way, so the variable is
    // restored before the world goes.
    test::TempApp world;
    std::string xdgData = DataHome(world);
    ScopedEnv dataHome { "XDG_DATA_HOME", xdgData };
    TKSEngine engine;
};

TEST_F(ProjectsViewTest, SelectionIsRememberedAndSelectsTheProject)
{
    const std::string site = Project("General/site");
    const std::string other = Project("Work/Sub/other");
    TFormTasks view(engine);
    QAbstractItemModelTester tester(view.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Select(view, site);
    EXPECT_TRUE(App().SelectedTask() == nullptr) << "ignored until the view was first shown";

    // The view selects the stored last task when it is first shown. The category is kept as the
    // folder path relative to the projects folder.
    App().SetLastTask(other);
    view.show();
    EXPECT_EQ(view.SelectedPath(), Q(other)) << "the last node is selected again";
    EXPECT_EQ(App().LastCategory(), "Work/Sub");
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->FileName, other);

    QSignalSpy selected(&view, &TFormTasks::projectSelected);
    // With nothing running, selecting a project makes it the last task and the active task, and
    // emits projectSelected once.
    Select(view, site);
    EXPECT_EQ(App().LastTask(), site);
    EXPECT_EQ(App().LastCategory(), "General");
    EXPECT_EQ(App().ActiveTask()->FileName, site) << "nothing runs: the selection becomes the active project";
    EXPECT_EQ(selected.count(), 1);

    // Once site runs, selecting a category makes it the last task and clears the selected task,
    // but the active task stays.
    Run(site);
    Select(view, world.ProjectsFolder() + "Work/Sub");
    EXPECT_EQ(App().LastTask(), world.ProjectsFolder() + "Work/Sub");
    EXPECT_EQ(App().LastCategory(), "Work/Sub");
    EXPECT_FALSE(App().SelectedTask());
    EXPECT_EQ(App().ActiveTask()->FileName, site) << "the running project stays the active one";
}

TEST_F(ProjectsViewTest, CommandsFollowTheSelection)
{
    const std::string site = Project("General/site");
    const std::string saver = Project("General/saver");
    {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(saver);
        task->IsPageSaverProject = true;
        task->SaveProject();
    }
    const std::string running = Project("Work/busy");
    TFormTasks view(engine);
    view.show();
    const TTasksActions& a = view.Actions();
    // Each case names a node and whether the busy project runs. It lists the actions expected on
    // and off, and the status tips expected on Delete and Properties.
    struct Case {
        std::string node;
        bool runs;
        std::vector<QAction*> enabled;
        std::vector<QAction*> disabled;
        QString deleteHint;
        QString propertiesHint;
    };
    const QString runningHint = QString::fromUtf8(kRunningProjectHint);
    const QString editHint = QString::fromUtf8(kEditRunningProjectHint);
    // The cases run in order and Run is never undone, so the last two both see Work/busy running.
    // In its category Work, Delete and Rename are off and Delete shows the running hint, while
    // Properties keeps its usual tip.
    const std::vector<Case> cases {
        { world.ProjectsFolder() + "General", false, { a.actProjectNewFolder, a.actProjectDelete, a.actProjectNew },
            { a.actProjectProperties, a.actTasksBrowseOffline, a.actProjectSummary, a.actTasksRun },
            QStringLiteral("删除"), QStringLiteral("属性") },
        { site, false,
            { a.actProjectProperties, a.actTasksBrowseOffline, a.actProjectSummary, a.actTasksRun, a.actTasksSchedule,
                a.actTasksRename, a.actProjectSetStartPage },
            { a.actProjectNewFolder, a.actTasksPause }, QStringLiteral("删除"), QStringLiteral("属性") },
        { saver, false, { a.actTasksBrowseOffline, a.actProjectDelete },
            { a.actProjectProperties, a.actProjectSummary, a.actTasksPagesReport, a.actTasksRun },
            QStringLiteral("删除"), QStringLiteral("属性") },
        { running, true, { a.actTasksPause, a.actTasksBrowseOffline },
            { a.actProjectDelete, a.actTasksRename, a.actProjectProperties, a.actTasksSchedule,
                a.actProjectSetStartPage, a.actTasksRun },
            runningHint, editHint },
        { world.ProjectsFolder() + "Work", true, { a.actTasksPause }, { a.actProjectDelete, a.actTasksRename },
            runningHint, QStringLiteral("属性") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        if (c.runs)
            Run(running);
        Select(view, c.node);
        // Called directly so the actions follow the new selection and the running state set just
        // before.
        view.UpdateCommands();
        for (const QAction* action : c.enabled)
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        for (const QAction* action : c.disabled)
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_EQ(a.actProjectDelete->statusTip(), c.deleteHint);
        EXPECT_EQ(a.actProjectProperties->statusTip(), c.propertiesHint);
    }
}

TEST_F(ProjectsViewTest, RenameMovesTheQueueAndEveryReference)
{
    // renamed is the expected new path; empty means the rename is refused and a message is shown.
    struct Case {
        const char* what;
        std::string node; // below the projects folder
        QString text;
        std::string renamed; // below the projects folder; empty: refused
        bool running = false;
    };
    const std::vector<Case> cases {
        { "a project", "General/site.kprj", QStringLiteral("docs"), "General/docs.kprj" },
        { "a project, extension typed", "General/site.kprj", QStringLiteral("docs.KPRJ"), "General/docs.kprj" },
        { "a project with dots", "General/site.kprj", QStringLiteral("www.example.com"),
            "General/www.example.com.kprj" },
        { "a category gets no extension", "General", QStringLiteral("Work"), "Work" },
        { "out of its folder", "General/site.kprj", QStringLiteral("../escaped"), "" },
        { "into a sub-folder", "General/site.kprj", QStringLiteral("a/b"), "" },
        { "an empty name", "General/site.kprj", QStringLiteral("  "), "" },
        { "a name in use", "General/site.kprj", QStringLiteral("other"), "" },
        { "the running project", "General/site.kprj", QStringLiteral("docs"), "", true },
        { "the category of the running project", "General", QStringLiteral("Work"), "", true },
    };
    const std::string root = world.ProjectsFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh world: a listed, scheduled site, plus a plain other.kprj
        // that makes "other" a name in use.
        ResetWorld();
        const std::string site = ListedProject("General/site");
        test::WriteBytes(root + "General/other.kprj", "[Project]\r\n");
        TFormTasks view(engine);
        view.show();
        Select(view, root + c.node); // the node edited is the one selected
        if (c.running)
            Run(site);

        QString told;
        test::DialogAnswers answers;
        // A refusal shows one message box, which is answered Ok and its text kept. Successful
        // cases queue no answer, so Remaining must be 0 either way.
        if (c.renamed.empty())
            answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
        // setData goes through the view's rename handling. Settle then lets the tree be read again
        // before the checks.
        const bool renamed = view.Model()->setData(view.Model()->IndexOfPath(Q(root + c.node)), c.text);
        Settle();
        EXPECT_EQ(renamed, !c.renamed.empty());
        EXPECT_EQ(answers.Remaining(), 0);
        // After a refusal the project and its queue stay and nothing is created outside the
        // projects folder. The list still holds the old path.
        if (c.renamed.empty()) {
            EXPECT_FALSE(told.isEmpty());
            EXPECT_TRUE(fs::exists(site));
            EXPECT_TRUE(fs::exists(root + "General/site.dwn"));
            EXPECT_FALSE(fs::exists(world.Documents() + "escaped.kprj"));
            EXPECT_EQ(App().ActiveProjects(), std::vector<std::string> { site });
            continue;
        }
        // A renamed category carries the project with it, so the file is the new folder plus
        // site.kprj. In both cases the queue follows the new base name and the listed path is
        // updated.
        const std::string moved = root + c.renamed;
        const bool isProject = c.renamed.ends_with(".kprj");
        const std::string project = isProject ? moved : moved + "/site.kprj";
        EXPECT_TRUE(fs::exists(project));
        EXPECT_FALSE(fs::exists(site));
        EXPECT_TRUE(fs::exists(fs::path(project).replace_extension(".dwn"))) << "the queue moved with its project";
        EXPECT_FALSE(fs::exists(root + "General/site.dwn"));
        EXPECT_EQ(App().ActiveProjects(), std::vector<std::string> { project }) << "the scheduler finds it";
        EXPECT_EQ(view.SelectedPath(), Q(moved)) << "the renamed node is selected again";
        EXPECT_EQ(App().LastTask(), moved);
        // A renamed project becomes the active and selected task again; a renamed category becomes
        // the last category instead.
        if (isProject) {
            ASSERT_TRUE(App().ActiveTask());
            EXPECT_EQ(App().ActiveTask()->FileName, project);
            EXPECT_EQ(App().SelectedTask()->FileName, project);
        } else {
            EXPECT_EQ(App().LastCategory(), "Work");
        }
    }
}

TEST_F(ProjectsViewTest, RenameThroughTheTreesEditor)
{
    const std::string site = Project("General/site");
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    // The rename action opens the tree's inline editor on the current row, filled with the name
    // without its extension. Return commits the typed text.
    view.Actions().actTasksRename->trigger();
    auto* editor = view.Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("site"));
    editor->setText(QStringLiteral("renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/renamed.kprj"));
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/renamed.dwn"));
    EXPECT_EQ(view.SelectedPath(), Q(world.ProjectsFolder() + "General/renamed.kprj"));
}

TEST_F(ProjectsViewTest, DeleteGoesToTheTrashAndOnlyTheProjectsOwnFolder)
{
    struct Case {
        const char* what;
        std::string destination; // empty: its own folder in the sites folder
        bool offered;
        bool preTicked;
        bool deleteProject;
        bool deleteFolder;
    };
    // The folder box is offered for the project's own folder and for one outside the sites folder.
    // It is not offered for the sites folder, a folder shared with another project, or home. It
    // starts ticked only for the own folder in the sites folder.
    const std::vector<Case> cases {
        { "its own site folder", "", true, true, true, true },
        { "the sites folder itself", "<sites>", false, false, true, false },
        { "a folder another project uses", "<shared>", false, false, true, false },
        { "a folder outside the sites folder", "<elsewhere>", true, false, true, true },
        { "the home folder", "<home>", false, false, true, false },
        { "both boxes off", "", true, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        // The angle-bracket values map to real destinations; any other value, empty included,
        // keeps sites/site/.
        std::string destination = world.SitesFolder() + "site/";
        if (c.destination == "<sites>")
            destination = world.SitesFolder();
        else if (c.destination == "<elsewhere>")
            destination = world.Path("elsewhere/site/");
        else if (c.destination == "<home>")
            destination = world.Home();
        else if (c.destination == "<shared>")
            destination = world.SitesFolder() + "shared/";
        // A neighbour project stores below the shared folder, so that folder is also used by
        // another project.
        if (c.destination == "<shared>")
            Project("General/neighbour", destination + "inner/");
        const std::string site = ListedProject("General/site", destination);

        TFormTasks view(engine);
        view.show();
        Select(view, site);
        QString caption;
        bool offered = false;
        bool preTicked = false;
        test::DialogAnswers answers;
        // Records the title and the folder box's state, and checks that the combo box is enabled
        // exactly when that box starts ticked. It then sets the boxes as the case asks, touching
        // the folder box only when it is enabled, and accepts.
        answers.Then([&](QWidget* window) {
            auto* dialog = qobject_cast<TdlgDeleteProject*>(window);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            auto* folderBox = dialog->findChild<QCheckBox*>(QStringLiteral("cbDeleteFolder"));
            offered = folderBox->isEnabled();
            preTicked = folderBox->isChecked();
            EXPECT_EQ(dialog->findChild<QComboBox*>()->isEnabled(), preTicked);
            dialog->findChild<QCheckBox*>(QStringLiteral("cbDeleteProject"))->setChecked(c.deleteProject);
            if (offered)
                folderBox->setChecked(c.deleteFolder);
            dialog->accept();
        });
        view.Actions().actProjectDelete->trigger();
        EXPECT_EQ(answers.Remaining(), 0);
        EXPECT_EQ(caption, QStringLiteral("Kestrow - 删除方案: site"));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(preTicked, c.preTicked);

        // A deleted project's file and queue go to the trash. The destination is removed only when
        // the folder box was ticked.
        EXPECT_EQ(fs::exists(site), !c.deleteProject);
        EXPECT_EQ(fs::exists(world.ProjectsFolder() + "General/site.dwn"), !c.deleteProject);
        EXPECT_EQ(fs::exists(Trashed("site.kprj")), c.deleteProject) << "undoable: in the trash";
        EXPECT_EQ(fs::exists(Trashed("site.dwn")), c.deleteProject);
        EXPECT_EQ(fs::exists(destination), !c.deleteFolder);
        EXPECT_TRUE(fs::exists(world.SitesFolder())) << "the sites folder always stays";
        EXPECT_TRUE(fs::exists(world.Home()));
        EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General"));
        // Deleting also drops the project from the active list and from the tree.
        EXPECT_EQ(App().IsActiveProject(site), !c.deleteProject);
        EXPECT_EQ(view.Model()->IndexOfPath(Q(site)).isValid(), !c.deleteProject);
    }
}

TEST_F(ProjectsViewTest, AFailedMoveToTheTrashIsReported)
{
    const std::string site = Project("General/site");
    // A data folder that cannot be made: no trash anywhere.
    test::WriteBytes(world.Path("plain-file"), "");
    // This inner scope overrides the fixture's XDG_DATA_HOME and restores it when the test ends,
    // before the fixture's own restore.
    ScopedEnv noTrash("XDG_DATA_HOME", world.Path("plain-file/data"));
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    QString told;
    test::DialogAnswers answers;
    // The delete dialog is accepted with its defaults, then the error box is answered Ok.
    answers.Then(test::AcceptDialog);
    answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
    view.Actions().actProjectDelete->trigger();
    EXPECT_EQ(answers.Remaining(), 0);
    // The message names the queue file after its first line. The project file is also still there,
    // so the project is kept together.
    EXPECT_TRUE(told.startsWith(QStringLiteral("无法移到回收站:\n") + Q(world.ProjectsFolder() + "General/site.dwn")))
        << told.toStdString();
    EXPECT_TRUE(fs::exists(site)) << "the project stays whole: its queue could not go";
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/site.dwn"));
    EXPECT_TRUE(fs::exists(world.SitesFolder() + "site/www.example.com/index.html")) << "never deleted for good";
}

TEST_F(ProjectsViewTest, TheRunningProjectIsNeverDeleted)
{
    const std::string site = Project("General/site");
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    Run(site);
    view.UpdateCommands();
    view.Actions().actProjectDelete->trigger(); // disabled: nothing opens
    // The category holds the running project, so Delete there does nothing either. No dialog
    // answer is set up in this test.
    Select(view, world.ProjectsFolder() + "General");
    view.Actions().actProjectDelete->trigger();
    EXPECT_TRUE(fs::exists(site));
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/site.dwn"));
    EXPECT_FALSE(fs::exists(Trashed("site.kprj")));
}

TEST_F(ProjectsViewTest, ACategoryGoesProjectByProjectAndStaysWhileItHoldsOne)
{
    const std::string first = Project("Old/first");
    const std::string second = Project("Old/second/kept");
    fs::create_directories(world.ProjectsFolder() + "Empty");
    TFormTasks view(engine);
    view.show();

    QString question;
    // Answers are used in order: one yes/no question for the whole category, then one delete
    // dialog per project in it, here accepted, then rejected.
    test::DialogAnswers answers;
    answers.Then(test::AnswerBox(QMessageBox::Yes, &question));
    answers.Then(test::AcceptDialog); // Old/first: deleted
    answers.Then(test::RejectDialog); // Old/second/kept: kept
    Select(view, world.ProjectsFolder() + "Old");
    view.Actions().actProjectDelete->trigger();
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_EQ(question, QStringLiteral("你确定要删除方案文件夹 'Old' 和删除全部包含的方案吗?"));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "Old")) << "it held projects: the folder stays";

    // An empty category asks only the question. On Yes the folder itself goes to the trash and its
    // node leaves the tree.
    answers.Then(test::AnswerBox(QMessageBox::Yes));
    Select(view, world.ProjectsFolder() + "Empty");
    view.Actions().actProjectDelete->trigger();
    EXPECT_FALSE(fs::exists(world.ProjectsFolder() + "Empty"));
    EXPECT_TRUE(fs::exists(Trashed("Empty")));
    EXPECT_FALSE(view.Model()->IndexOfPath(Q(world.ProjectsFolder() + "Empty")).isValid());
}

// The editor to come: records what it was asked and saves as told.
class RecordingEditor : public TProjectEditor {
public:
    // Records the request, and the task's file name and destination as they are when editing
    // starts. Saves only when confirm is set, and returns confirm in its first two result fields.
    TProjectEditResult Edit(TKSTask& task, const TProjectEditRequest& request, QWidget*) override
    {
        requests.push_back(request);
        fileName = task.FileName;
        destination = task.Destination;
        if (confirm)
            task.SaveProject();
        return { confirm, confirm, false };
    }
    // Set to false to act as a cancelled edit.
    bool confirm = true;
    std::vector<TProjectEditRequest> requests;
    std::string fileName;
    std::string destination;
};

TEST_F(ProjectsViewTest, ImportTakesACopyUnderAFreeName)
{
    const std::string existing = Project("General/site");
    // An outside project with a byte count, a stopped status and its own queue, to show what the
    // copy leaves behind.
    TKSTask outside;
    outside.FileName = world.Path("usb/site.kprj");
    outside.URL = "http://www.example.com/";
    outside.Destination = world.Path("usb/site/");
    outside.TotalBytes = 5000;
    outside.Status = TProjectStatus::Stopped;
    outside.SaveProject();
    test::WriteBytes(world.Path("usb/site.dwn"), "their queue");

    TFormTasks view(engine);
    view.show();
    Select(view, world.ProjectsFolder() + "General");
    RecordingEditor editor;
    view.SetProjectEditor(&editor);
    // The copy goes into the selected category. General already holds site.kprj, so the free name
    // is site(0), and its destination is a folder of that name in the sites folder.
    EXPECT_TRUE(view.ImportProject(Q(outside.FileName)));
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].mode, TProjectEditMode::ImportedCopy);
    EXPECT_EQ(ProjectEditCaption(editor.requests[0].mode), QStringLiteral("添加一个方案"));
    const std::string copy = world.ProjectsFolder() + "General/site(0).kprj";
    EXPECT_EQ(editor.fileName, copy);
    EXPECT_EQ(editor.destination, world.SitesFolder() + "site(0)/");
    EXPECT_EQ(view.SelectedPath(), Q(copy));
    const std::unique_ptr<TKSTask> imported = TKSTask::LoadProject(copy);
    EXPECT_EQ(imported->TotalBytes.load(), 0) << "its queue stayed with the original";
    EXPECT_EQ(imported->URL, "http://www.example.com/");
    EXPECT_FALSE(fs::exists(world.ProjectsFolder() + "General/site(0).dwn"));
    EXPECT_EQ(test::ReadBytes(world.Path("usb/site.dwn")), "their queue") << "the original is left alone";

    // A declined edit returns false and writes no file, so the next import can still take site(1).
    editor.confirm = false;
    EXPECT_FALSE(view.ImportProject(Q(outside.FileName)));
    EXPECT_FALSE(fs::exists(world.ProjectsFolder() + "General/site(1).kprj"));

    view.SetProjectEditor(nullptr);
    EXPECT_TRUE(view.ImportProject(Q(outside.FileName)));
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/site(1).kprj")) << "no editor yet: saved as it is";
}

TEST_F(ProjectsViewTest, NewProjectFromTheDefaultTemplateUntilTheEditorComes)
{
    fs::create_directories(world.ProjectsFolder() + "General");
    TFormTasks view(engine);
    view.show();
    Select(view, world.ProjectsFolder() + "General");
    // With no editor the project is saved at once in the selected category, from the first listed
    // template, and then selected.
    EXPECT_TRUE(view.NewProject({ QStringLiteral("http://www.example.com/docs/") }));
    const std::string made = view.SelectedPath().toStdString();
    EXPECT_TRUE(made.starts_with(world.ProjectsFolder() + "General/")) << made;
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(made);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->URL, "http://www.example.com/docs/");
    EXPECT_FALSE(task->Template.TemplateName.empty()) << "the first listed template";

    // An editor that declines makes NewProject return false. The editor was shown the sites folder
    // itself as the destination.
    RecordingEditor editor;
    view.SetProjectEditor(&editor);
    editor.confirm = false;
    EXPECT_FALSE(view.NewProject({ QStringLiteral("http://www.example.org/") }));
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].mode, TProjectEditMode::NewProject);
    EXPECT_EQ(ProjectEditCaption(editor.requests[0].mode), QStringLiteral("创建一个新方案"));
    EXPECT_EQ(editor.destination, world.SitesFolder());
}

TEST_F(ProjectsViewTest, ScheduleOpensOnTheProjectsScheduleAndSavesTheChange)
{
    const std::string site = Project("General/site");
    {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(site);
        task->Schedule = "Every 2Hours0Mins";
        task->NextRun = EncodeDateTime(2030, 1, 1, 10, 0, 0);
        task->Status = TProjectStatus::Scheduled;
        task->SaveProject();
        // Scheduled every two hours with a fixed next run, and on the active list.
        App().TrackActiveProject(*task);
    }
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    view.UpdateCommands();
    // With a schedule set, the command shows its cancel label.
    EXPECT_EQ(view.Actions().actTasksSchedule->text(), QStringLiteral("取消计划(&U)"));

    int hours = -1;
    test::DialogAnswers answers;
    // The dialog opens on the project's own schedule, so the hours box reads 2.
    answers.Then([&](QWidget* window) {
        hours = window->findChild<QSpinBox*>(QStringLiteral("seHours"))->value();
        test::AcceptDialog(window);
    });
    view.Actions().actTasksSchedule->trigger();
    EXPECT_EQ(hours, 2);
    std::unique_ptr<TKSTask> saved = TKSTask::LoadProject(site);
    EXPECT_EQ(saved->Schedule, "Every 2Hours0Mins");
    EXPECT_EQ(saved->NextRun, EncodeDateTime(2030, 1, 1, 10, 0, 0)) << "OK without a change keeps it";

    // Switching to daily at 06:30 saves the new schedule text, keeps the Scheduled status and
    // keeps the project listed.
    answers.Then([&](QWidget* window) {
        window->findChild<QRadioButton*>(QStringLiteral("rbDaily"))->click();
        window->findChild<QTimeEdit*>(QStringLiteral("dtDailyTime"))->setTime(QTime(6, 30));
        test::AcceptDialog(window);
    });
    view.Actions().actTasksSchedule->trigger();
    saved = TKSTask::LoadProject(site);
    EXPECT_EQ(saved->Schedule, "Daily at 06:30:00");
    EXPECT_EQ(saved->Status.load(), TProjectStatus::Scheduled);
    EXPECT_TRUE(App().IsActiveProject(site));

    Run(site);
    view.UpdateCommands();
    EXPECT_FALSE(view.Actions().actTasksSchedule->isEnabled()) << "not while it runs";
}

TEST_F(ProjectsViewTest, AScheduleIsNotSavedUnderARunThatStartedMeanwhile)
{
    const std::string site = Project("General/site");
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    const std::string before = test::ReadBytes(site);
    QString told;
    test::DialogAnswers answers;
    // The project is started while the dialog is open. Accepting waits for a zero timer, so it
    // runs from the dialog's own event loop after these changes.
    answers.Then([&](QWidget* window) {
        Run(site); // the scheduler started it while the dialog was open
        window->findChild<QCheckBox*>(QStringLiteral("cbNoSchedule"))->setChecked(false);
        window->findChild<QRadioButton*>(QStringLiteral("rbDaily"))->click();
        QTimer::singleShot(0, window, [window] { test::AcceptDialog(window); });
    });
    // Accepting then shows the edit-running hint in a box. The project file keeps its bytes and
    // the active task's schedule stays empty.
    answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
    view.Actions().actTasksSchedule->trigger();
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_EQ(told, QString::fromUtf8(kEditRunningProjectHint));
    EXPECT_EQ(test::ReadBytes(site), before) << "the running project's file is left to its run";
    EXPECT_EQ(App().ActiveTask()->Schedule, "");
}

TEST_F(ProjectsViewTest, CrawledFilesOpenInTheProgramsBrowserOnly)
{
    const std::string site = Project("General/site");
    // Catches every opening of the listed schemes while this test runs.
    OpenRecorder desktop;
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    QSignalSpy offline(&view, &TFormTasks::browseOffline);

    // The start page lies below the project's destination, and browsing offline emits it for the
    // program's own browser.
    const QString startPage = Q(TKSTask::LoadProject(site)->LocalStartPage());
    EXPECT_TRUE(startPage.startsWith(Q(world.SitesFolder() + "site/www.example.com/"))) << startPage.toStdString();
    view.Actions().actTasksBrowseOffline->trigger();
    ASSERT_EQ(offline.count(), 1);
    EXPECT_EQ(offline.takeFirst().at(0).toString(), startPage);

    // A launcher file placed in the destination does not change what Open Start Page emits.
    test::WriteBytes(world.SitesFolder() + "site/Start.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n");
    view.UpdateCommands();
    view.Actions().actProjectOpenStartPage->trigger();
    ASSERT_EQ(offline.count(), 1) << "the start page, not the launcher file";
    EXPECT_EQ(offline.takeFirst().at(0).toString(), startPage);

    // Browse Online hands the http address to the desktop. Each other scheme is saved as the
    // address and the task reloaded so the command reads it, yet none of them reaches the
    // recorder.
    view.Actions().actTasksBrowseOnline->trigger();
    for (const char* address : { "file:///etc/passwd", "javascript:alert(1)", "ftp://www.example.com/" }) {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(site);
        task->URL = address;
        task->SaveProject();
        App().SelectTask(site);
        App().ReloadActiveTask(site);
        view.Actions().actTasksBrowseOnline->trigger();
    }
    ASSERT_EQ(desktop.opened.size(), 1) << "only the http address went to the default browser";
    EXPECT_EQ(desktop.opened.front(), QUrl(QStringLiteral("http://www.example.com/")));
}

TEST_F(ProjectsViewTest, ReportsOpenInTheProgramsBrowser)
{
    const std::string site = Project("General/site");
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    QSignalSpy shown(&view, &TFormTasks::openInBrowser);
    // The summary is written as text under _Reports in the destination, and the matching .htm path
    // is emitted for the program's browser. The error report emits the report page with an errors
    // query.
    view.Actions().actProjectSummary->trigger();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.takeFirst().at(0).toString().endsWith(QStringLiteral("_Reports/project_summary.htm")));
    EXPECT_TRUE(fs::exists(world.SitesFolder() + "site/_Reports/project_summary.txt"));
    view.Actions().actTasksErrorReport->trigger();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.takeFirst().at(0).toString().endsWith(QStringLiteral("project_report.htm?show=errors")));
}

TEST_F(ProjectsViewTest, TheRunningAndListedProjectsAreMarked)
{
    const std::string site = Project("General/site");
    const std::string listed = ListedProject("General/listed");
    TFormTasks view(engine);
    view.show();
    Select(view, site);
    // Marks site as running, which also disables Delete for it. An empty path clears the mark and
    // enables Delete again.
    view.SetRunningProject(Q(site));
    const QModelIndex running = view.Model()->IndexOfPath(Q(site));
    EXPECT_EQ(running.data(Qt::BackgroundRole), QVariant(TProjectsModel::RunningBackground()));
    EXPECT_TRUE(running.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(
        view.Model()->IndexOfPath(Q(listed)).data(Qt::BackgroundRole), QVariant(TProjectsModel::ListedBackground()));
    EXPECT_FALSE(view.Actions().actProjectDelete->isEnabled()) << "told it runs: not to be deleted";
    view.SetRunningProject({});
    EXPECT_FALSE(running.data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(view.Actions().actProjectDelete->isEnabled());
}

} // namespace
} // namespace ks

#include "projects_view_test.moc"
