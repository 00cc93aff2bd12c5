// The project editor writing projects: a new project made from nothing, a
// project moved to another folder with its queue file, a move that fails
// halfway and keeps the old project, a name taken by another project, and
// the site password kept out of sight and out of files others may read.
// Through the window too: a new project from an address and an imported
// file are confirmed in the editor.
#include "ui/project_editor/edit_task_dialog.h"

#include "content/file_utils.h"
#include "content/profile_file.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "engine/run/kestrow_engine.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/common/editor_rules.h"
#include "ui/main_window/main_window.h"
#include "ui/project_editor/file_types_page.h"
#include "ui/project_editor/links_page.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_editor/schedule_page.h"
#include "ui/projects/form_tasks.h"
#include "ui/projects/projects_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

// Invoked once at namespace scope, before any test below builds a widget.
KS_TEST_WIDGET_APPLICATION("project_editor_save_test");

namespace fs = std::filesystem;

// Shorthand for turning a standard string into a QString.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The path of a file in the General category of this world's projects folder.
std::string General(const test::TempApp& world, const std::string& name)
{
    return world.ProjectsFolder() + "General/" + name;
}

// A project saved in General with a queue file beside it.
std::unique_ptr<TKSTask> SavedProject(const test::TempApp& world, const std::string& name)
{
    // URL and destination come from the name, so each project is told apart by its address.
    TKSTask task;
    task.FileName = General(world, name + ".kprj");
    task.URL = "http://" + name + ".test/";
    task.Destination = world.SitesFolder() + name + "/";
    task.SaveProject();
    // Written with CRLF so later byte comparisons show whether the queue file was moved, copied or
    // rewritten.
    test::WriteBytes(General(world, name + ".dwn"), "the queue\r\n");
    // Reloaded, so callers get the project as stored rather than the one built here.
    return TKSTask::LoadProject(task.FileName);
}

// A project not saved yet, opened as "New project" hands it to the editor.
void OpenAsNew(TdlgEditTask& dialog, TKSTask& task)
{
    // An empty name before ".kprj", so the editor names the file from the address.
    task.FileName = App().ProjectsFolder() + "General/.kprj";
    task.Destination = App().MyWebsitesFolder();
    dialog.Load(task, { TProjectEditMode::NewProject, {} });
    dialog.FirstShow();
}

TEST(ProjectEditorSave, ANewProjectIsMadeFromNothing)
{
    test::TempApp world;
    TKSTask task;
    TdlgEditTask dialog;
    OpenAsNew(dialog, task);
    dialog.Project().startLinks->setPlainText(QStringLiteral("fresh.test/docs/"));
    // The three numbers come back as depth, page location and resource location, in that order.
    dialog.Links().SetRules(3, 1, 2);
    dialog.FileTypes().ShowFileTypes({ QStringLiteral(".png") });
    dialog.Schedule().Choose(TScheduleChoice::Now);
    // A full path typed without its trailing slash.
    dialog.Project().destination->setText(Q(world.SitesFolder() + "fresh"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Saved());

    // The file name comes from the address "fresh.test/docs/", saved in General.
    const std::string file = General(world, "fresh_docs.kprj");
    EXPECT_EQ(task.FileName, file);
    const std::unique_ptr<TKSTask> saved = TKSTask::LoadProject(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->URL, "http://fresh.test/docs/");
    EXPECT_EQ(saved->Destination, world.SitesFolder() + "fresh/") << "a full path, saved with its slash";
    EXPECT_EQ(saved->Template.Depth, 3);
    EXPECT_EQ(saved->Template.PageLocation, 1);
    EXPECT_EQ(saved->Template.ResourceLocation, 2);
    EXPECT_EQ(saved->Template.FileTypes, std::vector<std::string> { ".png" });
    EXPECT_EQ(saved->Schedule, "Now");
    // Choosing Now makes the saved project an active one.
    EXPECT_TRUE(App().IsActiveProject(file)) << "a project to run now is listed";
}

TEST(ProjectEditorSave, AllTypesSavesAnEmptyFileTypeList)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "every");
    // One file type is saved first, so the All types box opens unchecked.
    task->Template.FileTypes = { ".gif" };
    task->SaveProject();
    TdlgEditTask dialog;
    dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
    EXPECT_FALSE(dialog.FileTypes().AllTypes());
    dialog.FileTypes().findChild<QCheckBox*>(QStringLiteral("cbAllTypes"))->click();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // An empty list is what All types writes.
    EXPECT_TRUE(TKSTask::LoadProject(task->FileName)->Template.FileTypes.empty());
}

