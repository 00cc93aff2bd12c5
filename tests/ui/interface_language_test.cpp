// The interface in English and in its native Chinese: the language chosen
// at start, every text of the real main window and of the dialogs it hosts
// walked for untranslated Chinese (or English where Chinese is the
// source), and a change of language reaching the open window and dialog.
// The English language file is the delivered one the build makes.
#include "engine/app/app_context.h"
#include "engine/app/template_names.h"
#include "engine/project/project.h"
#include "platform/app_folders.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/common/ui_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/delete_project_dialog.h"
#include "ui/dialogs/new_project_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/schedule_dialog.h"
#include "ui/dialogs/start_page_dialog.h"
#include "ui/main_window/interface_language.h"
#include "ui/main_window/main_bars.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/navigation_pane.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/project_editor/file_type_dialog.h"
#include "ui/save_list/url_series_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace ks {
namespace {

namespace fs = std::filesystem;

KS_TEST_WIDGET_APPLICATION("interface_language_test");

QString EnglishFile()
{
    return QString::fromStdString(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Languages/kestrow_en.qm");
}

bool HasChinese(const QString& text)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(chinese);
}

TEST(StartLanguage, FollowsTheStoredChoiceElseTheSystem)
{
    test::TempDir folder;
    const QString languages = QString::fromStdString(folder.file(""));
    const QString english = languages + QStringLiteral("kestrow_en.qm");
    fs::copy_file(EnglishFile().toStdString(), english.toStdString());
    const QString gone = languages + QStringLiteral("gone.qm");
    struct Case {
        const char* name;
        QString stored;
        QStringList system;
        QString expected;
    } cases[] = {
        { "nothing stored, an English system", {}, { QStringLiteral("en-US") }, english },
        { "nothing stored, a German system", {}, { QStringLiteral("de-DE"), QStringLiteral("zh-CN") }, english },
        { "nothing stored, a Chinese system", {}, { QStringLiteral("zh-CN") }, {} },
        { "nothing stored, a Taiwanese system", {}, { QStringLiteral("zh-Hant-TW") }, {} },
        { "nothing stored, no system language", {}, {}, english },
        { "the built-in texts chosen", QStringLiteral("Native"), { QStringLiteral("en-US") }, {} },
        { "a file chosen", english, { QStringLiteral("zh-CN") }, english },
        { "a file chosen that is gone", gone, { QStringLiteral("en-US") }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartLanguageFile(c.stored, languages, c.system), c.expected) << c.name;
    EXPECT_EQ(StartLanguageFile({}, QStringLiteral("/nonexistent"), { QStringLiteral("en-US") }), QString())
        << "without the English file, the built-in texts";
    EXPECT_EQ(LanguageNameOf(english), QStringLiteral("English"));
}

// kestrow-cli names the delivered templates in English from the engine's
// table, the desktop program from its English translation: the same names.
TEST(StartLanguage, TheTemplateNamesOfTheCommandLineAndOfTheWindowAgree)
{
    ASSERT_TRUE(UseLanguageFile(EnglishFile()));
    for (const TTemplateNamePart& part : DeliveredTemplateNameParts())
        EXPECT_EQ(TemplateNameShown(part.stored), QString::fromUtf8(part.english)) << part.stored;
    EXPECT_EQ(TemplateNameShown("整个网站  - 仅网页"), QStringLiteral("Whole site  - Web pages only"));
    EXPECT_EQ(TemplateNameShown("Mine  - 仅网页"), QStringLiteral("Mine  - Web pages only"));
    // Every delivered template's description is marked and translated.
    std::set<std::string> marked;
    for (const char* const* description = kDeliveredTemplateDescriptions; *description; ++description)
        marked.insert(*description);
    int descriptions = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Templates")) {
        QFile file(QString::fromStdString(entry.path().string()));
        if (!entry.is_regular_file() || !file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.startsWith("Description="))
                continue;
            const std::string description = line.mid(12).trimmed().toStdString();
            ++descriptions;
            EXPECT_TRUE(marked.count(description) > 0) << entry.path() << " is not in kDeliveredTemplateDescriptions";
            EXPECT_FALSE(HasChinese(TemplateDescriptionShown(description))) << entry.path();
        }
    }
    EXPECT_EQ(descriptions, static_cast<int>(marked.size()));
    ASSERT_TRUE(UseLanguageFile({}));
    EXPECT_EQ(TemplateNameShown("整个网站  - 仅网页"), QStringLiteral("整个网站  - 仅网页"));
}

