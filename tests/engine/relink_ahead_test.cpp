// Pages relinked while their run goes on: the walk after the run puts them
// in place only when they are what it would make itself.
#include "engine/run/relink_ahead.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/run/post_run_passes.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

namespace ks {
namespace {

using testing::HasSubstr;

KS_TEST_CORE_APPLICATION("relink_ahead_test");

// A project of http://site.test/ whose items are written straight into its
// queue, with their files.
class Site {
public:
    Site(test::TempApp& world, const std::string& name)
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
        project.URL = "http://site.test/p.htm";
        project.Destination = world.Path(name) + "/";
        project.SaveProject();
        task = TKSTask::LoadProject(project.FileName);
    }

    // An item in state, with text as its stored file when given.
    std::unique_ptr<TKSQItem> Put(const std::string& url, TItemState state, const std::string& contentType,
        const std::string& title = {}, const std::optional<std::string>& text = std::nullopt)
    {
        TKSQItem item(task.get());
        item.URL = url;
        item.State = state;
        item.ContentType = contentType;
        item.FileType = contentType == "text/html" ? "HTML" : "";
        item.Title = title;
        item.SaveItem();
        if (text)
            SaveTextFile(item.LocalFile(), *text);
        return task->LoadItem(task->IndexOfUrl(url));
    }

    int Line(const std::string& url) const { return task->IndexOfUrl(url); }
    std::string File(const std::string& url) { return task->LocalFileOfAddress(url, {}); }
    std::string AheadFolder() const { return AheadFolderOf(task->Destination); }
    bool AheadMade() const
    {
        std::error_code ignored;
        return std::filesystem::exists(AheadFolder(), ignored) && !std::filesystem::is_empty(AheadFolder(), ignored);
    }

    std::shared_ptr<TKSTask> task;
};

const std::string kPage = "<html><head><title>P</title></head><body>"
                          "<a href=\"http://site.test/q.htm\">q</a> <a href=\"late.htm\">late</a> "
                          "<a href=\"never.htm\">never</a> <img src=\"pic.gif\"></body></html>";

// A page with a stored target, a target still to come and one never queued.
void FillSite(Site& site)
{
    site.Put("http://site.test/p.htm", TItemState::Parsed, "text/html", "P", kPage);
    site.Put("http://site.test/q.htm", TItemState::Saved, "text/html", "Q", std::string("<html>q</html>"));
    site.Put("http://site.test/pic.gif", TItemState::Saved, "image/gif", "", std::string("GIF89a"));
    site.Put("http://site.test/late.htm", TItemState::Queued, "");
}

// The page-information block names the moment it was made; the rest of the
// page is what is compared.
std::string WithoutSaveTime(const std::string& text)
{
    return std::regex_replace(text, std::regex("在 +[0-9/]+ [0-9:]+"), "在 <time>");
}

class RelinkAheadTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini")); }

    // Relinks p.htm ahead once late.htm was settled as settle says, and
    // hands over what was made.
    std::unique_ptr<TRelinkedAhead> AheadOf(Site& site, const std::function<void()>& settle)
    {
        TRelinkAhead ahead;
        ahead.Begin(site.task);
        const auto page = site.task->LoadItem(site.Line("http://site.test/p.htm"));
        ahead.Offer(*page,
            { site.Line("http://site.test/q.htm"), site.Line("http://site.test/late.htm"),
                site.Line("http://site.test/pic.gif") });
        // Nothing is made while a link leads to an item still queued.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(site.AheadMade());
        settle();
        ahead.Settled(*site.task->LoadItem(site.Line("http://site.test/late.htm")));
        EXPECT_TRUE(test::WaitFor([&] { return site.AheadMade(); })) << "the page was never relinked ahead";
        return ahead.Finish();
    }

    test::TempApp world;
};

TEST_F(RelinkAheadTest, APagePutInPlaceIsWhatTheWalkMakes)
{
    Site early(world, "early");
    Site walked(world, "walked");
    const auto storeLate = [](Site& site) {
        site.Put("http://site.test/late.htm", TItemState::Saved, "text/html", "L", std::string("<html>l</html>"));
    };
    FillSite(early);
    FillSite(walked);
    storeLate(walked);
    std::unique_ptr<TRelinkedAhead> ahead = AheadOf(early, [&] { storeLate(early); });
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->Count(), 1U);
    for (Site* site : { &early, &walked }) {
        // Names given to addresses the page does not link to change nothing.
        TKSTask::TQueueLock lock(*site->task);
        site->task->RenameList().Add("http://site.test/list.php?id=3", "list.php?id=3.html");
    }
    early.task->SaveProject();
    walked.task->SaveProject();

    RelinkProjectWithPageInfo(early.task->FileName, ahead.get());
    RelinkProjectWithPageInfo(walked.task->FileName);

    EXPECT_EQ(ahead->UsedCount(), 1U);
    const std::string page = LoadTextFile(early.File("http://site.test/p.htm"));
    EXPECT_THAT(page, HasSubstr("href=\"late.htm\""));
    EXPECT_THAT(page, HasSubstr("<b>标题:</b> P"));
    EXPECT_EQ(WithoutSaveTime(page), WithoutSaveTime(LoadTextFile(walked.File("http://site.test/p.htm"))));
    ahead.reset();
    EXPECT_FALSE(std::filesystem::exists(early.AheadFolder())) << "the folder of texts made ahead is left";
}

