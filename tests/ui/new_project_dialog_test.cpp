// The new-project wizard over a real application context in a private world
// and a real template file: what it shows for the address it is handed,
// when it lets the user go on, what typing may put into its edits, the
// project file it writes, and how it treats a project of the same name.
#include "ui/dialogs/new_project_dialog.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_window.h"
#include "ui/projects/form_tasks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// googletest finds PrintTo by argument-dependent lookup, so it is declared in the namespace
// QString belongs to; these macros open and close that namespace and expand to nothing when Qt is
// built without one.
QT_BEGIN_NAMESPACE
// Failures show the text, not its code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace ks {
namespace {

namespace fs = std::filesystem;

KS_TEST_WIDGET_APPLICATION("new_project_dialog_test");

// Uses EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void; a
// missing control is reported by its object name, and the caller still receives the null pointer.
template <class Control> Control* Find(const QWidget& dialog, const char* name)
{
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A world with one template file of its own.
class NewProjectWorld {
public:
    // The template is written with CRLF line ends; its name, description, depth, locations and
    // file types are the values later tests look for in the dialog and in the saved project.
    NewProjectWorld()
    {
        // world is declared before templateFile, so it is built first and Home() is ready here.
        templateFile = world.Home() + "tpl/Two levels.ktpl";
        test::WriteBytes(templateFile,
            "[Template]\r\nTemplate Name=两层\r\nDescription=这个网页和 2 层\r\nDepth=2\r\n"
            "Page Location=0\r\nResource Location=2\r\nFile Types=.gif,.jpg\r\n");
    }

    // New projects are expected under the General category unless a test chooses another folder.
    std::string ProjectFile(const std::string& name) const
    {
        return App().ProjectsFolder() + "General/" + name + ".kprj";
    }

    test::TempApp world;
    std::string templateFile;
};

// What the dialog shows for the address it was handed: the address box text, the derived name and
// whether OK is enabled.
struct Shown {
    QString address;
    QString name;
    bool canGoOn;
};

Shown ShownBy(const TdlgNewProject& dialog)
{
    return { Find<QComboBox>(dialog, "cbAddress")->currentText(), Find<QLineEdit>(dialog, "edtName")->text(),
        Find<QPushButton>(dialog, "btnOK")->isEnabled() };
}

TEST(NewProjectDialog, ShowsTheAddressOnlyWhenAProjectCanStartFromIt)
{
    struct Case {
        const char* why;
        const char* handed;
        const char* address;
        const char* name;
    } cases[] = {
        { "a local file", "", "http://", "" },
        { "another scheme", "ftp://ftp.example.com/pub/", "http://", "" },
        { "the scheme written in capitals", "HTTP://www.example.com/", "http://", "" },
        { "no host", "http://", "http://", "" },
        { "a web page", "http://www.example.com/a/b/x.htm", "http://www.example.com/a/b/x.htm", "example_a_b" },
        { "a secure page", "https://docs.example.org/", "https://docs.example.org/", "docs_example" },
    };
    NewProjectWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TdlgNewProject dialog(QString::fromUtf8(c.handed), QStringLiteral("Title"), Q(w.templateFile));
        const Shown shown = ShownBy(dialog);
        EXPECT_EQ(shown.address, QString::fromUtf8(c.address));
        EXPECT_EQ(shown.name, QString::fromUtf8(c.name));
        // A case counts as named when its expected name isn't empty; only then are OK and Run Now
        // expected to be enabled.
        const bool named = *c.name != '\0';
        EXPECT_EQ(shown.canGoOn, named);
        EXPECT_EQ(Find<QPushButton>(dialog, "btnRunNow")->isEnabled(), named);
        const QString sites = Q(App().MyWebsitesFolder());
        // Expected destination: the sites folder plus the name and a separator, or the bare sites
        // folder when no name was derived.
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtDestination")->text(),
            named ? sites + QString::fromUtf8(c.name) + QStringLiteral("/") : sites);
    }
}

