// kestrow-cli runs killed outright (SIGKILL) at chosen points of the crawl
// and of the walk after it, then resumed: the copy each leaves is, byte for
// byte, the copy an uninterrupted run of the same project makes of the same
// site. The points are hit through the program's test hook
// (content/test_kill_point.h), so each case cuts the run at the same
// moment every time.
//
// Two uninterrupted copies differ only in the moment written into each
// page's information block and in the destination folder the desktop start
// file names; the comparison sets exactly these aside and nothing else.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/page_info.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/cli_process.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace ks {
namespace {

using namespace std::chrono_literals;

// The site: pages linking to each other (relative, root-relative and to a
// missing page), one style sheet with an image of its own, a few images,
// pages of growing sizes and one of a few hundred KB that comes slowly, so
// a cut anywhere would show. There are more pages than the walk after the
// run shares among threads from (64), so on a machine of several cores its
// helper threads are killed in the middle of their pages too.
constexpr int kPages = 70;
constexpr int kImages = 4;
constexpr int kBigPage = 7;
constexpr int kStoredFiles = kPages + kImages + 1; // and the style sheet
// kestrow-cli's exit code when items failed: every complete copy of the site
// has failed to fetch the missing page.
constexpr int kItemsFailedExit = 3;
constexpr const char* kLastModified = "Wed, 02 Apr 2025 08:15:00 GMT";

std::string PageName(int page)
{
    return "p" + std::to_string(page) + ".htm";
}

std::string PageBody(int page)
{
    std::string body
        = "<h1>Page " + std::to_string(page) + "</h1><img src=\"img/i" + std::to_string(page % kImages) + ".png\">\n";
    // Every page is reached from p0 through p(i+1) and also links onwards.
    for (const int step : { 1, 3, 7, 11 })
        body += "<a href=\"" + PageName((page + step) % kPages) + "\">next " + std::to_string(step) + "</a>\n";
    body += "<a href=\"/site/p0.htm\">home</a> <a href=\"missing.htm\">missing</a>\n";
    const std::size_t filler = page == kBigPage ? 400000 : 900 * static_cast<std::size_t>(page);
    body += "<p>" + test::Body(filler, static_cast<char>('a' + page % 26)) + "</p>\n";
    return "<html><head><title>Page " + std::to_string(page)
        + "</title><link rel=\"stylesheet\" href=\"css/site.css\"></head><body>" + body + "</body></html>\n";
}

void ServeSite(test::TestHttpServer& server)
{
    for (int page = 0; page < kPages; ++page) {
        test::TestPage served { .body = PageBody(page), .lastModified = kLastModified };
        if (page == kBigPage) {
            served.chunkSize = 16384;
            served.chunkDelay = 40ms;
        }
        server.Serve("/site/" + PageName(page), std::move(served));
    }
    for (int image = 0; image < kImages; ++image)
        server.Serve("/site/img/i" + std::to_string(image) + ".png",
            { .body = test::Body(3000 + 1000 * static_cast<std::size_t>(image), static_cast<char>('k' + image)),
                .contentType = "image/png" });
    server.Serve("/site/css/site.css",
        { .body = "body { background: url(\"../img/i0.png\") }\nh1 { color: navy }\n", .contentType = "text/css" });
}

// Each stored file, by its path below the destination, with what may
// differ between two uninterrupted copies set aside: the moment the page's
// information block was written, and the destination folder in the desktop
// start file (which opens the copy where it lies).
using TCopy = std::map<std::string, std::string>;

std::string WithoutBlockMoment(std::string text)
{
    const std::size_t open = text.find(kPageInfoOpenMarker);
    const std::size_t close = text.find(kPageInfoCloseMarker);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return text;
    static const std::regex moment(R"((</b></a> [^<]*)\d\d/\d\d/\d\d \d\d:\d\d:\d\d(\.<br>))");
    const std::string block = text.substr(open, close - open);
    return text.substr(0, open)
        + std::regex_replace(block, moment, "$1<moment>$2", std::regex_constants::format_first_only)
        + text.substr(close);
}

TCopy CopyIn(const std::string& destination)
{
    TCopy copy;
    const std::filesystem::path root(destination);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        std::string bytes = test::ReadBytes(entry.path());
        if (EndsText(relative, ".desktop"))
            bytes = ReplaceAll(bytes, destination, "<destination>/");
        else if (EndsText(relative, ".htm"))
            bytes = WithoutBlockMoment(std::move(bytes));
        copy[relative] = std::move(bytes);
    }
    return copy;
}

// A stretch of a file on one line.
std::string Excerpt(const std::string& bytes, std::size_t from)
{
    return ReplaceAll(ReplaceAll(bytes.substr(std::min(from, bytes.size()), 160), "\r", "\\r"), "\n", "\\n");
}

// Where two texts part, with a little of each around it.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    const auto [onA, onB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const std::size_t at = static_cast<std::size_t>(onA - a.begin());
    const std::size_t from = at > 60 ? at - 60 : 0;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte "
        + std::to_string(at) + ":\n  [" + Excerpt(a, from) + "]\n  [" + Excerpt(b, from) + "]";
}

// The names of one copy that the other lacks.
std::vector<std::string> NamesMissingFrom(const TCopy& copy, const TCopy& other)
{
    std::vector<std::string> missing;
    for (const auto& [name, bytes] : copy)
        if (!other.contains(name))
            missing.push_back(name);
    return missing;
}