// One dialog goes through several refusals in a row; each accept is answered by exactly one
// message box, and the text shown is recorded in said.
TEST(ProjectEditorSave, ValidationKeepsTheDialogOpenWithItsMessages)
{
    test::TempApp world;
    TKSTask task;
    TdlgEditTask dialog;
    OpenAsNew(dialog, task);

    test::DialogAnswers answers;
    QString said;
    dialog.Project().startLinks->setPlainText(QStringLiteral("ftp://files.test/"));
    answers.Then(test::AnswerBox(QMessageBox::Ok, &said));
    dialog.accept();
    // An ftp address is refused as an invalid address.
    EXPECT_EQ(said, QStringLiteral("无效的网址"));

    dialog.Project().startLinks->setPlainText(QStringLiteral("http://ok.test/"));
    // A relative folder is refused.
    dialog.Project().destination->setText(QStringLiteral("abc"));
    answers.Then(test::AnswerBox(QMessageBox::Ok, &said));
    dialog.accept();
    EXPECT_EQ(said, QStringLiteral("一个有效的文件夹是必须的\n提示: Kestrow 在你的电脑中需要一个文件夹完全路径"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Nothing is saved while validation fails.
    EXPECT_FALSE(fs::exists(General(world, "ok.kprj")));

    dialog.Project().destination->setText(Q(world.SitesFolder() + "abc"));
    // A category that climbs out of the projects root is refused.
    dialog.Project().category->setEditText(QStringLiteral("../out"));
    answers.Then(test::AnswerBox(QMessageBox::Ok, &said));
    dialog.accept();
    EXPECT_EQ(said, QStringLiteral("方案文件夹必须在方案根文件夹之内"));
    // The refused category made no folder outside the root.
    EXPECT_FALSE(fs::exists(world.Documents() + "out"));
    dialog.Project().category->setEditText(QStringLiteral("General"));

    // Another project already holds the name about to be typed.
    const std::string other = SavedProject(world, "taken")->FileName;
    dialog.Project().name->setText(QStringLiteral("taken"));
    // Answering No keeps the other project and the dialog open.
    answers.Then(test::AnswerBox(QMessageBox::No, &said));
    dialog.accept();
    EXPECT_EQ(said, QStringLiteral("这个方案名称已经存在。你确定要替换它吗？"));
    EXPECT_FALSE(dialog.Replaced());
    EXPECT_EQ(TKSTask::LoadProject(other)->URL, "http://taken.test/") << "the other project is kept";

    // Answering Yes replaces the other project with this one.
    answers.Then(test::AnswerBox(QMessageBox::Yes));
    dialog.accept();
    EXPECT_TRUE(dialog.Replaced());
    EXPECT_EQ(TKSTask::LoadProject(other)->URL, "http://ok.test/");
    // The replaced project's queue file is removed, not kept for the new project.
    EXPECT_FALSE(fs::exists(General(world, "taken.dwn"))) << "the replaced project's queue is not this one's";
    // Every queued answer was used: four messages, one per refused accept, plus the question asked
    // twice.
    EXPECT_EQ(answers.Remaining(), 0);
}

// An address of another scheme typed key by key stays as typed (no
// "http://" slips in front while its "://" is still incomplete) and is
// refused: nothing is saved.
TEST(ProjectEditorSave, ATypedAddressOfAnotherSchemeIsRefused)
{
    test::TempApp world;
    // Three schemes, each in a fresh dialog with a fresh task.
    for (const char* typed : { "ftp://files.test/pub/", "file:///etc/passwd", "gopher://old.test/" }) {
        TKSTask task;
        TdlgEditTask dialog;
        OpenAsNew(dialog, task);
        QPlainTextEdit* links = dialog.Project().startLinks;
        // Focus first, so the key clicks land in the start links.
        links->setFocus();
        // Typed key by key, so each partial text passes through the editor's handling.
        QTest::keyClicks(links, QString::fromUtf8(typed));
        EXPECT_EQ(links->toPlainText(), QString::fromUtf8(typed));

        test::DialogAnswers answers;
        QString said;
        answers.Then(test::AnswerBox(QMessageBox::Ok, &said));
        dialog.accept();
        EXPECT_EQ(said, QStringLiteral("无效的网址")) << typed;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << typed;
        EXPECT_EQ(answers.Remaining(), 0) << typed;
        // No project file may exist anywhere under the projects folder.
        for (const auto& entry : fs::recursive_directory_iterator(world.ProjectsFolder()))
            EXPECT_NE(entry.path().extension(), ".kprj") << typed << ": " << entry.path();
    }
}

// The next run is shown in the short date form of the schedule texts (and
// of the schedule dialog), and comes back unchanged when the project is saved.
// The project's own choice, on the links page: kept in the project file
// under a key of its own only while it is on, so older readers never meet it.
TEST(ProjectEditorSave, RenderingPagesIsTheProjectsChoiceAndKeptInItsFile)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "scripted");
    // The first pass turns the option on from its default, the second turns it off again.
    for (const bool render : { true, false }) {
        SCOPED_TRACE(render);
        std::unique_ptr<TKSTask> loaded = TKSTask::LoadProject(task->FileName);
        TdlgEditTask dialog;
        dialog.Load(*loaded, { TProjectEditMode::AddAddresses, {} });
        auto* box = dialog.Links().findChild<QCheckBox*>(QStringLiteral("cbRenderPages"));
        ASSERT_TRUE(box);
        // The box shows the opposite of what the click will write.
        EXPECT_NE(box->isChecked(), render) << "shows what the file holds";
        box->click();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(TKSTask::LoadProject(task->FileName)->RenderPages, render);
        const std::string text = LoadTextFile(task->FileName);
        // The key is present only while the option is on; the first find checks its value, the
        // second that it is absent otherwise.
        EXPECT_EQ(text.find("Render Pages=1") != std::string::npos, render);
        EXPECT_EQ(text.find("Render Pages") != std::string::npos, render);
    }
}

