// The project editor's rules and pages: what typed names and folders are
// cleaned to, which start links pass, what the summary shows (escaped), the
// three-state file-type tree, the filter lists, and templates that go out
// to a file and come back with the same rules. Over a real application
// context in a private world with its own copy of the delivered data.
#include "ui/project_editor/edit_task_dialog.h"

#include "content/file_types.h"
#include "content/template.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/common/editor_rules.h"
#include "ui/common/name_cleaning.h"
#include "ui/project_editor/file_type_dialog.h"
#include "ui/project_editor/file_types_page.h"
#include "ui/project_editor/filter_page.h"
#include "ui/project_editor/links_page.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_editor/summary_html.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("project_editor_test");

namespace fs = std::filesystem;

// Turns the app context's std::string paths into QString so they can be compared with widget text;
// fromStdString reads the bytes as UTF-8, so non-ASCII folder names compare correctly.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A world whose data folder is a private copy, so templates and file types
// may be written.
class EditorWorld {
public:
    // Members are built in declaration order, not in initializer-list order: m_dir must exist
    // before PrepareData asks it for a path, and m_data must be filled before m_app receives it.
    // Reordering the three fields would hand TempApp an empty string or use an unbuilt TempDir.
    EditorWorld()
        : m_data(PrepareData())
        , m_app(test::TempApp::Now, m_data)
    {
    }

    test::TempApp& app() { return m_app; }
    // Relies on m_data ending in "/", which PrepareData guarantees.
    std::string TemplatesFolder() const { return m_data + "Templates/"; }

private:
    // Copies the whole shared test data tree into "data" under the private temporary folder and
    // returns that path with a trailing slash. fs::copy without an error_code throws on failure,
    // so a failed copy stops the test during construction and the shared copy is never written to.
    std::string PrepareData()
    {
        const std::string data = m_dir.file("data") + "/";
        fs::copy(KESTROW_DATA_DIR_FOR_TESTS, data, fs::copy_options::recursive);
        return data;
    }

    // The temporary folder comes first; the two fields below depend on it during construction.
    test::TempDir m_dir;
    std::string m_data;
    test::TempApp m_app;
};

// A new, empty project as the projects view gives it to the editor.
void PrepareNewTask(TKSTask& task)
{
    // The file name has an empty stem in the General category, and the destination is the bare
    // websites folder with no project subfolder yet; the first editor test expects exactly that
    // folder as the destination text before any name exists.
    task.FileName = App().ProjectsFolder() + "General/.kprj";
    task.Destination = App().MyWebsitesFolder();
}

TEST(ProjectEditorRules, NamesAndFoldersAreCleaned)
{
    // Each row holds the typed text, then what CleanFileName makes of it, then what
    // CleanFolderName makes of it. For "/home//ann/x" the file name drops every slash, giving
    // "homeannx", while the folder keeps the slashes but merges the doubled one into
    // "/home/ann/x". For "a::b" the file name drops both colons and the folder keeps one. Chinese
    // text and spaces pass through both unchanged.
    const std::vector<std::tuple<QString, QString, QString>> cases {
        // typed, as a file name, as a folder
        { QStringLiteral("site"), QStringLiteral("site"), QStringLiteral("site") },
        { QStringLiteral("a::b"), QStringLiteral("ab"), QStringLiteral("a:b") },
        { QStringLiteral("a*b?c\"d<e>f|g"), QStringLiteral("abcdefg"), QStringLiteral("abcdefg") },
        { QStringLiteral("/home//ann/x"), QStringLiteral("homeannx"), QStringLiteral("/home/ann/x") },
        { QStringLiteral("C:\\\\abc"), QStringLiteral("Cabc"), QStringLiteral("C:\\abc") },
        { QStringLiteral("我的 方案"), QStringLiteral("我的 方案"), QStringLiteral("我的 方案") },
    };
    for (const auto& [typed, fileName, folder] : cases) {
        EXPECT_EQ(CleanFileName(typed), fileName) << typed.toStdString();
        EXPECT_EQ(CleanFolderName(typed), folder) << typed.toStdString();
    }
    // The three per-character checks differ. A slash is refused in file names but allowed in
    // categories, which nest, and in folders. '*' is refused in categories and '|' in folders.
    EXPECT_TRUE(IsRefusedFileNameChar(u'/'));
    EXPECT_FALSE(IsRefusedCategoryChar(u'/')) << "categories nest";
    EXPECT_TRUE(IsRefusedCategoryChar(u'*'));
    EXPECT_FALSE(IsRefusedFolderChar(u'/'));
    EXPECT_TRUE(IsRefusedFolderChar(u'|'));
}