TEST(NewProjectDialog, ShowsTheTemplateTheFoldersAndTheDefaults)
{
    NewProjectWorld w;
    // Two category folders on disk, with Work as the last category used, so the folder box is
    // expected to list both and start on Work.
    for (const char* folder : { "General", "Work" })
        fs::create_directories(App().ProjectsFolder() + folder);
    App().SetLastCategory("Work");
    TdlgNewProject dialog(QStringLiteral("http://www.example.com/"), QStringLiteral("Example"), Q(w.templateFile));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建方案"));
    EXPECT_EQ(Find<QLabel>(dialog, "lblTemplate")->text(), QStringLiteral("两层"));
    auto* description = Find<QLabel>(dialog, "lblTemplateDescription");
    EXPECT_EQ(description->text(), QStringLiteral("这个网页和 2 层"));
    auto* folder = Find<QComboBox>(dialog, "cbFolder");
    EXPECT_EQ(folder->currentText(), QStringLiteral("Work"));
    QStringList folders;
    for (int i = 0; i < folder->count(); ++i)
        folders << folder->itemText(i);
    EXPECT_TRUE(folders.contains(QStringLiteral("General")));
    EXPECT_TRUE(folders.contains(QStringLiteral("Work")));
    // Saving with full paths is expected to be on by default; the project-writing test turns it
    // off to see the change saved.
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbSaveFullPath")->isChecked());

    // Shown first, because isVisible is false for widgets of an unshown dialog; each click on the
    // template's name then toggles its description.
    dialog.show();
    EXPECT_TRUE(description->isVisible());
    QTest::mouseClick(Find<QLabel>(dialog, "lblTemplate"), Qt::LeftButton);
    EXPECT_FALSE(description->isVisible()) << "the template's name shows and hides its description";
    QTest::mouseClick(Find<QLabel>(dialog, "lblTemplate"), Qt::LeftButton);
    EXPECT_TRUE(description->isVisible());
}

TEST(NewProjectDialog, GoesOnOnlyWithAWebAddressADestinationANameAndAFolder)
{
    // Each case starts from a dialog that can go on and breaks one thing; OK and Run Now must
    // agree in every case, and https passes where ftp does not.
    struct Case {
        const char* why;
        std::function<void(TdlgNewProject&)> change;
        bool canGoOn;
    } cases[] = {
        { "everything given", [](TdlgNewProject&) {}, true },
        { "no address", [](TdlgNewProject& d) { Find<QComboBox>(d, "cbAddress")->setEditText(QString()); }, false },
        { "only the scheme",
            [](TdlgNewProject& d) { Find<QComboBox>(d, "cbAddress")->setEditText(QStringLiteral("http://")); }, false },
        { "an ftp address",
            [](TdlgNewProject& d) {
                Find<QComboBox>(d, "cbAddress")->setEditText(QStringLiteral("ftp://example.com/"));
            },
            false },
        { "a secure address",
            [](TdlgNewProject& d) {
                Find<QComboBox>(d, "cbAddress")->setEditText(QStringLiteral("https://example.com/"));
            },
            true },
        { "no destination", [](TdlgNewProject& d) { Find<QLineEdit>(d, "edtDestination")->clear(); }, false },
        { "no name", [](TdlgNewProject& d) { Find<QLineEdit>(d, "edtName")->clear(); }, false },
        { "no folder", [](TdlgNewProject& d) { Find<QComboBox>(d, "cbFolder")->setEditText(QString()); }, false },
    };
    NewProjectWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TdlgNewProject dialog(QStringLiteral("http://www.example.com/"), QString(), Q(w.templateFile));
        c.change(dialog);
        EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->isEnabled(), c.canGoOn);
        EXPECT_EQ(Find<QPushButton>(dialog, "btnRunNow")->isEnabled(), c.canGoOn);
    }
}

