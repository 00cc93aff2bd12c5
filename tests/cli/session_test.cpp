// kestrow-cli crawling a members' site behind a form login: with a cookie
// file the members' pages come along, and the session lives on in the
// project; without one, or with one that expired, the output says why.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "platform/owner_only_file.h"
#include "tests/support/cli_process.h"
#include "tests/support/login_site.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::Not;

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CliSession : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
    }

    // A cookie file as a browser add-on exports it, holding token.
    std::string CookieFile(const std::string& token)
    {
        const std::string file = world.Path("export/cookies.txt");
        test::WriteBytes(file, site.CookieFileText(token));
        return file;
    }

    std::string Site() const { return world.Path("club") + "/"; }
    std::string ProjectFile() const { return world.ProjectsFolder() + "General/club.kprj"; }
    // The address was stored: its queue item says so and its file is there.
    bool Stored(const std::string& path) const
    {
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(ProjectFile());
        if (!task)
            return false;
        const std::unique_ptr<TKSQItem> item = ItemOf(*task, path);
        return item && IsFinishedState(item->State) && FileExists(item->LocalFile());
    }
    bool AnyMemberStored() const
    {
        const auto paths = test::LoginSite::MemberPaths();
        return std::any_of(paths.begin(), paths.end(), [this](const std::string& p) { return Stored(p); });
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
    std::unique_ptr<TKSQItem> ItemOf(TKSTask& task, const std::string& path) const
    {
        TKSTask::TQueueLock lock(task);
        task.LoadDownloadState();
        return task.LoadItem(task.IndexOfUrl(Origin() + path));
    }

    test::TempApp world;
    test::TestHttpServer server;
    test::LoginSite site { server };
};

TEST_F(CliSession, WithACookieFileTheMembersPagesAreStoredAndTheSessionIsKept)
{
    const std::string token = site.NewSession();
    const std::string saved = world.Path("saved/cookies.txt");
    const test::CliResult mirror = test::RunCli({ "mirror", server.Url("/"), "--dest", Site(), "--name", "club",
        "--cookies", CookieFile(token), "--save-cookies", saved });
    ASSERT_EQ(mirror.exitCode, 0) << mirror.err;

    for (const std::string& path : test::LoginSite::MemberPaths())
        EXPECT_TRUE(Stored(path)) << path;
    // The addresses that would end the session were not asked for.
    EXPECT_FALSE(site.LoggedOut());
    EXPECT_TRUE(server.RequestsFor("/logout").empty());
    EXPECT_TRUE(server.RequestsFor("/members/sign-out.htm").empty());
    // The site renewed the session during the run: every member page after
    // the first was asked with the new cookie, which the run kept.
    const std::string renewed = site.RenewedSession(token);
    ASSERT_FALSE(renewed.empty());
    for (const test::RecordedRequest& request : server.RequestsFor("/members/c.htm"))
        EXPECT_THAT(request.Header("Cookie"), HasSubstr("sid=" + renewed));
    // A cookie of another site never went to this one.
    for (const test::RecordedRequest& request : server.Requests())
        EXPECT_THAT(request.Header("Cookie"), Not(HasSubstr("foreign"))) << request.target;

    // The project keeps its own session, owner-only, renewed; the project
    // file never holds it.
    ASSERT_TRUE(CarriesSession(ProjectFile()));
    EXPECT_TRUE(IsOwnerOnly(CookieFileOf(ProjectFile())));
    EXPECT_THAT(test::ReadBytes(CookieFileOf(ProjectFile())), HasSubstr("\tsid\t" + renewed));
    EXPECT_THAT(test::ReadBytes(ProjectFile()), Not(HasSubstr(token)));
    // --save-cookies wrote the renewed cookies too, HttpOnly kept.
    EXPECT_TRUE(IsOwnerOnly(saved));
    EXPECT_THAT(test::ReadBytes(saved), HasSubstr("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\t" + renewed));

    // The report and the status say what was left out and why.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(ProjectFile());
    ASSERT_TRUE(task);
    const std::unique_ptr<TKSQItem> logout = ItemOf(*task, "/logout");
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->ResultText, "Not fetched: it would end the login session");
    EXPECT_EQ(logout->FetchMode, TFetchMode::Unmarked);
    const test::CliResult status = test::RunCli({ "status", "club" });
    EXPECT_THAT(status.out, HasSubstr("Session:     login cookies kept in " + CookieFileOf(ProjectFile())));
    const test::CliResult report = test::RunCli({ "report", "club" });
    EXPECT_THAT(report.out, HasSubstr("Session: login cookies kept in " + CookieFileOf(ProjectFile())));
    EXPECT_THAT(test::ReadBytes(Site() + "_Reports/project_report.txt"),
        HasSubstr("Not fetched: it would end the login session"));

    // The next run starts from the kept session, without --cookies.
    const test::CliResult again = test::RunCli({ "run", "club", "--method", "update", "--quiet" });
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(site.LoggedOut());
}