TEST(ProjectEditorRules, StartLinksAreCheckedAndNormalised)
{
    // ok says whether the text was accepted, lines holds the normalised addresses when it was, and
    // message holds the error text. On success message is empty, and on failure lines is empty.
    struct Case {
        QString text;
        bool ok;
        QStringList lines;
        QString message;
    };
    const std::vector<Case> cases {
        { QStringLiteral("host.test/a"), true, { QStringLiteral("http://host.test/a") }, {} },
        { QStringLiteral("https://host.test/"), true, { QStringLiteral("https://host.test/") }, {} },
        { QStringLiteral("ftp://host.test/"), false, {}, QString::fromUtf8(kBadAddressText) },
        { QStringLiteral("file:///etc/passwd"), false, {}, QString::fromUtf8(kBadAddressText) },
        { QString(), false, {}, QString::fromUtf8(kNeedAddressText) },
        { QStringLiteral("  \n \n"), false, {}, QString::fromUtf8(kNeedAddressText) },
        { QStringLiteral("a.test/x\n\n  https://b.test/y  \n"), true,
            { QStringLiteral("http://a.test/x"), QStringLiteral("https://b.test/y") }, {} },
        { QStringLiteral("http://a.test/\nftp://b.test/"), false, {},
            QString::fromUtf8(kBadAddressText) + QStringLiteral(":\nftp://b.test/") },
    };
    for (const Case& c : cases) {
        const TStartLinksCheck check = CheckStartLinks(c.text);
        EXPECT_EQ(check.ok, c.ok) << c.text.toStdString();
        EXPECT_EQ(check.lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(check.message, c.message) << c.text.toStdString();
    }
}

TEST(ProjectEditorRules, TypedAddressesAndFolders)
{
    const std::vector<std::pair<QString, QString>> typed {
        { QStringLiteral("host/a"), QStringLiteral("http://host/a") },
        { QStringLiteral("abcd"), QStringLiteral("abcd") },
        { QStringLiteral("http"), QStringLiteral("http") },
        { QStringLiteral("HTTPS://h/"), QStringLiteral("HTTPS://h/") },
        { QStringLiteral("www.x.cn"), QStringLiteral("http://www.x.cn") },
        { QStringLiteral("ftp://files.test/"), QStringLiteral("ftp://files.test/") },
        // Another scheme while its "://" is still being typed.
        { QStringLiteral("gopher:"), QStringLiteral("gopher:") },
        { QStringLiteral("ftp:/"), QStringLiteral("ftp:/") },
        { QStringLiteral("host.test:8080/a"), QStringLiteral("http://host.test:8080/a") },
        // A longer scheme name got "http://" before its colon came.
        { QStringLiteral("http://gopher://old.test/"), QStringLiteral("gopher://old.test/") },
        { QStringLiteral("HTTP://mailto:/"), QStringLiteral("HTTP://mailto:/") },
        { QStringLiteral("http://host.test:8080/"), QStringLiteral("http://host.test:8080/") },
    };
    for (const auto& [line, address] : typed)
        EXPECT_EQ(TypedAddress(line), address) << line.toStdString();

    // Only text that starts with "/" and has something after it counts as a full folder. Relative
    // paths, the bare root and empty text do not.
    const std::vector<std::pair<QString, bool>> folders {
        { QStringLiteral("abc"), false },
        { QStringLiteral("abc/def"), false },
        { QStringLiteral("/"), false },
        { QString(), false },
        { QStringLiteral("/abc"), true },
        { QStringLiteral("/home/ann/我的站点/"), true },
    };
    for (const auto& [folder, full] : folders)
        EXPECT_EQ(HasFolderPart(folder), full) << folder.toStdString();
    // Appending the slash is idempotent: a path that already ends in "/" comes back unchanged.
    EXPECT_EQ(WithTrailingSlash(QStringLiteral("/abc")), QStringLiteral("/abc/"));
    EXPECT_EQ(WithTrailingSlash(QStringLiteral("/abc/")), QStringLiteral("/abc/"));
    // ProjectFilePath joins root, category and name, then adds ".kprj".
    EXPECT_EQ(ProjectFilePath(QStringLiteral("/p/"), QStringLiteral("General"), QStringLiteral("site")),
        QStringLiteral("/p/General/site.kprj"));
    // A folder typed untidily names the same file, never a second path to it.
    for (const char* typed : { "./General", "General/.", "General/", "./General/./", ".\\General" })
        EXPECT_EQ(ProjectFilePath(QStringLiteral("/p/"), QString::fromUtf8(typed), QStringLiteral("site")),
            QStringLiteral("/p/General/site.kprj"))
            << typed;
    // An empty or "." category places the project file directly in the root, with no empty path
    // segment.
    for (const char* root : { "", ".", "./" })
        EXPECT_EQ(ProjectFilePath(QStringLiteral("/p/"), QString::fromUtf8(root), QStringLiteral("site")),
            QStringLiteral("/p/site.kprj"))
            << root;
    // CategoryOfProjectFile undoes ProjectFilePath: it strips the root and the file name, and
    // "/A/B/site.kprj" under "/p/" gives "A/B". A file outside the root gives an empty category.
    EXPECT_EQ(CategoryOfProjectFile(QStringLiteral("/p/"), QStringLiteral("/p/A/B/site.kprj")), QStringLiteral("A/B"));
    EXPECT_EQ(CategoryOfProjectFile(QStringLiteral("/p/"), QStringLiteral("/q/site.kprj")), QString());
    // ".." counts only as a whole segment, with either kind of slash, so "a..b" is an ordinary
    // name. Paths starting with either slash are also refused.
    for (const char* inside : { "General", "", "Work/Archive", "a..b" })
        EXPECT_TRUE(IsCategoryInsideRoot(QString::fromUtf8(inside))) << inside;
    for (const char* outside : { "..", "../elsewhere", "Work/../../x", "..\\x", "/etc", "\\etc" })
        EXPECT_FALSE(IsCategoryInsideRoot(QString::fromUtf8(outside))) << outside;
}

TEST(ProjectEditorSummary, EveryValueIsEscaped)
{
    // Every field that reaches the page is given markup, quotes or '&', so each value's escaping
    // is checked on its own.
    TEditorSummary s;
    s.name = QStringLiteral("site");
    s.folder = QStringLiteral("General");
    s.startLinks = { QStringLiteral("http://h.test/?q=<script>alert(1)</script>"),
        QStringLiteral("http://h.test/\"onmouseover='x'") };
    s.destination = QStringLiteral("/sites/<b>/");
    s.templateName = QStringLiteral("<i>t</i>");
    s.include = { QStringLiteral("[AL]<img src=x onerror=alert(1)>") };
    s.exclude = { QStringLiteral("[PL]a&b") };
    s.schedule = TScheduleChoice::At;
    s.nextRun = QStringLiteral("12/14/2026 10:00:00");
    s.scheduleText = QStringLiteral("Daily at <10>");
    const QString html = SummaryHtml(s);

    // None of the raw tags from the values may survive into the page.
    EXPECT_FALSE(html.contains(QStringLiteral("<script"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<img src=x")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>/")));
    // Start links are escaped one by one and each is followed by a <br> line break.
    EXPECT_TRUE(html.contains(QStringLiteral("http://h.test/?q=&lt;script&gt;alert(1)&lt;/script&gt;<br>")));
    // Both kinds of quote are escaped, so a value cannot end an attribute early.
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;onmouseover=&#39;x&#39;")));
    EXPECT_TRUE(html.contains(QStringLiteral("[PL]a&amp;b")));
    // With TScheduleChoice::At, the next run time and the escaped schedule text appear on two
    // lines separated by <br>.
    EXPECT_TRUE(html.contains(QStringLiteral("在: 12/14/2026 10:00:00<br>然后 Daily at &lt;10&gt;")));
    // An empty fileTypes list shows the all-types word in the file-type row.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td><b>文件类型: </b></td><td>全部</td></tr>")));
    // The page has a fixed frame: it starts with <br>, CRLF and <head>, and ends with the table
    // and body close joined by CRLF.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<br>\r\n<head>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n</body>")));
    // A spacer image 170 wide and 0 high sits before the project-name label.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td><img src=\"\" width=\"170\" height=\"0\"><br><b>方案名:")));

    s.fileTypes = { QStringLiteral(".gif"), QStringLiteral(".jpg") };
    s.schedule = TScheduleChoice::None;
    const QString other = SummaryHtml(s);
    // The replace turns the expected text into "<td>gif\r\n jpg</td>": extensions are shown
    // without their dots and joined by CRLF and a space.
    EXPECT_TRUE(other.contains(
        QStringLiteral("<td> gif\r\n jpg</td>").trimmed().replace(QStringLiteral("<td> "), QStringLiteral("<td>"))));
    // With TScheduleChoice::None, the schedule row shows the not-scheduled text instead of a run
    // time.
    EXPECT_TRUE(other.contains(QStringLiteral("不计划这个任务")));
}

TEST(ProjectEditor, TypingAnAddressNamesTheProjectUntilANameIsTyped)
{
    // The world stays alive for the whole test, so the App() paths used below point into its
    // private copy.
    EditorWorld world;
    TKSTask task;
    PrepareNewTask(task);
    TdlgEditTask dialog;
    dialog.Load(task, { TProjectEditMode::NewProject, {} });
    // FirstShow comes before the size checks, and both the shown size and the minimum hint must
    // fit in 1024 by 768.
    dialog.FirstShow();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("创建一个新方案"));
    EXPECT_LE(dialog.width(), 1024);
    EXPECT_LE(dialog.height(), 768);
    EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
    EXPECT_LE(dialog.minimumSizeHint().height(), 768);
    EXPECT_EQ(dialog.Project().destination->text(), Q(App().MyWebsitesFolder())) << "no name yet";
    EXPECT_EQ(dialog.TitleText(), QString::fromUtf8(TdlgEditTask::kTitleText));
    TProjectPage& page = dialog.Project();
    // OK stays disabled until a start link is accepted.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->isEnabled()) << "no start link yet";

    // Setting the text runs the same normalisation as typing. From "host.test/a/" the editor fills
    // in the name "host_a" and the destination websites folder plus "host_a/".
    page.startLinks->setPlainText(QStringLiteral("host.test/a/"));
    EXPECT_EQ(page.startLinks->toPlainText(), QStringLiteral("http://host.test/a/"));
    EXPECT_EQ(page.name->text(), QStringLiteral("host_a"));
    EXPECT_EQ(page.destination->text(), Q(App().MyWebsitesFolder()) + QStringLiteral("host_a/"));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->isEnabled());

    page.name->setFocus();
    // keyClicks sends real key events: '*' is refused as a file-name character and dropped, and
    // 'x' is appended to the name.
    QTest::keyClicks(page.name, QStringLiteral("*x"));
    EXPECT_EQ(page.name->text(), QStringLiteral("host_ax")) << "the refused key is dropped";
    // Once the user has typed into the name, a new start link no longer replaces it.
    page.startLinks->setPlainText(QStringLiteral("http://other.test/"));
    EXPECT_EQ(page.name->text(), QStringLiteral("host_ax")) << "a typed name stays";
}