TEST(ProjectEditorSave, TheNextRunIsShownInTheShortDateFormAndKept)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = General(world, "timed.kprj");
    task.URL = "http://timed.test/";
    task.Destination = world.SitesFolder() + "timed/";
    task.Schedule = "Once at 05/17/30 10:00:00";
    // The next run is stored apart from the schedule text; only it is checked after the save.
    task.NextRun = EncodeDateTime(2030, 5, 17, 10, 0, 0);
    task.SaveProject();
    std::unique_ptr<TKSTask> loaded = TKSTask::LoadProject(task.FileName);
    TdlgEditTask dialog;
    dialog.Load(*loaded, { TProjectEditMode::AddAddresses, {} });
    dialog.FirstShow();
    // Shown in the same short form as the schedule text.
    EXPECT_EQ(dialog.Schedule().NextRunText(), QStringLiteral("05/17/30 10:00:00"));
    EXPECT_EQ(dialog.Schedule().Choice(), TScheduleChoice::At);

    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Saving without any change keeps the next run exactly.
    EXPECT_EQ(TKSTask::LoadProject(task.FileName)->NextRun, EncodeDateTime(2030, 5, 17, 10, 0, 0));
}

TEST(ProjectEditorSave, AProjectMovedToAnotherFolderTakesItsQueueAlong)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "mover");
    // The target category folder exists before the move.
    fs::create_directories(world.ProjectsFolder() + "Other");
    TdlgEditTask dialog;
    dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
    dialog.FirstShow();
    // The category shown comes from the folder the project file sits in.
    EXPECT_EQ(dialog.Project().category->currentText(), QStringLiteral("General"));
    dialog.Project().category->setEditText(QStringLiteral("Other"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Moved());

    const std::string moved = world.ProjectsFolder() + "Other/mover.kprj";
    // The task in memory follows its file.
    EXPECT_EQ(task->FileName, moved);
    EXPECT_TRUE(TKSTask::LoadProject(moved));
    // The queue file is moved with the project, byte for byte.
    EXPECT_EQ(test::ReadBytes(world.ProjectsFolder() + "Other/mover.dwn"), "the queue\r\n");
    // Nothing is left in the old folder.
    EXPECT_FALSE(fs::exists(General(world, "mover.kprj")));
    EXPECT_FALSE(fs::exists(General(world, "mover.dwn")));
}

