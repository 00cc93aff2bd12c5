// Damaged project files meet every command of kestrow-cli: each is refused
// with the key and the problem named, and neither the project file nor its
// queue file is touched; a site folder written without its separator still
// receives every file the run writes.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "tests/support/cli_process.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::Page;
using testing::HasSubstr;

// Returns the path of every entry below folder, relative to it and with forward slashes;
// directories are listed as well as files, and walk errors go into the discarded error_code
// instead of throwing, so a missing folder yields an empty set.
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
        files.insert(fs::relative(it->path(), folder).generic_string());
    return files;
}

// Each test gets a fresh TempApp and a two-page site whose pages link to each other, so a full
// mirror saves exactly two pages, the "2 saved" checked later.
class CliDamagedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // Failing here stops the test before its body, so a missing program reads as one clear
        // message rather than a cascade of failed runs.
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        server.Serve("/site/index.htm", { .body = Page("Home", "<a href=\"a.htm\">a</a>") });
        server.Serve("/site/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a>") });
    }

    // Copies the site as the project "copy" into the sites folder's "copy/".
    void MirrorCopy()
    {
        // An ASSERT inside this void helper only leaves the helper, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE to stop the whole test.
        const test::CliResult mirror
            = test::RunCli({ "mirror", server.Url("/site/index.htm"), "--dest", site, "--name", "copy", "--quiet" });
        ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
    }

    // Declared before site, project and queue, which are initialized in declaration order and call
    // world's folder methods.
    test::TempApp world;
    test::TestHttpServer server;
    const std::string site = world.SitesFolder() + "copy/";
    const std::string project = world.ProjectsFolder() + "General/copy.kprj";
    // The queue file sits beside the project file and shares its name, with the .dwn extension.
    const std::string queue = world.ProjectsFolder() + "General/copy.dwn";
};

