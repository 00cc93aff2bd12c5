// The scheduler thread with a recording host: which project it starts, when
// it finishes a run, what it counts meanwhile.
#include "engine/core/download_complete.h"
#include "engine/run/scheduler.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/project/project.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ks {
namespace {

using namespace std::chrono_literals;

KS_TEST_CORE_APPLICATION("scheduler_test");

using test::WaitFor;

// Starts by marking the active project downloading; stops as the engine
// would, leaving 7 alone.
class RecordingHost : public TRunHost {
public:
    void StartActiveProject() override
    {
        if (failStart)
            throw TFileError("cannot write the project");
        started.push_back(App().ActiveTask()->FileName);
        App().ActiveTask()->Status = TProjectStatus::Downloading;
    }
    void StopActiveProject(bool showSummary) override
    {
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        stops.push_back(showSummary);
        if (task->Status != TProjectStatus::ProjectComplete)
            task->Status = TProjectStatus::Stopped;
        task->Schedule.clear();
        task->SaveProject();
        App().TrackActiveProject(*task);
    }

    std::vector<std::string> started;
    std::vector<bool> stops;
    bool failStart = false;
};

class Scheduler : public testing::Test {
protected:
    std::string MakeDueProject(const std::string& name)
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
        project.URL = "http://127.0.0.1/" + name + "/";
        project.Destination = world.Path(name) + "/";
        project.ScheduleNow();
        App().TrackActiveProject(project);
        return project.FileName;
    }

    test::TempApp world;
    RecordingHost host;
    TThreadSchedule scheduler { host, 0, 10 };
};

TEST_F(Scheduler, StartsTheDueProjectAndFinishesItsCompleteRun)
{
    const std::string path = MakeDueProject("due");
    scheduler.Start();
    ASSERT_TRUE(WaitFor([&] { return host.started.size() == 1; }));
    EXPECT_EQ(host.started.front(), path);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);

    // While it runs, the seconds since the last save are counted.
    ASSERT_TRUE(WaitFor([&] { return task->SecondsSinceSave >= 2; }));
    EXPECT_TRUE(host.stops.empty());

    task->Status = TProjectStatus::DownloadComplete; // what the dispatcher declares
    ASSERT_TRUE(WaitFor([&] { return host.stops.size() == 1; }));
    EXPECT_TRUE(host.stops.front()); // with the summary
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    scheduler.Shutdown();
    EXPECT_EQ(host.started.size(), 1u);
}

// The end of a download need not wait for a tick: the dispatcher's
// notification finishes the run at once, and the tick keeps its pace.
TEST(SchedulerCompletion, ACompletedDownloadEndsWithoutWaitingForATick)
{
    test::TempApp world;
    RecordingHost host;
    TThreadSchedule scheduler { host, 0, 3000 };
    TKSTask project;
    project.FileName = world.ProjectsFolder() + "General/quick.kprj";
    project.URL = "http://127.0.0.1/quick/";
    project.Destination = world.Path("quick") + "/";
    project.ScheduleNow();
    App().TrackActiveProject(project);
    scheduler.Start();
    ASSERT_TRUE(WaitFor([&] { return host.started.size() == 1; }));
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);

    const auto declared = std::chrono::steady_clock::now();
    task->Status = TProjectStatus::DownloadComplete; // what the dispatcher declares ...
    NotifyDownloadComplete(); // ... and tells
    ASSERT_TRUE(WaitFor([&] { return host.stops.size() == 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - declared, 1500ms) << "well within one tick";
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    scheduler.Shutdown();
}

TEST_F(Scheduler, ASecondDueProjectWaitsForTheRunningOne)
{
    const std::string first = MakeDueProject("first");
    scheduler.Start();
    ASSERT_TRUE(WaitFor([&] { return host.started.size() == 1; }));
    const std::shared_ptr<TKSTask> running = App().ActiveTask();
    const std::string second = MakeDueProject("second");

    // Several ticks pass (each adds a second) without a second start.
    ASSERT_TRUE(WaitFor([&] { return running->SecondsSinceSave >= 3; }));
    EXPECT_EQ(host.started, std::vector<std::string> { first });

    running->Status = TProjectStatus::DownloadComplete;
    ASSERT_TRUE(WaitFor([&] { return host.started.size() == 2; }));
    EXPECT_EQ(host.started.back(), second);
    EXPECT_EQ(host.stops.size(), 1u);
}

TEST_F(Scheduler, ProjectThatCannotStartLeavesTheList)
{
    const std::string path = MakeDueProject("broken");
    host.failStart = true;
    struct StatusRecorder : TEngineObserver {
        void StatusText(const StatusMessage& message) override { texts.push_back(message.text); }
        std::vector<std::string> texts;
    } observer;
    SetEngineObserver(&observer);
    scheduler.Start();
    ASSERT_TRUE(WaitFor([&] { return !App().IsActiveProject(path); }));
    scheduler.Shutdown();
    SetEngineObserver(nullptr);
    EXPECT_TRUE(host.started.empty());
    EXPECT_NE(
        std::find(observer.texts.begin(), observer.texts.end(), "cannot write the project"), observer.texts.end());
}

TEST_F(Scheduler, StartsNothingWhenTold)
{
    MakeDueProject("due");
    scheduler.SetStartsDueProjects(false);
    scheduler.Start();
    // CheckDue runs on the main thread: once it has had its chances, nothing started.
    for (int i = 0; i < 20; ++i)
        WaitPumpingFor(5);
    scheduler.Shutdown();
    EXPECT_TRUE(host.started.empty());
}

} // namespace
} // namespace ks
