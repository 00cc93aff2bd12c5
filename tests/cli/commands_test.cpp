// kestrow-cli as a user runs it: the built program against a site on the
// loopback server, in a private world of folders and settings.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "tests/support/cli_process.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include "engine/project/project.h"

#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace ks {
namespace {

using test::Page;

using testing::HasSubstr;
using testing::IsEmpty;

// Every test gets a fresh TempApp world and a loopback site: index links a.htm, sub/ and pic.gif,
// and a.htm and sub/ link back. That makes the 3 pages and 1 media item a full mirror reports.
class Cli : public testing::Test {
protected:
    void SetUp() override
    {
        // The test stops at once if the CLI binary is missing, and names the path it looked for.
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        server.Serve("/site/index.htm",
            { .body = Page("Home", "<a href=\"a.htm\">a</a> <a href=\"sub/\">sub</a> <img src=\"pic.gif\">") });
        server.Serve("/site/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a>") });
        server.Serve("/site/sub/", { .body = Page("Sub", "<a href=\"../a.htm\">a</a>") });
        server.Serve("/site/pic.gif", { .body = "GIF89a", .contentType = "image/gif" });
    }

    // Reads a key straight from the INI settings store the CLI writes, under the Settings group.
    // An absent key gives -1, so a missing value is told apart from zero.
    int StoredSetting(const std::string& key) const
    {
        QSettings store(QString::fromStdString(world.settings().StoreFile().string()), QSettings::IniFormat);
        return store.value(QString::fromStdString("Settings/" + key), -1).toInt();
    }

    // Members are built in declaration order and destroyed in reverse, so the server shuts down
    // before the temporary world is removed.
    test::TempApp world;
    test::TestHttpServer server;
};

TEST_F(Cli, MirrorMakesABrowsableCopy)
{
    // 250 ms is stored before the run, and the run passes --delay 0. The store still holding 250
    // afterwards shows the option changed only that run.
    App().Settings().downloadDelayMS.Set(250);
    const std::string site = world.Path("copy") + "/";
    const test::CliResult mirror
        = test::RunCli({ "mirror", server.Url("/site/index.htm"), "--dest", site, "--name", "copy", "--delay", "0" });
    ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
    EXPECT_THAT(mirror.err, HasSubstr("Done: 3 pages, 1 media"));

    EXPECT_TRUE(FileExists(site + "autorun.inf"));
    // A browsable copy needs every offline link to resolve and no absolute links back to the
    // server's origin.
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(site, server.Origin()), IsEmpty());
    // a.htm is linked from both index and sub/, yet it is fetched once.
    EXPECT_EQ(server.RequestsFor("/site/a.htm").size(), 1u);
    // --delay held for that run only.
    EXPECT_EQ(StoredSetting("DownloadDelayMS"), 250);

    const test::CliResult status = test::RunCli({ "status", "copy" });
    ASSERT_EQ(status.exitCode, 0) << status.err;
    EXPECT_THAT(status.out, HasSubstr("project complete (7)"));
    EXPECT_THAT(status.out, HasSubstr("3 saved, 0 failed"));
    EXPECT_THAT(status.out, HasSubstr(server.Url("/site/index.htm")));

    const test::CliResult list = test::RunCli({ "list" });
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // list prints category/name, a tab, then the project state.
    EXPECT_THAT(list.out, HasSubstr("General/copy\tproject complete"));

    // An update run asks only whether anything changed.
    server.ClearRequests();
    const test::CliResult update = test::RunCli({ "run", "copy", "--method", "update", "--quiet" });
    ASSERT_EQ(update.exitCode, 0) << update.err;
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(server.RequestsFor("/site/a.htm").size(), 1u);
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
}

