// Project files on disk: which site folder may go with a project, a project
// object that changed its name, and a project put on the list to run while
// another one is the active project.
#include "engine/app/app_context.h"
#include "engine/app/project_delete.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"
#include "engine/run/run_commands.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

// PathHoldsFile compares whole path components, not raw text. A trailing slash on the path makes
// no difference, and a path equal to the file counts as holding it. "/p/Gen" does not hold a file
// under "/p/General". ".." segments are resolved before comparing, so "x/.." stays inside General
// while "../Other" leaves it. An empty path or an empty file never holds anything.
TEST(ProjectFiles, PathHoldsAFileBelowItOnly)
{
    struct Case {
        std::string path;
        std::string file;
        bool holds;
    };
    const std::vector<Case> cases {
        { "/p/General", "/p/General/site.kprj", true },
        { "/p/General/", "/p/General/Sub/site.kprj", true },
        { "/p/General/site.kprj", "/p/General/site.kprj", true },
        { "/p/Gen", "/p/General/site.kprj", false },
        { "/p/General/x/..", "/p/General/site.kprj", true },
        { "/p/General", "/p/General/../Other/site.kprj", false },
        { "", "/p/General/site.kprj", false },
        { "/p/General", "", false },
    };
    // The path and the file are streamed into the failure message so a failing row can be told
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(PathHoldsFile(c.path, c.file), c.holds) << c.path << " " << c.file;
}

TEST(ProjectFiles, ASiteFolderIsOfferedOnlyWhenItIsTheProjectsOwn)
{
    test::TempApp world;
    const std::string project = world.ProjectsFolder() + "General/site.kprj";
    // A second project is saved in the same General folder with its own site under
    // sites/neighbour/, so "neighbour/inner" lies inside another project's site.
    TKSTask neighbour;
    neighbour.FileName = world.ProjectsFolder() + "General/neighbour.kprj";
    neighbour.Destination = world.SitesFolder() + "neighbour/";
    neighbour.SaveProject();
    for (const char* folder : { "site", "neighbour/inner" })
        fs::create_directories(world.SitesFolder() + folder);
    // The link sits inside the sites folder but points at the home folder, so a refusal must come
    // from looking past the link.
    fs::create_directory_symlink(world.Home(), world.SitesFolder() + "home-link");
    fs::create_directories(world.Path("elsewhere/site"));

    struct Case {
        std::string destination;
        bool offered;
        bool preTicked;
    };
    // The project's own folder (sites/site, with or without the slash) is offered and pre-ticked.
    // A same-named folder outside the sites folder is offered but not pre-ticked. The sites root,
    // another project's site, the link, a missing folder, the home, documents and projects
    // folders, "/", "/tmp" and "" are all refused.
    const std::vector<Case> cases {
        { world.SitesFolder() + "site/", true, true },
        { world.SitesFolder() + "site", true, true },
        { world.Path("elsewhere/site/"), true, false },
        { world.SitesFolder(), false, false },
        { world.SitesFolder() + "neighbour/inner/", false, false },
        { world.SitesFolder() + "home-link/", false, false },
        { world.SitesFolder() + "missing/", false, false },
        { world.Home(), false, false },
        { world.Documents(), false, false },
        { world.ProjectsFolder(), false, false },
        { world.ProjectsFolder() + "General/", false, false },
        { "/", false, false },
        { "/tmp/", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        const TSiteFolderCheck check = CheckSiteFolder(project, c.destination);
        EXPECT_EQ(check.offered, c.offered) << c.destination;
        EXPECT_EQ(check.preTicked, c.preTicked) << c.destination;
        // A reason is set exactly when the folder is refused, so every refusal can be shown to the
        // user.
        EXPECT_EQ(check.reason.empty(), c.offered) << c.destination;
    }
    // TrashSiteFolder runs the check again itself, so it refuses the home folder without relying
    // on an earlier CheckSiteFolder call, and the folder is left in place.
    EXPECT_FALSE(TrashSiteFolder(project, world.Home()).Ok()) << "checked again when it goes";
    EXPECT_TRUE(fs::exists(world.Home()));
}

TEST(ProjectFiles, AProjectUnderANewNameKeepsItsQueueUnderTheNewName)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/site.kprj";
    task.URL = "http://www.example.com/";
    task.SaveProject();
    const std::unique_ptr<TKSTask> loaded = TKSTask::LoadProject(task.FileName);
    // Only FileName changes after loading. The queue path is then worked out from the new name,
    // with .kprj becoming .dwn.
    loaded->FileName = world.ProjectsFolder() + "General/copy.kprj";
    EXPECT_EQ(loaded->GetDownloadStatePath(), world.ProjectsFolder() + "General/copy.dwn");
    loaded->QueueStartAddresses();
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "General/copy.dwn"));
    // site.dwn must still be absent afterwards, so neither SaveProject nor queuing under the new
    // name wrote to the old queue file.
    EXPECT_FALSE(fs::exists(world.ProjectsFolder() + "General/site.dwn")) << "the first file's queue untouched";
}

TEST(ProjectFiles, AnotherProjectWaitsForTheSchedulerWhileOneRuns)
{
    test::TempApp world;
    TKSTask running;
    running.FileName = world.ProjectsFolder() + "General/running.kprj";
    running.SaveProject();
    App().LoadActiveTask(running.FileName);
    // A loaded active task with status Downloading is what makes RunningProjectFile return it, and
    // makes its folder count as holding the running project.
    App().ActiveTask()->Status = TProjectStatus::Downloading;
    EXPECT_EQ(RunningProjectFile(), running.FileName);
    EXPECT_TRUE(HoldsRunningProject(world.ProjectsFolder() + "General"));

    TKSTask next;
    next.FileName = world.ProjectsFolder() + "General/next.kprj";
    // Nonzero progress is saved here so that RestartProject can be seen to clear it.
    next.TotalBytes = 100;
    next.PagesSaved = 3;
    next.SaveProject();
    // ScheduleRun on a second project while one runs sets it to run now as a resume and lists it
    // as an active project, without replacing the active task.
    ScheduleRun(next);
    EXPECT_EQ(next.Schedule, "Now");
    EXPECT_EQ(next.RunMethod, TRunMethod::Resume);
    EXPECT_TRUE(App().IsActiveProject(next.FileName));
    // A restart zeroes the byte count and switches the run method to New, while the running
    // project stays in place.
    RestartProject(next);
    EXPECT_EQ(next.TotalBytes.load(), 0);
    EXPECT_EQ(next.RunMethod, TRunMethod::New);
    EXPECT_EQ(App().ActiveTask()->FileName, running.FileName) << "the running project stays the active one";
}

} // namespace
} // namespace ks