// What the engine words for the window, in English.
TEST(StartLanguage, EngineTextsAreShownInTheInterfacesLanguage)
{
    ASSERT_TRUE(UseLanguageFile(EnglishFile()));
    const struct {
        const char* engine;
        const char* shown;
    } cases[] = {
        { "方案完成", "Project complete" },
        { "40% 完成", "40% complete" },
        { "不能改名: the disk is full", "Cannot rename: the disk is full" },
        { "/p/我的 site.kprj: 找不到回收站", "/p/我的 site.kprj: the trash cannot be found" },
        { "加载页: /s/a: b.htm", "Loading page: /s/a: b.htm" },
        { "HTTP/1.1 404 Not Found", "HTTP/1.1 404 Not Found" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineText(c.engine), QString::fromUtf8(c.shown)) << c.engine;
    ASSERT_TRUE(UseLanguageFile({}));
    EXPECT_EQ(EngineText("不能改名: x"), QStringLiteral("不能改名: x"));
}

// --- walking every text a window shows ---

// Every text of root and what it holds that a person reads, with where it
// was found. Typed-in values (line edits) are the user's, not ours.
class TTextWalk {
public:
    explicit TTextWalk(QStringList userData)
        : m_userData(std::move(userData))
    {
    }

    void Walk(QWidget& root)
    {
        QList<QObject*> objects = root.findChildren<QObject*>();
        objects.prepend(&root);
        for (QObject* object : objects) {
            const QString where
                = QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName();
            if (qobject_cast<QLineEdit*>(object))
                continue;
            for (const char* property : { "text", "title", "windowTitle", "toolTip", "statusTip", "placeholderText" })
                Add(where + QLatin1Char('.') + QLatin1String(property), object->property(property).toString());
            if (auto* tabs = qobject_cast<QTabWidget*>(object))
                for (int i = 0; i < tabs->count(); ++i)
                    Add(where + QStringLiteral(" tab"), tabs->tabText(i));
            if (auto* combo = qobject_cast<QComboBox*>(object))
                for (int i = 0; i < combo->count(); ++i)
                    Add(where + QStringLiteral(" item"), combo->itemText(i));
            if (auto* tree = qobject_cast<QTreeWidget*>(object))
                for (QTreeWidgetItemIterator item(tree); *item; ++item)
                    Add(where + QStringLiteral(" item"), (*item)->text(0));
            if (auto* view = qobject_cast<QAbstractItemView*>(object); view && view->model())
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    Add(where + QStringLiteral(" header"),
                        view->model()->headerData(column, Qt::Horizontal).toString());
        }
    }

    // (where, text) of every text walked.
    const std::vector<std::pair<QString, QString>>& Texts() const { return m_texts; }

private:
    void Add(const QString& where, QString text)
    {
        for (const QString& data : m_userData)
            text.remove(data);
        if (!text.trimmed().isEmpty())
            m_texts.emplace_back(where, text);
    }

    QStringList m_userData;
    std::vector<std::pair<QString, QString>> m_texts;
};

// Each text still in Chinese, named.
void ExpectNoChinese(const TTextWalk& walk, const std::string& window)
{
    for (const auto& [where, text] : walk.Texts())
        EXPECT_FALSE(HasChinese(text)) << window << ": " << where.toStdString() << ": \"" << text.toStdString() << "\"";
}

// A world with one project, in the language of file ("" for the built-in texts).
class InterfaceLanguage : public testing::Test {
protected:
    void UseLanguage(const QString& file)
    {
        ASSERT_TRUE(UseLanguageFile(file));
        task.FileName = world.ProjectsFolder() + "General/site.kprj";
        task.URL = "http://www.example.com/";
        task.Destination = world.SitesFolder() + "site/";
        task.SaveProject();
        App().LoadActiveTask(task.FileName);
    }
    void TearDown() override { UseLanguageFile({}); }

    // Folder names of the world that hold Chinese (the user's data), and the
    // language menu's entry of the built-in texts, named in itself.
    QStringList UserData() const
    {
        return { QString::fromStdString(world.ProjectsFolder()), QString::fromStdString(world.SitesFolder()),
            QStringLiteral("我的 Kestrow 方案"), QStringLiteral("我的 Kestrow 站点"), QStringLiteral("简体中文") };
    }

    // Every dialog the window hosts, each walked while it is open.
    void WalkDialogs(TFormKestrow& window, TTextWalk& walk)
    {
        const QString templateFile = QString::fromStdString(
            std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Templates/[1-]整个网站/[1]完整站点.ktpl");
        std::vector<std::pair<std::string, std::function<QDialog*()>>> dialogs {
            { "options", [&] { return new TdlgOptions(&window); } },
            { "about", [&] { return new TdlgAbout(QStringLiteral("7.0"), QString(), &window); } },
            { "schedule", [&] { return new TdlgSchedule(&window); } },
            { "delete", [&] { return new TdlgDeleteProject(&window); } },
            { "start page", [&] { return new TdlgProjectStartPage(task, &window); } },
            { "new project",
                [&] {
                    return new TdlgNewProject(QStringLiteral("http://www.example.com/"), {}, templateFile, &window);
                } },
            { "file type",
                [&] {
                    return new TdlgEditFileType(
                        QString::fromStdString(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/ftypes.ini"), &window);
                } },
            { "address series", [&] { return new TdlgCreateURLSeries(QStringLiteral("http://h/%x%.htm"), &window); } },
            { "progress", [&] { return new TdlgProgress(&window); } },
        };
        for (const auto& [name, make] : dialogs) {
            std::unique_ptr<QDialog> dialog(make());
            walk.Walk(*dialog);
        }
        // The project editor fills itself when it is shown.
        TdlgEditTask editor(&window);
        test::DialogAnswers answers;
        answers.Then([&walk](QWidget* shown) {
            walk.Walk(*shown);
            test::RejectDialog(shown);
        });
        editor.Edit(task, { TProjectEditMode::Properties, {} }, &window);
        EXPECT_EQ(answers.Remaining(), 0) << "the project editor opened";
    }

    // The window with every view of its navigation pane made.
    static void ShowEveryView(TFormKestrow& window)
    {
        window.show();
        for (TNavPage page : { TNavPage::Projects, TNavPage::Pages, TNavPage::Downloading, TNavPage::Explore,
                 TNavPage::LocalFiles, TNavPage::Projects })
            window.findChild<TNavigationPane*>()->SetPage(page);
        window.Actions().actSaveList->trigger();
        window.RefreshProjectStats();
        QCoreApplication::processEvents();
    }

    test::TempApp world;
    TKSTask task;
};

TEST_F(InterfaceLanguage, InEnglishNoWindowOrDialogShowsChinese)
{
    UseLanguage(EnglishFile());
    TFormKestrow window;
    ShowEveryView(window);
    TTextWalk walk(UserData());
    walk.Walk(window);
    // The editor's caption is the caller's; here a Chinese one on purpose.
    TTextWalk dialogs(UserData() << QStringLiteral("编辑方案"));
    WalkDialogs(window, dialogs);
    EXPECT_GT(walk.Texts().size(), 200u) << "the walk reached the window's texts";
    ExpectNoChinese(walk, "main window");
    ExpectNoChinese(dialogs, "dialogs");
}

// Under the built-in texts every command and menu reads Chinese: no English
// text stands where a Chinese one is the source.
TEST_F(InterfaceLanguage, InChineseTheCommandsAndMenusAreNative)
{
    UseLanguage({});
    TFormKestrow window;
    ShowEveryView(window);
    // Names that are the same in every language.
    const std::set<QString> sameInEveryLanguage { QStringLiteral("Google"), QStringLiteral("Zip..."),
        QStringLiteral("123..."), QStringLiteral("English"), QStringLiteral("Kestrow") };
    int checked = 0;
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString text = action->text();
        // Each language is named in itself; numbers ("150%") are no words.
        static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
        if (action->isSeparator() || (!text.contains(letters) && !HasChinese(text))
            || sameInEveryLanguage.count(text) > 0 || action->parent() == window.Bars().language)
            continue;
        ++checked;
        EXPECT_TRUE(HasChinese(text)) << action->objectName().toStdString() << ": \"" << text.toStdString() << "\"";
    }
    EXPECT_GT(checked, 100);
}

// A change of language reaches what is open at once: the menus, the
// commands, the navigation pane and an open dialog.
TEST_F(InterfaceLanguage, ChoosingALanguageRetranslatesTheOpenWindowAndDialog)
{
    UseLanguage({});
    TFormKestrow window;
    ShowEveryView(window);
    TdlgAbout about(QStringLiteral("7.0"), QString(), &window);
    about.show();
    const auto* pagesButton = window.findChild<QPushButton*>(QStringLiteral("pnlNavPages"));
    ASSERT_NE(pagesButton, nullptr);
    const auto* close = about.findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);

    struct Case {
        QString language;
        QString fileMenu;
        QString run;
        QString pagesPage;
        QString aboutTitle;
        QString aboutClose;
    } cases[] = {
        { QStringLiteral("English"), QStringLiteral("&File"), QStringLiteral("Run"), QStringLiteral("Pages"),
            QStringLiteral("About"), QStringLiteral("Close") },
        { QStringLiteral("简体中文"), QStringLiteral("文件"), QStringLiteral("运行"), QStringLiteral("页面"),
            QStringLiteral("关于"), QStringLiteral("关闭") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        QAction* entry = nullptr;
        for (QAction* language : window.Bars().language->actions())
            if (language->text() == c.language)
                entry = language;
        ASSERT_NE(entry, nullptr) << "the language menu lists it";
        entry->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.Bars().file->title(), c.fileMenu);
        EXPECT_EQ(window.Actions().actTasksRun->text(), c.run);
        EXPECT_EQ(pagesButton->text(), c.pagesPage);
        EXPECT_EQ(about.windowTitle(), c.aboutTitle);
        EXPECT_EQ(close->text(), c.aboutClose);
    }
    EXPECT_EQ(App().Language(), "Native") << "the choice is stored";
}

} // namespace
} // namespace ks
