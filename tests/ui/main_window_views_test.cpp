// The main window's menus from the data folder (Save-web templates,
// languages), its navigation pages and panes, full screen, and new projects
// from dropped or pasted addresses and dropped project files.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "platform/settings.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/main_window/dropped_data.h"
#include "ui/main_window/interface_language.h"
#include "ui/main_window/language_menu.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/projects/form_tasks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

KS_TEST_WIDGET_APPLICATION("main_window_views_test");

// A data folder of the test's own: the delivered rule files, with its own
// templates and language files.
class OwnDataFolder {
public:
    // Copies the two delivered rule files into the fresh temporary folder, so the data folder the
    // application is pointed at holds them next to whatever templates and languages the test
    // writes itself.
    OwnDataFolder()
    {
        // With default options fs::copy_file throws if the source is missing or the target already
        // exists, so a broken data folder fails the test while the fixture is being built.
        for (const char* file : { "ftypes.ini", "parser.ini" })
            fs::copy_file(fs::path(KESTROW_DATA_DIR_FOR_TESTS) / file, m_dir.path() / file);
    }
    // Callers append relative paths straight onto this string, as in data.Path() +
    // "Languages/English.qm", and compare the result with paths the window reports.
    std::string Path() const { return m_dir.file(""); }
    // Every file written, template or language, gets the same bytes; the menu tests compare only
    // captions and paths built from the file names.
    void Write(const std::string& relative) const { test::WriteBytes(m_dir.file(relative), Qm()); }

private:
    // The smallest file a translator loads: the format's magic number alone.
    static std::string Qm()
    {
        const unsigned char magic[]
            = { 0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD };
        // Built with an explicit length, so the string holds all sizeof magic bytes, 16 here,
        // rather than stopping at the first zero.
        return std::string(reinterpret_cast<const char*>(magic), sizeof magic);
    }
    // Members are constructed before the constructor body runs, so the temporary folder exists
    // when the copies are made.
    test::TempDir m_dir;
};

// Turns a menu into its list of captions, writing a bar for each separator so an expected list
// shows exactly where the separators sit.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return captions;
}

// Folder and file names carry bracketed prefixes and an escaped "&gt;"; the captions are expected
// without the prefixes and with ">" shown, while the stored path keeps the raw file name.
TEST(MainWindowMenus, SaveWebListsEachTemplateFolderAsASubmenu)
{
    OwnDataFolder data;
    for (const char* file : { "Templates/[1-]Complete sites/[1]Whole.ktpl",
             "Templates/[1-]Complete sites/[2-]Site &gt; 2 levels.ktpl", "Templates/[2]By depth/[1]One page.ktpl" })
        data.Write(file);
    test::TempApp world(test::TempApp::Now, data.Path());
    TFormKestrow window;
    const QMenu& saveWeb = *window.Bars().saveWeb;
    // Expected layout: two fixed items, a separator, one submenu per template folder, a separator,
    // then two more fixed items.
    EXPECT_EQ(Captions(saveWeb),
        QStringList({ QStringLiteral("添加页到当前方案..."), QStringLiteral("添加页到保存列表..."), QStringLiteral("|"),
            QStringLiteral("Complete sites"), QStringLiteral("By depth"), QStringLiteral("|"),
            QStringLiteral("新建方案..."), QStringLiteral("页面保存方案...") }));
    // Index 3 is the first folder submenu, since it follows the two fixed items and the separator.
    const QMenu& complete = *saveWeb.actions().at(3)->menu();
    EXPECT_EQ(Captions(complete),
        QStringList({ QStringLiteral("Whole"), QStringLiteral("|"), QStringLiteral("Site > 2 levels") }));
    // Three template files give three entries; separators have none.
    EXPECT_EQ(window.TemplateMenuPaths().size(), 3);
    // Index 2, because index 1 is the separator between the two templates of this folder.
    QAction* site = complete.actions().at(2);
    // The action's data is the int key into TemplateMenuPaths, and the value stored under it is
    // the full path under the data folder.
    EXPECT_EQ(window.TemplateMenuPaths().value(site->data().toInt()),
        QString::fromStdString(data.Path() + "Templates/[1-]Complete sites/[2-]Site &gt; 2 levels.ktpl"));

    ASSERT_TRUE(site->isVisible()) << "the window hosts the wizard";
    // The queued answer rejects whatever dialog opens, so the wizard closes at once and the test
    // can go on to check that it was opened.
    QSignalSpy chosen(&window, &TFormKestrow::saveWebTemplateChosen);
    test::DialogAnswers answers;
    answers.Then(test::RejectDialog);
    site->trigger();
    EXPECT_EQ(answers.Remaining(), 0) << "the wizard opened";
    ASSERT_EQ(chosen.size(), 1);
    // The signal's first argument carries the same full path the menu maps the action to.
    EXPECT_EQ(chosen.front().front().toString(), window.TemplateMenuPaths().value(site->data().toInt()));
}

