// End to end through the engine facade: small sites declared on a loopback
// server are crawled by the real threads, connections and parser, then
// browsed offline from the files they left.
#include "engine/run/kestrow_engine.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/page_info.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/connection_worker.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/project/start_page.h"
#include "engine/queue/queue_item.h"
#include "engine/run/destination_lock.h"
#include "tests/support/core_application.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/offline_check.h"
#include "tests/support/recording_observer.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace ks {
namespace {

using test::Body;
using test::Page;

using namespace std::chrono_literals;
using testing::IsEmpty;

// The macro is given this test binary's name and stands before every test, so the engine's
// Qt-based parts below run under the core application it sets up.
KS_TEST_CORE_APPLICATION("crawl_test");

// Two Last-Modified values a day apart. kDate marks what a first run stores, and kLaterDate marks
// the newer copy served to a second run, so an update sees a change.
const std::string kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
const std::string kLaterDate = "Wed, 16 Nov 1994 08:12:31 GMT";

using test::WaitFor;

// Each test gets its own temporary world, loopback server, observer and started engine. The fields
// are destroyed in reverse order, so the engine goes first.
class Crawl : public testing::Test {
protected:
    // The settings are fixed before engine.Start(): no delay between downloads, parser speed 100,
    // parse batch 0, three connections and a summary on completion. Runs stay fast, and
    // Summaries() has something to count.
    Crawl()
    {
        // The rules file comes from the data folder the build names. A failed load is only
        // recorded here, because a constructor cannot ASSERT, and SetUp then fails the test.
        m_rulesLoaded = static_cast<bool>(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        App().Settings().downloadDelayMS.Set(0);
        App().Settings().parserSpeed.Set(100);
        App().Settings().parseBatch.Set(0);
        App().Settings().connections.Set(3);
        App().Settings().showSummaryOnCompletion.Set(true);
        // The engine starts last, after every setting it reads has been set.
        engine.Start();
    }

    // gtest can stop a test here, unlike in the constructor, so the rule-loading result is checked
    // at this point.
    void SetUp() override { ASSERT_TRUE(m_rulesLoaded); }

    // A project for url below the temporary world: the whole site, media
    // from anywhere, every level; adjust changes what a test needs.
    std::string MakeProject(
        const std::string& name, const std::string& url, const std::function<void(TKSTask&)>& adjust = {})
    {
        // The project file goes under General/ in the world's projects folder, and the destination
        // is a folder named after the project. adjust runs before SaveProject, so its changes are
        // what the engine later loads from the file.
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
        project.URL = url;
        project.Destination = world.Path(name) + "/";
        project.Template.PageLocation = kLocationCurrentSite;
        project.Template.ResourceLocation = kLocationAnywhere;
        project.Template.Depth = kDepthAllLevels;
        if (adjust)
            adjust(project);
        project.SaveProject();
        return project.FileName;
    }

    // Makes path the active project and starts it by method.
    std::shared_ptr<TKSTask> Start(const std::string& path, TRunMethod method)
    {
        // The project is reloaded from its file first, then RunMethod is set on the loaded object.
        // When no task becomes active, null is returned and nothing is started.
        App().ReloadActiveTask(path);
        std::shared_ptr<TKSTask> task = App().ActiveTask();
        if (!task)
            return nullptr;
        task->RunMethod = method;
        engine.StartActiveProject();
        return task;
    }

    // A run counts as ended only when the task has stopped and the engine has finished stopping
    // too. Checking IsRunning alone could let a test read state while the stop is still under way.
    bool RunEnded(const TKSTask& task) { return !task.IsRunning() && !engine.Stopping(); }

    // Starts path by method and waits for the run to end.
    std::shared_ptr<TKSTask> Run(const std::string& path, TRunMethod method = TRunMethod::New)
    {
        // EXPECT rather than ASSERT here, so the caller gets a null task and decides itself
        // whether to stop the test.
        std::shared_ptr<TKSTask> task = Start(path, method);
        EXPECT_TRUE(task);
        if (task) {
            EXPECT_TRUE(WaitFor([&] { return RunEnded(*task); })) << "the run did not end";
        }
        return task;
    }

    // The item is found by its address, then loaded by the index that lookup returns.
    static std::unique_ptr<TKSQItem> ItemOf(TKSTask& task, const std::string& url)
    {
        return task.LoadItem(task.IndexOfUrl(url));
    }

    static int CountInStates(TKSTask& task, std::initializer_list<TItemState> states)
    {
        int count = 0;
        // Steps two lines at a time, loading an item at each even line, and counts those whose
        // state is one of states.
        for (int line = 0; line < task.DownloadListCount(); line += 2)
            if (std::find(states.begin(), states.end(), task.LoadItem(line)->State) != states.end())
                ++count;
        return count;
    }

    // Counts the requests the loopback server recorded for path since its last ClearRequests.
    std::size_t RequestCount(const std::string& path) const { return server.RequestsFor(path).size(); }

    // Runs that asked the front end to show the project's summary.
    int Summaries() const
    {
        int count = 0;
        // Counts over every run the observer recorded, not only the last one.
        for (const TRunFinished& run : observer.Finished())
            count += run.showSummary ? 1 : 0;
        return count;
    }

    test::TempApp world;
    test::TestHttpServer server;
    test::RecordingObserver observer; // before the engine: it outlives the engine's threads
    // A zero start delay and a 20 ms tick let the scheduler start a due project almost at once.
    TKSEngine engine { TKSEngine::TOptions { .scheduleStartDelayMs = 0, .scheduleTickMs = 20 } };

private:
    bool m_rulesLoaded = false;
};

// --- a whole site ---

// A setting changed while the engine runs reaches its threads at once: the
// user's new pacing or proxy applies to the crawl under way.
TEST_F(Crawl, ASettingChangedWhileTheEngineRunsReachesTheCrawl)
{
    // Both values are set after the fixture has started the engine. Reading Dispatcher().Options()
    // right away shows the new values reach the dispatcher without a restart.
    world.app().Settings().downloadDelayMS.Set(700);
    world.app().Settings().transferTimeLimit.SetForThisProcess(9);
    const TCrawlOptions options = engine.Dispatcher().Options();
    EXPECT_EQ(options.downloadDelayMs, 700);
    EXPECT_EQ(options.connection.transferTimeLimit, 9);
}

TEST_F(Crawl, StoredSiteBrowsesOffline)
{
    // The start page mixes what the crawl should follow (two pages, a folder, a query page, an
    // image and a stylesheet) with a mailto link and a fragment, which add no item. Its title
    // holds an escaped ampersand and markup, for the contents-page checks below.
    server.Serve("/site/index.htm",
        { .body = Page("Q&amp;A <b>bold</b>",
              "<a href=\"a.htm\">A</a> <a href=\"sub/\">Sub</a> <img src=\"pic.gif\">"
              "<link rel=\"stylesheet\" href=\"style.css\"> <a href=\"list.php?id=3\">list</a>"
              "<a href=\"mailto:ann@example.com\">mail</a> <a href=\"#top\">top</a>") });
    server.Serve("/site/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a> <a href=\"sub/b.htm\">b</a>") });
    server.Serve("/site/sub/", { .body = Page("Sub", "<a href=\"b.htm\">b</a> <a href=\"../a.htm\">a</a>") });
    server.Serve("/site/sub/b.htm", { .body = Page("B", "<img src=\"../pic.gif\">") });
    // bg.png is linked only from the stylesheet's url(), so storing it shows that stylesheets are
    // parsed for links.
    server.Serve("/site/style.css", { .body = "body { background: url(bg.png) }", .contentType = "text/css" });
    server.Serve("/site/bg.png", { .body = Body(300), .contentType = "image/png" });
    server.Serve("/site/pic.gif", { .body = Body(200), .contentType = "image/gif" });
    server.Serve("/site/list.php?id=3", { .body = Page("List", "<a href=\"a.htm\">a</a>") });

