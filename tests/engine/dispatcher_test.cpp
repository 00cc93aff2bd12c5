// The dispatcher and the connection pool with a real project, real workers
// and a real server on 127.0.0.1: hand-out per cycle, the page/media
// balance, the outcome of each kind of answer, resumes, the end of a
// download, and a lowered number of connections.

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/connection_worker.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace ks {
namespace {

using test::Body;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

KS_TEST_CORE_APPLICATION("dispatcher_test");

// Two HTTP dates one day apart: an item noting kDate is unchanged when the server still sends
// kDate, and changed when it sends kLaterDate.
const std::string kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
const std::string kLaterDate = "Wed, 16 Nov 1994 08:12:31 GMT";

using test::WaitFor;

// 400000 bytes sent in 1000-byte chunks with 20 ms between them is 400 chunks, at least 8 seconds,
// so a worker given this file stays busy for the whole test that checks it.
test::TestPage SlowPage()
{
    return { .body = Body(400000), .contentType = "application/octet-stream", .chunkSize = 1000, .chunkDelay = 20ms };
}

// Each test gets its own temporary app, a local server, a worker pool and a dispatcher bound to
// that pool, plus the active project it crawls.
struct DispatchWorld : testing::Test {
    test::TempApp world;
    test::TestHttpServer server;
    TConnectionPool pool;
    // Declared after pool, so the pool exists when the dispatcher takes it and outlives it at
    // destruction.
    TThreadDownload dispatcher { pool };
    std::shared_ptr<TKSTask> task;

    DispatchWorld()
    {
        // Wired as the engine wires it: the active project, and the
        // settings taken afresh whenever one changes.
        dispatcher.ActiveProject = [] { return App().ActiveTask(); };
        // Options are read once now; the change handler below rereads them on every settings
        // change, so the values set next reach the dispatcher.
        dispatcher.SetOptions(CrawlOptionsOf(world.app()));
        world.app().Settings().list.SetChangeHandler([this] { dispatcher.SetOptions(CrawlOptionsOf(world.app())); });
        world.app().Settings().downloadDelayMS.Set(0);
        // Three connections match the three workers of SetPoolSize(3); the tests count on exactly
        // three idle workers at the start.
        world.app().Settings().connections.Set(3);
        world.app().SetPriority(5);
        pool.SetPoolSize(3);
        MakeProject({ server.Url("/") });
    }

    // The handler captures this, so it is cleared first; then nothing new is handed out, every
    // worker is stopped, and the test waits until none is busy before the members are destroyed.
    ~DispatchWorld() override
    {
        world.app().Settings().list.SetChangeHandler({});
        dispatcher.SetPaused(true);
        pool.StopAllWorkers();
        EXPECT_TRUE(WaitFor([this] { return pool.BusyWorkerCount() == 0; }));
    }

    // Writes a fresh project file, makes it the active task and clears its counters and recorded
    // redirects, so each loop case in a test starts from the same state.
    void MakeProject(const std::vector<std::string>& startAddresses)
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/site.kprj";
        project.URL = startAddresses.front();
        // URLs is filled only when there is more than one start address; a single address lives in
        // URL alone.
        if (startAddresses.size() > 1)
            project.URLs = startAddresses;
        project.Destination = world.Path("site/");
        project.Status = TProjectStatus::Downloading;
        fs::create_directories(world.ProjectsFolder() + "General");
        project.SaveProject();
        world.app().TrackActiveProject(project);
        world.app().ReloadActiveTask(project.FileName);
        task = world.app().ActiveTask();
        // ASSERT in a void helper returns from MakeProject only; the test itself carries on with
        // task unset.
        ASSERT_TRUE(task);
        task->Reset();
        task->PagesDispatched = 0;
        task->MediaDispatched = 0;
        ForgetRedirects(task->FileName);
    }

    // Defaults describe a plain page fetched normally; tests override only the fields a case
    // needs.
    struct QueueEntry {
        std::string url;
        std::string fileType = "HTML";
        TFetchMode fetchMode = TFetchMode::Normal;
        std::string lastModified {};
        std::string resultText {};
    };

    // The item is saved straight into the task's queue; nothing is fetched until the dispatcher
    // hands it out.
    void Queue(const QueueEntry& entry)
    {
        TKSQItem item(task.get());
        item.URL = entry.url;
        item.FileType = entry.fileType;
        item.FetchMode = entry.fetchMode;
        item.LastModified = entry.lastModified;
        item.ResultText = entry.resultText;
        item.SaveItem();
    }

    // Each call loads the item anew by its index, so the state read is what the worker last saved,
    // not a cached copy.
    std::unique_ptr<TKSQItem> ItemOf(const std::string& url) { return task->LoadItem(task->IndexOfUrl(url)); }
    TItemState StateOf(const std::string& url) { return ItemOf(url)->State; }
    std::string LocalFileOf(const std::string& url) { return ItemOf(url)->LocalFile(); }

    // Walks the download list two lines at a time, loading the item at each even line, and counts
    // those in the given state.
    int CountInState(TItemState state)
    {
        int count = 0;
        for (int line = 0; line < task->DownloadListCount(); line += 2)
            count += task->LoadItem(line)->State == state ? 1 : 0;
        return count;
    }

    // Runs the dispatcher thread until every queued item is done.
    void RunUntilAllDone()
    {
        dispatcher.Start();
        // IsAllCounted alone is not enough: a worker may still be saving, so the wait also needs
        // every worker idle.
        ASSERT_TRUE(WaitFor([this] { return task->IsAllCounted() && pool.BusyWorkerCount() == 0; }));
    }
};

TEST_F(DispatchWorld, OneCycleHandsOutAnItemPerIdleWorker)
{
    // Five slow files but three workers: two items must stay queued. Files of type Others count as
    // media, not pages.
    for (int i = 0; i < 5; ++i) {
        server.Serve("/slow" + std::to_string(i) + ".bin", SlowPage());
        Queue({ .url = server.Url("/slow" + std::to_string(i) + ".bin"), .fileType = "Others" });
    }

    // Each Dispatch call hands one item to one idle worker and reports whether it did; the fourth
    // call finds no idle worker.
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_FALSE(dispatcher.Dispatch()) << "all three workers are busy";

    EXPECT_EQ(pool.BusyWorkerCount(), 3);
    EXPECT_EQ(CountInState(TItemState::Fetching), 3) << "the queue shows what was handed out";
    EXPECT_EQ(CountInState(TItemState::Queued), 2);
    EXPECT_EQ(task->MediaDispatched, 3);
}

TEST_F(DispatchWorld, PriorityBalancesPagesAndResources)
{
    // The priority setting decides the mix of pages (P) and resources (M) handed out, from 0,
    // pages first, to 10, resources preferred.
    struct Case {
        const char* name;
        int priority;
        const char* order; // P page, M media (resource)
    };
    const Case cases[] = {
        { "0 takes every page first", 0, "PPPMM" },
        { "5 keeps pages near half", 5, "PMPMP" },
        { "10 prefers resources once a page went", 10, "PMMPP" },
    };
    // Each case starts a new project, so counters and the queue do not carry over from the
    // previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject({ server.Url("/") });
        world.app().SetPriority(c.priority);
        // Resources come first in the queue: the balance, not the order, decides.
        Queue({ .url = server.Url("/m1.png"), .fileType = "Images" });
        Queue({ .url = server.Url("/m2.png"), .fileType = "Images" });
        Queue({ .url = server.Url("/p1.htm") });
        Queue({ .url = server.Url("/p2.htm") });
        Queue({ .url = server.Url("/p3.htm") });
        std::string order;
        // The loop reads and edits queue items, so it holds the task's queue lock, as the
        // dispatcher does.
        TKSTask::TQueueLock lock(*task);
        while (std::unique_ptr<TKSQItem> item = dispatcher.NextItem(*task)) {
            order += item->IsPage() ? 'P' : 'M';
            // Marking the item Fetching and saving it keeps NextItem from returning it again; the
            // loop ends when NextItem finds nothing left.
            item->SetState(TItemState::Fetching);
            item->SaveItem();
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(task->PagesDispatched, 3);
        EXPECT_EQ(task->MediaDispatched, 2);
    }
}

// One queued item for each kind of answer: success, 404, a redirected image, a folder redirected
// to its slash form, and a redirect to another host name.
TEST_F(DispatchWorld, EachAnswerGivesItsState)
{
    server.Serve("/ok.htm", { .body = "<p>ok</p>", .lastModified = kDate });
    server.Serve("/missing.htm", { .status = 404 });
    server.Serve("/moved.png", { .location = "/real.png" });
    server.Serve("/real.png", { .body = "PNGDATA", .contentType = "image/png" });
    server.Serve("/dir", { .location = "/dir/" });
    server.Serve("/dir/", { .body = "<a href=x.htm>x</a>" });
    // localhost names the same server under another host name, so the transfer succeeds but no
    // redirect base is kept for it.
    server.Serve("/elsewhere.htm", { .location = "http://localhost:" + std::to_string(server.Port()) + "/ok.htm" });
    for (const char* path : { "/ok.htm", "/missing.htm", "/dir", "/elsewhere.htm" })
        Queue({ .url = server.Url(path) });
    Queue({ .url = server.Url("/moved.png"), .fileType = "Images" });

    RunUntilAllDone();

    const auto ok = ItemOf(server.Url("/ok.htm"));
    EXPECT_EQ(ok->State, TItemState::Saved);
    EXPECT_EQ(ok->ResultText, "200 OK");
    EXPECT_EQ(ok->ContentType, "text/html");
    EXPECT_EQ(ok->LastModified, kDate);
    EXPECT_EQ(ok->Size, 9);
    EXPECT_EQ(test::ReadBytes(ok->LocalFile()), "<p>ok</p>");

    const auto missing = ItemOf(server.Url("/missing.htm"));
    EXPECT_EQ(missing->State, TItemState::Error);
    EXPECT_EQ(missing->ResultText, "404 Not Found");

    EXPECT_EQ(StateOf(server.Url("/moved.png")), TItemState::Saved) << "a redirection followed by a complete transfer";
    EXPECT_EQ(test::ReadBytes(LocalFileOf(server.Url("/moved.png"))), "PNGDATA");

    // The folder answered at its address with "/" added: its links belong there.
    EXPECT_EQ(StateOf(server.Url("/dir")), TItemState::Saved);
    EXPECT_EQ(RedirectBaseOf(task->FileName, server.Url("/dir")), server.Url("/dir/"));
    EXPECT_EQ(RedirectBaseOf(task->FileName, server.Url("/ok.htm")), "") << "not redirected";
    EXPECT_EQ(RedirectBaseOf(task->FileName, server.Url("/elsewhere.htm")), "") << "another site is not kept";

    // Pages saved are ok.htm, dir and elsewhere.htm; missing.htm is the one page error; moved.png
    // is the one resource.
    EXPECT_EQ(task->PagesSaved, 3);
    EXPECT_EQ(task->PageErrors, 1);
    EXPECT_EQ(task->ResourcesSaved, 1);
    // Bytes are ok.htm 9, real.png 7 ("PNGDATA"), dir/ 19 ("<a href=x.htm>x</a>") and
    // elsewhere.htm 9 again via ok.htm; the 404 adds nothing.
    EXPECT_EQ(task->TotalBytes, 9 + 7 + 19 + 9);
}

// Conditional items carry the date of the stored copy; the server decides per file whether the
// copy is still current.
TEST_F(DispatchWorld, AnUpdateKeepsUnchangedFiles)
{
    server.Serve("/same.htm", { .body = "new page", .lastModified = kDate });
    server.Serve("/same.png", { .body = "new image", .contentType = "image/png", .lastModified = kDate });
    server.Serve("/changed.htm", { .body = "changed page", .lastModified = kLaterDate });
    Queue({ .url = server.Url("/same.htm"), .fetchMode = TFetchMode::Conditional, .lastModified = kDate });
    Queue({ .url = server.Url("/same.png"),
        .fileType = "Images",
        .fetchMode = TFetchMode::Conditional,
        .lastModified = kDate });
    Queue({ .url = server.Url("/changed.htm"), .fetchMode = TFetchMode::Conditional, .lastModified = kDate });
    // A known stored content shows whether a file was kept ("stored copy") or replaced by the
    // server's body.
    for (const char* path : { "/same.htm", "/same.png", "/changed.htm" })
        test::WriteBytes(LocalFileOf(server.Url(path)), "stored copy");

    RunUntilAllDone();

    const auto page = ItemOf(server.Url("/same.htm"));
    // A 304 page is marked Parsed, not Saved, so it is not parsed again, and its fetch mode
    // returns to Normal for later runs.
    EXPECT_EQ(page->State, TItemState::Parsed) << "an unchanged page needs no parsing";
    EXPECT_EQ(page->ResultText.substr(0, 3), "304");
    EXPECT_EQ(page->LastModified, kDate);
    EXPECT_EQ(page->FetchMode, TFetchMode::Normal);
    EXPECT_EQ(test::ReadBytes(page->LocalFile()), "stored copy");

    const auto image = ItemOf(server.Url("/same.png"));
    EXPECT_EQ(image->State, TItemState::Saved);
    EXPECT_EQ(test::ReadBytes(image->LocalFile()), "stored copy");

    const auto changed = ItemOf(server.Url("/changed.htm"));
    EXPECT_EQ(changed->State, TItemState::Saved);
    EXPECT_EQ(changed->LastModified, kLaterDate);
    EXPECT_EQ(test::ReadBytes(changed->LocalFile()), "changed page");
}

// The project is complete only when every item is finished, including parsing of saved pages, not
// just when transfers end.
TEST_F(DispatchWorld, TheDownloadCompletesWhenNothingWaits)
{
    server.Serve("/a.htm", { .body = "<p>a</p>" });
    server.Serve("/b.png", { .body = "b", .contentType = "image/png" });
    Queue({ .url = server.Url("/a.htm") });
    Queue({ .url = server.Url("/b.png"), .fileType = "Images" });

    // Transfers are done here, but a.htm is only Saved; the short pumped wait gives the dispatcher
    // time to wrongly mark completion if it would.
    RunUntilAllDone();
    // The page waits for parsing: not complete yet.
    WaitPumpingFor(100);
    EXPECT_EQ(task->Status, TProjectStatus::Downloading);

    {
        TKSTask::TQueueLock lock(*task);
        const auto page = ItemOf(server.Url("/a.htm"));
        page->SetState(TItemState::Parsed);
        page->SaveItem();
    }
    // Editing the queue does not wake the dispatcher by itself; the notify makes it look again and
    // find nothing left to wait for.
    NotifyDispatchers();
    EXPECT_TRUE(WaitFor([this] { return task->Status == TProjectStatus::DownloadComplete; }));
}

TEST_F(DispatchWorld, ABrokenTransferIsResumedFromWhatTheFileHolds)
{
    const std::string body = Body(8000);
    // The server drops the connection after 3000 of 8000 bytes, leaving a partial file for the
    // retry to continue.
    server.Serve("/cut.bin", { .body = body, .contentType = "application/octet-stream", .breakAfter = 3000 });
    Queue({ .url = server.Url("/cut.bin"), .fileType = "Others" });

    RunUntilAllDone();

    const auto item = ItemOf(server.Url("/cut.bin"));
    EXPECT_EQ(item->State, TItemState::Saved);
    EXPECT_EQ(test::ReadBytes(item->LocalFile()), body);
    const auto requests = server.RequestsFor("/cut.bin");
    ASSERT_GE(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Range"));
    // The retry asks only for the missing bytes, from offset 3000 on, and the file ends up with
    // all 8000.
    EXPECT_EQ(requests[1].Header("Range"), "bytes=3000-");
    // 3000 from the first try plus 5000 from the resume; the first 3000 are not counted twice.
    EXPECT_EQ(task->TotalBytes, 8000) << "each byte counted once";
}

// A resume is sent only when the part file holds exactly the byte count noted in the result text;
// otherwise the whole file is fetched again.
TEST_F(DispatchWorld, AResumeNeedsTheBytesTheQueueNotes)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> held; // bytes the part file holds; none: no file
        bool ranged;
    };
    const Case cases[] = {
        { "the file holds the noted bytes", 2048, true },
        { "the file holds fewer bytes", 100, false },
        { "the file holds more bytes", 3000, false },
        { "the file is gone", std::nullopt, false },
    };
    const std::string body = Body(4096);
    server.Serve("/part.bin", { .body = body, .contentType = "application/octet-stream" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject({ server.Url("/") });
        server.ClearRequests();
        Queue(
            { .url = server.Url("/part.bin"), .fileType = "Others", .resultText = "Transfer Incomplete (2048 bytes)" });
        // Set as a broken transfer would leave it; every case must end at 4096, so a full refetch
        // replaces the 2048 already counted instead of adding to it.
        task->TotalBytes = 2048; // what the broken transfer had counted
        const std::string part = PartFileOf(LocalFileOf(server.Url("/part.bin")));
        // Removes any part file left by the previous case so only this case's held bytes are seen.
        DeleteFileIfExists(part);
        if (c.held)
            test::WriteBytes(part, body.substr(0, *c.held));

        EXPECT_TRUE(dispatcher.Dispatch());
        ASSERT_TRUE(WaitFor([this] { return pool.BusyWorkerCount() == 0; }));

        EXPECT_EQ(StateOf(server.Url("/part.bin")), TItemState::Saved);
        ASSERT_EQ(server.RequestsFor("/part.bin").size(), 1u);
        EXPECT_EQ(server.RequestsFor("/part.bin")[0].HasHeader("Range"), c.ranged);
        EXPECT_EQ(test::ReadBytes(LocalFileOf(server.Url("/part.bin"))), body);
        EXPECT_FALSE(std::filesystem::exists(part));
        EXPECT_EQ(task->TotalBytes, 4096);
    }
}

// Lowering the connection setting cannot end transfers in progress: the pool keeps its busy
// workers and shrinks only once they go idle.
TEST_F(DispatchWorld, ALoweredConnectionsSettingWaitsForThePoolToShrink)
{
    world.app().Settings().connections.Set(5);
    pool.SetPoolSize(5);
    for (int i = 0; i < 7; ++i) {
        server.Serve("/slow" + std::to_string(i) + ".bin", SlowPage());
        Queue({ .url = server.Url("/slow" + std::to_string(i) + ".bin"), .fileType = "Others" });
    }
    while (dispatcher.Dispatch()) { }
    ASSERT_EQ(pool.BusyWorkerCount(), 5);
    // A copy of the worker list, kept to check which workers survive the shrink.
    const auto before = pool.Workers();

    world.app().Settings().connections.Set(2);
    pool.SetPoolSize(2);
    // All five workers are busy, so none is removed, and with five workers against a setting of
    // two no new item is handed out.
    EXPECT_EQ(pool.Count(), 5) << "busy workers are not removed";
    EXPECT_FALSE(dispatcher.Dispatch());

    // Three workers finish (stopped here); the pool can shrink.
    for (int i = 4; i >= 2; --i)
        before[static_cast<std::size_t>(i)]->Stop();
    ASSERT_TRUE(WaitFor([this] { return pool.BusyWorkerCount() == 2; }));
    // Idle workers exist, but handing out is refused while the pool is larger than the setting.
    EXPECT_FALSE(dispatcher.Dispatch()) << "idle workers, but the pool is still too large";
    // Now the three stopped workers at the end are idle and are removed, leaving the two busy ones
    // at the front.
    pool.SetPoolSize(2);
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Workers()[0], before[0]) << "removed from the end";
    EXPECT_EQ(pool.Workers()[1], before[1]);

    EXPECT_FALSE(dispatcher.Dispatch()) << "both remaining workers are still busy";
    before[0]->Stop();
    ASSERT_TRUE(WaitFor([&] { return before[0]->IsIdle(); }));
    EXPECT_TRUE(dispatcher.Dispatch());
}

