// kestrow-cli runs that must not damage what is on disk: a second run into
// a destination another run writes into is refused, and a run that cannot
// save its own files (a nearly full disk) says so and keeps the old ones.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/profile_file.h"
#include "engine/app/app_context.h"
#include "tests/support/cli_process.h"
#include "tests/support/core_application.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>

namespace ks {
namespace {

using namespace std::chrono_literals;
using test::Page;
using testing::HasSubstr;

class CliRunSafety : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
    }

    test::TempApp world;
    test::TestHttpServer server;
};

TEST_F(CliRunSafety, ASecondRunIntoTheSameDestinationIsRefused)
{
    server.Serve("/one/index.htm", { .body = Page("One", "<a href=\"slow.bin\">slow</a>") });
    server.Serve("/one/slow.bin",
        { .body = test::Body(60000, 's'),
            .contentType = "application/octet-stream",
            .chunkSize = 2000,
            .chunkDelay = 50ms });
    server.Serve("/two/index.htm", { .body = Page("Two", "") });
    const std::string site = world.Path("shared") + "/";

    QProcess first;
    first.start(QString::fromStdString(test::CliProgram()),
        test::CliArguments({ "mirror", server.Url("/one/index.htm"), "--name", "one", "--dest", site, "--quiet" }));
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(test::WaitFor([&] { return !server.RequestsFor("/one/slow.bin").empty(); }));

    const test::CliResult second
        = test::RunCli({ "mirror", server.Url("/two/index.htm"), "--name", "two", "--dest", site, "--quiet" });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.err, HasSubstr("another run is writing into the destination folder " + site));
    EXPECT_TRUE(server.RequestsFor("/two/index.htm").empty());

    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    // The first run has let go: the second project now runs into the folder.
    const test::CliResult again = test::RunCli({ "run", "two", "--method", "new", "--quiet" });
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(server.RequestsFor("/two/index.htm").size(), 1u);
}

// Files may grow only so far: the pages fit, the queue of the whole site
// does not. The run ends in failure naming the queue file, and the queue
// file and the settings are the ones from before.
TEST_F(CliRunSafety, ARunThatCannotBeSavedFailsAndKeepsTheOldFiles)
{
    constexpr int kPages = 120;
    std::string links;
    for (int i = 0; i < kPages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        links += "<a href=\"" + name + "\">" + std::to_string(i) + "</a>";
        server.Serve("/full/" + name, { .body = Page("P", "") });
    }
    server.Serve("/full/index.htm", { .body = Page("Full", links) });
    const std::string settingsBefore = test::ReadBytes(world.settings().StoreFile());
    ASSERT_FALSE(settingsBefore.empty());

    test::CliResult run;
    {
        const test::TFileSizeLimit limit(links.size() + 4000);
        run = test::RunCli({ "mirror", server.Url("/full/index.htm"), "--name", "full", "--dest",
            world.Path("full") + "/", "--quiet" });
    }
    const std::string queueFile = world.ProjectsFolder() + "General/full.dwn";
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("the run was not saved"));
    EXPECT_THAT(run.err, HasSubstr(queueFile));
    EXPECT_THAT(run.err, HasSubstr("File too large"));
    // The queue as saved when the run started: the start address alone.
    EXPECT_THAT(LoadTextFile(queueFile), testing::StartsWith(server.Url("/full/index.htm") + "\r\n"));
    EXPECT_LT(FileSize64(queueFile), 1000);
    EXPECT_EQ(test::ReadBytes(world.settings().StoreFile()), settingsBefore);
}

// The project file and its queue file are saved as a pair: when the queue
// cannot be written, the project file keeps the counters the old queue
// backs, and a later run goes on from there and counts every page once.
TEST_F(CliRunSafety, AFailedSaveKeepsTheProjectAndItsQueueAPair)
{
    constexpr int kPages = 120;
    std::string links;
    for (int i = 0; i < kPages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        links += "<a href=\"" + name + "\">" + std::to_string(i) + "</a>";
        server.Serve("/pair/" + name, { .body = Page("P", "") });
    }
    server.Serve("/pair/index.htm", { .body = Page("Pair", links) });
    test::CliResult run;
    {
        const test::TFileSizeLimit limit(links.size() + 4000);
        run = test::RunCli({ "mirror", server.Url("/pair/index.htm"), "--name", "pair", "--dest",
            world.Path("pair") + "/", "--quiet" });
    }
    ASSERT_EQ(run.exitCode, 1) << run.err;
    const std::string projectFile = world.ProjectsFolder() + "General/pair.kprj";
    const std::string queueFile = world.ProjectsFolder() + "General/pair.dwn";
    const std::string queue = LoadTextFile(queueFile);
    const int queued = static_cast<int>(std::count(queue.begin(), queue.end(), '\n') / 2);
    const TProfileFile project = TProfileFile::FromText(LoadTextFile(projectFile));
    EXPECT_EQ(project.ReadInteger("Project", "Total Pages", -1), queued) << "the counters of the queue on disk";
    EXPECT_EQ(project.ReadInteger("Project", "Pages Saved", -1), 0);

    const test::CliResult resumed = test::RunCli({ "run", "pair", "--method", "resume", "--quiet" });
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const test::CliResult status = test::RunCli({ "status", "pair" });
    EXPECT_THAT(status.out,
        HasSubstr(std::to_string(kPages + 1) + " saved, 0 failed, " + std::to_string(kPages + 1) + " in all"));
}

} // namespace
} // namespace ks
