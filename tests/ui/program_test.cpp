// The real program end to end, on Qt's offscreen platform: a second
// `kestrow PROJECT.kprj /RUN_NOW` hands over and ends, and the first runs the
// project to completion through its scheduler.
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "platform/app_folders.h"
#include "tests/support/cli_process.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

// A core application only: the program under test runs in child processes, not in this one.
KS_TEST_CORE_APPLICATION("program_test");

// Found from this test's own executable path: one folder up, then "ui/kestrow", normalised so ".."
// is folded away.
QString Program()
{
    return QString::fromStdString(
        (std::filesystem::path(ExecutablePath()).parent_path() / ".." / "ui" / "kestrow").lexically_normal().string());
}

TEST(Program, ASecondInstanceHandsARunNowProjectToTheFirst)
{
    test::TempApp world;
    test::UseUnpacedCliSettings();
    // Turned off before the project is saved.
    App().Settings().showSummaryOnCompletion.Set(false); // no browser engine in this test
    test::TestHttpServer server;
    server.Serve("/gui/index.htm", { .body = "<html><title>G</title><a href=\"b.htm\">b</a></html>" });
    server.Serve("/gui/b.htm", { .body = "<html><title>B</title>b</html>" });

    // The project is saved where the second process will find it by its bare name.
    const std::string path = world.ProjectsFolder() + "General/gui.kprj";
    {
        // In its own block so the task is saved and gone before either process starts.
        TKSTask task;
        task.FileName = path;
        task.URL = server.Url("/gui/index.htm");
        task.Destination = world.Documents() + "sites/gui/";
        task.Template.PageLocation = kLocationCurrentSite;
        task.Template.Depth = kDepthAllLevels;
        task.SaveProject();
    }

    // Owner-only, as a runtime folder must be; both processes share it through XDG_RUNTIME_DIR.
    std::filesystem::create_directories(world.Home() + "runtime");
    std::filesystem::permissions(world.Home() + "runtime", std::filesystem::perms::owner_all);
    // The children inherit this process's environment plus the offscreen platform and the world's
    // runtime and data folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(world.Home() + "runtime"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(world.Home() + "share"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(Program(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The instance file appearing in the runtime folder is taken as the first program being ready,
    // so the second finds it already running.
    ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(world.Home() + "runtime/kestrow-instance"); }))
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    // The working folder lets the relative "gui.kprj" resolve.
    second.setWorkingDirectory(QString::fromStdString(world.ProjectsFolder() + "General"));
    second.start(Program(), { QStringLiteral("gui.kprj"), QStringLiteral("/RUN_NOW") });
    // The second must end on its own with code 0 after handing the project over.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    // Reloads the project from disk on every poll, since only the first process updates it.
    const auto complete = [&] {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
        return task && task->Status == TProjectStatus::ProjectComplete;
    };
    EXPECT_TRUE(test::WaitFor(complete)) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::exists(world.Documents() + "sites/gui/"));
    // The start page's link was followed: the program parses with its rules.
    EXPECT_EQ(TKSTask::LoadProject(path)->PagesSaved, 2);

    // The first process stays up after the run, so it is ended here.
    first.terminate();
    first.waitForFinished(10000);
}

} // namespace
} // namespace ks