TEST(NewProjectDialog, TypingKeepsWhatANameOrAFolderMayHold)
{
    // Each case clears one edit, types into it key by key, then checks what text is left.
    struct Case {
        const char* why;
        const char* edit;
        const char* typed;
        const char* kept;
    } cases[] = {
        { "a colon is typed, then cleaned away", "edtName", "a:b", "ab" },
        { "a name refuses a slash, a star and a question mark", "edtName", "a/b*c?d", "abcd" },
        { "a name refuses quotes, angle brackets, a backslash and a bar", "edtName", "x\"<y>\\z|", "xyz" },
        { "a folder keeps its separators", "edtDestination", "/srv/sites/x", "/srv/sites/x" },
        { "a folder refuses a star and a bar", "edtDestination", "/srv/a*b|c", "/srv/abc" },
    };
    NewProjectWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TdlgNewProject dialog(QString(), QString(), Q(w.templateFile));
        auto* edit = Find<QLineEdit>(dialog, c.edit);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept));
    }
    // A refused key never reaches the text (it beeps); a colon in a name does,
    // and is cleaned away.
    struct Key {
        const char* edit;
        char key;
        int changes;
    } keys[] = { { "edtName", '*', 0 }, { "edtName", '|', 0 }, { "edtName", ':', 2 }, { "edtDestination", '?', 0 },
        { "edtDestination", '"', 0 } };
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(k.edit) + " " + k.key);
        TdlgNewProject dialog(QString(), QString(), Q(w.templateFile));
        auto* edit = Find<QLineEdit>(dialog, k.edit);
        // The spy is created before the key, so it sees every change the key causes.
        QSignalSpy changed(edit, &QLineEdit::textChanged);
        QTest::keyClick(edit, k.key);
        EXPECT_EQ(changed.count(), k.changes);
    }
    // Text that arrives without typing (a paste) is cleaned too.
    TdlgNewProject dialog(QString(), QString(), Q(w.templateFile));
    auto* folder = Find<QComboBox>(dialog, "cbFolder");
    folder->setEditText(QString());
    QTest::keyClicks(folder, QStringLiteral("Sub/Fo*ld|er"));
    EXPECT_EQ(folder->currentText(), QStringLiteral("Sub/Folder"))
        << "the project folder refuses what a folder may not hold";
    folder->lineEdit()->setText(QStringLiteral("Wo*rk?"));
    EXPECT_EQ(folder->currentText(), QStringLiteral("Work"));
    auto* name = Find<QLineEdit>(dialog, "edtName");
    name->setText(QStringLiteral("a::b"));
    EXPECT_EQ(name->text(), QStringLiteral("ab"));
}

TEST(NewProjectDialog, WritesTheProjectRunNowOrNot)
{
    // OK saves an idle project with no schedule that is not in the active list; Run Now saves one
    // scheduled "Now" and lists it as active.
    struct Case {
        const char* button;
        const char* schedule;
        TProjectStatus status;
        bool listedActive;
    } cases[] = {
        { "btnOK", "", TProjectStatus::Idle, false },
        { "btnRunNow", "Now", TProjectStatus::Scheduled, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh world per case, so the Run Now case doesn't meet the OK case's project under the
        // same name.
        NewProjectWorld w;
        TdlgNewProject dialog(QStringLiteral("http://www.example.com/docs/"), QString(), Q(w.templateFile));
        Find<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("docs"));
        // Given without a trailing separator, so the saved value shows that one is added.
        const std::string destination = w.world.Documents() + "copies/docs";
        Find<QLineEdit>(dialog, "edtDestination")->setText(Q(destination));
        // Turned off, the reverse of the default, so a saved false shows the box was read.
        Find<QCheckBox>(dialog, "cbSaveFullPath")->setChecked(false);
        Find<QPushButton>(dialog, c.button)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ProjectFile(), Q(w.ProjectFile("docs")));

        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(w.ProjectFile("docs"));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->URL, "http://www.example.com/docs/");
        EXPECT_EQ(task->Destination, destination + "/") << "saved with a trailing separator";
        EXPECT_FALSE(task->SaveFullPath);
        EXPECT_EQ(task->Schedule, c.schedule);
        EXPECT_EQ(task->Status.load(), c.status);
        EXPECT_EQ(task->Template.TemplateName, "两层");
        EXPECT_EQ(task->Template.Depth, 2);
        EXPECT_EQ(task->Template.PageLocation, 0);
        EXPECT_EQ(task->Template.FileTypes, (std::vector<std::string> { ".gif", ".jpg" }));
        // The active projects file is searched for the project's path; it should be found only
        // after Run Now.
        const std::string listed = test::ReadBytes(App().ActiveProjectsPath());
        EXPECT_EQ(listed.find(w.ProjectFile("docs")) != std::string::npos, c.listedActive);
    }
}