    const std::string path = MakeProject(
        "site", server.Url("/site/index.htm"), [](TKSTask& p) { p.StartPageType = TStartPageType::SimpleContents; });
    const std::shared_ptr<TKSTask> task = Run(path);
    ASSERT_TRUE(task);

    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    EXPECT_EQ(Summaries(), 1);
    // The observer heard one fresh run of this project start, stop and complete.
    ASSERT_EQ(observer.Started().size(), 1u);
    EXPECT_EQ(observer.Started().front().projectFile, path);
    EXPECT_TRUE(observer.Started().front().fresh);
    EXPECT_EQ(observer.Stoppings(), 1);
    ASSERT_EQ(observer.Finished().size(), 1u);
    EXPECT_EQ(observer.Finished().front().outcome, TRunOutcome::Completed);
    // Eight items in all: five pages (index, a.htm, sub/, sub/b.htm and list.php?id=3) and three
    // resources (style.css, bg.png and pic.gif).
    EXPECT_EQ(task->PagesSaved + task->ResourcesSaved, 8);
    EXPECT_EQ(task->PageErrors + task->ResourceErrors, 0);
    // No item is left in a state that means it is still waiting or in transfer.
    EXPECT_EQ(CountInStates(*task, { TItemState::Queued, TItemState::Fetching, TItemState::Updating }), 0);

    const std::string site = task->Destination;
    // Both helpers scan the stored files. Empty results mean every link leads to a stored file and
    // none points back at the server.
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(site, server.Origin()), IsEmpty());
    // Body(200) is built the same way each time, so equal bytes show the image was stored
    // unchanged.
    EXPECT_EQ(test::ReadBytes(ItemOf(*task, server.Url("/site/pic.gif"))->LocalFile()), Body(200));

    // The contents page lists the saved pages, their titles shown as text.
    const std::string contents = LoadTextFile(site + kContentsPageName);
    // The title's entity stays as written while its tags are escaped, so the contents page shows
    // the markup as text rather than as bold.
    EXPECT_THAT(contents, testing::HasSubstr("Q&amp;A &lt;b&gt;bold&lt;/b&gt;"));
    EXPECT_THAT(contents, testing::Not(testing::HasSubstr("<b>bold")));
    EXPECT_THAT(contents, testing::HasSubstr("<head><title>Kestrow 方案起始页 - site</title></head>"));
    // The autorun file uses CRLF line ends and names Start.htm as the page to open.
    EXPECT_EQ(LoadTextFile(site + "autorun.inf"), "[AutoRun]\r\nOpen=Start.htm\r\nIcon=kestrow.ico\r\n");
    // Each parsed page got the information block.
    EXPECT_THAT(LoadTextFile(ItemOf(*task, server.Url("/site/a.htm"))->LocalFile()),
        testing::HasSubstr(std::string(kPageInfoCloseMarker)));
    // A completed run leaves nothing to start again.
    EXPECT_FALSE(App().IsActiveProject(path));
}

