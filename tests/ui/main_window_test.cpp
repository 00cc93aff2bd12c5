// The main window over a real engine in a private world: statistics from the
// active project, the command line's "/RUN_NOW", placement kept on close.
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "platform/settings.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_window_test");

// Writes a project file with the given page counters to the General projects folder, its site
// under Documents/sites, and returns the file's path.
std::string SaveProject(const test::TempApp& world, const std::string& name, int pagesSaved, int totalPages)
{
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
    task.URL = "http://127.0.0.1:9/";
    task.Destination = world.Documents() + "sites/" + name + "/";
    task.PagesSaved = pagesSaved;
    task.TotalPages = totalPages;
    task.SaveProject();
    return task.FileName;
}

// Matches any label in the whole window by exact text, so it does not tell which label showed the
// text.
bool ShowsLabel(const QWidget& window, const QString& text)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text)
            return true;
    return false;
}

TEST(MainWindow, TheStripShowsTheActiveProjectsCounters)
{
    test::TempApp world;
    TFormKestrow window;
    const std::string path = SaveProject(world, "site", 3, 4);
    window.RefreshProjectStats();
    // With no active project, the strip falls back to this text.
    EXPECT_TRUE(ShowsLabel(window, QStringLiteral("Kestrow 7.0"))) << "nothing to show without an active project";

    App().LoadActiveTask(path);
    window.RefreshProjectStats();
    EXPECT_TRUE(ShowsLabel(window, QStringLiteral("site")));
    EXPECT_TRUE(ShowsLabel(window, QStringLiteral("方案: ")));
    // 3 of 4 pages saved leaves 1 queued, and no bytes were stored, so the size reads 0.0 KB.
    EXPECT_TRUE(ShowsLabel(window, QStringLiteral("已下载: 3   排队: 1     (0.0 KB)")));
    const auto* statistics = window.findChild<QLabel*>(QStringLiteral("ProjectStatisticsLabel"));
    // A widget in a tool bar is shown and hidden through its action.
    auto* strip = qobject_cast<QToolBar*>(statistics->parentWidget());
    ASSERT_TRUE(strip);
    QAction* statisticsAction = nullptr;
    // Finds the action that holds the statistics label, since the label's visibility in the tool
    // bar is read through that action.
    for (QAction* action : strip->actions())
        if (strip->widgetForAction(action) == statistics)
            statisticsAction = action;
    ASSERT_TRUE(statisticsAction);
    const auto shown = [statisticsAction] { return statisticsAction->isVisible(); };
    EXPECT_TRUE(shown());

    // A page-saver project keeps no queue counters: its page saves leave
    // them at 0, so the line is not shown at all rather than saying 0.
    TKSTask saver;
    saver.FileName = world.ProjectsFolder() + "General/pages.kprj";
    saver.Destination = world.Documents() + "sites/pages/";
    saver.IsPageSaverProject = true;
    saver.SaveProject();
    // Swaps the active project to the page-saver one, with no counters set.
    App().ReloadActiveTask(saver.FileName);
    window.RefreshProjectStats();
    EXPECT_TRUE(ShowsLabel(window, QStringLiteral("页面保存方案: ")));
    EXPECT_FALSE(shown());
    App().ReloadActiveTask(path);
    window.RefreshProjectStats();
    EXPECT_TRUE(shown()) << "and back for a crawl project";
}