TEST(ProjectEditorSave, AMoveThatFailsHalfwayKeepsTheOldProject)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "stay");
    // The old file's bytes are kept so any rewrite shows.
    const std::string oldFile = task->FileName;
    const std::string oldText = test::ReadBytes(oldFile);
    // The queue file can be copied into the new folder, but a folder stands
    // where the project file would go: the save fails after the copy.
    fs::create_directories(world.ProjectsFolder() + "Blocked/stay.kprj");

    TdlgEditTask dialog;
    dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
    // Shown first, then changed: both the folder and the address differ from the stored project.
    dialog.FirstShow();
    dialog.Project().category->setEditText(QStringLiteral("Blocked"));
    dialog.Project().startLinks->setPlainText(QStringLiteral("http://stay.test/new/"));
    test::DialogAnswers answers;
    answers.Then(test::AnswerBox(QMessageBox::Ok)); // the error
    // The error is shown and the dialog stays open.
    dialog.accept();
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Saved());

    // File name and address in memory stay as loaded, even though the address was edited.
    EXPECT_EQ(task->FileName, oldFile);
    EXPECT_EQ(task->URL, "http://stay.test/") << "the project in memory is as it was";
    EXPECT_EQ(test::ReadBytes(oldFile), oldText);
    EXPECT_EQ(test::ReadBytes(General(world, "stay.dwn")), "the queue\r\n");
    // The queue file copied into the blocked folder is removed again.
    EXPECT_FALSE(fs::exists(world.ProjectsFolder() + "Blocked/stay.dwn")) << "the copy is taken back";
}

TEST(ProjectEditorSave, ThePasswordIsNeverShownAndStaysOwnerOnly)
{
    test::TempApp world;
    std::unique_ptr<TKSTask> task = SavedProject(world, "secret");
    task->UserName = "ann";
    task->Password = "s3cret-pw";
    // Saved, then reloaded, so the password the dialog gets is the one read back from the file.
    task->SaveProject();
    task = TKSTask::LoadProject(task->FileName);

    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        TProjectPage& page = dialog.Project();
        // A stored login turns the login box on.
        EXPECT_TRUE(page.needsPassword->isChecked());
        EXPECT_EQ(page.user->text(), QStringLiteral("ann"));
        EXPECT_EQ(page.password->echoMode(), QLineEdit::Password);
        // The password edit is left empty rather than filled with the stored password.
        EXPECT_FALSE(page.password->text().contains(QStringLiteral("s3cret"))) << "not even behind the dots";
        // The summary page leaves the password out as well.
        EXPECT_FALSE(dialog.SummaryPageHtml().contains(QStringLiteral("s3cret")));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(TKSTask::LoadProject(task->FileName)->Password, "s3cret-pw") << "kept when not retyped";
    // Without a keychain (as in tests) the password stays in a file only its owner reads.
    const auto perms = fs::status(task->FileName).permissions();
    // Neither group nor others have any permission on the project file.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // setText alone does not emit textEdited; the signal is emitted by hand so the dialog
        // takes the password as retyped, which the save above shows is needed to replace it.
        dialog.Project().password->setText(QStringLiteral("n3w"));
        emit dialog.Project().password->textEdited(QStringLiteral("n3w"));
        dialog.accept();
    }
    EXPECT_EQ(TKSTask::LoadProject(task->FileName)->Password, "n3w");

    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // Turning the login off clears both user name and password on save.
        dialog.Project().needsPassword->setChecked(false);
        dialog.accept();
    }
    const std::unique_ptr<TKSTask> cleared = TKSTask::LoadProject(task->FileName);
    EXPECT_EQ(cleared->Password, "");
    EXPECT_EQ(cleared->UserName, "");
}

