// The run commands on the active project, and the states a front end shows
// for them.
#include "engine/run/run_commands.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/run/run_control.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ks {
namespace {

class RecordingHost : public TRunHost {
public:
    void StartActiveProject() override { starts.push_back(App().ActiveTask()->RunMethod); }
    void StopActiveProject(bool showSummary) override { stops.push_back(showSummary); }
    std::vector<int> starts;
    std::vector<bool> stops;
};

// Every start is recorded with the run method the active project holds at that moment, and every
// stop with its summary flag, so a test can read which method a command chose without anything
// being run.
class RunCommands : public testing::Test {
protected:
    // Saves a project under the temporary application's folders and loads it as the active one;
    // task points at the object App() hands out, so the fields a test sets on task are the ones
    // the commands read.
    RunCommands()
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/site.kprj";
        project.URL = "http://127.0.0.1/";
        project.Destination = world.Path("site") + "/";
        project.SaveProject();
        path = project.FileName;
        App().LoadActiveTask(path);
        task = App().ActiveTask();
    }

    // Declared first, so it is built before the constructor body uses its folders and is destroyed
    // after task and host.
    test::TempApp world;
    std::string path;
    std::shared_ptr<TKSTask> task;
    RecordingHost host;
};

TEST_F(RunCommands, RunChoosesResumeOnlyWhenBytesArrived)
{
    // With TotalBytes still 0, nothing has arrived, so the run is New; the command also schedules
    // it for "Now", and that puts it on the active list.
    ASSERT_TRUE(RunCommand());
    EXPECT_EQ(task->RunMethod, TRunMethod::New);
    EXPECT_EQ(task->Status, TProjectStatus::Scheduled);
    EXPECT_EQ(task->Schedule, "Now");
    EXPECT_TRUE(App().IsActiveProject(path));

    // Once any bytes are counted, the same command chooses Resume instead.
    task->TotalBytes = 10;
    ASSERT_TRUE(RunCommand());
    EXPECT_EQ(task->RunMethod, TRunMethod::Resume);
}

TEST_F(RunCommands, RunMakesARepeatingProjectDueAtOnce)
{
    // A repeating project due tomorrow: running it clears NextRun, and that makes it the next due
    // project straight away.
    task->Schedule = "Daily at 08:00:00";
    task->NextRun = TDateTime { Now().days + 1 };
    ASSERT_TRUE(RunCommand());
    EXPECT_TRUE(task->NextRun.IsZero());
    EXPECT_EQ(App().NextDueProject(), path);
}

TEST_F(RunCommands, PauseStopsARunningProjectAndContinuesAStoppedOne)
{
    // Pausing a downloading project stops it with false, so no summary is shown.
    task->Status = TProjectStatus::Downloading;
    ASSERT_TRUE(PauseCommand(host));
    EXPECT_EQ(host.stops, std::vector<bool> { false });

    // A stopped project is started again with Resume even though its RunMethod was New.
    task->Status = TProjectStatus::Stopped;
    task->RunMethod = TRunMethod::New;
    ASSERT_TRUE(PauseCommand(host));
    EXPECT_EQ(host.starts, std::vector<int> { TRunMethod::Resume });
}

TEST_F(RunCommands, RecoveryAndUpdateStartAtOnceWithTheirMethods)
{
    // Both commands start through the host at once, in this order, each with its own method.
    ASSERT_TRUE(SmartRecoveryCommand(host));
    ASSERT_TRUE(SmartUpdateCommand(host));
    EXPECT_EQ(host.starts, (std::vector<int> { TRunMethod::RecoverErrors, TRunMethod::Update }));
}

TEST_F(RunCommands, RestartClearsTheCountsAndRunsNew)
{
    // Restart zeroes the byte and page counts and schedules a New run for "Now".
    task->TotalBytes = 500;
    task->PagesSaved = 4;
    ASSERT_TRUE(RestartCommand());
    EXPECT_EQ(task->TotalBytes, 0);
    EXPECT_EQ(task->PagesSaved, 0);
    EXPECT_EQ(task->RunMethod, TRunMethod::New);
    EXPECT_EQ(task->Schedule, "Now");
}