// The built-in texts come first, then one entry per .qm file; Deutsch is expected before English
// although written after it, so the order is not the write order, and notes.txt gets no entry.
TEST(MainWindowMenus, LanguagesAreTheBuiltInTextsAndEachLanguageFile)
{
    OwnDataFolder data;
    data.Write("Languages/English.qm");
    data.Write("Languages/Deutsch.qm");
    test::WriteBytes(data.Path() + "Languages/notes.txt", "not a language");
    test::TempApp world(test::TempApp::Now, data.Path());
    const QString english = QString::fromStdString(data.Path() + "Languages/English.qm");
    ASSERT_TRUE(UseLanguageFile(english)); // as the program starts in the stored language
    TFormKestrow window;
    QMenu& languages = *window.Bars().language;
    EXPECT_EQ(Captions(languages),
        QStringList({ QStringLiteral("简体中文"), QStringLiteral("Deutsch"), QStringLiteral("English") }));
    // Index 2 is English, checked because it is the file loaded before the window was built.
    EXPECT_TRUE(languages.actions().at(2)->isChecked());

    languages.actions().at(1)->trigger();
    EXPECT_TRUE(languages.actions().at(1)->isChecked());
    EXPECT_FALSE(languages.actions().at(2)->isChecked()) << "one language at a time";
    // Choosing a file stores its full path, not just its name, as the application's language.
    EXPECT_EQ(App().Language(), data.Path() + "Languages/Deutsch.qm");
    // Index 0 is the built-in texts entry.
    languages.actions().at(0)->trigger();
    EXPECT_EQ(App().Language(), "Native") << "the built-in texts, chosen: no longer the system's language";
    EXPECT_EQ(LanguageFileInUse(), QString());
}

// With no language folder only the built-in entry exists, and it is checked even though a current
// language file path is passed in.
TEST(MainWindowMenus, AMissingLanguagesFolderLeavesTheBuiltInTexts)
{
    QMenu menu;
    // Starts as "none", so an empty string afterwards shows the callback ran and was handed an
    // empty file name for the built-in texts.
    QString chosen = QStringLiteral("none");
    FillLanguageMenu(menu, QStringLiteral("/nonexistent"), QStringLiteral("/gone/English.qm"),
        [&chosen](const QString& file) { chosen = file; });
    ASSERT_EQ(Captions(menu), QStringList({ QStringLiteral("简体中文") }));
    EXPECT_TRUE(menu.actions().front()->isChecked());
    menu.actions().front()->trigger();
    EXPECT_EQ(chosen, QString());
}

