// The user's marks while a project runs, with the real engine threads and a
// loopback site: the item a worker fetches is left alone, items waiting in
// the dispatcher's batch follow the new marks, and marking them again lets
// the run finish them.
#include "engine/run/kestrow_engine.h"

#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/crawl/connection_pool.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/queue_marks.h"
#include "tests/support/core_application.h"
#include "tests/support/recording_observer.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ks {
namespace {

using namespace std::chrono_literals;
using test::Body;
using test::Page;
using test::WaitFor;

KS_TEST_CORE_APPLICATION("queue_marks_run_test");

constexpr int kFiles = 5;

std::string FileName(int i)
{
    return "file" + std::to_string(i) + ".bin";
}

int CountIn(TKSTask& task, TItemState state)
{
    int count = 0;
    for (int line = 0; line < task.DownloadListCount(); line += 2)
        count += task.LoadItem(line)->State == state ? 1 : 0;
    return count;
}

TEST(QueueMarksDuringARun, TheItemInFlightIsLeftAloneAndWaitingItemsFollowTheirMarks)
{
    test::TempApp world;
    test::TestHttpServer server;
    test::RecordingObserver observer; // before the engine: it outlives the engine's threads
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    App().Settings().downloadDelayMS.Set(0);
    App().Settings().parseBatch.Set(0);
    App().Settings().connections.Set(1); // one transfer at a time: the others wait in the batch
    TKSEngine engine { TKSEngine::TOptions { .scheduleStartDelayMs = 0, .scheduleTickMs = 20 } };
    engine.Start();

    std::string links;
    for (int i = 0; i < kFiles; ++i) {
        links += "<a href=\"" + FileName(i) + "\">" + FileName(i) + "</a> ";
        server.Serve("/site/" + FileName(i),
            { .body = Body(20000, static_cast<char>('a' + i)),
                .contentType = "application/octet-stream",
                .chunkSize = 1000,
                .chunkDelay = 10ms });
    }
    server.Serve("/site/index.htm", { .body = Page("Files", links) });

    TKSTask project;
    project.FileName = world.ProjectsFolder() + "General/marks.kprj";
    project.URL = server.Url("/site/index.htm");
    project.Destination = world.Path("marks") + "/";
    project.Template.PageLocation = kLocationCurrentSite;
    project.Template.ResourceLocation = kLocationAnywhere;
    project.Template.Depth = kDepthAllLevels;
    project.SaveProject();
    App().ReloadActiveTask(project.FileName);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);
    task->RunMethod = TRunMethod::New;
    engine.StartActiveProject();

    // The first file is on its way; the others are queued.
    ASSERT_TRUE(WaitFor([&] { return CountIn(*task, TItemState::Fetching) == 1 && task->TotalResources == kFiles; }))
        << "resources " << task->TotalResources << ", fetching " << CountIn(*task, TItemState::Fetching);
    int inFlight = -1;
    for (int line = 0; line < task->DownloadListCount(); line += 2)
        if (task->LoadItem(line)->State == TItemState::Fetching)
            inFlight = line;
    const std::string inFlightRecord = task->DownloadLine(inFlight + 1);

    const int unmarked = RunMarkCommand(*task, TMarkCommand::UnmarkAll);
    EXPECT_EQ(unmarked, kFiles - 1) << "every waiting file, not the one in flight";
    EXPECT_EQ(task->DownloadLine(inFlight + 1), inFlightRecord);

    ASSERT_TRUE(WaitFor([&] { return CountIn(*task, TItemState::Saved) == 1; }));
    ASSERT_TRUE(WaitFor([&] { return engine.Pool().BusyWorkerCount() == 0; }));
    std::this_thread::sleep_for(100ms); // time for a stale copy to be handed out, were there one
    ProcessPendingEvents();
    EXPECT_EQ(CountIn(*task, TItemState::Fetching), 0);
    int requested = 0;
    for (int i = 0; i < kFiles; ++i)
        requested += server.RequestsFor("/site/" + FileName(i)).empty() ? 0 : 1;
    EXPECT_EQ(requested, 1) << "unmarked files are not fetched";
    EXPECT_EQ(task->ResourcesSaved, 1);

    // Marked again, the waiting files are fetched and the run completes.
    EXPECT_EQ(RunMarkCommand(*task, TMarkCommand::DownloadAllUnmarked), kFiles - 1);
    ASSERT_TRUE(WaitFor([&] { return !task->IsRunning() && !engine.Stopping(); }));
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    EXPECT_EQ(CountIn(*task, TItemState::Saved), kFiles);
    EXPECT_EQ(task->ResourcesSaved, kFiles);
    EXPECT_EQ(task->ResourceErrors, 0);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(server.RequestsFor("/site/" + FileName(i)).size(), 1u) << FileName(i);
    engine.Shutdown();
}

} // namespace
} // namespace ks