TEST_F(RunCommands, ScheduleCommandStoresOrClearsTheSchedule)
{
    // selected is loaded from the file on its own, apart from the active object, so the check
    // after the call shows that the active project picked up the change.
    const std::unique_ptr<TKSTask> selected = TKSTask::LoadProject(path);
    ApplyScheduleCommand(*selected, "Daily at 08:00:00", TDateTime { Now().days + 1 });
    EXPECT_TRUE(App().IsActiveProject(path));
    EXPECT_EQ(App().ActiveTask()->Schedule, "Daily at 08:00:00"); // the active project was reloaded

    // An empty schedule with a zero time cancels the plan: the project becomes Idle and leaves the
    // active list.
    ApplyScheduleCommand(*selected, "", TDateTime {});
    EXPECT_EQ(selected->Status, TProjectStatus::Idle);
    EXPECT_FALSE(App().IsActiveProject(path));
}

TEST(RunCommandsWithoutProject, DoNothing)
{
    // No project is loaded here: each command returns false, and the states for a null project
    // enable nothing.
    test::TempApp world;
    RecordingHost host;
    EXPECT_FALSE(RunCommand());
    EXPECT_FALSE(PauseCommand(host));
    EXPECT_FALSE(RestartCommand());
    const TRunCommandStates states = RunCommandStates(nullptr);
    EXPECT_FALSE(states.run.enabled || states.pause.enabled || states.restart.enabled || states.schedule.enabled);
}

// --- the states ---

struct StateCase {
    // One row per project state; run, pause, restart, update and recover are the expected enabled
    // flags, and the restart flag is also what the schedule command is expected to show.
    const char* name;
    int status;
    int pages, errors;
    bool pageSaver;
    bool run, pause, restart, update, recover;
    const char* runCaption;
    const char* scheduleCaption;
};

// Lets gtest name a failing row by its name field instead of dumping the struct's bytes.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandStates : public testing::TestWithParam<StateCase> { };

TEST_P(CommandStates, FollowTheProject)
{
    const StateCase& c = GetParam();
    test::TempApp world;
    TKSTask task;
    task.Status = c.status;
    task.TotalPages = c.pages;
    task.PageErrors = c.errors;
    task.IsPageSaverProject = c.pageSaver;
    const TRunCommandStates states = RunCommandStates(&task);
    EXPECT_EQ(states.run.enabled, c.run);
    EXPECT_EQ(states.pause.enabled, c.pause);
    EXPECT_EQ(states.restart.enabled, c.restart);
    // The schedule command has no column of its own: it is expected to be enabled just when
    // restart is.
    EXPECT_EQ(states.schedule.enabled, c.restart);
    EXPECT_EQ(states.smartUpdate.enabled, c.update);
    EXPECT_EQ(states.smartRecovery.enabled, c.recover);
    EXPECT_EQ(states.run.caption, c.runCaption);
    EXPECT_EQ(states.schedule.caption, c.scheduleCaption);
}

// In these rows, recovery is on only for the stopped project with a page error, not for the
// downloading one with an error. Resume's caption appears for Stopped and Incomplete, and only
// Scheduled offers to cancel the plan. The page-saver flag turns every command off even though
// that row is also stopped with an error.
INSTANTIATE_TEST_SUITE_P(Statuses, CommandStates,
    testing::Values(
        StateCase { "Idle", TProjectStatus::Idle, 0, 0, false, true, false, true, false, false, "运行", "计划(&L)..." },
        StateCase { "Scheduled", TProjectStatus::Scheduled, 0, 0, false, true, false, true, false, false, "运行",
            "取消计划(&U)" },
        StateCase { "Downloading", TProjectStatus::Downloading, 3, 1, false, false, true, false, false, false, "运行",
            "计划(&L)..." },
        StateCase { "DownloadComplete", TProjectStatus::DownloadComplete, 3, 0, false, false, true, true, true, false,
            "运行", "计划(&L)..." },
        StateCase { "StoppedWithErrors", TProjectStatus::Stopped, 3, 1, false, true, false, true, true, true,
            "继续运行", "计划(&L)..." },
        StateCase { "Incomplete", TProjectStatus::Incomplete, 3, 0, false, true, false, true, true, false, "继续运行",
            "计划(&L)..." },
        StateCase { "Complete", TProjectStatus::ProjectComplete, 3, 0, false, false, false, true, true, false, "运行",
            "计划(&L)..." },
        StateCase { "PageSaverProject", TProjectStatus::Stopped, 3, 1, true, false, false, false, false, false,
            "继续运行", "计划(&L)..." }),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ks
