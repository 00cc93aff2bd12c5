// A language chosen in the running window: the statistics strip and the
// toolbars' titles are shown again in it, and the built-in texts come back
// when they are chosen again. The language file is the delivered English
// one the build makes.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/main_window/main_bars.h"
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

KS_TEST_WIDGET_APPLICATION("main_window_language_test");

// The delivered rule files and one language file.
class DataWithEnglish {
public:
    // Copies the two rule files and the English language file from the build's data folder into a
    // private temporary folder. The Languages folder is created first because
    // std::filesystem::copy_file does not create missing parent folders, and it throws if a source
    // file is missing.
    DataWithEnglish()
    {
        for (const char* file : { "ftypes.ini", "parser.ini" })
            fs::copy_file(fs::path(KESTROW_DATA_DIR_FOR_TESTS) / file, m_dir.path() / file);
        fs::create_directories(m_dir.path() / "Languages");
        fs::copy_file(fs::path(KESTROW_DATA_DIR_FOR_TESTS) / "Languages" / "kestrow_en.qm",
            m_dir.path() / "Languages" / "kestrow_en.qm");
    }
    // Returns the temporary folder's own path, which the test passes to TempApp as its data
    // folder.
    std::string Path() const { return m_dir.file(""); }

private:
    // The folder lasts as long as this object, so the copied files stay in place for the whole
    // test.
    test::TempDir m_dir;
};

// Finds a label by object name. If there is none, it records a non-fatal failure naming the label
// and returns an empty text, so the caller's comparison fails instead of crashing.
QString LabelText(const TFormKestrow& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

// Picks the language menu entry whose caption matches exactly. If none matches, it records a
// failure and returns null, which the caller must check before triggering.
QAction* LanguageEntry(const TFormKestrow& window, const QString& caption)
{
    for (QAction* entry : window.Bars().language->actions())
        if (entry->text() == caption)
            return entry;
    ADD_FAILURE() << "no language " << caption.toStdString();
    return nullptr;
}

TEST(MainWindowLanguage, TheStatisticsStripAndTheToolbarTitlesFollowTheLanguage)
{
    // Declared before the app, so the data folder is removed only after the app that reads it is
    // gone.
    DataWithEnglish data;
    test::TempApp world(test::TempApp::Now, data.Path());
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/site.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = world.SitesFolder() + "site/";
    task.SaveProject();
    App().LoadActiveTask(task.FileName);
    TFormKestrow window;
    window.RefreshProjectStats();
    // Before any language is chosen, the window shows its built-in Chinese texts.
    ASSERT_EQ(LabelText(window, "ProjectStatusLabel"), QStringLiteral("方案: "));
    ASSERT_EQ(LabelText(window, "ProjectStatisticsLabel"), QStringLiteral("已下载: 0   排队: 0     (0.0 KB)"));

    struct Case {
        QString language;
        QString status;
        QString statistics;
        QString downloadBar;
    } cases[] = {
        { QStringLiteral("English"), QStringLiteral("Project: "),
            QStringLiteral("Downloaded: 0   Queued: 0     (0.0 KB)"), QStringLiteral("Download") },
        { QStringLiteral("简体中文"), QStringLiteral("方案: "), QStringLiteral("已下载: 0   排队: 0     (0.0 KB)"),
            QStringLiteral("下载") },
    };
    // The order matters: English is chosen first, then the built-in language, so the second case
    // proves the built-in texts come back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        QAction* entry = LanguageEntry(window, c.language);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QCoreApplication::processEvents(); // the change of language reaches the window
        EXPECT_EQ(LabelText(window, "ProjectStatusLabel"), c.status);
        EXPECT_EQ(LabelText(window, "ProjectStatisticsLabel"), c.statistics);
        // The hint must start with the status word without its trailing colon and space, e.g.
        // "Project: " (9 characters) gives "Project" and "方案: " gives "方案".
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("ProjectNameLabel"))
                        ->toolTip()
                        .startsWith(c.status.left(c.status.size() - 2)))
            << "the name's hint too";
        EXPECT_EQ(window.Bars().download->windowTitle(), c.downloadBar);
    }
}

} // namespace
} // namespace ks