TEST(MainWindow, RunNowFromTheCommandLineMarksTheProjectForTheScheduler)
{
    test::TempApp world;
    TFormKestrow window;
    const std::string path = SaveProject(world, "later", 0, 0);
    const QString folder = QString::fromStdString(world.ProjectsFolder() + "General");
    // The upper-case extension is not taken as a project file, so the project's schedule stays
    // empty.
    window.OpenCommandParameters({ QStringLiteral("later.KPRJ"), QStringLiteral("/run_now") }, folder);
    EXPECT_EQ(TKSTask::LoadProject(path)->Schedule, "") << "the extension must be exactly .kprj";

    // Only the extension's case differs from the call above; the switch is matched here in mixed
    // case.
    window.OpenCommandParameters({ QStringLiteral("later.kprj"), QStringLiteral("/Run_Now") }, folder);
    const std::unique_ptr<TKSTask> marked = TKSTask::LoadProject(path);
    EXPECT_EQ(marked->Schedule, "Now");
    EXPECT_EQ(marked->Status.load(), TProjectStatus::Scheduled);
    EXPECT_TRUE(App().IsActiveProject(path));
}

TEST(MainWindow, AnAddressOrAProjectFileFromTheCommandLineBecomesAProject)
{
    test::TempApp world;
    TFormKestrow window;
    // Both are confirmed in the project editor.
    test::DialogAnswers answers;
    answers.Then(test::AcceptDialog);
    answers.Then(test::AcceptDialog);
    window.OpenCommandParameters({ QStringLiteral("HTTP://cmd.test/site/") }, QString());
    ASSERT_TRUE(App().SelectedTask());
    EXPECT_EQ(App().SelectedTask()->URL, "HTTP://cmd.test/site/") << "kept as written";

    const std::string original = SaveProject(world, "elsewhere", 0, 0);
    window.OpenCommandParameters(
        { QStringLiteral("elsewhere.kprj") }, QString::fromStdString(world.ProjectsFolder() + "General"));
    // Opening a project file imports it as a numbered copy in the same folder, leaving the
    // original's file untouched.
    EXPECT_EQ(App().SelectedTask()->FileName, world.ProjectsFolder() + "General/elsewhere(0).kprj")
        << "imported as a copy beside the original";
    EXPECT_EQ(answers.Remaining(), 0);
}

TEST(MainWindow, AMaximisedCloseKeepsTheRestoredBounds)
{
    test::TempApp world;
    {
        TFormKestrow window;
        window.setGeometry(40, 50, 700, 500);
        // This close stores the plain 700-wide bounds.
        window.close();
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings/FormKestrow"), "Width", QString()), QStringLiteral("700"));
    {
        TFormKestrow window;
        window.showMaximized();
        // A maximised close stores the flag but leaves the restored bounds from the first window,
        // 700 wide at left 40.
        window.close();
    }
    EXPECT_TRUE(ReadSetting(QStringLiteral("Settings/FormKestrow"), "Maximized", false));
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings/FormKestrow"), "Width", QString()), QStringLiteral("700"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Settings/FormKestrow"), "Left", QString()), QStringLiteral("40"));
}

// Answers the question the window asks next with button.
void AnswerNextQuestion(QMessageBox::StandardButton button, QString& asked)
{
    // Queued with zero delay, so it runs inside the modal loop that the window's close starts,
    // once the message box is up. A failed ASSERT here returns only from this lambda.
    QTimer::singleShot(0, [button, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(button)->click();
    });
}

TEST(MainWindow, ClosingWhileAProjectRunsAsksFirst)
{
    test::TempApp world;
    TFormKestrow window;
    window.show();
    const std::string path = SaveProject(world, "busy", 1, 5);
    App().LoadActiveTask(path);
    // The status is set directly, so the window sees a running project without a real run.
    App().ActiveTask()->Status = TProjectStatus::Downloading;

    QString asked;
    AnswerNextQuestion(QMessageBox::No, asked);
    // Answering No cancels the close, so close() returns false and the window stays shown.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked, QStringLiteral("一个 Kestrow 方案正在运行中。  \n你确定要终止方案和退出吗？"));
    EXPECT_TRUE(window.isVisible());

    AnswerNextQuestion(QMessageBox::Yes, asked);
    // Answering Yes closes the window and stops the active project first.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(App().ActiveTask()->Status.load(), TProjectStatus::Stopped) << "the run was stopped, not abandoned";
}

} // namespace
} // namespace ks