TEST_F(CliDamagedFiles, EveryCommandRefusesADamagedProjectAndTouchesNothing)
{
    ASSERT_NO_FATAL_FAILURE(MirrorCopy());
    ASSERT_TRUE(FileExists(project));
    ASSERT_TRUE(FileExists(queue));
    // The intact project text is both the base every damaged variant is cut from and the text
    // written back at the end to mend the project.
    const std::string sound = LoadRawFile(project);
    const std::string queueBytes = LoadRawFile(queue);
    const std::set<std::string> siteFiles = FilesBelow(world.SitesFolder());

    // A fixed seed makes the random bytes the same on every run, so a failure reproduces exactly.
    std::mt19937 random(29);
    std::string randomBytes;
    while (randomBytes.size() < 3000)
        randomBytes.push_back(static_cast<char>(random() & 0xFF));
    // Replaces everything from "key=" up to that line's CRLF, leaving the other lines as they are;
    // for example, the Destination line becomes "Destination=copy\r\n". The key must occur in the
    // text, since a failed find gives npos and replace then throws std::out_of_range.
    const auto withValue = [&](const std::string& key, const std::string& value) {
        const std::size_t at = sound.find(key + "=");
        return std::string(sound).replace(at, sound.find("\r\n", at) - at, key + "=" + value);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string named; // what the refusal must name
    } const cases[] = {
        { "Empty", "", "empty" },
        { "CutShort", sound.substr(0, sound.find("User Name") + 4), "\"Project\"" },
        { "CutBeforeItsAddress", sound.substr(0, sound.find("URL=")), "\"URL\"" },
        { "Random", randomBytes, "NUL" },
        { "NulFilled", std::string(sound.size(), '\0'), "NUL" },
        { "HugeNumber", withValue("Total Pages", "4294967296"), "\"Total Pages\"" },
        { "WrongType", withValue("Status", "running"), "\"Status\"" },
        { "RelativeDestination", withValue("Destination", "copy"), "\"Destination\"" },
    };
    // The commands cover reading (status, list, report), running by project name and by project
    // path, and exporting, so every entry point meets each damaged file.
    const std::vector<std::vector<std::string>> commands = {
        { "status", "copy" },
        { "list" },
        { "run", "copy" },
        { "run", project, "--method", "update" },
        { "report", "copy" },
        { "export", "copy", "--zip" },
    };
    // Each damaged text is written once for all commands; this holds because every command must
    // leave the project file byte for byte as it found it.
    for (const Case& c : cases) {
        test::WriteBytes(project, c.text);
        for (const std::vector<std::string>& command : commands) {
            // Failures are labelled with the case and the command's first word.
            SCOPED_TRACE(std::string(c.name) + " / " + command.front());
            const test::CliResult result = test::RunCli(command);
            EXPECT_NE(result.exitCode, 0) << result.out;
            EXPECT_THAT(result.err, HasSubstr("damaged project file " + project));
            EXPECT_THAT(result.err, HasSubstr(c.named));
            EXPECT_EQ(LoadRawFile(project), c.text) << "the project file is left as it is";
            EXPECT_EQ(LoadRawFile(queue), queueBytes) << "the queue file is left as it is";
            // Directories count as well as files, so a folder created without any files in it also
            // fails this check.
            EXPECT_EQ(FilesBelow(world.SitesFolder()), siteFiles) << "nothing is written into the sites";
        }
    }

    // An empty address or site folder loads, but no run starts with it.
    for (const std::string key : { "URL", "Destination" }) {
        // A blank URL or Destination must pass loading, and the run that follows must be refused
        // with the message naming that key as (key "URL").
        SCOPED_TRACE(key);
        const std::string text = withValue(key, "");
        test::WriteBytes(project, text);
        const test::CliResult run = test::RunCli({ "run", "copy", "--method", "update" });
        EXPECT_NE(run.exitCode, 0);
        EXPECT_THAT(run.err, HasSubstr("(key \"" + key + "\")"));
        EXPECT_EQ(LoadRawFile(project), text);
        EXPECT_EQ(LoadRawFile(queue), queueBytes);
        EXPECT_EQ(FilesBelow(world.SitesFolder()), siteFiles);
    }

    // Mended by hand, it runs again from its intact queue.
    test::WriteBytes(project, sound);
    // The queue was checked unchanged after every refusal, so this update run can rely on it once
    // the project text is restored.
    const test::CliResult resumed = test::RunCli({ "run", "copy", "--method", "update", "--quiet" });
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_THAT(test::RunCli({ "status", "copy" }).out, HasSubstr("2 saved"));
}

