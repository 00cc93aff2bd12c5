// kestrow-cli's report and export commands on a project it has mirrored
// from the loopback server.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "tests/support/cli_process.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using test::Page;
using testing::HasSubstr;
using testing::StartsWith;

// Each test starts from a project named copy that the CLI has mirrored into a fresh temporary
// world: two pages linking to each other and one image, so a report counts two pages and one media
// file.
class CliOutputs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        // The title holds double quotes so the test can check how the report quotes them.
        server.Serve(
            "/site/index.htm", { .body = Page("Home \"page\"", "<a href=\"a.htm\">a</a> <img src=\"p.gif\">") });
        server.Serve("/site/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a>") });
        server.Serve("/site/p.gif", { .body = "GIF89a", .contentType = "image/gif" });
        // SetUp asserts exit code 0, so a failed mirror stops the test before any report or export
        // runs.
        const test::CliResult mirror
            = test::RunCli({ "mirror", server.Url("/site/index.htm"), "--dest", site, "--name", "copy", "--quiet" });
        ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
    }

    test::TempApp world;
    test::TestHttpServer server;
    // This is initialised from world, which must stay declared above it, or the path is read from
    // an unconstructed member.
    const std::string site = world.Path("copy") + "/";
};

TEST_F(CliOutputs, ReportWritesBothFilesAndPrintsTheSummary)
{
    const test::CliResult table = test::RunCli({ "report", "copy" });
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_THAT(table.out, HasSubstr("TaskName              copy\n"));
    EXPECT_THAT(table.out, HasSubstr("PagesDownloaded       2\n"));
    EXPECT_THAT(table.out, HasSubstr("MediaDownloaded       1\n"));
    EXPECT_THAT(table.out, HasSubstr("Status                project complete\n")) << "English words, not the file's";
    for (const char* file : { "project_summary.txt", "project_report.txt" })
        EXPECT_TRUE(FileExists(site + "_Reports/" + file)) << file;
    // The title Home "page" appears as one quoted field with each inner quote doubled, as in CSV.
    EXPECT_THAT(LoadTextFile(site + "_Reports/project_report.txt"), HasSubstr("\"Home \"\"page\"\"\""));

    const test::CliResult csv = test::RunCli({ "report", "copy", "--csv" });
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // With --csv, the printed text must equal the summary file byte for byte.
    EXPECT_EQ(csv.out, LoadTextFile(site + "_Reports/project_summary.txt"));
    EXPECT_THAT(csv.out, StartsWith("TaskName,Category,StartPage,"));
}

TEST_F(CliOutputs, ExportWritesTheZipBesideTheSite)
{
    const test::CliResult zip = test::RunCli({ "export", "copy", "--zip" });
    ASSERT_EQ(zip.exitCode, 0) << zip.err;
    // The zip is written beside the destination folder, not inside it, and its path is printed on
    // a line of its own.
    EXPECT_EQ(zip.out, world.Path("copy.zip") + "\n");
    EXPECT_GT(FileSizeOf(world.Path("copy.zip")), 0);
}

TEST_F(CliOutputs, HelpExportNeedsItsCompiler)
{
    // A compiler path that does not exist makes the --chm export fail with exit code 1 and leave
    // no copy.chm behind.
    App().Settings().htmlHelpCompiler.Set(world.Path("no-such-compiler"));
    const test::CliResult missing = test::RunCli({ "export", "copy", "--chm" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
        "no HTML Help compiler found: install chmcmd (Debian package fp-utils) or name another in the setting "
        "HtmlHelpCompiler\n");
    EXPECT_FALSE(FileExists(site + "copy.chm"));

    // The failure case above is always checked; only the successful build needs chmcmd installed.
    if (!FileExists("/usr/bin/chmcmd"))
        GTEST_SKIP() << "chmcmd is not installed";
    App().Settings().htmlHelpCompiler.Set("chmcmd");
    const test::CliResult chm = test::RunCli({ "export", "copy", "--chm" });
    ASSERT_EQ(chm.exitCode, 0) << chm.err;
    // With a working compiler, copy.chm is written inside the destination folder.
    EXPECT_EQ(chm.out, site + "copy.chm\n");
    EXPECT_GT(FileSizeOf(site + "copy.chm"), 0);
}

} // namespace
} // namespace ks