// A project's login session: shown while the project carries one, moved
// with the project, cancelled clears nothing, and cleared on save.
TEST(ProjectEditorSave, TheSessionIsShownMovedAndClearedOnSave)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> plain = SavedProject(world, "plain");
    {
        TdlgEditTask dialog;
        dialog.Load(*plain, { TProjectEditMode::AddAddresses, {} });
        // A project without a session hides both the label and the clear button.
        EXPECT_TRUE(dialog.Project().sessionLabel->isHidden()) << "no session, nothing said";
        EXPECT_TRUE(dialog.Project().clearSession->isHidden());
    }

    const std::unique_ptr<TKSTask> task = SavedProject(world, "club");
    // A project carrying a one-line session.
    KeepSessionLines(task->FileName, { "club.test\tFALSE\t/\tFALSE\t0\tsid\t42" });
    // The target category of the move.
    fs::create_directories(world.ProjectsFolder() + "Other");
    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        dialog.FirstShow();
        // With a session the label shows and the clear button can be used.
        EXPECT_FALSE(dialog.Project().sessionLabel->isHidden());
        EXPECT_TRUE(dialog.Project().clearSession->isEnabled());
        dialog.Project().category->setEditText(QStringLiteral("Other"));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_EQ(task->FileName, world.ProjectsFolder() + "Other/club.kprj");
    // The session moved with its file.
    EXPECT_TRUE(CarriesSession(task->FileName)) << "moved with its project";
    // No cookies file is left beside the old location.
    EXPECT_FALSE(fs::exists(General(world, "club.cookies")));
    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // The click disables the button at once, but the session is only cleared when the editor
        // is accepted.
        dialog.Project().clearSession->click();
        EXPECT_FALSE(dialog.Project().clearSession->isEnabled());
        dialog.reject();
    }
    EXPECT_TRUE(CarriesSession(task->FileName)) << "a cancelled editor clears nothing";
    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // Cleared, then accepted: this time the session goes.
        dialog.Project().clearSession->click();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(CarriesSession(task->FileName));
}

TEST(ProjectEditorSave, ALoginWithoutAReadablePasswordIsKept)
{
    test::TempApp world;
    // A user name alone, and a password kept in a keychain entry this
    // process cannot read: both come back as they were after OK.
    const std::string path = General(world, "login.kprj");
    // Written by hand with an empty password and a keychain id that this process cannot read.
    test::WriteBytes(path,
        "[Project]\r\nURL=http://login.test/\r\nDestination=" + world.SitesFolder()
            + "login/\r\nUser Name=ann\r\nPassword=\r\nPassword Keychain Id=4f1c\r\n");
    std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->UserName, "ann");
    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // A user name makes the login box checked even though no password could be read.
        EXPECT_TRUE(dialog.Project().needsPassword->isChecked());
        EXPECT_EQ(dialog.Project().user->text(), QStringLiteral("ann"));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(TKSTask::LoadProject(path)->UserName, "ann");
    // The keychain id is saved back unchanged.
    EXPECT_NE(test::ReadBytes(path).find("Password Keychain Id=4f1c\r\n"), std::string::npos)
        << "the entry is still the project's";

    // Without its key the project keeps only the user name.
    task->DetachPasswordKey();
    task->SaveProject();
    task = TKSTask::LoadProject(path);
    ASSERT_FALSE(task->HasPasswordKey());
    ASSERT_TRUE(task->Password.empty());
    {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        // A user name with no password at all still opens with the login box on.
        EXPECT_TRUE(dialog.Project().needsPassword->isChecked()) << "a user name alone is a login";
        EXPECT_EQ(dialog.Project().user->text(), QStringLiteral("ann"));
        EXPECT_TRUE(dialog.Project().password->text().isEmpty());
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(TKSTask::LoadProject(path)->UserName, "ann");
}