// A target stored after the page was relinked ahead changes what the page
// must say: the walk does the page itself, and the text made ahead goes.
TEST_F(RelinkAheadTest, ATargetStoredLaterSendsThePageThroughTheWalk)
{
    Site site(world, "late");
    FillSite(site);
    std::unique_ptr<TRelinkedAhead> ahead = AheadOf(site, [&] {
        // Failed for now: the page is relinked with the target absent.
        site.Put("http://site.test/late.htm", TItemState::Error, "");
    });
    ASSERT_TRUE(ahead);
    site.Put("http://site.test/late.htm", TItemState::Saved, "text/html", "L", std::string("<html>l</html>"));
    site.task->SaveProject();

    RelinkProjectWithPageInfo(site.task->FileName, ahead.get());

    EXPECT_EQ(ahead->UsedCount(), 0U);
    const std::string page = LoadTextFile(site.File("http://site.test/p.htm"));
    EXPECT_THAT(page, HasSubstr("href=\"late.htm\""));
    EXPECT_THAT(page, HasSubstr("href=\"http://site.test/never.htm\""));
    ahead.reset();
    EXPECT_FALSE(std::filesystem::exists(site.AheadFolder()));
}

// A name worked out later (an address stored under a name its content type
// gave it) changes the links to that address: the page goes through the walk.
TEST_F(RelinkAheadTest, ANameGivenSinceSendsThePageThroughTheWalk)
{
    Site site(world, "renamed");
    FillSite(site);
    std::unique_ptr<TRelinkedAhead> ahead
        = AheadOf(site, [&] { site.Put("http://site.test/late.htm", TItemState::Error, ""); });
    ASSERT_TRUE(ahead);
    {
        TKSTask::TQueueLock lock(*site.task);
        site.task->RenameList().Add("http://site.test/late.htm", "late.htm.html");
    }
    SaveTextFile(site.File("http://site.test/late.htm"), "<html>l</html>");
    site.Put("http://site.test/late.htm", TItemState::Saved, "text/html", "L");
    site.task->SaveProject();

    RelinkProjectWithPageInfo(site.task->FileName, ahead.get());

    EXPECT_EQ(ahead->UsedCount(), 0U);
    EXPECT_THAT(LoadTextFile(site.File("http://site.test/p.htm")), HasSubstr("href=\"late.htm.html\""));
}

// A page fetched anew after it was relinked ahead (its file changed) must
// keep its new text: the walk relinks what is stored now, not what was made.
TEST_F(RelinkAheadTest, APageStoredAnewSinceGoesThroughTheWalk)
{
    Site site(world, "refetched");
    FillSite(site);
    std::unique_ptr<TRelinkedAhead> ahead = AheadOf(site, [&] {
        site.Put("http://site.test/late.htm", TItemState::Saved, "text/html", "L", std::string("<html>l</html>"));
    });
    ASSERT_TRUE(ahead);
    SaveTextFile(site.File("http://site.test/p.htm"),
        "<html><head><title>P</title></head><body><a href=\"http://site.test/pic.gif\">new</a></body></html>");
    site.task->SaveProject();

    RelinkProjectWithPageInfo(site.task->FileName, ahead.get());

    EXPECT_EQ(ahead->UsedCount(), 0U);
    const std::string page = LoadTextFile(site.File("http://site.test/p.htm"));
    EXPECT_THAT(page, HasSubstr("href=\"pic.gif\">new</a>"));
    EXPECT_THAT(page, testing::Not(HasSubstr("late.htm")));
}

// A run killed while it relinked ahead leaves its texts; the next walk of
// the project removes them before it begins.
TEST_F(RelinkAheadTest, TextsLeftByAKilledRunGoBeforeTheWalk)
{
    Site site(world, "killed");
    FillSite(site);
    site.task->SaveProject();
    // Above the largest process id Linux gives out (2^22): no such process.
    const std::string left = site.AheadFolder() + "p.htm.tmp-999999999-0-1";
    SaveTextFile(left, "half a page");

    RelinkProject(site.task->FileName);

    EXPECT_FALSE(std::filesystem::exists(site.AheadFolder()));
    EXPECT_THAT(LoadTextFile(site.File("http://site.test/p.htm")), HasSubstr("href=\"q.htm\""));
}

} // namespace
} // namespace ks