// Two busy workers at the front and two idle ones behind: shrinking to one removes only the idle
// ones, leaving two, more than asked.
TEST_F(DispatchWorld, SetPoolSizeSkipsBusyWorkersFromTheEnd)
{
    pool.SetPoolSize(4);
    server.Serve("/slow.bin", SlowPage());
    server.Serve("/slow2.bin", SlowPage());
    Queue({ .url = server.Url("/slow.bin"), .fileType = "Others" });
    Queue({ .url = server.Url("/slow2.bin"), .fileType = "Others" });
    // Four connections let the dispatcher use every worker; only two items exist, so workers 0 and
    // 1 get them.
    world.app().Settings().connections.Set(4);
    while (dispatcher.Dispatch()) { }
    const auto before = pool.Workers();
    ASSERT_TRUE(before[0]->IsBusy() && before[1]->IsBusy());

    pool.SetPoolSize(1);

    EXPECT_EQ(pool.Workers(), (std::vector { before[0], before[1] }));
}

// Credentials go only to the start address's host, and a local file is copied only when it is
// itself a start address.
TEST_F(DispatchWorld, TheSiteLoginAndLocalCopiesStayWithTheStartAddresses)
{
    const std::string local = world.Path("own/start.htm");
    test::WriteBytes(local, "<p>own</p>");
    MakeProject({ server.Url("/"), "file://" + local });
    task->UserName = "ann";
    task->Password = "s3cret";
    const std::string other = world.Path("secret.txt");
    test::WriteBytes(other, "not to be copied");
    // localhost is another host name for the same server, so requests there count as a foreign
    // host and carry no login.
    const std::string foreign = "http://localhost:" + std::to_string(server.Port()) + "/out.htm";
    server.Serve("/in.htm", { .body = "in" });
    server.Serve("/out.htm", { .body = "out" });
    Queue({ .url = server.Url("/in.htm") });
    Queue({ .url = foreign });
    Queue({ .url = "file://" + local });
    Queue({ .url = "file://" + other });

    RunUntilAllDone();

    ASSERT_EQ(server.RequestsFor("/in.htm").size(), 1u);
    EXPECT_TRUE(server.RequestsFor("/in.htm")[0].HasHeader("Authorization"));
    ASSERT_EQ(server.RequestsFor("/out.htm").size(), 1u);
    EXPECT_FALSE(server.RequestsFor("/out.htm")[0].HasHeader("Authorization")) << "a foreign host";
    EXPECT_EQ(StateOf("file://" + local), TItemState::Saved);
    EXPECT_EQ(test::ReadBytes(LocalFileOf("file://" + local)), "<p>own</p>");
    // The other local file is only a found address, not a start address, so it ends in Error and
    // no local copy is written.
    EXPECT_EQ(StateOf("file://" + other), TItemState::Error) << "a found local address is never copied";
    EXPECT_FALSE(FileExists(LocalFileOf("file://" + other)));
}