// Each case pairs a page with the panels it should show; fields left out take TPageContent's
// defaults, and the Downloading case spells out browser = false.
TEST(MainWindowViews, EachNavigationPageShowsItsPanels)
{
    struct Case {
        TNavPage page;
        TPageContent shown;
    } cases[] = {
        { TNavPage::Pages, { .pages = true } },
        { TNavPage::Downloading, { .downloading = true, .browser = false } },
        { TNavPage::Explore, { .explorer = true } },
        { TNavPage::LocalFiles, { .localFiles = true } },
        { TNavPage::Welcome, {} },
        { TNavPage::Projects, {} },
    };
    test::TempApp world;
    TFormKestrow window;
    // QWidget::isVisible is false for every widget of a window that isn't shown, so the window is
    // shown before any panel is checked.
    window.show();
    const auto shows = [&](TPanel panel) { return window.Panels().Panel(panel)->isVisible(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        window.SetNavPage(c.page);
        EXPECT_EQ(window.Panels().Navigation().Page(), c.page);
        EXPECT_EQ(shows(TPanel::Pages), c.shown.pages);
        EXPECT_EQ(shows(TPanel::Downloading), c.shown.downloading);
        EXPECT_EQ(shows(TPanel::Explorer), c.shown.explorer);
        EXPECT_EQ(shows(TPanel::LocalFiles), c.shown.localFiles);
        EXPECT_EQ(shows(TPanel::Browser), c.shown.browser);
        EXPECT_TRUE(shows(TPanel::Projects)) << "the projects tree stays in view";
    }
    // A panel's note makes way for its view.
    auto* explorer = new QWidget;
    // Hands the explorer panel a view of its own; the panel's child named "placeholder" is
    // expected to be gone afterwards.
    window.Panels().SetView(TPanel::Explorer, explorer);
    // Switching to the Explore page after the view is set must show the view along with its panel.
    window.SetNavPage(TNavPage::Explore);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_EQ(window.Panels().Panel(TPanel::Explorer)->findChild<QWidget*>(QStringLiteral("placeholder")), nullptr);
}

// The projects view sits in the side bar, and the window's commands of the
// same names are the view's: they trigger it and follow its states.
TEST(MainWindowViews, TheProjectsViewIsHostedAndItsCommandsAreTheWindows)
{
    test::TempApp world;
    TFormKestrow window;
    // The view is looked for among the Projects panel's children, which is where the window is
    // expected to put it.
    auto* view = window.Panels().Panel(TPanel::Projects)->findChild<TFormTasks*>();
    ASSERT_NE(view, nullptr);
    QAction& own = *window.Actions().actProjectsRefresh;
    QAction& viewAction = *view->Actions().actProjectsRefresh;
    EXPECT_TRUE(own.isVisible());
    EXPECT_TRUE(viewAction.shortcut().isEmpty()) << "one key, one command";

    // The window's action is expected to follow the view's enabled state both ways and, when
    // triggered, to trigger the view's action exactly once.
    viewAction.setEnabled(true);
    EXPECT_TRUE(own.isEnabled());
    QSignalSpy triggered(&viewAction, &QAction::triggered);
    own.trigger();
    EXPECT_EQ(triggered.count(), 1);
    viewAction.setEnabled(false);
    EXPECT_FALSE(own.isEnabled());
}

// The project's name in the statistics strip is a link to its summary.
TEST(MainWindowViews, AClickOnTheProjectNameShowsTheSummary)
{
    test::TempApp world;
    TFormKestrow window;
    window.show();
    auto* name = window.findChild<QLabel*>(QStringLiteral("ProjectNameLabel"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->cursor().shape(), Qt::PointingHandCursor);
    QAction& summary = *window.Actions().actProjectSummary;
    // Enabled first, since a disabled QAction ignores trigger() and the click would then produce
    // no triggered signal.
    summary.setEnabled(true);
    QSignalSpy triggered(&summary, &QAction::triggered);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
}

// NavPaneWidth and ExplorePaneHeight are written before the window exists and read back after it
// closes; the three sizes never written come back as 200, 300 and 200, the values the window is
// expected to store by default.
TEST(MainWindowViews, PaneSizesAndTheSaveListsStateAreKept)
{
    test::TempApp world;
    WriteSetting("Settings", "NavPaneWidth", 250);
    WriteSetting("Settings", "ExplorePaneHeight", 180);
    WriteSetting("Settings", "SaveListVisible", true);
    {
        TFormKestrow window;
        EXPECT_TRUE(window.Actions().actSaveList->isChecked());
        EXPECT_FALSE(window.Panels().Panel(TPanel::SaveList)->isHidden()) << "the save list shows as it was left";
        // The close happens inside the block, before the window is destroyed, and the settings are
        // read only after it.
        window.close();
    }
    EXPECT_EQ(ReadSetting("Settings", "NavPaneWidth", 0), 250);
    EXPECT_EQ(ReadSetting("Settings", "PagesPaneWidth", 0), 200);
    EXPECT_EQ(ReadSetting("Settings", "ExplorePaneHeight", 0), 180);
    EXPECT_EQ(ReadSetting("Settings", "LocalFilesPaneHeight", 0), 300);
    EXPECT_EQ(ReadSetting("Settings", "TaskPaneWidth", 0), 200);
    EXPECT_TRUE(ReadSetting("Settings", "SaveListVisible", false));
}

TEST(MainWindowViews, TheNavigationPaneSwitchHidesThePaneWhileChecked)
{
    test::TempApp world;
    TFormKestrow window;
    window.show();
    // The action works as a hide switch: checked hides the projects panel, unchecked shows it
    // again.
    QAction* hide = window.Actions().actViewNavigationPane;
    hide->trigger();
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(window.Panels().Panel(TPanel::Projects)->isVisible());
    hide->trigger();
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(window.Panels().Panel(TPanel::Projects)->isVisible());
}

TEST(MainWindowViews, FullScreenGivesBackTheWindowStateItFound)
{
    test::TempApp world;
    // Each state gets a fresh window, so leaving full screen has to give back exactly the state
    // that window had: maximised in one pass, normal in the other.
    for (const bool maximized : { true, false }) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        TFormKestrow window;
        maximized ? window.showMaximized() : window.showNormal();
        QAction* fullScreen = window.Actions().actViewFullScreen;
        fullScreen->trigger();
        EXPECT_TRUE(window.isFullScreen());
        EXPECT_TRUE(fullScreen->isChecked());
        fullScreen->trigger();
        EXPECT_FALSE(window.isFullScreen());
        EXPECT_FALSE(fullScreen->isChecked());
        EXPECT_EQ(window.isMaximized(), maximized);
    }
}

TEST(DroppedData, AddressesAndProjectFilesAreTaken)
{
    // Only http and https addresses count, from URLs or from text trimmed of spaces with its
    // scheme in any case; a project file counts whatever the case of its .kprj extension, and only
    // the first URL decides. An expected value of {} means nothing is taken.
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString text;
        TDropped expected;
    } cases[] = {
        { "link", { QUrl(QStringLiteral("http://example.com/a/")) }, {},
            { TDropKind::Address, QStringLiteral("http://example.com/a/") } },
        { "secure link", { QUrl(QStringLiteral("https://example.com/")) }, {},
            { TDropKind::Address, QStringLiteral("https://example.com/") } },
        { "text address", {}, QStringLiteral("  HTTP://example.com/x.htm \n"),
            { TDropKind::Address, QStringLiteral("HTTP://example.com/x.htm") } },
        { "other scheme", { QUrl(QStringLiteral("ftp://example.com/")) }, {}, {} },
        { "plain text", {}, QStringLiteral("hello"), {} },
        { "project file in capitals",
            { QUrl::fromLocalFile(QStringLiteral("/p/Site.KPRJ")), QUrl::fromLocalFile(QStringLiteral("/p/x.txt")) },
            {}, { TDropKind::ProjectFile, QStringLiteral("/p/Site.KPRJ") } },
        { "the first file decides",
            { QUrl::fromLocalFile(QStringLiteral("/p/x.txt")), QUrl::fromLocalFile(QStringLiteral("/p/Site.kprj")) },
            {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        // Each format is set only when the case has it, so a case without text carries no text
        // format at all.
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        if (!c.text.isEmpty())
            data.setText(c.text);
        EXPECT_EQ(DroppedDataOf(data), c.expected);
    }
}

// A drag that enters the window and, when the window takes it, is dropped
// there; false when the window refused it.
bool Drop(TFormKestrow& window, QMimeData& data)
{
    // The enter event goes first, as in a real drag; the window is expected to accept it only for
    // data it would take.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared before sending, so isAccepted afterwards reflects only what the window's handler
    // decided.
    enter.setAccepted(false);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    // The drop follows only an accepted enter, so a refused drag never reaches the window's drop
    // handling.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return true;
}

// Reads the last category from the application at call time, so it is called after the project has
// been made.
std::string CategoryFolder(const test::TempApp& world)
{
    return world.ProjectsFolder() + App().LastCategory() + "/";
}

TEST(MainWindowNewProjects, ADroppedAddressBecomesTheSelectedProject)
{
    test::TempApp world;
    TFormKestrow window;
    // Each new project is confirmed in the project editor as it comes.
    test::DialogAnswers answers;
    // One accepted project editor per drop: the link below and the text drop after it.
    answers.Then(test::AcceptDialog);
    answers.Then(test::AcceptDialog);
    QMimeData link;
    link.setUrls({ QUrl(QStringLiteral("http://drop.test/docs/index.htm")) });
    ASSERT_TRUE(Drop(window, link));

    const std::string file = CategoryFolder(world) + "drop_docs.kprj";
    const std::unique_ptr<TKSTask> made = TKSTask::LoadProject(file);
    ASSERT_TRUE(made) << file;
    EXPECT_EQ(made->URL, "http://drop.test/docs/index.htm");
    EXPECT_EQ(made->Destination, world.SitesFolder() + "drop_docs/");
    EXPECT_EQ(made->Status, TProjectStatus::Idle) << "saved for the user to start";
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->FileName, file);
    EXPECT_EQ(App().ActiveTask()->FileName, file) << "nothing runs, so it is the active one too";
    EXPECT_TRUE(window.Actions().actTasksRun->isEnabled());
    auto* view = window.Panels().Panel(TPanel::Projects)->findChild<TFormTasks*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SelectedPath(), QString::fromStdString(file)) << "the tree shows it, selected";

    // The second drop carries text instead of URLs and the same address; with the name taken, the
    // new file is expected as drop_docs(0).kprj instead of replacing the first.
    QMimeData text;
    text.setText(QStringLiteral("http://drop.test/docs/index.htm"));
    ASSERT_TRUE(Drop(window, text));
    EXPECT_TRUE(fs::exists(CategoryFolder(world) + "drop_docs(0).kprj")) << "a second drop, a second project";
    EXPECT_EQ(answers.Remaining(), 0);
}