// Every file of the copy equals the reference's, and there are no others.
void ExpectSameCopy(const std::string& copyFolder, const std::string& referenceFolder)
{
    const TCopy copy = CopyIn(copyFolder);
    const TCopy reference = CopyIn(referenceFolder);
    EXPECT_THAT(NamesMissingFrom(copy, reference), testing::IsEmpty()) << "files the reference does not have";
    EXPECT_THAT(NamesMissingFrom(reference, copy), testing::IsEmpty()) << "files missing from the copy";
    for (const auto& [name, bytes] : reference) {
        if (copy.contains(name)) {
            EXPECT_TRUE(copy.at(name) == bytes) << name << ": " << FirstDifference(copy.at(name), bytes);
        }
    }
}

class CliKillPoints : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        App().Settings().taskSaveSecs.Set(0); // the queue file is saved about every second while it runs
        ServeSite(server);
    }

    std::string Destination(const std::string& name) const { return world.Path(name) + "/"; }

    std::vector<std::string> MirrorArguments(const std::string& name) const
    {
        return { "mirror", server.Url("/site/p0.htm"), "--name", name, "--dest", Destination(name), "--quiet" };
    }

    // An uninterrupted copy, as the reference of the others.
    void MakeCopy(const std::string& name) const
    {
        const test::CliResult run = test::RunCli(MirrorArguments(name));
        ASSERT_EQ(run.exitCode, kItemsFailedExit) << run.err;
        ExpectComplete(name);
    }

    void ExpectComplete(const std::string& name) const
    {
        const std::unique_ptr<TKSTask> task
            = TKSTask::LoadProject(world.ProjectsFolder() + "General/" + name + ".kprj");
        ASSERT_TRUE(task);
        EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
        EXPECT_EQ(task->PagesSaved + task->ResourcesSaved, kStoredFiles);
    }

    test::TempApp world;
    test::TestHttpServer server;
};

TEST_F(CliKillPoints, TwoUninterruptedCopiesAreTheSameButForWhatTheComparisonSetsAside)
{
    MakeCopy("first");
    MakeCopy("second");
    ExpectSameCopy(Destination("second"), Destination("first"));

    // What is set aside is there to set aside: each page has its block and
    // every stored file was found.
    const TCopy copy = CopyIn(Destination("first"));
    int pages = 0;
    for (const auto& [name, bytes] : copy) {
        if (EndsText(name, ".htm")) {
            ++pages;
            EXPECT_THAT(bytes, testing::HasSubstr("<moment>.<br>")) << name;
        }
    }
    EXPECT_EQ(pages, kPages);
    EXPECT_EQ(copy.at("Start.desktop").find(Destination("first")), std::string::npos);
    EXPECT_THAT(copy.at("Start.desktop"), testing::HasSubstr("<destination>/"));
    EXPECT_THAT(test::BrokenOfflineLinks(Destination("first")), testing::IsEmpty());
    // Only the page the server does not have stays online.
    EXPECT_THAT(test::AbsoluteLinksTo(Destination("first"), server.Origin()),
        testing::AllOf(testing::SizeIs(kPages), testing::Each(testing::HasSubstr("missing.htm"))));
}

struct TKillCase {
    const char* name;
    std::string killAt; // KESTROW_TEST_KILL_AT of the killed run
};

const TKillCase kKillCases[] = {
    { "FirstStoredFile", "stored:1" },
    { "MiddleOfTheCrawl", "stored:" + std::to_string(kStoredFiles / 2) },
    { "LastDownload", "stored:" + std::to_string(kStoredFiles) },
    { "StopBeforeTheWalk", "stopping:1" },
    { "FirstPageOfTheWalk", "walk:1" },
    { "InTheMiddleOfReplacingAPage", "replace:" + std::to_string(kPages / 3) },
    { "MiddleOfTheWalk", "walk:" + std::to_string(kPages / 2) },
    { "LastPagesOfTheWalk", "walk:" + std::to_string(kPages - 1) },
    { "WalkDoneBeforeTheFlushAndTheSave", "walked:1" },
};

void PrintTo(const TKillCase& killCase, std::ostream* out)
{
    *out << killCase.killAt;
}

class CliKilledAt : public CliKillPoints, public testing::WithParamInterface<TKillCase> { };

TEST_P(CliKilledAt, ResumedCopyIsTheUninterruptedCopy)
{
    MakeCopy("whole");

    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROW_TEST_KILL_AT"), QString::fromStdString(GetParam().killAt));
    killed.setProcessEnvironment(environment);
    killed.start(QString::fromStdString(test::CliProgram()), test::CliArguments(MirrorArguments("cut")));
    ASSERT_TRUE(killed.waitForStarted(10000));
    ASSERT_TRUE(killed.waitForFinished(120000));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit)
        << "the run ended before " << GetParam().killAt << ": " << killed.readAllStandardError().toStdString();

    // The kill left work undone, or the case would show nothing.
    EXPECT_NE(CopyIn(Destination("cut")), CopyIn(Destination("whole")));

    const test::CliResult resumed = test::RunCli({ "run", "cut", "--method", "resume", "--quiet" });
    ASSERT_EQ(resumed.exitCode, kItemsFailedExit) << resumed.err;
    ExpectComplete("cut");
    ExpectSameCopy(Destination("cut"), Destination("whole"));
}

INSTANTIATE_TEST_SUITE_P(Points, CliKilledAt, testing::ValuesIn(kKillCases),
    [](const testing::TestParamInfo<TKillCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ks