// Delivered templates are listed and taken by their English name too.
TEST_F(Cli, TemplatesAnswerToTheirEnglishAndTheirStoredNames)
{
    const test::CliResult list = test::RunCli({ "list", "--templates" });
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // Each template line is the English name, a tab, then the stored name.
    EXPECT_THAT(list.out, HasSubstr("Whole site  - Web pages only\t整个网站  - 仅网页\n"));
    EXPECT_THAT(list.out, HasSubstr("By link levels  - This page only\t按层数  - 只有这个网页\n"));

    // The cases are the English short name, the full English name in different case, and the
    // stored name. Each case uses its own project name, because mirroring onto an existing name
    // fails.
    struct Case {
        const char* name;
        const char* wanted;
    } cases[] = {
        { "english", "Web pages only" },
        { "english-whole", "whole site  - web pages only" },
        { "stored", "仅网页" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const test::CliResult mirror = test::RunCli(
            { "mirror", server.Url("/site/index.htm"), "--template", c.wanted, "--name", c.name, "--quiet" });
        EXPECT_EQ(mirror.exitCode, 0) << mirror.err;
    }
    // "Web pages" is a prefix of "Web pages only", yet it is rejected with usage status 2.
    const test::CliResult unknown
        = test::RunCli({ "mirror", server.Url("/site/index.htm"), "--template", "Web pages", "--quiet" });
    EXPECT_EQ(unknown.exitCode, 2) << "a name is matched whole";
}

// Looking at projects is no reason to write anything: the settings file
// keeps its bytes and is not even replaced by an equal copy.
TEST_F(Cli, ReadingCommandsLeaveTheSettingsFileAlone)
{
    const test::CliResult mirror = test::RunCli(
        { "mirror", server.Url("/site/index.htm"), "--dest", world.Path("copy") + "/", "--name", "copy", "--quiet" });
    ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
    const std::filesystem::path store = world.settings().StoreFile();
    // Three checks catch three kinds of write. The inode catches a replacement by a new file. The
    // nanosecond mtime catches a rewrite with equal bytes. The byte comparison catches changed
    // content.
    struct stat before { };
    ASSERT_EQ(::stat(store.c_str(), &before), 0);
    const std::string bytes = test::ReadBytes(store);
    for (const std::vector<std::string>& command :
        { std::vector<std::string> { "status", "copy" }, { "list" }, { "list", "--templates" } }) {
        const test::CliResult result = test::RunCli(command);
        EXPECT_EQ(result.exitCode, 0) << command.front() << ": " << result.err;
        struct stat after { };
        ASSERT_EQ(::stat(store.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << command.front() << " replaced the settings file";
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << command.front();
        EXPECT_EQ(test::ReadBytes(store), bytes) << command.front();
    }
}

TEST_F(Cli, FailedItemsAreCounted)
{
    // The two unserved links fail as items. The exit status is 3, and the message points to the
    // recover method.
    server.Serve("/bad/index.htm", { .body = Page("Bad", "<a href=\"gone.htm\">gone</a> <img src=\"gone.gif\">") });
    const test::CliResult mirror = test::RunCli({ "mirror", server.Url("/bad/index.htm"), "--quiet" });
    EXPECT_EQ(mirror.exitCode, 3);
    EXPECT_THAT(mirror.err, HasSubstr("2 items failed"));
    EXPECT_THAT(mirror.err, HasSubstr("--method recover"));
}

// The reasons are counted, each with its first addresses, after the run
// and under "status"; the queue keeps the client's reason.
TEST_F(Cli, FailuresAreGroupedByReasonWithTheirFirstAddresses)
{
    const std::string unreachable = "http://127.0.0.1:1/far.gif";
    std::string links = "<img src=\"" + unreachable + "\">";
    // None of the four pages is served, so there are four 404s. With the unreachable picture that
    // makes the "5 items failed".
    for (const char* name : { "g1", "g2", "g3", "g4" })
        links += std::string(" <a href=\"") + name + ".htm\">" + name + "</a>";
    server.Serve("/grp/index.htm", { .body = Page("Groups", links) });
    const test::CliResult mirror
        = test::RunCli({ "mirror", server.Url("/grp/index.htm"), "--name", "groups", "--quiet" });
    EXPECT_EQ(mirror.exitCode, 3) << mirror.err;
    EXPECT_THAT(mirror.err, HasSubstr("5 items failed"));
    // Three addresses of four, then how many more.
    const auto notFoundLine = [](const std::string& output) {
        const std::size_t start = output.find("  4 × 404 Not Found: ");
        return start == std::string::npos ? std::string() : output.substr(start, output.find('\n', start) - start);
    };
    const auto expectGroups = [&](const std::string& output) {
        const std::string notFound = notFoundLine(output);
        // Two commas mean three addresses are listed. The fourth is folded into " and 1 more".
        EXPECT_EQ(std::count(notFound.begin(), notFound.end(), ','), 2) << output;
        EXPECT_THAT(notFound, testing::EndsWith(" and 1 more")) << output;
        EXPECT_THAT(output, HasSubstr("  1 × Couldn't connect to server: " + unreachable + "\n"));
    };
    expectGroups(mirror.err);

    const test::CliResult status = test::RunCli({ "status", "groups" });
    ASSERT_EQ(status.exitCode, 0) << status.err;
    EXPECT_THAT(status.out, HasSubstr("Failures:\n"));
    // The same grouping is checked twice, once in the run's stderr and once in status output, so
    // it must be stored with the project.
    expectGroups(status.out);
}

// A full disk (a file-size limit the program inherits) stops the run with
// the system's reason and a failing exit status; once there is room again,
// a recovery completes the copy.
TEST_F(Cli, AFullDiskStopsTheRunWithItsReason)
{
    // There are six files of 300000 bytes each. Any one of them is bigger than the 100000-byte
    // limit below.
    std::string links;
    for (int n = 1; n <= 6; ++n) {
        links += "<a href=\"big" + std::to_string(n) + ".bin\">big</a> ";
        server.Serve("/full/big" + std::to_string(n) + ".bin",
            { .body = test::Body(300000), .contentType = "application/octet-stream" });
    }
    server.Serve("/full/index.htm", { .body = Page("Full", links) });
    test::CliResult mirror;
    {
        // The limit lives only in this block. The mirror started inside it inherits the limit, and
        // the destructor lifts it again before the recovery run.
        const test::TFileSizeLimit limit(100000);
        mirror = test::RunCli({ "mirror", server.Url("/full/index.htm"), "--name", "full", "--quiet" });
    }
    EXPECT_NE(mirror.exitCode, 0);
    EXPECT_THAT(mirror.err, HasSubstr("kestrow-cli: error: File too large: "));
    // No "not saved" in the output means the stopped run still saved its project.
    EXPECT_THAT(mirror.err, testing::Not(HasSubstr("not saved"))) << "the run stopped and saved itself";

    // No category was given, so the project lands in App().LastCategory().
    const std::string project = world.ProjectsFolder() + App().LastCategory() + "/full.kprj";
    // run accepts a path to the project file as well as a name.
    const test::CliResult recover = test::RunCli({ "run", project, "--method", "recover", "--quiet" });
    EXPECT_EQ(recover.exitCode, 0) << recover.err;
}

// A picture on a port where nothing listens fails its transfer: an item
// error, and a line of the engine's log at the debug level, which only
// --verbose prints.
TEST_F(Cli, VerbosePrintsTheWholeLog)
{
    const std::string unreachable = "http://127.0.0.1:1/nothing.gif";
    server.Serve("/far/index.htm", { .body = Page("Far", "<img src=\"" + unreachable + "\">") });
    // The verbose case passes --verbose and then --quiet, so debug lines must still be printed
    // when --quiet follows. The default case passes --quiet alone and must print none.
    const struct {
        const char* name;
        const char* option;
        bool logged;
    } cases[] = { { "default", "--quiet", false }, { "verbose", "--verbose", true } };
    for (const auto& c : cases) {
        const test::CliResult mirror = test::RunCli(
            { "mirror", server.Url("/far/index.htm"), "--name", std::string("far-") + c.name, c.option, "--quiet" });
        EXPECT_EQ(mirror.exitCode, 3) << c.name << ": " << mirror.err;
        // A line only counts as logged when it has the debug prefix and the failed address in
        // parentheses.
        const bool logged = mirror.err.find("kestrow-cli: debug: ") != std::string::npos
            && mirror.err.find("(" + unreachable + ")") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.name << ": " << mirror.err;
    }
}

TEST_F(Cli, MirrorNeverOverwritesAProjectOfTheSameName)
{
    const test::CliResult first = test::RunCli({ "mirror", server.Url("/site/a.htm"), "--name", "twice", "--quiet" });
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string path = world.ProjectsFolder() + App().LastCategory() + "/twice.kprj";
    const std::string saved = test::ReadBytes(path);

    // The second mirror uses a different address with the same name. It must exit 1, give the
    // exact run command with the existing path, and leave the first project's bytes untouched.
    const test::CliResult second = test::RunCli({ "mirror", server.Url("/site/"), "--name", "twice", "--quiet" });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.err,
        HasSubstr("a project named \"twice\" exists already; run it with: kestrow-cli run \"" + path + "\""));
    EXPECT_EQ(test::ReadBytes(path), saved);
}

TEST_F(Cli, InterruptStopsTheRunResumably)
{
    std::string links;
    for (int i = 0; i < 4; ++i) {
        links += "<a href=\"s" + std::to_string(i) + ".bin\">x</a>";
        // Each body is 40000 bytes sent in 1000-byte chunks 25 ms apart, so 40 chunks take about 1
        // s. The run is still busy when it is interrupted.
        server.Serve("/int/s" + std::to_string(i) + ".bin",
            { .body = std::string(40000, static_cast<char>('a' + i)),
                .contentType = "application/octet-stream",
                .chunkSize = 1000,
                .chunkDelay = std::chrono::milliseconds(25) });
    }
    server.Serve("/int/index.htm", { .body = Page("Int", links) });

    // QProcess is used instead of RunCli because the test must signal the program while it runs.
    QProcess run;
    run.start(QString::fromStdString(test::CliProgram()),
        test::CliArguments({ "mirror", server.Url("/int/index.htm"), "--name", "int" }));
    ASSERT_TRUE(run.waitForStarted(10000));
    // The loop polls for up to 6000 × 10 ms = 60 s until the first file has been requested.
    for (int i = 0; i < 6000 && server.RequestsFor("/int/s0.bin").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(server.RequestsFor("/int/s0.bin").empty());
    ::kill(static_cast<pid_t>(run.processId()), SIGINT); // Ctrl+C
    ASSERT_TRUE(run.waitForFinished(60000));
    // The interrupted run must exit with 130 and suggest --method resume.
    EXPECT_EQ(run.exitCode(), 130);
    EXPECT_THAT(run.readAllStandardError().toStdString(), HasSubstr("--method resume"));

    const std::string path = world.ProjectsFolder() + "General/int.kprj";
    EXPECT_EQ(TKSTask::LoadProject(path)->Status, TProjectStatus::Stopped);
    // Running the stopped project again without --method takes it from Stopped to ProjectComplete.
    const test::CliResult resumed = test::RunCli({ "run", "int", "--quiet" });
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(TKSTask::LoadProject(path)->Status, TProjectStatus::ProjectComplete);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each parameter gets its own empty TempApp world, so lookups such as the unknown project find
// nothing.
class CliUsage : public testing::TestWithParam<UsageCase> {
protected:
    test::TempApp world;
};

TEST_P(CliUsage, ExitsWithStatusTwoAndSaysWhy)
{
    const test::CliResult result = test::RunCli(GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
}

// Every case must exit with 2 and include its message. The lambda turns each case name into the
// test's name suffix.
INSTANTIATE_TEST_SUITE_P(Errors, CliUsage,
    testing::Values(UsageCase { "NoCommand", {}, "Usage: kestrow-cli COMMAND" },
        UsageCase { "UnknownCommand", { "fetch" }, "unknown command \"fetch\"" },
        UsageCase { "MirrorWithoutAddress", { "mirror" }, "mirror needs exactly one address" },
        UsageCase { "DepthNotANumber", { "mirror", "http://h/", "--depth", "deep" }, "--depth needs a whole number" },
        UsageCase { "OptionOfAnotherCommand", { "list", "--depth", "2" }, "unknown option \"--depth\" for list" },
        UsageCase { "UnknownMethod", { "run", "site", "--method", "sideways" }, "--method must be new, resume" },
        UsageCase { "MissingValue", { "mirror", "http://h/", "--dest" }, "--dest needs a value" },
        UsageCase { "NotAWebAddress", { "mirror", "ftp://h/" }, "not an http or https address: ftp://h/" },
        UsageCase { "TooLongAddress", { "mirror", "http://h/" + std::string(3000, 'a') }, "the address is too long" },
        UsageCase { "NameOfDotsOnly", { "mirror", "http://h/", "--name", "../" }, "would make a hidden project" },
        UsageCase { "HiddenName", { "mirror", "http://h/", "--name", ".site" }, "would make a hidden project" },
        UsageCase { "UnknownProject", { "status", "nowhere" }, "no project \"nowhere\"" },
        UsageCase { "UnknownTemplate", { "mirror", "http://h/", "--template", "nothing such" }, "no template" },
        UsageCase { "ExportWithoutKind", { "export", "site" }, "export needs one of --zip and --chm" },
        UsageCase { "ExportBothKinds", { "export", "site", "--zip", "--chm" }, "export needs one of --zip and --chm" },
        UsageCase { "ReportWithoutProject", { "report" }, "report needs exactly one project" }),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST(CliHelp, EveryCommandHasHelp)
{
    test::TempApp world;
    // Each command's --help exits 0 and prints that command's own usage line. Plain --help must at
    // least mention schedule.
    for (const char* command : { "mirror", "run", "list", "status", "schedule", "report", "export" }) {
        const test::CliResult result = test::RunCli({ command, "--help" });
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_THAT(result.out, HasSubstr(std::string("Usage: kestrow-cli ") + command)) << command;
    }
    const test::CliResult overview = test::RunCli({ "--help" });
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_THAT(overview.out, HasSubstr("schedule"));
}

TEST(CliDataFiles, MissingRuleFilesEndTheProgram)
{
    test::TempDir data;
    // TempApp::Later points the program at an empty data folder, so none of the rule files exist.
    test::TempApp world(test::TempApp::Later, data.path().string());
    test::CliResult result = test::RunCli({ "list" });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("Kestrow FTypes.ini 文件丢失。请联系技术支持"));

    // With the file types there, the link parser's rules are still missing.
    CopyFileForce(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/ftypes.ini", data.path().string() + "/ftypes.ini");
    result = test::RunCli({ "list" });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("Kestrow 分析规则文件丢失。请联系技术支持"));
}

} // namespace
} // namespace ks