// The project to import sits outside the projects folder with its extension in capitals; the copy
// is expected in the category folder as Site.kprj, its URL kept.
TEST(MainWindowNewProjects, ADroppedProjectFileIsImportedAndOtherFilesIgnored)
{
    test::TempApp world;
    const std::string original = world.Path("usb/Site.KPRJ");
    {
        TKSTask task;
        task.FileName = original;
        task.URL = "http://import.test/";
        task.SaveProject();
    }
    TFormKestrow window;
    QMimeData other;
    other.setUrls({ QUrl::fromLocalFile(QString::fromStdString(world.Path("usb/notes.txt"))) });
    EXPECT_FALSE(Drop(window, other)) << "the window does not offer to take it";
    // No selected project shows the refused drag made nothing.
    EXPECT_FALSE(App().SelectedTask());

    QMimeData project;
    project.setUrls({ QUrl::fromLocalFile(QString::fromStdString(original)) });
    test::DialogAnswers answers;
    answers.Then(test::AcceptDialog); // the copy, confirmed in the project editor
    ASSERT_TRUE(Drop(window, project));
    EXPECT_EQ(answers.Remaining(), 0);
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->FileName, CategoryFolder(world) + "Site.kprj");
    EXPECT_EQ(App().SelectedTask()->URL, "http://import.test/");
}

TEST(MainWindowNewProjects, APastedAddressBecomesAProject)
{
    test::TempApp world;
    TFormKestrow window;
    // Blank clipboard text is expected to make no project, so no answer is queued for an editor.
    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    window.Actions().actPasteURL->trigger();
    EXPECT_FALSE(App().SelectedTask());

    QGuiApplication::clipboard()->setText(QStringLiteral("  paste.test/a/  "));
    test::DialogAnswers answers;
    answers.Then(test::AcceptDialog); // the new project, confirmed in the project editor
    window.Actions().actPasteURL->trigger();
    EXPECT_EQ(answers.Remaining(), 0);
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->FileName, CategoryFolder(world) + "paste_a.kprj");
    EXPECT_EQ(App().SelectedTask()->URL, "http://paste.test/a/");
}

} // namespace
} // namespace ks
