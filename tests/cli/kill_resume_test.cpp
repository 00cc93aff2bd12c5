// A kestrow-cli run killed outright (SIGKILL) in the middle of its
// transfers, then resumed: the resumed run completes and leaves every stored
// file whole, whatever the killed run had half-written.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/cli_process.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ks {
namespace {

using test::Body;

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The queue file as the killed process left it: some item finished and saved
// there, so the resume has a real mix of finished and unfinished items.
bool QueueFileHoldsASavedItem(const std::string& path)
{
    if (!FileExists(path))
        return false;
    for (const std::string& line : SplitText(LoadTextFile(path), '\n'))
        if (StartsText(line, "5\t") || StartsText(line, "10\t"))
            return true;
    return false;
}

TEST(CliKillResume, KilledRunResumesToWholeFiles)
{
    test::TempApp world;
    ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    test::UseUnpacedCliSettings();
    App().Settings().taskSaveSecs.Set(0); // the queue is saved about every second while it runs

    test::TestHttpServer server;
    constexpr int kFiles = 8;
    std::string links;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        links += "<a href=\"" + name + "\">" + name + "</a> ";
        server.Serve("/slow/" + name,
            { .body = Body(60000, static_cast<char>('a' + i)),
                .contentType = "application/octet-stream",
                .chunkSize = 2000,
                .chunkDelay = 25ms });
    }
    server.Serve(
        "/slow/index.htm", { .body = "<html><head><title>Slow</title></head><body>" + links + "</body></html>" });

    const std::string site = world.Path("slow") + "/";
    const std::string queueFile = world.ProjectsFolder() + "General/slow.dwn";
    QProcess killed;
    killed.start(QString::fromStdString(test::CliProgram()),
        test::CliArguments({ "mirror", server.Url("/slow/index.htm"), "--name", "slow", "--dest", site, "--quiet" }));
    ASSERT_TRUE(killed.waitForStarted(10000));
    // Killed once the queue file knows a finished item and more transfers run.
    ASSERT_TRUE(
        WaitFor([&] { return QueueFileHoldsASavedItem(queueFile) && server.RequestsFor("/slow/f3.bin").size() > 0; }));
    killed.kill(); // SIGKILL: no handler, no save, no stop
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);

    const test::CliResult resumed = test::RunCli({ "run", "slow", "--method", "resume", "--quiet" });
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;

    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(world.ProjectsFolder() + "General/slow.kprj");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    EXPECT_EQ(task->ResourcesSaved, kFiles);
    EXPECT_EQ(task->ResourceErrors, 0);
    for (int i = 0; i < kFiles; ++i) {
        const std::string address = server.Url("/slow/f" + std::to_string(i) + ".bin");
        const std::string file = task->LocalFileOfAddress(address, {});
        EXPECT_EQ(test::ReadBytes(file), Body(60000, static_cast<char>('a' + i))) << address;
    }
    // What the killed run had finished and saved was not fetched again.
    EXPECT_EQ(server.RequestsFor("/slow/index.htm").size(), 1u);
    EXPECT_THAT(test::BrokenOfflineLinks(site), testing::IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(site, server.Origin()), testing::IsEmpty());
}

// The addresses the queue file holds as stored (saved or parsed).
std::vector<std::string> StoredInQueueFile(const std::string& path)
{
    std::vector<std::string> stored;
    const std::vector<std::string> lines = SplitText(LoadTextFile(path), '\n');
    for (std::size_t line = 0; line + 1 < lines.size(); line += 2)
        if (StartsText(lines[line + 1], "5\t") || StartsText(lines[line + 1], "10\t"))
            stored.push_back(Trim(lines[line]));
    return stored;
}

// With the project saved only every few minutes (the default), a queue
// that changes is still written every few seconds: a run killed while one
// transfer drags on is resumed without fetching again what it had stored.
TEST(CliKillResume, KilledRunKeepsTheWorkOfAllButTheLastSeconds)
{
    test::TempApp world;
    ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    test::UseUnpacedCliSettings();
    ASSERT_GE(App().TaskSaveSecs(), 300);

    test::TestHttpServer server;
    constexpr int kPages = 12;
    std::string links = "<a href=\"drag.bin\">drag</a> ";
    for (int i = 0; i < kPages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        links += "<a href=\"" + name + "\">" + name + "</a> ";
        server.Serve("/kept/" + name, { .body = test::Page("P" + std::to_string(i), "") });
    }
    // Keeps the run going well past the first saves of its queue.
    server.Serve("/kept/drag.bin",
        { .body = Body(300000, 'd'),
            .contentType = "application/octet-stream",
            .chunkSize = 2000,
            .chunkDelay = 100ms });
    server.Serve("/kept/index.htm", { .body = test::Page("Kept", links) });

    const std::string site = world.Path("kept") + "/";
    const std::string queueFile = world.ProjectsFolder() + "General/kept.dwn";
    QProcess killed;
    killed.start(QString::fromStdString(test::CliProgram()),
        test::CliArguments({ "mirror", server.Url("/kept/index.htm"), "--name", "kept", "--dest", site, "--quiet" }));
    ASSERT_TRUE(killed.waitForStarted(10000));
    // Killed once the queue file knows every page stored, the long transfer
    // still under way.
    ASSERT_TRUE(WaitFor([&] { return FileExists(queueFile) && StoredInQueueFile(queueFile).size() >= kPages + 1; }));
    ASSERT_EQ(killed.state(), QProcess::Running);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    const std::vector<std::string> stored = StoredInQueueFile(queueFile);

    const test::CliResult resumed = test::RunCli({ "run", "kept", "--method", "resume", "--quiet" });
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    for (const std::string& address : stored) {
        const std::string path = address.substr(server.Origin().size());
        EXPECT_EQ(server.RequestsFor(path).size(), 1u) << address;
    }
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(world.ProjectsFolder() + "General/kept.kprj");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    EXPECT_EQ(task->PagesSaved, kPages + 1);
    EXPECT_EQ(task->ResourcesSaved, 1);
    EXPECT_EQ(test::ReadBytes(task->LocalFileOfAddress(server.Url("/kept/drag.bin"), {})), Body(300000, 'd'));
}

} // namespace
} // namespace ks