// An old project of the same name, with a queue file that a new project of
// that name would otherwise take up.
class SameName : public testing::Test {
protected:
    // Before each test: an old project named docs and a one-line queue file with the same base
    // name.
    void SetUp() override
    {
        TKSTask old;
        old.FileName = w.ProjectFile("docs");
        old.URL = "http://old.example.com/";
        old.Destination = w.world.Documents() + "old/";
        old.SaveProject();
        test::WriteBytes(QueueFile(), "http://old.example.com/\t5\r\n");
    }

    // The queue file sits beside the project file, with .dwn in place of .kprj.
    std::string QueueFile() const { return App().ProjectsFolder() + "General/docs.dwn"; }

    // The wizard for the same name; answer handles the question.
    std::unique_ptr<TdlgNewProject> ClickOK(test::DialogAnswers::Handler answer, QString* asked = nullptr)
    {
        // Kept on the heap and returned, so each test can check the result after the answers
        // object and the click are done with.
        auto dialog = std::make_unique<TdlgNewProject>(
            QStringLiteral("http://new.example.com/docs/"), QString(), Q(w.templateFile));
        Find<QLineEdit>(*dialog, "edtName")->setText(QStringLiteral("docs"));
        test::DialogAnswers answers;
        // Records the question's text when the shown dialog is a message box, an empty string
        // otherwise, then answers it.
        answers.Then([answer, asked](QWidget* box) {
            if (asked)
                *asked = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString();
            answer(box);
        });
        Find<QPushButton>(*dialog, "btnOK")->click();
        // The click must ask exactly one question.
        EXPECT_EQ(answers.Remaining(), 0) << "one question";
        return dialog;
    }

    NewProjectWorld w;
};

// No leaves the old project and its queue untouched, the dialog open and no project file named.
TEST_F(SameName, NoKeepsTheOldProjectAndTheDialogOpen)
{
    QString asked;
    const auto dialog = ClickOK(test::AnswerBox(QMessageBox::No), &asked);
    EXPECT_EQ(asked, QStringLiteral("这个方案名称已经存在。你确定要替换它吗？"));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->ProjectFile().isEmpty());
    EXPECT_EQ(TKSTask::LoadProject(w.ProjectFile("docs"))->URL, "http://old.example.com/");
    EXPECT_TRUE(fs::exists(QueueFile()));
}

// Yes writes the new project over the old one and removes the old queue, so the reloaded project
// starts with an empty download list.
TEST_F(SameName, YesReplacesTheProjectAndItsQueueGoesWithIt)
{
    const auto dialog = ClickOK(test::AnswerBox(QMessageBox::Yes));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TKSTask::LoadProject(w.ProjectFile("docs"))->URL, "http://new.example.com/docs/");
    EXPECT_FALSE(fs::exists(QueueFile())) << "no queue of the old project is left for the new one";
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(w.ProjectFile("docs"));
    task->LoadDownloadState();
    EXPECT_EQ(task->DownloadListCount(), 0);
}

// With only the queue file left there is no question to answer; the new project is written and the
// stray queue is removed.
TEST_F(SameName, AQueueFileWithoutItsProjectIsNotTakenUp)
{
    fs::remove(w.ProjectFile("docs"));
    TdlgNewProject dialog(QStringLiteral("http://new.example.com/docs/"), QString(), Q(w.templateFile));
    Find<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("docs"));
    Find<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(w.ProjectFile("docs")));
    EXPECT_FALSE(fs::exists(QueueFile()));
}