// Markup of today's sites: each case is a piece of the start page, the file
// it must store and what its link must read afterwards. Absolute addresses
// show the rewriting; relative ones stay as they are when they already lead
// to the stored file.
TEST_F(Crawl, ModernMarkupIsStoredAndRewritten)
{
    // origin is the absolute address of the folder. It builds absolute links that the crawl must
    // rewrite to relative ones.
    const std::string origin = server.Origin() + "/m/";
    const struct {
        std::string markup;
        std::vector<std::string> stored; // paths below /m/, served and stored
        std::string rewritten; // must stand in the stored start page
    } cases[] = {
        { "<a href=\"git-web&#45;&#45;browse.html\">x</a>", { "git-web--browse.html" },
            "href=\"git-web&#45;&#45;browse.html\"" },
        { "<a href=\"" + origin + "p&#46;html?a=1&amp;b=2\">q</a>", { "p.html?a=1&b=2" }, "href=\"p" },
        { "<img src=\"" + origin + "a.gif\" srcset=\"" + origin + "b2.gif 2x, " + origin + "b3.gif 3x\">",
            { "a.gif", "b2.gif", "b3.gif" }, "srcset=\"b2.gif 2x, b3.gif 3x\"" },
        { "<picture><source srcset=\"" + origin + "p.webp 1x, " + origin + "p2.webp 2x\"><img src=p.jpg></picture>",
            { "p.webp", "p2.webp", "p.jpg" }, "srcset=\"p.webp 1x, p2.webp 2x\"" },
        { "<link rel=preload as=image imagesrcset=\"" + origin + "h1.png 1x, " + origin + "h2.png 2x\">",
            { "h1.png", "h2.png" }, "imagesrcset=\"h1.png 1x, h2.png 2x\"" },
        { "<img data-src=\"" + origin + "lazy.jpg\" data-srcset=\"" + origin + "lazy2.jpg 2x\" data-original=\""
                + origin + "orig.jpg\">",
            { "lazy.jpg", "lazy2.jpg", "orig.jpg" },
            "data-src=\"lazy.jpg\" data-srcset=\"lazy2.jpg 2x\" data-original=\"orig.jpg\"" },
        { "<div style=\"background: url( " + origin + "bg1.png ), url('" + origin + "bg2.png')\">d</div>",
            { "bg1.png", "bg2.png" }, "url( bg1.png ), url('bg2.png')" },
        { "<span style='background-image: image-set(\"" + origin + "set1.png\" 1x, \"" + origin
                + "set2.png\" 2x)'></span>",
            { "set1.png", "set2.png" }, "image-set(\"set1.png\" 1x, \"set2.png\" 2x)" },
        { "<style>p { background: url( " + origin + "st.png ) }</style>", { "st.png" }, "url( st.png )" },
        { "<meta http-equiv=\"Refresh\" content=\"0;URL=" + origin + "next.htm\">", { "next.htm" },
            "content=\"0;URL=next.htm\"" },
        { "<a href=\"with space.htm\">s</a>", { "with space.htm" }, "href=\"with space.htm\"" },
        // A name longer than a file name may be is stored shortened.
        { "<a href=\"" + std::string(300, 'n') + ".htm\">long</a>", { std::string(300, 'n') + ".htm" }, "~" },
        // The queue takes addresses that differ only in letter case for one.
        { "<a href=\"twin.htm\">t</a><a href=\"" + origin + "TWIN.htm\">T</a>", { "twin.htm" },
            "<a href=\"twin.htm\">T</a>" },
    };
    // All cases go into one start page, one per line, so a single crawl covers them. Each stored
    // file is served under /m/, with blanks written as %20 in the server's path.
    std::string body;
    for (const auto& c : cases) {
        body += c.markup + "\n";
        for (const std::string& file : c.stored) {
            std::string path = "/m/" + ReplaceAll(file, " ", "%20");
            // A name counts as a page when it ends in .htm or .html or has a query after .html, so
            // "p.html?a=1&b=2" is a page. Pages get HTML; everything else gets 100 bytes as
            // image/png.
            const bool page
                = EndsText(file, ".htm") || EndsText(file, ".html") || file.find(".html?") != std::string::npos;
            server.Serve(path,
                { .body = page ? Page(file, "<p>" + file + "</p>") : Body(100),
                    .contentType = page ? "text/html" : "image/png" });
        }
    }
    // Too long to keep as an address: not followed, and said.
    body += "<a href=\"" + std::string(1100, 'z') + ".htm\">too long</a>";
    // The title contains an img tag, and the checks below require title.gif never to be requested.
    server.Serve("/m/index.htm", { .body = Page("<img src=title.gif> Modern", body) });
    server.Serve("/m/title.gif", { .body = Body(10), .contentType = "image/gif" });

    const std::shared_ptr<TKSTask> task = Run(MakeProject("modern", server.Url("/m/index.htm")));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->PageErrors + task->ResourceErrors, 0);
    EXPECT_THAT(server.RequestsFor("/m/title.gif"), IsEmpty()) << "markup inside the title is no link";
    // The refused 1100-character address is reported as a warning that names the start page.
    EXPECT_TRUE(observer.Logged(TLogLevel::Warning, server.Url("/m/index.htm"))) << "the refused address is said";

    const std::string site = task->Destination;
    const std::string start = LoadTextFile(ItemOf(*task, server.Url("/m/index.htm"))->LocalFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        for (const std::string& file : c.stored) {
            // The queue keeps addresses readable, blanks as blanks.
            const std::unique_ptr<TKSQItem> item = ItemOf(*task, origin + file);
            ASSERT_TRUE(item) << file << " was not queued";
            EXPECT_TRUE(FileExists(item->LocalFile())) << file;
        }
        // For the long name only a "~" is required, since its shortened form is not fixed here.
        EXPECT_THAT(start, testing::HasSubstr(c.rewritten));
    }
    // Only the refused address (too long to follow) is not stored: its link
    // leads to the site online, not to a file:/// path that is nowhere.
    EXPECT_THAT(test::BrokenOfflineLinks(site), IsEmpty());
    // Exactly one absolute link to the server remains: the refused one ending in zzz.htm.
    const std::vector<std::string> online = test::AbsoluteLinksTo(site, server.Origin());
    ASSERT_EQ(online.size(), 1u);
    EXPECT_THAT(online.front(), testing::EndsWith("zzz.htm"));
}

TEST_F(Crawl, TemplateRulesDecideWhatIsFetched)
{
    server.Serve("/docs/index.htm",
        { .body = Page("Docs",
              "<a href=\"a.htm\">a</a> <a href=\"/other/out.htm\">out</a> <a href=\"logout.htm\">logout</a>"
              "<img src=\"logout.gif\"> <img src=\"pic.png\"> <img src=\"pic.gif\">") });
    server.Serve("/docs/a.htm", { .body = Page("A", "<a href=\"deep/b.htm\">b</a>") });
    server.Serve("/docs/deep/b.htm", { .body = Page("B", "<a href=\"c.htm\">c</a>") });
    server.Serve("/docs/deep/c.htm", { .body = Page("C", "") });
    server.Serve("/other/out.htm", { .body = Page("Out", "") });
    server.Serve("/docs/logout.htm", { .body = Page("Logout", "") });
    server.Serve("/docs/logout.gif", { .body = Body(10), .contentType = "image/gif" });
    server.Serve("/docs/pic.gif", { .body = Body(10), .contentType = "image/gif" });
    server.Serve("/docs/pic.png", { .body = Body(10), .contentType = "image/png" });

    // Each rule refuses exactly one address. Depth 2 stops c.htm, the current-folder rule stops
    // /other/out.htm, the .gif file type stops pic.png, and the [PL] filter stops logout.htm but
    // not logout.gif.
    const std::string path = MakeProject("rules", server.Url("/docs/index.htm"), [](TKSTask& p) {
        p.Template.Depth = 2; // c.htm lies on level 3
        p.Template.PageLocation = kLocationCurrentFolder; // /other/ is outside /docs/
        p.Template.FileTypes = { ".gif" }; // no .png
        p.Template.ExcludeFilters = { "[PL]logout" }; // the page, not the picture
    });
    const std::shared_ptr<TKSTask> task = Run(path);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);

    // Each allowed address is fetched exactly once and each refused one never.
    for (const char* fetched :
        { "/docs/index.htm", "/docs/a.htm", "/docs/deep/b.htm", "/docs/logout.gif", "/docs/pic.gif" })
        EXPECT_EQ(RequestCount(fetched), 1u) << fetched;
    for (const char* refused : { "/docs/deep/c.htm", "/other/out.htm", "/docs/logout.htm", "/docs/pic.png" })
        EXPECT_EQ(RequestCount(refused), 0u) << refused;
    EXPECT_THAT(test::BrokenOfflineLinks(task->Destination), IsEmpty());
}