// A damaged queue file is kept aside, never overwritten, and the run starts
// again from the start addresses with counters that add up.
TEST_F(CliDamagedFiles, ADamagedQueueIsKeptAsideAndTheRunStartsAfresh)
{
    ASSERT_NO_FATAL_FAILURE(MirrorCopy());
    const std::string projectText = LoadRawFile(project);
    const std::string sound = LoadRawFile(queue);
    // These are offsets just past the first and second CRLF; with "A\r\nB\r\nC" they are 3 and 6,
    // and OneLineMissing keeps "A\r\n" followed by "C", dropping the second line.
    const std::size_t secondLine = sound.find("\r\n") + 2;
    const std::size_t thirdLine = sound.find("\r\n", secondLine) + 2;

    std::mt19937 random(3);
    std::string randomBytes;
    while (randomBytes.size() < 2000)
        randomBytes.push_back(static_cast<char>(random() & 0xFF));
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        { "OneLineMissing", sound.substr(0, secondLine) + sound.substr(thirdLine) },
        { "RandomBytes", randomBytes },
        { "TerminalCodesAsAnAddress", "\x1b[2J\x1b]0;owned\x07http://x/\r\n" + sound.substr(secondLine) },
        { "RecordsTwice", sound + sound },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project and queue are reset for each case, so every run starts from the same project
        // and only this case's damaged queue.
        test::WriteBytes(project, projectText);
        test::WriteBytes(queue, c.text);
        // A kept copy left by the previous case is removed, so the comparison below sees only what
        // this run set aside.
        fs::remove(queue + ".damaged");
        const test::CliResult run = test::RunCli({ "run", "copy", "--method", "resume" });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.err, HasSubstr("kept as " + queue + ".damaged"));
        // Every output byte must be a newline, a carriage return or at least 0x20, so control
        // sequences read from the queue must not be echoed raw.
        for (const char ch : run.out + run.err)
            ASSERT_TRUE(ch == '\n' || ch == '\r' || static_cast<unsigned char>(ch) >= 0x20)
                << "a raw control byte reached the terminal";
        EXPECT_EQ(LoadRawFile(queue + ".damaged"), c.text) << "kept as it was";

        // The new queue holds the site's real addresses, each once, and the
        // counters agree with it.
        const std::string fresh = LoadRawFile(queue);
        EXPECT_THAT(fresh, HasSubstr(server.Url("/site/index.htm") + "\r\n"));
        EXPECT_THAT(fresh, HasSubstr(server.Url("/site/a.htm") + "\r\n"));
        // The new queue has exactly four lines, whatever the damaged input held, so a doubled
        // queue is not carried over.
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 4) << fresh;
        const test::CliResult status = test::RunCli({ "status", "copy" });
        EXPECT_THAT(status.out, HasSubstr("2 saved, 0 failed, 2 in all"));
        // Four saved would be twice the site's two pages, which is the count a doubled queue would
        // give.
        EXPECT_THAT(status.out, testing::Not(HasSubstr("4 saved")));
    }
}

// Everything a run writes into the site (pages, reports, autorun.inf, the
// launcher and the icon, the rename list) lies inside its folder, however
// the folder was written in the file.
TEST_F(CliDamagedFiles, ASiteFolderWithoutItsSeparatorHoldsEverythingTheRunWrites)
{
    // Each destination lacks its trailing separator, written with forward slashes, with
    // backslashes, or through the <DEFAULTDIR> token.
    const struct {
        const char* name;
        std::string destination;
    } cases[] = {
        { "NoSeparator", world.SitesFolder() + "hand" },
        { "BackslashesNoSeparator", ReplaceAll(world.SitesFolder() + "hand", "/", "\\") },
        { "TokenNoSeparator", "<DEFAULTDIR>hand" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sites folder is emptied for each case, so the checks below see only what this run
        // wrote.
        fs::remove_all(world.SitesFolder());
        fs::create_directories(world.SitesFolder());
        const std::string project = world.ProjectsFolder() + "General/hand.kprj";
        // The queue is deleted, so each run starts from the start address instead of resuming the
        // previous case's queue.
        fs::remove(world.ProjectsFolder() + "General/hand.dwn");
        // Create Autorun=1 makes the run write autorun.inf, the file the last check looks for
        // inside the folder.
        test::WriteBytes(project,
            "[Project]\r\nURL=" + server.Url("/site/index.htm") + "\r\nDestination=" + c.destination
                + "\r\nCreate Autorun=1\r\n[Template]\r\nDepth=-1\r\n");
        const test::CliResult run = test::RunCli({ "run", "hand", "--quiet" });
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Because FilesBelow lists directories too, the site folder itself appears exactly once as
        // "hand".
        EXPECT_EQ(FilesBelow(world.SitesFolder()).count("hand"), 1u);
        // A name joined to the folder without a separator, such as "handautorun.inf", would appear
        // at the top level and fail here.
        for (const std::string& file : FilesBelow(world.SitesFolder()))
            EXPECT_TRUE(file == "hand" || file.starts_with("hand/")) << file << " lies beside the site folder";
        EXPECT_TRUE(FileExists(world.SitesFolder() + "hand/autorun.inf"));
    }
}

} // namespace
} // namespace ks