TEST_F(SameName, TheRunningProjectIsNeverReplaced)
{
    // The old project becomes the active one and is marked downloading, so replacing it is refused
    // with a message, answered here with Ok.
    App().LoadActiveTask(w.ProjectFile("docs"));
    App().ActiveTask()->Status = TProjectStatus::Downloading;
    QString told;
    const auto dialog = ClickOK(test::AnswerBox(QMessageBox::Ok), &told);
    EXPECT_TRUE(told.contains(QStringLiteral("方案正在运行中"))) << told.toStdString();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(QueueFile()));
    EXPECT_EQ(TKSTask::LoadProject(w.ProjectFile("docs"))->URL, "http://old.example.com/");
    App().ActiveTask()->Status = TProjectStatus::Stopped;
}

// The project file stays inside the projects folder, in sight, and the
// site goes to a folder named in full.
TEST(NewProjectDialog, RefusesAHiddenNameAPlaceOutsideTheProjectsFolderOrADestinationNotInFull)
{
    // Three expected messages: a bad project folder, a destination not given in full (the same
    // text with a hint added), and a name starting with a dot.
    const QString badFolder = QStringLiteral("一个有效的文件夹是必须的");
    const QString badDestination
        = QStringLiteral("一个有效的文件夹是必须的\n提示: Kestrow 在你的电脑中需要一个文件夹完全路径");
    const QString hidden = QStringLiteral("方案名不能以 \".\" 开始");
    struct Case {
        const char* folder;
        // told refers to one of the messages above, which outlive the loop; name defaults to
        // "docs" for cases that set none.
        const char* destination;
        const QString& told;
        const char* name = "docs";
    } cases[] = {
        { "General", nullptr, hidden, ".docs" },
        { "General", nullptr, hidden, ".." },
        { "../outside", nullptr, badFolder },
        { "/tmp", nullptr, badFolder },
        { "General/../../x", nullptr, badFolder },
        { "General", "sites/docs", badDestination },
        { "General", "docs/", badDestination },
    };
    NewProjectWorld w;
    // Hidden names, folders that reach outside the projects folder by .. or by an absolute path,
    // and relative destinations must each be refused with a message after OK.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + (c.destination ? c.destination : ""));
        TdlgNewProject dialog(QStringLiteral("http://www.example.com/"), QString(), Q(w.templateFile));
        Find<QComboBox>(dialog, "cbFolder")->setEditText(QString::fromUtf8(c.folder));
        // Left null, the destination stays the one the dialog derived from the address.
        if (c.destination)
            Find<QLineEdit>(dialog, "edtDestination")->setText(QString::fromUtf8(c.destination));
        Find<QLineEdit>(dialog, "edtName")->setText(QString::fromUtf8(c.name));
        QString told;
        test::DialogAnswers answers;
        answers.Then(test::AnswerBox(QMessageBox::Ok, &told));
        Find<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ(told, c.told);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.ProjectFile().isEmpty());
    }
    // After every refusal the projects folder is still empty.
    EXPECT_TRUE(fs::is_empty(App().ProjectsFolder())) << "no project file written";
}