TEST(ProjectEditor, TheEditModesKeepTheName)
{
    EditorWorld world;
    TKSTask task;
    // The name "kept" comes from the file's stem and the category "General" from its folder under
    // the projects root.
    task.FileName = App().ProjectsFolder() + "General/kept.kprj";
    task.URL = "http://kept.test/";
    task.Destination = App().MyWebsitesFolder() + "kept/";
    TdlgEditTask dialog;
    // In AddAddresses mode the extra addresses are appended after the task's URL, one per line,
    // and the name becomes read-only.
    dialog.Load(task, { TProjectEditMode::AddAddresses, { QStringLiteral("http://kept.test/more/") } });
    dialog.FirstShow();
    EXPECT_TRUE(dialog.IsEditMode());
    EXPECT_TRUE(dialog.Project().name->isReadOnly());
    EXPECT_EQ(dialog.Project().name->text(), QStringLiteral("kept"));
    EXPECT_EQ(dialog.Project().startLinks->toPlainText(), QStringLiteral("http://kept.test/\nhttp://kept.test/more/"))
        << "the addresses to add are appended";
    EXPECT_EQ(dialog.Project().category->currentText(), QStringLiteral("General"));
}

TEST(ProjectEditor, PagesChangeTheTitleAndTheTemplateBar)
{
    EditorWorld world;
    TKSTask task;
    PrepareNewTask(task);
    TdlgEditTask dialog;
    dialog.Load(task, { TProjectEditMode::NewProject, {} });
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("tvPages"));
    // The page tree has two top-level entries, and the second is the summary.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("汇总"));
    // The template bar is the combo's parent widget. It shows on the rule pages (file types,
    // include, notes) and is hidden on the schedule and project pages. Every page title begins
    // with a space.
    auto* bar = dialog.TemplateCombo()->parentWidget();
    const std::vector<std::tuple<TdlgEditTask::TPage, QString, bool>> pages {
        { TdlgEditTask::FileTypesPage, QStringLiteral(" 文件类型"), true },
        { TdlgEditTask::IncludePage, QStringLiteral(" 下载方法 - 包含过滤器"), true },
        { TdlgEditTask::NotesPage, QStringLiteral(" 下载方法 - 便笺"), true },
        { TdlgEditTask::SchedulePage, QStringLiteral(" 计划"), false },
        { TdlgEditTask::ProjectPage, QStringLiteral(" 方案"), false },
    };
    for (const auto& [page, title, withBar] : pages) {
        dialog.ShowPage(page);
        EXPECT_EQ(dialog.CurrentPage(), page);
        EXPECT_EQ(dialog.TitleText(), title);
        EXPECT_EQ(!bar->isHidden(), withBar) << title.toStdString();
    }
}