TEST_F(Crawl, AddressesInOtherLetterCaseAreFetchedOnce)
{
    // Three spellings of one address, but only Page.htm is served, so a request for another
    // spelling would find nothing.
    server.Serve("/case/index.htm",
        { .body = Page("Case", "<a href=\"Page.htm\">1</a> <a href=\"PAGE.htm\">2</a> <a href=\"page.htm\">3</a>") });
    server.Serve("/case/Page.htm", { .body = Page("Page", "") });

    const std::shared_ptr<TKSTask> task = Run(MakeProject("case", server.Url("/case/index.htm")));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    // The sum over the three spellings is one: whichever spelling comes first is fetched, and the
    // others are taken as the same item.
    EXPECT_EQ(RequestCount("/case/Page.htm") + RequestCount("/case/PAGE.htm") + RequestCount("/case/page.htm"), 1u);
    // Two pages: the index and the one page the three spellings share.
    EXPECT_EQ(task->TotalPages, 2);
    EXPECT_THAT(test::BrokenOfflineLinks(task->Destination), IsEmpty());
}

TEST_F(Crawl, ANewRunStartsAfresh)
{
    server.Serve("/again/index.htm", { .body = Page("Again", "<a href=\"a.htm\">a</a>") });
    server.Serve("/again/a.htm", { .body = Page("A", "") });
    const std::string path = MakeProject("again", server.Url("/again/index.htm"));
    // The first run stores the site. The loop then runs it twice more, once on the object in
    // memory and once after a reload.
    ASSERT_TRUE(Run(path));
    // The same project object, queue in memory, and a fresh load of it: both
    // fetch the site again and count it once.
    for (const bool reload : { false, true }) {
        // Requests are cleared so each pass counts only its own fetches.
        server.ClearRequests();
        std::shared_ptr<TKSTask> task = App().ActiveTask();
        if (reload)
            App().ReloadActiveTask(path);
        task = App().ActiveTask();
        task->RunMethod = TRunMethod::New;
        engine.StartActiveProject();
        ASSERT_TRUE(WaitFor([&] { return RunEnded(*task); }));
        // a.htm fetched once and totals of two show that a new run neither skips stored pages nor
        // adds to the earlier counts.
        EXPECT_EQ(RequestCount("/again/a.htm"), 1u) << reload;
        EXPECT_EQ(task->PagesSaved, 2) << reload;
        EXPECT_EQ(task->TotalPages, 2) << reload;
    }
}

// --- interrupted, updated and failed transfers ---

TEST_F(Crawl, BrokenTransferIsResumedWithARange)
{
    const std::string big = Body(30000);
    server.Serve("/br/index.htm", { .body = Page("Big", "<a href=\"big.bin\">big</a>") });
    // The server breaks the connection after 10000 of the 30000 bytes.
    server.Serve("/br/big.bin", { .body = big, .contentType = "application/octet-stream", .breakAfter = 10000 });

    const std::shared_ptr<TKSTask> task = Run(MakeProject("broken", server.Url("/br/index.htm")));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    const std::vector<test::RecordedRequest> requests = server.RequestsFor("/br/big.bin");
    ASSERT_GE(requests.size(), 2u);
    EXPECT_FALSE(requests.front().HasHeader("Range"));
    // The second request asks for the rest from byte 10000, the count already received.
    EXPECT_EQ(requests[1].Header("Range"), "bytes=10000-");
    // The whole file matches the body, so the two pieces join without a gap or an overlap.
    EXPECT_EQ(test::ReadBytes(ItemOf(*task, server.Url("/br/big.bin"))->LocalFile()), big);
    EXPECT_EQ(task->ResourceErrors, 0);
}