TEST_F(CliSession, WithoutACookieFileTheLogSaysWhyTheMembersPagesAreMissing)
{
    const test::CliResult mirror = test::RunCli({ "mirror", server.Url("/"), "--dest", Site(), "--name", "club" });
    EXPECT_NE(mirror.exitCode, 0);
    EXPECT_FALSE(AnyMemberStored()) << "the login form must not take the members' pages' place";
    EXPECT_TRUE(Stored("/about.htm"));
    EXPECT_EQ(Occurrences(mirror.err, "Pages behind a login are not stored"), 1u) << mirror.err;
    EXPECT_THAT(mirror.err, HasSubstr("--cookies FILE"));
    EXPECT_FALSE(CarriesSession(ProjectFile()));
    const test::CliResult status = test::RunCli({ "status", "club" });
    EXPECT_THAT(status.out, HasSubstr("Session:     none"));
}

TEST_F(CliSession, AnExpiredSessionIsReportedOnceAndStopsTheRun)
{
    const std::string token = site.NewSession();
    site.EndAllSessions();
    const test::CliResult mirror = test::RunCli(
        { "mirror", server.Url("/"), "--dest", Site(), "--name", "club", "--cookies", CookieFile(token) });
    EXPECT_EQ(mirror.exitCode, 1) << mirror.err;
    EXPECT_EQ(Occurrences(mirror.err, "The login session has expired"), 1u) << mirror.err;
    EXPECT_FALSE(AnyMemberStored());
    // Kept for a run with a renewed session.
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(ProjectFile());
    ASSERT_TRUE(task);
    const std::unique_ptr<TKSQItem> index = ItemOf(*task, "/members/index.htm");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->State, TItemState::Queued);
    EXPECT_THAT(index->ResultText, HasSubstr("Not fetched: the login session has expired"));
}

// A logout address is fetched when the user's own filters name it.
TEST_F(CliSession, ALogoutLinkTheUsersFiltersNameIsFollowed)
{
    const std::string rules = world.Path("rules.ktpl");
    test::WriteBytes(rules,
        "[Template]\r\nTemplate Name=With logout\r\nPage Location=1\r\nResource Location=2\r\nDepth=-1\r\n"
        "URL Filters Include=[AL]127.0.0.1,[AL]logout\r\n");
    const test::CliResult mirror = test::RunCli({ "mirror", server.Url("/"), "--dest", Site(), "--name", "club",
        "--template", rules, "--cookies", CookieFile(site.NewSession()), "--quiet" });
    EXPECT_FALSE(server.RequestsFor("/logout").empty()) << mirror.err;
    EXPECT_TRUE(site.LoggedOut());
    // Not named by the filters: still left alone.
    EXPECT_TRUE(server.RequestsFor("/members/sign-out.htm").empty());
}

TEST_F(CliSession, AMissingOrEmptyCookieFileIsAUsageFault)
{
    const test::CliResult missing
        = test::RunCli({ "mirror", server.Url("/"), "--cookies", world.Path("none.txt"), "--quiet" });
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.err, HasSubstr("--cookies names no file"));

    const std::string empty = world.Path("empty.txt");
    test::WriteBytes(empty, "# Netscape HTTP Cookie File\n");
    const test::CliResult none
        = test::RunCli({ "mirror", server.Url("/"), "--name", "club", "--cookies", empty, "--quiet" });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_THAT(none.err, HasSubstr("no valid cookie"));
    EXPECT_TRUE(server.Requests().empty()) << "nothing is fetched without the session asked for";
}

} // namespace
} // namespace ks