// A redirect base is kept only when the final address has the same scheme, host and port but a
// different address; the base is the folder of the final address.
TEST(RedirectBases, KeepOnlyRedirectionsWithinTheSite)
{
    struct Case {
        const char* name;
        const char* address;
        const char* finalUrl;
        const char* base; // what the parse step gets
    };
    const Case cases[] = {
        { "a folder gains its slash", "http://h:81/dir", "http://h:81/dir/", "http://h:81/dir/" },
        { "another page of the site", "http://h/old.htm", "http://H/new/page.htm?x=/y", "http://H/new/" },
        { "served from its own address", "http://h/a.htm", "http://h/a.htm", "" },
        { "only the letter case differs", "http://h/A.htm", "http://H/a.htm", "" },
        { "another port", "http://h:81/dir", "http://h:82/dir/", "" },
        { "another scheme", "http://h/dir", "https://h/dir/", "" },
        { "another host", "http://h/dir", "http://g/dir/", "" },
    };
    // The project path is only the key the records are kept under.
    const std::string project = "/p/redirects.kprj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordRedirect(project, c.address, c.finalUrl);
        EXPECT_EQ(RedirectBaseOf(project, c.address), c.base);
    }
    RecordRedirect(project, "http://h/x", "http://h/x/");
    // Lookup ignores letter case in the address and returns the final address as recorded.
    EXPECT_EQ(RedirectedUrlOf(project, "HTTP://H/X"), "http://h/x/") << "addresses match in any letter case";
    EXPECT_EQ(RedirectBaseOf("/p/other.kprj", "http://h/x"), "") << "kept per project";
    // Recording the same address as its own final address replaces the earlier redirect, so the
    // base is gone.
    RecordRedirect(project, "http://h/x", "http://h/x");
    EXPECT_EQ(RedirectBaseOf(project, "http://h/x"), "") << "fetched again without a redirection";
    RecordRedirect(project, "http://h/y", "http://h/y/");
    // ForgetRedirects drops every record of this project, as MakeProject does before each test.
    ForgetRedirects(project);
    EXPECT_EQ(RedirectBaseOf(project, "http://h/y"), "");
}

} // namespace
} // namespace ks