// A server that misbehaves on one address costs that item and nothing more:
// the run reports it and ends, the stored copy stays byte for byte, the
// address is asked a bounded number of times, and the page linking to it
// leads to a stored file or keeps the absolute address.
TEST_F(Crawl, AMisbehavingAddressFailsAloneAndKeepsTheStoredCopy)
{
    // good is a full body with the earlier date. The bad answers carry the later date, so an
    // update fetches them.
    const test::TestPage good { .body = Body(21000, 'g'), .lastModified = kDate };
    // cutOff refuses ranges and breaks after 3000 bytes, so every retry starts over and falls
    // short again.
    const test::TestPage cutOff {
        .body = Body(21000, 'n'), .lastModified = kLaterDate, .acceptRanges = false, .breakAfter = 3000
    };
    // shortEveryTime accepts ranges but still breaks after 3000 bytes, so every resume also falls
    // short of the length.
    const test::TestPage shortEveryTime { .body = Body(21000, 'n'), .lastModified = kLaterDate, .breakAfter = 3000 };
    // dropped breaks after 0 bytes, before any of the body arrives.
    const test::TestPage dropped { .body = Body(21000, 'n'), .lastModified = kLaterDate, .breakAfter = 0 };
    struct Case {
        const char* name;
        std::optional<test::TestPage> first; // what the first run gets; none: the bad answer
        test::TestPage bad;
        TRunMethod method; // of the second run
    };
    // The update cases store a good copy first and then serve a newer bad one. The recover cases
    // get the bad answer in the first run already, then try again with RecoverErrors.
    const Case cases[] = {
        { "update, the new body cut off", good, cutOff, TRunMethod::Update },
        { "update, the connection dropped before the body", good, dropped, TRunMethod::Update },
        { "recover, the body cut off again", std::nullopt, cutOff, TRunMethod::RecoverErrors },
        { "recover, every resume short of the length again", std::nullopt, shortEveryTime, TRunMethod::RecoverErrors },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and project, numbered from 1, so cases share no items or
        // files.
        const std::string folder = "/mis" + IntToStr(++number) + "/";
        server.Serve(folder + "index.htm",
            { .body = Page("Mis", "<a href=\"bad.htm\">bad</a> <a href=\"ok.htm\">ok</a>"), .lastModified = kDate });
        server.Serve(folder + "ok.htm", { .body = Page("Ok", "fine"), .lastModified = kDate });
        // With no first page, value_or serves the bad answer to the first run too.
        server.Serve(folder + "bad.htm", c.first.value_or(c.bad));
        const std::string path = MakeProject("mis" + IntToStr(number), server.Url(folder + "index.htm"));
        std::shared_ptr<TKSTask> task = Run(path);
        ASSERT_TRUE(task);
        const std::string badFile = ItemOf(*task, server.Url(folder + "bad.htm"))->LocalFile();
        // The bytes the first run stored are kept only when it stored something, for the
        // comparison after the second run.
        const std::optional<std::string> stored = c.first ? std::optional(test::ReadBytes(badFile)) : std::nullopt;

        server.Serve(folder + "bad.htm", c.bad);
        server.ClearRequests();
        task = Run(path, c.method);
        ASSERT_TRUE(task);

        EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete) << "the run went on and ended";
        const std::unique_ptr<TKSQItem> bad = ItemOf(*task, server.Url(folder + "bad.htm"));
        EXPECT_EQ(bad->State, TItemState::Error) << bad->ResultText << " " << RequestCount(folder + "bad.htm");
        EXPECT_FALSE(bad->ResultText.empty());
        // During the second run, bad.htm is asked for at most kMaxBreaksPerRun times.
        EXPECT_LE(RequestCount(folder + "bad.htm"), static_cast<std::size_t>(kMaxBreaksPerRun));
        EXPECT_EQ(ItemOf(*task, server.Url(folder + "ok.htm"))->State, TItemState::Parsed);
        EXPECT_FALSE(std::filesystem::exists(PartFileOf(badFile))) << "a failed item leaves no part file";
        const std::string index = LoadTextFile(ItemOf(*task, server.Url(folder + "index.htm"))->LocalFile());
        // With a stored copy the link stays relative to it. Without one it keeps the absolute
        // address, so offline it never leads to a missing file.
        if (stored) {
            EXPECT_EQ(test::ReadBytes(badFile), *stored) << "the stored copy is intact";
            EXPECT_THAT(index, testing::HasSubstr("href=\"bad.htm\""));
        } else {
            EXPECT_FALSE(std::filesystem::exists(badFile));
            EXPECT_THAT(index, testing::HasSubstr("href=\"" + server.Url(folder + "bad.htm") + "\""))
                << "no link to a file that is not there";
        }
    }
}

// A full disk fails the item it hit, with the system's reason, leaves no
// cut file behind and stops the run rather than failing every item after
// it; a recovery once there is room again fetches what was missed.
TEST_F(Crawl, AFullDiskFailsTheItemAndStopsTheRun)
{
    // Six files of 300000 bytes each meet a per-file limit of 100000 bytes, so a write fails
    // before any file is whole.
    constexpr int kBigFiles = 6;
    const std::string big = Body(300000);
    std::string links;
    for (int n = 1; n <= kBigFiles; ++n) {
        links += "<a href=\"big" + IntToStr(n) + ".bin\">big</a> ";
        server.Serve("/full/big" + IntToStr(n) + ".bin", { .body = big, .contentType = "application/octet-stream" });
    }
    server.Serve("/full/index.htm", { .body = Page("Full", links) });
    const std::string path = MakeProject("full", server.Url("/full/index.htm"));
    std::shared_ptr<TKSTask> task;
    {
        // The limit lives only in this block, so the recovery run below has room again.
        const test::TFileSizeLimit limit(100000);
        task = Run(path);
    }
    ASSERT_TRUE(task);

    ASSERT_FALSE(observer.Finished().empty());
    const TRunFinished finished = observer.Finished().back();
    EXPECT_EQ(finished.outcome, TRunOutcome::Failed);
    EXPECT_THAT(finished.reason, testing::HasSubstr("File too large"));
    EXPECT_TRUE(observer.Logged(TLogLevel::Error, task->Destination));
    EXPECT_NE(task->Status, TProjectStatus::ProjectComplete);
    const int failed = CountInStates(*task, { TItemState::Error });
    EXPECT_GE(failed, 1);
    // Connections are set to three, so at most three items fail: only transfers already running
    // hit the limit before the run stops.
    EXPECT_LE(failed, App().Connections()) << "only the items already under way failed";
    for (int n = 1; n <= kBigFiles; ++n) {
        const std::unique_ptr<TKSQItem> item = ItemOf(*task, server.Url("/full/big" + IntToStr(n) + ".bin"));
        // Neither a file nor a part file remains for any of the six, whether it failed or never
        // started.
        EXPECT_FALSE(std::filesystem::exists(item->LocalFile())) << n;
        EXPECT_FALSE(std::filesystem::exists(PartFileOf(item->LocalFile()))) << n;
        if (item->State == TItemState::Error) {
            EXPECT_THAT(item->ResultText, testing::HasSubstr("File too large")) << n;
        }
    }

    // RecoverErrors must fetch all six whole, including those the stop left unfetched.
    task = Run(path, TRunMethod::RecoverErrors);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    for (int n = 1; n <= kBigFiles; ++n)
        EXPECT_EQ(test::ReadBytes(ItemOf(*task, server.Url("/full/big" + IntToStr(n) + ".bin"))->LocalFile()), big)
            << n;
}

