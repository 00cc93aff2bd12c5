// A project's login session: its own cookie file beside the project file,
// owner-only, only the project's site's cookies, and following the project
// when it is renamed or deleted.
#include "engine/project/project_session.h"

#include "content/file_utils.h"
#include "engine/app/project_delete.h"
#include "engine/app/project_rename.h"
#include "engine/project/project.h"
#include "platform/http_cookie_jar.h"
#include "platform/owner_only_file.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using testing::HasSubstr;
using testing::Not;

// Saves a project file named after name in the General folder of the temporary app, with a
// club.test address, and returns its path; every session call below takes that path as its key.
std::string SavedProject(const test::TempApp& world, const std::string& name)
{
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
    task.URL = "http://club.test/members/";
    task.SaveProject();
    return task.FileName;
}

TEST(ProjectSession, ABrowsersCookiesOfTheSiteOnlyBecomeTheSession)
{
    test::TempApp world;
    const std::string project = SavedProject(world, "club");
    // The cookie file is the project file's path with .kprj swapped for .cookies, and a freshly
    // saved project has none, so it carries no session.
    EXPECT_EQ(CookieFileOf(project), world.ProjectsFolder() + "General/club.cookies");
    EXPECT_FALSE(CarriesSession(project));

    // One cookie belongs to club.test and the other to .ads.test, so keeping the site's cookies
    // must drop the second.
    const std::vector<TBrowserCookie> tab {
        { "sid", "42", "club.test", "/", false, true, true, 0 },
        { "ad", "9", ".ads.test", "/", false, false, false, 0 },
    };
    // The address passed in picks the site: other.test matches neither cookie, so nothing is kept
    // and the project still carries no session.
    EXPECT_EQ(KeepSiteSession(project, "http://other.test/", tab), 0u);
    EXPECT_FALSE(CarriesSession(project)) << "no cookie of that site: no session";
    EXPECT_EQ(KeepSiteSession(project, "http://club.test/members/", tab), 1u);
    ASSERT_TRUE(CarriesSession(project));
    EXPECT_TRUE(IsOwnerOnly(CookieFileOf(project)));
    const std::string text = LoadTextFile(CookieFileOf(project));
    // The kept cookie is written as a Netscape cookies.txt line with the #HttpOnly_ prefix, and
    // its value never appears in the project file itself.
    EXPECT_THAT(text, HasSubstr("#HttpOnly_club.test\tFALSE\t/\tFALSE\t0\tsid\t42"));
    EXPECT_THAT(text, Not(HasSubstr("ads.test")));
    EXPECT_THAT(LoadTextFile(project), Not(HasSubstr("42")));

    const std::shared_ptr<THttpCookieJar> jar = OpenSession(project);
    ASSERT_TRUE(jar);
    EXPECT_EQ(jar->Count(), 1u);
    EXPECT_TRUE(ClearSession(project));
    EXPECT_FALSE(CarriesSession(project));
    // After ClearSession, OpenSession gives no jar at all rather than an empty one.
    EXPECT_EQ(OpenSession(project), nullptr);
}

TEST(ProjectSession, ACookieFileIsTakenWholeOrRefused)
{
    test::TempApp world;
    const std::string project = SavedProject(world, "club");
    const std::string file = world.Path("cookies.txt");
    test::WriteBytes(
        file, "#HttpOnly_club.test\tFALSE\t/\tFALSE\t0\tsid\t42\nclub.test\tFALSE\t/\tFALSE\t0\tlang\ten\n");
    // A cookies.txt with two valid lines is taken whole: both lines count, and the copy kept
    // beside the project is owner-only and keeps the HttpOnly prefix.
    EXPECT_EQ(KeepSessionFrom(project, file), 2u);
    EXPECT_TRUE(IsOwnerOnly(CookieFileOf(project)));
    EXPECT_THAT(LoadTextFile(CookieFileOf(project)), HasSubstr("#HttpOnly_club.test"));

    test::WriteBytes(file, "not a cookie file\n");
    // A file not in cookie format, or a missing file, throws TFileError and leaves the two cookies
    // kept before in place.
    EXPECT_THROW(KeepSessionFrom(project, file), TFileError);
    EXPECT_THROW(KeepSessionFrom(project, world.Path("missing.txt")), TFileError);
    EXPECT_TRUE(CarriesSession(project)) << "a refused file leaves the session as it was";
}

TEST(ProjectSession, TheSessionFollowsARenameAndGoesWithADelete)
{
    test::TempApp world;
    const std::string project = SavedProject(world, "club");
    KeepSessionLines(project, { "club.test\tFALSE\t/\tFALSE\t0\tsid\t42" });

    // Renaming moves the cookie file along: the old path loses it and the new path in renamed
    // carries it.
    const TRenameResult renamed = RenameProjectNode(project, "members");
    ASSERT_EQ(renamed.error, TRenameError::None) << renamed.message;
    EXPECT_FALSE(FileExists(CookieFileOf(project)));
    ASSERT_TRUE(CarriesSession(renamed.path));

    // A name whose session file is left over is taken.
    const std::string third = SavedProject(world, "third");
    // Only a cookie file is written for stray.kprj, with no project file beside it, and that alone
    // makes the name unavailable to a rename.
    KeepSessionLines(world.ProjectsFolder() + "General/stray.kprj", { "x\tFALSE\t/\tFALSE\t0\ta\tb" });
    EXPECT_EQ(RenameProjectNode(third, "stray").error, TRenameError::Exists);

    const TTrashResult trashed = TrashProjectFiles(renamed.path);
    EXPECT_TRUE(trashed.Ok());
    EXPECT_FALSE(FileExists(renamed.path));
    EXPECT_FALSE(CarriesSession(renamed.path)) << "the next project of that name must not log in with it";
}

} // namespace
} // namespace ks