TEST(ProjectEditorSave, TheSameFolderTypedAnotherWayKeepsTheProject)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "self");
    const std::string file = task->FileName;
    // Four spellings of the project's own folder; each must be taken as that folder.
    for (const char* typed : { "./General", "General/.", "General/", "./General/./" }) {
        TdlgEditTask dialog;
        dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
        dialog.FirstShow();
        dialog.Project().category->setEditText(QString::fromUtf8(typed));
        // The address changes on each pass, so each save shows in the file.
        dialog.Project().startLinks->setPlainText(QStringLiteral("http://self.test/") + QString::fromUtf8(typed));
        // Not a replace and not a move, so no question is asked and no answer is queued.
        dialog.accept(); // no question: it is the project's own file
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << typed;
        EXPECT_FALSE(dialog.Replaced()) << typed;
        EXPECT_FALSE(dialog.Moved()) << typed;
        EXPECT_EQ(task->FileName, file) << typed;
        const std::unique_ptr<TKSTask> kept = TKSTask::LoadProject(file);
        ASSERT_TRUE(kept) << typed;
        EXPECT_EQ(kept->URL, "http://self.test/" + std::string(typed)) << typed;
        // The category is kept as its plain name, not as typed.
        EXPECT_EQ(task->Category, "General") << typed;
        // The queue file is untouched every time.
        EXPECT_EQ(test::ReadBytes(General(world, "self.dwn")), "the queue\r\n") << typed;
    }
}

TEST(ProjectEditorSave, TheRunningProjectIsNeverReplaced)
{
    test::TempApp world;
    // The running project sits where the move would put this one.
    const std::string running = world.ProjectsFolder() + "Other/mover.kprj";
    {
        TKSTask busy;
        busy.FileName = running;
        busy.URL = "http://busy.test/";
        busy.Destination = world.SitesFolder() + "busy/";
        busy.SaveProject();
        test::WriteBytes(world.ProjectsFolder() + "Other/mover.dwn", "the busy queue\r\n");
    }
    // Loaded as the active project and marked as downloading.
    App().LoadActiveTask(running);
    App().ActiveTask()->Status = TProjectStatus::Downloading;
    const std::unique_ptr<TKSTask> task = SavedProject(world, "mover");

    TdlgEditTask dialog;
    dialog.Load(*task, { TProjectEditMode::AddAddresses, {} });
    dialog.FirstShow();
    dialog.Project().category->setEditText(QStringLiteral("Other"));
    test::DialogAnswers answers;
    QString told;
    answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
    dialog.accept();
    EXPECT_EQ(answers.Remaining(), 0);
    // The message says the project is running; nothing is asked.
    EXPECT_TRUE(told.contains(QStringLiteral("方案正在运行中"))) << told.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The running project's file and queue are unchanged.
    EXPECT_EQ(TKSTask::LoadProject(running)->URL, "http://busy.test/");
    EXPECT_EQ(test::ReadBytes(world.ProjectsFolder() + "Other/mover.dwn"), "the busy queue\r\n");
    // The edited project stays where it was, in memory and on disk.
    EXPECT_EQ(task->FileName, General(world, "mover.kprj"));
    EXPECT_TRUE(fs::exists(General(world, "mover.kprj")));
    // Set back to Stopped after the checks.
    App().ActiveTask()->Status = TProjectStatus::Stopped;
}