TEST_F(Crawl, UpdateFetchesOnlyWhatChanged)
{
    server.Serve("/up/index.htm", { .body = Page("Up", "<a href=\"b.htm\">b</a>"), .lastModified = kDate });
    server.Serve("/up/b.htm", { .body = Page("B", "old text"), .lastModified = kDate });
    const std::string path = MakeProject("update", server.Url("/up/index.htm"));
    std::shared_ptr<TKSTask> task = Run(path);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->Status, TProjectStatus::ProjectComplete);
    const std::string indexFile = ItemOf(*task, server.Url("/up/index.htm"))->LocalFile();
    const std::string bFile = ItemOf(*task, server.Url("/up/b.htm"))->LocalFile();
    // The information block names the moment it was written: compare without it.
    const auto pageText = [](const std::string& file) {
        std::string text = test::ReadBytes(file);
        RemovePageInfoBlock(text);
        return text;
    };
    const std::string indexBefore = pageText(indexFile);

    server.Serve("/up/b.htm", { .body = Page("B", "new text"), .lastModified = kLaterDate });
    server.ClearRequests();
    task = Run(path, TRunMethod::Update);
    ASSERT_TRUE(task);

    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    // Every request of the update carries the first run's date as If-Modified-Since, so the server
    // can tell what changed since then.
    for (const test::RecordedRequest& request : server.Requests())
        EXPECT_EQ(request.Header("If-Modified-Since"), kDate) << request.path;
    EXPECT_EQ(ItemOf(*task, server.Url("/up/index.htm"))->State, TItemState::Parsed);
    // index.htm is unchanged on the server, so its stored text, without the information block, is
    // the same as before.
    EXPECT_EQ(pageText(indexFile), indexBefore);
    EXPECT_THAT(LoadTextFile(bFile), testing::HasSubstr("new text"));
    EXPECT_THAT(test::BrokenOfflineLinks(task->Destination), IsEmpty());
}

TEST_F(Crawl, RecoveryFetchesFailedItemsAgain)
{
    server.Serve("/rec/index.htm", { .body = Page("Rec", "<a href=\"late.htm\">late</a>") });
    // In the first run late.htm answers 404, so it is one page error and the start page keeps its
    // one absolute link.
    server.Serve("/rec/late.htm", { .status = 404, .body = "gone" });
    const std::string path = MakeProject("recover", server.Url("/rec/index.htm"));
    std::shared_ptr<TKSTask> task = Run(path);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->PageErrors, 1);
    EXPECT_EQ(ItemOf(*task, server.Url("/rec/late.htm"))->State, TItemState::Error);
    EXPECT_THAT(test::AbsoluteLinksTo(task->Destination, server.Origin()), testing::SizeIs(1));

    server.Serve("/rec/late.htm", { .body = Page("Late", "here now") });
    server.ClearRequests();
    task = Run(path, TRunMethod::RecoverErrors);
    ASSERT_TRUE(task);

    EXPECT_EQ(task->PageErrors, 0);
    EXPECT_EQ(task->PagesSaved, 2);
    EXPECT_EQ(RequestCount("/rec/index.htm"), 0u); // only what had failed
    EXPECT_EQ(ItemOf(*task, server.Url("/rec/late.htm"))->State, TItemState::Parsed);
    // After recovery the link is rewritten to the stored file, so no absolute link to the server
    // remains.
    EXPECT_THAT(test::AbsoluteLinksTo(task->Destination, server.Origin()), IsEmpty());
    EXPECT_THAT(test::BrokenOfflineLinks(task->Destination), IsEmpty());
}

TEST_F(Crawl, PauseStopsResumablyAndPauseAgainContinues)
{
    std::string links;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "slow" + std::to_string(i) + ".bin";
        links += "<a href=\"" + name + "\">" + name + "</a> ";
        // Six 20000-byte files sent in 1000-byte chunks 20 ms apart take about 20 × 20 ms = 400 ms
        // each, so a pause lands mid-transfer.
        server.Serve("/slow/" + name,
            { .body = Body(20000, static_cast<char>('a' + i)),
                .contentType = "application/octet-stream",
                .chunkSize = 1000,
                .chunkDelay = 20ms });
    }
    server.Serve("/slow/index.htm", { .body = Page("Slow", links) });
    const std::string path = MakeProject("pause", server.Url("/slow/index.htm"));

    std::shared_ptr<TKSTask> task = Start(path, TRunMethod::New);
    ASSERT_TRUE(task);
    // Waits until more than 5000 bytes have arrived, so transfers are under way when Pause is
    // called.
    ASSERT_TRUE(WaitFor([&] { return task->TotalBytes > 5000; }));
    ASSERT_TRUE(engine.Pause());

    // By the time Pause returns, the project is stopped and no worker is busy.
    EXPECT_EQ(task->Status, TProjectStatus::Stopped);
    EXPECT_EQ(engine.Pool().BusyWorkerCount(), 0);
    EXPECT_EQ(Summaries(), 0); // a pause shows no summary
    ASSERT_EQ(observer.Finished().size(), 1u);
    EXPECT_EQ(observer.Finished().front().outcome, TRunOutcome::StoppedByUser);
    {
        // What a later program start would find in the files.
        const std::unique_ptr<TKSTask> saved = TKSTask::LoadProject(path);
        ASSERT_TRUE(saved);
        saved->LoadDownloadState();
        EXPECT_EQ(saved->Status, TProjectStatus::Stopped);
        // No item is saved as fetching or updating, and some remain queued for the run to
        // continue.
        EXPECT_EQ(CountInStates(*saved, { TItemState::Fetching, TItemState::Updating }), 0);
        EXPECT_GT(CountInStates(*saved, { TItemState::Queued }), 0);
    }
    // The run command is now enabled with the continue caption, and pause is disabled.
    const TRunCommandStates states = engine.CommandStates();
    EXPECT_TRUE(states.run.enabled);
    EXPECT_EQ(states.run.caption, "继续运行");
    EXPECT_FALSE(states.pause.enabled);

    ASSERT_TRUE(engine.Pause()); // continues at once, without the scheduler
    EXPECT_TRUE(task->IsRunning());
    ASSERT_TRUE(WaitFor([&] { return RunEnded(*task); }));

    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    for (int i = 0; i < 6; ++i) {
        const std::string url = server.Url("/slow/slow" + std::to_string(i) + ".bin");
        // Each file is checked against its own fill letter, so the bytes from before and after the
        // pause must join in the right file.
        EXPECT_EQ(test::ReadBytes(ItemOf(*task, url)->LocalFile()), Body(20000, static_cast<char>('a' + i))) << url;
    }
}