TEST(NewProjectDialog, CancelAndEscapeWriteNothing)
{
    NewProjectWorld w;
    // Two ways out: the Cancel button and the Escape key.
    const std::function<void(TdlgNewProject&)> ways[] = {
        [](TdlgNewProject& d) { Find<QPushButton>(d, "btnCancel")->click(); },
        [](TdlgNewProject& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto& leave : ways) {
        TdlgNewProject dialog(QStringLiteral("http://www.example.com/"), QString(), Q(w.templateFile));
        // Shown so the Escape key goes to a visible dialog.
        dialog.show();
        leave(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.ProjectFile().isEmpty());
    }
    EXPECT_TRUE(fs::is_empty(App().ProjectsFolder()));
}

// The folder dialog starts in the destination when it exists, else in the
// sites folder; the folder chosen becomes the destination.
TEST(NewProjectDialog, BrowseStartsInTheDestinationAndTakesTheFolderChosen)
{
    // An existing destination is where the folder dialog starts; a destination not yet on disk, or
    // none, falls back to the sites folder.
    NewProjectWorld w;
    const std::string existing = w.world.Documents() + "here";
    fs::create_directories(existing);
    // Created so the fallback folder exists for the file dialog to start in.
    fs::create_directories(App().MyWebsitesFolder());
    const std::string chosen = w.world.Documents() + "chosen";
    fs::create_directories(chosen);
    struct Case {
        std::string destination;
        std::string startsIn;
    } cases[] = {
        { existing, existing },
        { existing + "/not yet", App().MyWebsitesFolder() },
        { "", App().MyWebsitesFolder() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        TdlgNewProject dialog(QStringLiteral("http://www.example.com/"), QString(), Q(w.templateFile));
        Find<QLineEdit>(dialog, "edtDestination")->setText(Q(c.destination));
        QString startedIn;
        test::DialogAnswers answers;
        // Records where the folder dialog started, then selects the chosen folder and accepts.
        answers.Then([&](QWidget* shown) {
            auto* files = qobject_cast<QFileDialog*>(shown);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), QStringLiteral("浏览文件夹"));
            startedIn = files->directory().absolutePath();
            files->setDirectory(Q(chosen));
            files->selectFile(Q(chosen));
            static_cast<QDialog*>(files)->accept();
        });
        Find<QPushButton>(dialog, "btnBrowse")->click();
        EXPECT_EQ(answers.Remaining(), 0);
        EXPECT_EQ(startedIn, QDir(Q(c.startsIn)).absolutePath());
        // The chosen folder comes back with a separator appended.
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtDestination")->text(), Q(chosen + "/"));
    }
}

// The Save-web menu's template opens the wizard for the browser's page; a
// browser showing a local file (an offline copy) or nothing hands it no
// address. Accepted, the new project is the selected one.
TEST(NewProjectWizardInTheWindow, ATemplateOfTheSaveWebMenuOpensTheWizardForTheBrowsersPage)
{
    // The http page comes last, so the browser still shows it when the accepted wizard runs after
    // the loop.
    struct Case {
        QString location;
        QString address;
    } cases[] = {
        { QString(), QStringLiteral("http://") },
        { QStringLiteral("file:///srv/copies/docs/index.htm"), QStringLiteral("http://") },
        { QStringLiteral("http://www.example.com/docs/"), QStringLiteral("http://www.example.com/docs/") },
    };
    NewProjectWorld w;
    TFormKestrow window;
    // The wizard is expected to be a registered view of the window's actions before the signal is
    // sent.
    ASSERT_TRUE(window.Actions().IsRegistered(TView::NewProjectWizard));
    auto* browser = window.findChild<TframeBrowser*>();
    ASSERT_NE(browser, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // An empty location leaves the browser as it is, which in the first case means nothing
        // loaded.
        if (!c.location.isEmpty())
            browser->Navigate(c.location);
        // Starts as "none", so a dialog without an address box leaves a value that fails the
        // check.
        QString address = QStringLiteral("none");
        QString caption;
        test::DialogAnswers answers;
        answers.Then([&](QWidget* shown) {
            caption = shown->windowTitle();
            if (auto* box = shown->findChild<QComboBox*>(QStringLiteral("cbAddress")))
                address = box->currentText();
            test::RejectDialog(shown);
        });
        // Emitted directly, as the Save-web menu does when a template is chosen.
        emit window.saveWebTemplateChosen(Q(w.templateFile));
        EXPECT_EQ(answers.Remaining(), 0);
        EXPECT_EQ(caption, QStringLiteral("新建方案"));
        EXPECT_EQ(address, c.address);
    }

    test::DialogAnswers answers;
    // Accepts the wizard, which takes the address of the page the loop left in the browser.
    answers.Then([](QWidget* shown) { Find<QPushButton>(*shown, "btnOK")->click(); });
    emit window.saveWebTemplateChosen(Q(w.templateFile));
    EXPECT_EQ(answers.Remaining(), 0);
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->FileName, w.ProjectFile("example_docs"));
    EXPECT_EQ(App().SelectedTask()->Template.TemplateName, "两层");
    const auto* tree = window.findChild<TFormTasks*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->SelectedPath(), Q(w.ProjectFile("example_docs"))) << "shown in the projects tree";
}

} // namespace
} // namespace ks