TEST(ProjectEditorSave, ThePropertiesOfAProjectAddAddressesAndMoveIt)
{
    test::TempApp world;
    const std::unique_ptr<TKSTask> saved = SavedProject(world, "props");
    fs::create_directories(world.ProjectsFolder() + "Later");
    TKSEngine engine;
    // The projects view over an engine, with the editor it is to use handed in before it is shown.
    TFormTasks view(engine);
    TdlgEditTask editor;
    view.SetProjectEditor(&editor);
    view.show();
    // The saved project is selected, so editing applies to it.
    view.Tree()->setCurrentIndex(view.Model()->IndexOfPath(Q(saved->FileName)));

    test::DialogAnswers answers;
    QStringList links;
    // Runs when the editor opens as a modal: checks its title, records the start links, moves the
    // project to Later and accepts.
    answers.Then([&links](QWidget* w) {
        auto* dialog = qobject_cast<TdlgEditTask*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("添加到方案"));
        dialog->FirstShow();
        // The links as the editor fills them: the project's address, then the new one.
        links = StartLinkLines(dialog->Project().startLinks->toPlainText());
        dialog->Project().category->setEditText(QStringLiteral("Later"));
        dialog->accept();
    });
    // Editing the selected project with one new address returns true once the editor is accepted.
    EXPECT_TRUE(view.EditProject({ QStringLiteral("http://props.test/more/") }));
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_EQ(links, (QStringList { QStringLiteral("http://props.test/"), QStringLiteral("http://props.test/more/") }));

    const std::string moved = world.ProjectsFolder() + "Later/props.kprj";
    const std::unique_ptr<TKSTask> reloaded = TKSTask::LoadProject(moved);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->URLs, (std::vector<std::string> { "http://props.test/", "http://props.test/more/" }));
    EXPECT_FALSE(fs::exists(General(world, "props.kprj")));
    const std::string queue = test::ReadBytes(world.ProjectsFolder() + "Later/props.dwn");
    // The old queue comes first in the moved queue file, then the added address.
    EXPECT_TRUE(queue.starts_with("the queue\r\n")) << "the old queue came along";
    EXPECT_NE(queue.find("http://props.test/more/"), std::string::npos) << "the new address is queued";
    // The view's selection follows the project to its new path.
    EXPECT_EQ(view.SelectedPath(), Q(moved));
}

TEST(ProjectEditorSave, TheWindowShowsTheEditorForANewProjectAndAnImport)
{
    test::TempApp world;
    TFormKestrow window;
    test::DialogAnswers answers;
    QString caption;
    // Records the editor's title, then rejects it.
    answers.Then([&caption](QWidget* w) {
        caption = w->windowTitle();
        test::RejectDialog(w);
    });
    window.NewProjectFromURL(QStringLiteral("http://dropped.test/"));
    EXPECT_EQ(caption, QStringLiteral("创建一个新方案"));
    // A rejected new project leaves no file and no selection.
    EXPECT_FALSE(fs::exists(General(world, "dropped.kprj"))) << "not confirmed: dropped";
    EXPECT_FALSE(App().SelectedTask());

    // Accepted as is, the project from the address is saved in General.
    answers.Then(test::AcceptDialog);
    window.NewProjectFromURL(QStringLiteral("http://dropped.test/"));
    EXPECT_TRUE(fs::exists(General(world, "dropped.kprj")));

    TKSTask outside;
    // A project file outside the projects folder.
    outside.FileName = world.Path("usb/site.kprj");
    outside.URL = "http://import.test/";
    outside.SaveProject();
    answers.Then([&caption](QWidget* w) {
        caption = w->windowTitle();
        test::AcceptDialog(w);
    });
    window.ImportProject(Q(outside.FileName));
    EXPECT_EQ(caption, QStringLiteral("添加一个方案"));
    ASSERT_TRUE(App().SelectedTask());
    // Accepting imports the project into General and selects it.
    EXPECT_EQ(App().SelectedTask()->FileName, General(world, "site.kprj"));
    EXPECT_EQ(answers.Remaining(), 0);

    // The window's import is the projects view's: a file that cannot be
    // read is told there, and nothing is selected anew.
    QString told;
    // A missing file gets one message box and nothing else.
    answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
    window.ImportProject(Q(world.Path("usb/missing.kprj")));
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_TRUE(told.contains(QStringLiteral("不能读取方案文件"))) << told.toStdString();
    // The earlier selection is kept.
    EXPECT_EQ(App().SelectedTask()->FileName, General(world, "site.kprj"));
}

} // namespace
} // namespace ks