TEST_F(Crawl, ShutdownDuringARunLeavesNothingRunning)
{
    server.Serve("/sd/index.htm", { .body = Page("Sd", "<a href=\"big.bin\">big</a>") });
    server.Serve("/sd/big.bin",
        { .body = Body(100000), .contentType = "application/octet-stream", .chunkSize = 1000, .chunkDelay = 20ms });
    const std::shared_ptr<TKSTask> task = Start(MakeProject("shutdown", server.Url("/sd/index.htm")), TRunMethod::New);
    ASSERT_TRUE(task);
    // Waits for the big file's first request, so the shutdown meets a transfer under way. At 1000
    // bytes per 20 ms, its 100000 bytes would take about two seconds.
    ASSERT_TRUE(WaitFor([&] { return !server.RequestsFor("/sd/big.bin").empty(); }));
    engine.Shutdown(); // what closing does when nobody stopped the run first
    EXPECT_FALSE(engine.Started());
}

// --- failures the log tells of ---

// The project file can no longer be written while the run goes on (a folder
// took its place): the saves fail, the log names the file, and the run's end
// says the stop failed.
TEST_F(Crawl, AProjectFileThatCannotBeWrittenIsLogged)
{
    server.Serve("/ro/index.htm", { .body = Page("RO", "<img src=\"slow.bin\">") });
    server.Serve("/ro/slow.bin",
        { .body = Body(20000), .contentType = "application/octet-stream", .chunkSize = 1000, .chunkDelay = 20ms });
    const std::string path = MakeProject("ro", server.Url("/ro/index.htm"));
    const std::shared_ptr<TKSTask> task = Start(path, TRunMethod::New);
    ASSERT_TRUE(task);
    // A folder of the same name replaces the project file, so the run's later saves to it fail.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);

    // Waits for a finished report and the end of stopping rather than using RunEnded.
    ASSERT_TRUE(WaitFor([&] { return !observer.Finished().empty() && !engine.Stopping(); }));
    EXPECT_TRUE(observer.Logged(TLogLevel::Error, path));
    EXPECT_EQ(observer.Finished().front().outcome, TRunOutcome::Failed);
    EXPECT_FALSE(observer.Finished().front().reason.empty());
    std::filesystem::remove(path);
}

// --- the destination folder ---

// A destination another run writes into refuses the start with the reason,
// before anything is fetched; once that run lets go, the start goes through,
// and the run's own lock is gone when it has ended.
TEST_F(Crawl, ADestinationInUseRefusesTheStart)
{
    server.Serve("/busy/index.htm", { .body = Page("Busy", "") });
    const std::string path = MakeProject("busy", server.Url("/busy/index.htm"));
    const std::string site = world.Path("busy") + "/";
    // other takes the lock on the destination before the project is started.
    TDestinationLock other;
    other.Take(site);

    App().ReloadActiveTask(path);
    App().ActiveTask()->RunMethod = TRunMethod::New;
    // The start throws TDestinationBusy, and the observer still gets one failed finish whose
    // reason names the folder, with no request made.
    EXPECT_THROW(engine.StartActiveProject(), TDestinationBusy);
    ASSERT_EQ(observer.Finished().size(), 1u);
    EXPECT_EQ(observer.Finished().front().outcome, TRunOutcome::Failed);
    EXPECT_THAT(observer.Finished().front().reason, testing::HasSubstr("destination folder " + site));
    EXPECT_EQ(RequestCount("/busy/index.htm"), 0u);

    other.Release();
    const std::shared_ptr<TKSTask> task = Run(path);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    // After the run its lock file is gone, and other can take the lock again.
    EXPECT_FALSE(FileExists(site + kDestinationLockFileName));
    EXPECT_NO_THROW(other.Take(site));
}

// --- the scheduler ---

TEST_F(Crawl, RunCommandIsStartedByTheScheduler)
{
    server.Serve("/now/index.htm", { .body = Page("Now", "<a href=\"a.htm\">a</a>") });
    server.Serve("/now/a.htm", { .body = Page("A", "") });
    const std::string path = MakeProject("now", server.Url("/now/index.htm"));
    App().ReloadActiveTask(path);
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    ASSERT_TRUE(task);

    // Run() sets the schedule to "Now" rather than starting the task itself, and the scheduler's
    // 20 ms tick starts it.
    ASSERT_TRUE(engine.Run());
    EXPECT_EQ(task->Schedule, "Now");
    EXPECT_TRUE(App().IsActiveProject(path));
    ASSERT_TRUE(WaitFor([&] { return task->Status == TProjectStatus::ProjectComplete && !engine.Stopping(); }));

    EXPECT_EQ(task->PagesSaved, 2);
    // Once complete, the schedule is cleared and the project is no longer active.
    EXPECT_EQ(task->Schedule, "");
    EXPECT_FALSE(App().IsActiveProject(path));
    EXPECT_EQ(Summaries(), 1);
}

TEST_F(Crawl, ProjectDueDuringARunWaitsForIt)
{
    std::string links;
    for (int i = 0; i < 3; ++i) {
        links += "<a href=\"s" + std::to_string(i) + ".bin\">x</a>";
        // Three 10000-byte files at 1000 bytes every 10 ms take about 100 ms each, so the second
        // project falls due while the first runs.
        server.Serve("/first/s" + std::to_string(i) + ".bin",
            { .body = Body(10000), .contentType = "application/octet-stream", .chunkSize = 1000, .chunkDelay = 10ms });
    }
    server.Serve("/first/index.htm", { .body = Page("First", links) });
    server.Serve("/second/index.htm", { .body = Page("Second", "") });
    const std::string first = MakeProject("first", server.Url("/first/index.htm"));
    const std::string second = MakeProject("second", server.Url("/second/index.htm"));

    const std::shared_ptr<TKSTask> running = Start(first, TRunMethod::New);
    ASSERT_TRUE(running);
    {
        // The second project is made due now and tracked as active while the first run is still
        // going; the loaded object itself ends with this block.
        const std::unique_ptr<TKSTask> due = TKSTask::LoadProject(second);
        due->ScheduleNow();
        App().TrackActiveProject(*due);
    }
    // Waits until the second project has become the active task, completed, and the engine has
    // finished stopping.
    ASSERT_TRUE(WaitFor([&] {
        const std::shared_ptr<TKSTask> active = App().ActiveTask();
        return active && active->FileName == second && active->Status == TProjectStatus::ProjectComplete
            && !engine.Stopping();
    }));

    EXPECT_EQ(running->Status, TProjectStatus::ProjectComplete);
    // Every request of the first run came before the second run's first.
    const std::vector<test::RecordedRequest> requests = server.Requests();
    // Finds the first request under /second/; no request under /first/ may come after it.
    const auto secondStart = std::find_if(requests.begin(), requests.end(),
        [](const test::RecordedRequest& r) { return StartsText(r.path, "/second/"); });
    ASSERT_NE(secondStart, requests.end());
    EXPECT_TRUE(std::none_of(
        secondStart, requests.end(), [](const test::RecordedRequest& r) { return StartsText(r.path, "/first/"); }));
}