TEST(ProjectEditorFileTypes, TheTreeHasThreeStates)
{
    EditorWorld world;
    TFileTypesPage page;
    // Only some Images extensions are given, and ".JPG" is given in upper case, so the group
    // starts partially checked. CheckedExtensions later reports ".jpg" in lower case.
    page.ShowFileTypes({ QStringLiteral(".gif"), QStringLiteral(".JPG") });
    QTreeWidget* tree = page.Tree();
    const QList<QTreeWidgetItem*> images = tree->findItems(QStringLiteral("Images"), Qt::MatchExactly);
    ASSERT_EQ(images.size(), 1);
    QTreeWidgetItem* group = images.front();
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(group->child(2)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(page.AllTypes());
    EXPECT_TRUE(tree->isEnabled());

    // Clicking a group cycles from partial to unchecked, then from unchecked to fully checked. A
    // mixed group is never filled by a single click.
    page.ClickNode(group);
    EXPECT_EQ(group->checkState(0), Qt::Unchecked) << "a mixed group is cleared by a click";
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
    page.ClickNode(group);
    EXPECT_EQ(group->checkState(0), Qt::Checked);
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_EQ(group->child(i)->checkState(0), Qt::Checked);
    // Clicking one child updates its group: unchecking it makes the group partial and the
    // extension leaves the list; checking it again makes the group full.
    page.ClickNode(group->child(1));
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    EXPECT_FALSE(page.CheckedExtensions().contains(QStringLiteral(".jpg")));
    EXPECT_TRUE(page.CheckedExtensions().contains(QStringLiteral(".png")));
    page.ClickNode(group->child(1));
    EXPECT_EQ(group->checkState(0), Qt::Checked);

    // A group without extensions has no check box.
    ASSERT_TRUE(SaveFileTypeGroup(App().FileTypesPath(), "Empty", ""));
    App().ReloadFileTypes();
    page.ShowFileTypes({ QStringLiteral(".gif") });
    const QList<QTreeWidgetItem*> empty = tree->findItems(QStringLiteral("Empty"), Qt::MatchExactly);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_FALSE(empty.front()->data(0, Qt::CheckStateRole).isValid());

    // An empty list means all types: the tree is disabled and CheckedExtensions is empty rather
    // than listing every extension.
    page.ShowFileTypes({});
    EXPECT_TRUE(page.AllTypes());
    EXPECT_FALSE(tree->isEnabled()) << "全部: the tree is not used";
    EXPECT_TRUE(page.CheckedExtensions().isEmpty());
}

TEST(ProjectEditorFileTypes, GroupsAreAddedEditedAndDeletedInTheUsersFile)
{
    EditorWorld world;
    TFileTypesPage page;
    page.ShowFileTypes({ QStringLiteral(".gif") });
    // The delete button follows the current item, and both the HTML group and the .gif extension
    // are protected from deletion.
    auto* remove = page.findChild<QPushButton*>(QStringLiteral("btnDeleteType"));
    QTreeWidget* tree = page.Tree();
    tree->setCurrentItem(tree->findItems(QStringLiteral("HTML"), Qt::MatchExactly).front());
    EXPECT_FALSE(remove->isEnabled()) << "HTML is protected";
    tree->setCurrentItem(tree->findItems(QStringLiteral("Images"), Qt::MatchExactly).front()->child(0));
    EXPECT_FALSE(remove->isEnabled()) << ".gif is protected";

    // Each Then queues a handler for the next window that opens. NewFileType opens the type
    // dialog, which is filled with ".mpg;.mp" and confirmed, giving two children.
    test::DialogAnswers answers;
    answers.Then([](QWidget* window) {
        window->findChild<QLineEdit*>(QStringLiteral("edtFileType"))->setText(QStringLiteral("Movies"));
        window->findChild<QLineEdit*>(QStringLiteral("edtExtensions"))->setText(QStringLiteral(".mpg;.mp"));
        window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    page.NewFileType();
    const QList<QTreeWidgetItem*> movies = tree->findItems(QStringLiteral("Movies"), Qt::MatchExactly);
    ASSERT_EQ(movies.size(), 1);
    ASSERT_EQ(movies.front()->childCount(), 2);
    EXPECT_EQ(page.CheckedExtensions(), QStringList { QStringLiteral(".gif") }) << "the checks are kept";

    tree->setCurrentItem(movies.front()->child(1));
    EXPECT_TRUE(remove->isEnabled());
    // AnswerBox answers the confirmation with Yes and records its text in asked.
    QString asked;
    answers.Then(test::AnswerBox(QMessageBox::Yes, &asked));
    page.DeleteSelected();
    EXPECT_EQ(asked, QStringLiteral("你确定要删除 .mp file type?"));
    const TFileTypeLists lists = App().FileTypeLists();
    const auto at = std::find(lists.FileTypeNames.begin(), lists.FileTypeNames.end(), "Movies");
    ASSERT_NE(at, lists.FileTypeNames.end());
    // After .mp is deleted, the saved list is ".mpg;": each remaining extension keeps its own
    // trailing semicolon.
    EXPECT_EQ(lists.FileTypeExtensions[static_cast<std::size_t>(at - lists.FileTypeNames.begin())], ".mpg;");

    tree->setCurrentItem(tree->findItems(QStringLiteral("Movies"), Qt::MatchExactly).front());
    answers.Then(test::AnswerBox(QMessageBox::Yes, &asked));
    page.DeleteSelected();
    EXPECT_EQ(asked, QStringLiteral("你确定要删除 Movies file type group?"));
    EXPECT_TRUE(tree->findItems(QStringLiteral("Movies"), Qt::MatchExactly).isEmpty());
    // Remaining() of 0 shows that every queued answer was used, so exactly the expected dialogs
    // opened.
    EXPECT_EQ(answers.Remaining(), 0);
}

TEST(ProjectEditorFilters, EntriesAreAddedReplacedAndRemoved)
{
    // Entries are stored as the chosen tag followed by the edit text.
    TFilterPage page(TFilterPage::Include);
    page.Edit()->setText(QStringLiteral("news"));
    page.ChooseTag(QStringLiteral("[LT]"));
    page.Add();
    page.Add();
    // Adding the same tag and text again does not create a second entry.
    EXPECT_EQ(page.Entries(), QStringList { QStringLiteral("[LT]news") }) << "no entry twice";
    page.ChooseTag(QStringLiteral("[AL]"));
    page.Edit()->setText(QStringLiteral("img?"));
    page.Add();
    // Selecting a row loads its text, without the tag, back into the edit and checks that tag's
    // radio button.
    page.List()->setCurrentRow(0);
    EXPECT_EQ(page.Edit()->text(), QStringLiteral("news"));
    EXPECT_TRUE(page.findChild<QRadioButton*>(QStringLiteral("rbTagLT"))->isChecked());
    page.ChooseTag(QStringLiteral("[PL]"));
    // Replace overwrites the selected entry with the current tag and text and keeps its position.
    page.Replace();
    EXPECT_EQ(page.Entries(), (QStringList { QStringLiteral("[PL]news"), QStringLiteral("[AL]img?") }));
    page.List()->selectAll();
    page.Remove();
    EXPECT_TRUE(page.Entries().isEmpty());

    TFilterPage exclude(TFilterPage::Exclude);
    // The link-text tag exists only on the include page.
    EXPECT_EQ(exclude.findChild<QRadioButton*>(QStringLiteral("rbTagLT")), nullptr) << "link text: include only";
}

// The editor's rules, as one table row sets them.
struct RuleCase {
    // -1, 0 and a positive depth are all covered by the cases below.
    std::int32_t depth;
    std::uint8_t pageLocation;
    std::uint8_t resourceLocation;
    QStringList fileTypes;
    QStringList include;
    QStringList exclude;
};

void SetRules(TdlgEditTask& dialog, const RuleCase& c)
{
    TKSTemplate rules;
    rules.TemplateFile = "/nowhere.ktpl";
    rules.Depth = c.depth;
    rules.PageLocation = c.pageLocation;
    rules.ResourceLocation = c.resourceLocation;
    for (const QString& s : c.fileTypes)
        rules.FileTypes.push_back(s.toStdString());
    // Each page is set directly, as a user would set it, so the saved template has to capture what
    // the pages hold.
    dialog.FileTypes().ShowFileTypes(c.fileTypes);
    dialog.Links().SetRules(c.depth, c.pageLocation, c.resourceLocation);
    dialog.Include().SetEntries(c.include);
    dialog.Exclude().SetEntries(c.exclude);
}

TEST(ProjectEditorTemplates, ATemplateSavedAndChosenAgainHasTheSameRules)
{
    EditorWorld world;
    // The third case's include text has quotes and a comma, so the template file must keep such
    // text intact through a save and a load.
    const std::vector<RuleCase> cases {
        { -1, 0, 1, {}, {}, {} },
        { 0, 2, 2, { QStringLiteral(".gif"), QStringLiteral(".mp3") }, { QStringLiteral("[LT]news") }, {} },
        { 7, 1, 0, { QStringLiteral(".png") }, { QStringLiteral("[AL]say \"hi\", then") },
            { QStringLiteral("[PL]logout"), QStringLiteral("[ML]/ads/") } },
    };
    int number = 0;
    for (const RuleCase& c : cases) {
        // Names are numbered and in Chinese, so each save makes a new file with a non-ASCII name
        // in the private templates folder.
        const QString name = QStringLiteral("我的模板 %1").arg(++number);
        const QString path = Q(world.TemplatesFolder()) + name + QStringLiteral(".ktpl");
        TKSTask task;
        PrepareNewTask(task);
        {
            // The inner block ends this dialog before the file is read back, so the second dialog
            // starts fresh and must list the template from disk.
            TdlgEditTask dialog;
            dialog.Load(task, { TProjectEditMode::NewProject, {} });
            SetRules(dialog, c);
            ASSERT_TRUE(dialog.SaveTemplateAs(path));
            EXPECT_EQ(dialog.TemplateCombo()->currentText(), name) << "listed and chosen at once";
        }
        // The file is read directly, apart from any dialog. Its template name is expected to match
        // the file name without ".ktpl".
        TKSTemplate saved;
        saved.TemplateFile = path.toStdString();
        saved.LoadTemplate();
        EXPECT_EQ(Q(saved.TemplateName), name);
        EXPECT_EQ(saved.Depth, c.depth);
        EXPECT_EQ(saved.IncludeFilters.size(), static_cast<std::size_t>(c.include.size()));

        TdlgEditTask again;
        again.Load(task, { TProjectEditMode::NewProject, {} });
        const int index = again.TemplateCombo()->findText(name);
        // findText returns -1 when the name is missing, and the test requires an index above 0.
        ASSERT_GT(index, 0) << name.toStdString();
        again.TemplateCombo()->setCurrentIndex(index);
        // Choosing is called explicitly after setting the index, so the template's rules are
        // applied to every page.
        again.ChooseTemplate(index);
        EXPECT_EQ(again.Links().Depth(), c.depth) << name.toStdString();
        EXPECT_EQ(again.Links().PageLocation(), c.pageLocation);
        EXPECT_EQ(again.Links().ResourceLocation(), c.resourceLocation);
        EXPECT_EQ(again.FileTypes().CheckedExtensions(), c.fileTypes);
        EXPECT_EQ(again.Include().Entries(), c.include);
        EXPECT_EQ(again.Exclude().Entries(), c.exclude);

        // A rule changed: the rules are no longer the template's.
        again.findChild<QRadioButton*>(QStringLiteral("rbPageLocation2"))->click();
        again.findChild<QRadioButton*>(QStringLiteral("rbPageLocation1"))->click();
        EXPECT_EQ(again.TemplateCombo()->currentText(), QString());
    }
}

TEST(ProjectEditorTemplates, AChosenTemplateCanBeDeleted)
{
    EditorWorld world;
    TKSTask task;
    PrepareNewTask(task);
    TdlgEditTask dialog;
    dialog.Load(task, { TProjectEditMode::NewProject, {} });
    // The template's name, "gone", comes from the file name.
    const QString path = Q(world.TemplatesFolder()) + QStringLiteral("gone.ktpl");
    ASSERT_TRUE(dialog.SaveTemplateAs(path));
    test::DialogAnswers answers;
    // The delete confirmation is answered Yes. The file must then be gone from disk and its name
    // gone from the combo.
    answers.Then(test::AnswerBox(QMessageBox::Yes));
    dialog.DeleteChosenTemplate();
    EXPECT_FALSE(fs::exists(path.toStdString()));
    EXPECT_EQ(dialog.TemplateCombo()->findText(QStringLiteral("gone")), -1);
}

} // namespace
} // namespace ks