// --- redirections and logins ---

TEST_F(Crawl, FolderRedirectedToItsSlashFormBrowsesOffline)
{
    server.Serve("/rd/index.htm", { .body = Page("Home", "<a href=\"dir\">dir</a>") });
    // /rd/dir answers with only a Location header pointing to its slash form.
    server.Serve("/rd/dir", { .location = "/rd/dir/" });
    server.Serve("/rd/dir/", { .body = Page("Dir", "<a href=\"x.htm\">x</a> <img src=\"p.gif\">") });
    server.Serve("/rd/dir/x.htm", { .body = Page("X", "<a href=\"../index.htm\">home</a>") });
    server.Serve("/rd/dir/p.gif", { .body = Body(50), .contentType = "image/gif" });

    const std::shared_ptr<TKSTask> task = Run(MakeProject("redirect", server.Url("/rd/index.htm")));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    // The page's relative links belong to "dir/", not to "rd/".
    EXPECT_EQ(RequestCount("/rd/dir/x.htm"), 1u);
    EXPECT_EQ(RequestCount("/rd/x.htm"), 0u);
    EXPECT_EQ(RequestCount("/rd/dir/p.gif"), 1u);
    EXPECT_THAT(test::BrokenOfflineLinks(task->Destination), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(task->Destination, server.Origin()), IsEmpty());
    // Offline, the address that was redirected leads on to where the page
    // was served from, as the server led on.
    EXPECT_THAT(test::ReadBytes(task->LocalFileOfAddress(server.Url("/rd/dir/"), "text/html")),
        testing::HasSubstr("<title>Dir</title>"));
    // The redirected address's own stored file holds a page with a refresh that leads on to the
    // folder's page.
    EXPECT_THAT(test::ReadBytes(ItemOf(*task, server.Url("/rd/dir"))->LocalFile()), testing::HasSubstr("refresh"));
}

TEST_F(Crawl, SiteLoginIsNotSentToAnotherHost)
{
    // A second server on its own port, addressed as localhost, is the other host the image comes
    // from.
    test::TestHttpServer other;
    other.Serve("/img.gif", { .body = Body(20), .contentType = "image/gif" });
    const std::string elsewhere = "http://localhost:" + std::to_string(other.Port()) + "/img.gif";
    server.Serve("/login/index.htm", { .body = Page("Login", "<img src=\"" + elsewhere + "\">") });

    const std::shared_ptr<TKSTask> task = Run(MakeProject("login", server.Url("/login/index.htm"), [](TKSTask& p) {
        p.UserName = "ann";
        p.Password = "secret";
    }));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
    ASSERT_EQ(RequestCount("/login/index.htm"), 1u);
    EXPECT_TRUE(server.RequestsFor("/login/index.htm").front().HasHeader("Authorization"));
    ASSERT_EQ(other.RequestsFor("/img.gif").size(), 1u);
    // The login goes with the project's start page but not with the image fetched from the other
    // server.
    EXPECT_FALSE(other.RequestsFor("/img.gif").front().HasHeader("Authorization"));
}

// --- servers that misbehave ---

// Each ends as an item error that says why, within its small time-out and
// size limit, while the rest of the site is stored and the run ends.
struct MisbehavingServerCase {
    const char* name;
    test::TestPage page;
    const char* reason;
};

// The Crawl fixture with a parameter, so every case gets the same fresh engine and server.
class CrawlMisbehavingServer : public Crawl, public testing::WithParamInterface<MisbehavingServerCase> { };

TEST_P(CrawlMisbehavingServer, EndsAsAnItemErrorAndTheRunGoesOn)
{
    // A one-second idle and connect time-out and a 64 × 1024 = 65536-byte size limit keep each
    // case short.
    App().Settings().idleTimeout.Set(1);
    App().Settings().connectTimeout.Set(1);
    App().Settings().maxFileSize.Set(64 * 1024);
    server.Serve("/mis/index.htm", { .body = Page("Mis", "<a href=\"bad.htm\">bad</a> <a href=\"ok.htm\">ok</a>") });
    server.Serve("/mis/ok.htm", { .body = Page("Ok", "fine") });
    server.Serve("/mis/bad.htm", GetParam().page);

    const std::shared_ptr<TKSTask> task = Run(MakeProject("misbehaving", server.Url("/mis/index.htm")));
    ASSERT_TRUE(task);

    const std::unique_ptr<TKSQItem> bad = ItemOf(*task, server.Url("/mis/bad.htm"));
    EXPECT_EQ(bad->State, TItemState::Error);
    EXPECT_THAT(bad->ResultText, testing::StartsWith(GetParam().reason));
    // Two pages saved (index and ok.htm) while bad.htm is the single page error.
    EXPECT_EQ(task->PagesSaved, 2);
    EXPECT_EQ(task->PageErrors, 1);
}

// NeverAnswers and StallsMidway, which stops after 3000 of 8000 bytes, must time out.
// CompressedBomb sends 4 << 20 = 4194304 blanks gzip-encoded, and EndlessChunkedBody never ends
// its body; both must hit the size limit. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Servers, CrawlMisbehavingServer,
    testing::Values(MisbehavingServerCase { "NeverAnswers", { .neverAnswers = true }, "Timeout was reached" },
        // Without ranges the second try starts over and brings nothing new.
        MisbehavingServerCase {
            "StallsMidway", { .body = Body(8000), .acceptRanges = false, .stallAfter = 3000 }, "Timeout was reached" },
        MisbehavingServerCase {
            "CompressedBomb", { .body = std::string(4 << 20, ' '), .gzip = true }, "File larger than the size limit" },
        MisbehavingServerCase {
            "EndlessChunkedBody", { .body = Body(4096), .endless = true }, "File larger than the size limit" }),
    [](const testing::TestParamInfo<MisbehavingServerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ks
