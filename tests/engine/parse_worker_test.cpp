// The parse worker: stored pages of a project in a temporary destination
// are parsed for links, and admitted links join the queue.

#include "engine/crawl/parse_worker.h"

#include "content/attribute_value.h"
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/queue/queue_marks.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ks {
namespace {

// Tests the parse worker: a ParseWorld fixture saves a project in a temporary app, loads it as the
// active task, and builds each page by writing its text to the item's local file with the item
// marked Saved. The tests then call ParsePage or ParseTaken and check the queue, item states,
// counters and status texts. ParsePause, CutBaseElement, ResolvedBaseHref, PageTitle and
// ReadPageLinks are also checked on their own. The last test runs the worker thread itself and
// pumps the main thread until the pages are parsed. Fixture pages come from the parser corpus
// folder under KESTROW_FIXTURES_DIR.
const std::string kCorpus = std::string(KESTROW_FIXTURES_DIR) + "/parser_corpus/";

// Collects each status text the engine reports while it lives. The constructor installs it as the
// engine observer and the destructor sets the observer back to null, so a recorder must not
// outlive the test that made it.
class StatusRecorder : public TEngineObserver {
public:
    StatusRecorder() { SetEngineObserver(this); }
    ~StatusRecorder() override { SetEngineObserver(nullptr); }

    void StatusText(const StatusMessage& message) override
    {
        // The mutex lets texts arrive from another thread while Texts copies them.
        std::lock_guard lock(m_mutex);
        m_texts.push_back(message.text);
    }
    std::vector<std::string> Texts()
    {
        // Returns a copy taken under the lock, so the caller can search it without holding the
        // mutex.
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// The static loads the parser rules once per process, and each call asserts on the stored result.
// A fatal failure here only returns from this void function, so the caller keeps running.
void LoadRulesOnce()
{
    static const bool loaded
        = static_cast<bool>(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    ASSERT_TRUE(loaded);
}

// A project whose start folder is http://h/d/, every level, links anywhere.
struct ParseWorld {
    // Declared first because MakeActiveProject, run from task's initializer, uses its folders and
    // its app.
    test::TempApp world;
    std::shared_ptr<TKSTask> active; // before task: MakeActiveProject fills it
    // Refers into the project that active holds, so it stays valid as long as this world lives.
    TKSTask& task;
    TThreadParse parser;

    ParseWorld()
        : task(MakeActiveProject())
    {
        LoadRulesOnce();
        // Wired as the engine wires it.
        parser.ActiveProject = [] { return App().ActiveTask(); };
        parser.AfterSave = [](const TKSTask& saved) { App().TrackActiveProject(saved); };
        parser.SetOptions(CrawlOptionsOf(world.app()));
        // Reapplies crawl options whenever the settings list changes. The handler captures this,
        // which is why the destructor clears it.
        world.app().Settings().list.SetChangeHandler([this] { parser.SetOptions(CrawlOptionsOf(world.app())); });
    }

    ~ParseWorld() { world.app().Settings().list.SetChangeHandler({}); }

    TKSTask& MakeActiveProject()
    {
        const std::string file = world.ProjectsFolder() + "General/site.kprj";
        {
            TKSTask project;
            project.FileName = file;
            project.URL = "http://h/d/index.htm";
            project.Destination = world.SitesFolder() + "site/";
            // All levels and both locations set to anywhere, so each test narrows only what it
            // checks.
            project.Template.Depth = kDepthAllLevels;
            project.Template.PageLocation = kLocationAnywhere;
            project.Template.ResourceLocation = kLocationAnywhere;
            project.SaveProject();
        }
        App().LoadActiveTask(file);
        active = App().ActiveTask();
        return *active;
    }

    // A transfer that saved text at url's local file: the item goes 0 → 5.
    std::unique_ptr<TKSQItem> Stored(const std::string& url, const std::string& text, int level = 0,
        const std::string& fileType = "HTML", TFetchMode fetchMode = TFetchMode::Normal)
    {
        // The item is saved first as queued and then again as Saved. The text is written to its
        // local file only after the item exists in the task.
        auto item = Queued(url, fileType, level, fetchMode);
        item->SetState(TItemState::Saved);
        item->SaveItem();
        test::WriteBytes(item->LocalFile(), text);
        // Reloaded from the task, so the caller gets the item as the parser would load it, not the
        // local copy.
        return Reloaded(url);
    }

    std::unique_ptr<TKSQItem> Queued(const std::string& url, const std::string& fileType = "HTML", int level = 0,
        TFetchMode fetchMode = TFetchMode::Normal)
    {
        TKSQItem item(&task);
        item.URL = url;
        item.FileType = fileType;
        item.Level = level;
        item.FetchMode = fetchMode;
        item.SaveItem();
        return Reloaded(url);
    }

    // Callers check the result for emptiness where an address may not have been queued.
    std::unique_ptr<TKSQItem> Reloaded(const std::string& url) { return task.LoadItem(task.IndexOfUrl(url)); }

    // Two pages stored, and taken for parsing as the parse worker takes them.
    std::pair<std::unique_ptr<TKSQItem>, std::unique_ptr<TKSQItem>> TwoTaken(
        const std::string& firstText, const std::string& secondText)
    {
        Stored("http://h/d/a.htm", firstText);
        Stored("http://h/d/b.htm", secondText);
        // Each call takes the next waiting page, so the two results are different pages, as the
        // tests assert.
        auto first = task.NextParseCandidate();
        auto second = task.NextParseCandidate();
        return { std::move(first), std::move(second) };
    }

    // Every address of the queue, in order.
    std::vector<std::string> Addresses()
    {
        std::vector<std::string> urls;
        // Steps by two and takes the first line of each pair, so each queued item gives one
        // address.
        for (int i = 0; i < task.DownloadListCount(); i += 2)
            urls.push_back(task.DownloadLine(i));
        return urls;
    }
};

using testing::ElementsAre;

TEST(ParsePause, MakesParsingTheParserSpeedShareOfTheMainThread)
{
    using std::chrono::microseconds;
    // ParsePause gives the rest that follows a parse that kept the main thread busy for busyUs, so
    // that parsing fills speed percent of the time. For speed 75 and 3000 µs busy: 3000 × 25 / 75
    // = 1000 µs. Speeds above 100 act as 100. Speeds below 10 act as 10, so 0 and -5 give 1000 ×
    // 90 / 10 = 9000 µs. No busy time gives no pause.
    const struct {
        int speed;
        int busyUs;
        int pauseUs;
    } cases[] = {
        { 75, 3000, 1000 }, // three quarters parsing
        { 50, 2000, 2000 },
        { 100, 5000, 0 }, // parse whenever pages wait
        { 120, 5000, 0 },
        { 10, 1000, 9000 },
        { 0, 1000, 9000 }, // the gentlest share
        { -5, 1000, 9000 },
        { 75, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePause(c.speed, microseconds(c.busyUs)), microseconds(c.pauseUs)) << c.speed << " " << c.busyUs;
}

TEST(ParsePage, SkipsFragmentAndMailtoLinksBeforeCountingThem)
{
    ParseWorld w;
    // Three of the five links are dropped before counting: the fragment, the MAILTO one in
    // capitals, and the one naming Mailto inside its query. That leaves only a.htm and the blank
    // link to count.
    auto page = w.Stored("http://h/d/index.htm",
        "<a href=\"#top\">Top</a> <a href=\"MAILTO:me@h\">Mail</a> <a href=\"x.htm?to=Mailto:a\">Odd</a>"
        " <a href=\"a.htm\">A</a> <a href=\" \">Blank</a>");
    w.parser.ParsePage(*page);

    EXPECT_EQ(w.parser.LinksFound(), 2) << "the blank link counts but names the page itself, not its folder";
    EXPECT_EQ(w.parser.NewLinks(), 1);
    // The blank link resolves to index.htm, which is already queued, so only a.htm is new.
    EXPECT_THAT(w.Addresses(), ElementsAre("http://h/d/index.htm", "http://h/d/a.htm"));
    EXPECT_EQ(w.Reloaded("http://h/d/index.htm")->State, TItemState::Parsed);
}

TEST(ParsePage, BaseElementServesRelativeLinksOnly)
{
    ParseWorld w;
    auto page = w.Stored("http://h/d/index.htm",
        "<html><head><BASE HREF=\"../other/page.htm\"></head>"
        "<a href=\"rel.htm\">R</a> <a href=\"http://h/d/abs.htm\">A</a> <a href=\"HTTPS://s/x.htm\">S</a>");
    w.parser.ParsePage(*page);

    EXPECT_THAT(w.Addresses(),
        ElementsAre("http://h/d/index.htm", "http://h/other/rel.htm", "http://h/d/abs.htm", "HTTPS://s/x.htm"));
}

TEST(BaseHref, CutsTheBaseElementAndKeepsItsFolder)
{
    std::string text = "<head><base href=\"/b/x.htm\"><title>T</title>";
    EXPECT_EQ(ResolvedBaseHref(CutBaseElement(text), "http://h/d/"), "http://h/b/");
    EXPECT_EQ(text, "<head><title>T</title>");

    // A base tag with no href yields an empty base and leaves the text untouched.
    std::string none = "<base target=_top><a href=x>";
    EXPECT_EQ(ResolvedBaseHref(CutBaseElement(none), "http://h/d/"), "");
    EXPECT_EQ(none, "<base target=_top><a href=x>");
}

TEST(ParsePage, QueuesAnAddressOnceWhateverItsLetterCaseOrFragment)
{
    ParseWorld w;
    // Page.htm, page.HTM#part and PAGE.htm are one address, and INDEX.HTM is the page itself. So
    // four links are found but one is new, queued with the spelling met first.
    auto page = w.Stored("http://h/d/index.htm",
        "<a href=\"Page.htm\">1</a> <a href=\"page.HTM#part\">2</a> <a href=\"PAGE.htm\">3</a>"
        " <a href=\"INDEX.HTM\">self</a>");
    w.parser.ParsePage(*page);

    EXPECT_EQ(w.parser.LinksFound(), 4);
    EXPECT_EQ(w.parser.NewLinks(), 1);
    EXPECT_THAT(w.Addresses(), ElementsAre("http://h/d/index.htm", "http://h/d/Page.htm"));
}

TEST(ParsePage, MissingOrEmptyStoredFileMakesThePageAnError)
{
    ParseWorld w;
    // The first page's file is deleted after storing and the second page is stored empty, so
    // neither can be read.
    auto missing = w.Stored("http://h/d/gone.htm", "<a href=a.htm>");
    std::filesystem::remove(missing->LocalFile());
    auto empty = w.Stored("http://h/d/empty.htm", "");
    ASSERT_EQ(w.task.PagesSaved, 2);

    w.parser.ParsePage(*missing);
    w.parser.ParsePage(*empty);

    EXPECT_EQ(w.Reloaded("http://h/d/gone.htm")->State, TItemState::Error);
    EXPECT_EQ(w.Reloaded("http://h/d/empty.htm")->State, TItemState::Error);
    // Each failed page moves from the saved count to the error count: 2 saved become 0 saved and 2
    // errors.
    EXPECT_EQ(w.task.PagesSaved, 0);
    EXPECT_EQ(w.task.PageErrors, 2);
    EXPECT_EQ(w.Addresses().size(), 2u) << "nothing read, nothing queued";
}

TEST(ParsePage, RecordsTheTitleAndTheStartPageTitle)
{
    ParseWorld w;
    StatusRecorder status;
    // The corpus title keeps its inner double space, so only the white space around it is trimmed.
    auto start = w.Stored("http://h/d/index.htm", test::ReadBytes(kCorpus + "news_page.html"));
    w.parser.ParsePage(*start);
    EXPECT_EQ(w.Reloaded("http://h/d/index.htm")->Title, "Harbour Gazette - Local news  and weather");
    EXPECT_EQ(w.task.StartPageTitle, "Harbour Gazette - Local news  and weather");

    // A level 1 page with a tab and line breaks around its title. Its level keeps it from renaming
    // the start page.
    auto deeper = w.Stored("http://h/d/two.htm", "<TITLE>\tSecond\r\n</title><a href=z.htm>", 1);
    w.parser.ParsePage(*deeper);
    EXPECT_EQ(w.Reloaded("http://h/d/two.htm")->Title, "Second");
    EXPECT_EQ(w.task.StartPageTitle, "Harbour Gazette - Local news  and weather") << "only level 0 names the start";

    // Status texts are matched exactly as the engine writes them: one carries the start page's
    // local file, one the counts ten and nine.
    const std::vector<std::string> texts = status.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "加载页: " + start->LocalFile()), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "分析... 链接: 10  新链接: 9"), texts.end())
        << "ten links counted, the refresh to the page itself not new";
    EXPECT_EQ(texts.back(), "") << "an empty status ends a parse";
}

// The title is the TITLE element's text, whatever attributes its opening
// tag carries (a page of an XHTML book, for one).
TEST(PageTitle, IsTheTitleElementsText)
{
    // The cases show that the title is found past any attributes and is trimmed, and that titlebar
    // is passed over. A self-closed, unclosed or cut-off title, or no title at all, gives an empty
    // title.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } const cases[] = {
        { "plain", "<head><title>Chapter 6.2. Threads</title>", "Chapter 6.2. Threads" },
        { "namespace attribute", "<title xmlns:dc=\"http://purl.org/dc/elements/1.1/\">Chapter 6.2. Threads</title>",
            "Chapter 6.2. Threads" },
        { "attribute in capitals, line breaks", "<TITLE LANG=en>\r\n\tIndex\r\n</Title >", "Index" },
        { "a longer element name is no title", "<titlebar>x</titlebar><title>Real</title>", "Real" },
        { "self-closed", "<title/><p>text</p>", "" },
        { "unclosed", "<title>open", "" },
        { "tag cut off", "<title", "" },
        { "none", "<p>text</p>", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageTitle(c.text), c.expected) << c.name;
}

TEST(ParsePage, UntitledStartPageClearsTheStartPageTitle)
{
    ParseWorld w;
    // A stale title is set first, so the parse must clear it, not merely leave it unset.
    w.task.StartPageTitle = "old";
    auto start = w.Stored("http://h/d/index.htm", "<a href=a.htm>A</a>");
    w.parser.ParsePage(*start);
    EXPECT_EQ(w.task.StartPageTitle, "");
}

TEST(ParsePage, FoundItemsInheritFromTheirPage)
{
    ParseWorld w;
    // The frames page sits at level 2 with Conditional fetch mode, and passes these on to what it
    // finds.
    auto page = w.Stored(
        "http://h/d/cat/index.htm", test::ReadBytes(kCorpus + "frames.html"), 2, "HTML", TFetchMode::Conditional);
    w.parser.ParsePage(*page);

    // The frame target is queued with the frame mark, the page as its referer, and the page's
    // fetch mode and file type.
    auto menu = w.Reloaded("http://h/d/cat/menu.htm");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->State, TItemState::Queued);
    EXPECT_EQ(menu->FrameFlag, "Y");
    EXPECT_EQ(menu->Level, 3) << "stored one below the page, though admitted at its level";
    EXPECT_EQ(menu->Referer, "http://h/d/cat/index.htm");
    EXPECT_EQ(menu->FetchMode, TFetchMode::Conditional);
    EXPECT_EQ(menu->FileType, "HTML");
    EXPECT_TRUE(w.Reloaded("http://h/d/cat/products/start.htm"));
    EXPECT_EQ(w.parser.NewLinks(), 2) << "the NOFRAMES anchors repeat the frames";

    // A second page checks three things: anchor text becomes the title, an IFRAME is not marked as
    // a frame, and an image is typed Images and counted as one resource.
    auto plain = w.Stored("http://h/d/plain.htm",
        "<a href=next.htm>Next page</a><iframe src=in.htm></iframe>"
        "<img src=p.gif>");
    w.parser.ParsePage(*plain);
    auto next = w.Reloaded("http://h/d/next.htm");
    EXPECT_EQ(next->Title, "Next page");
    EXPECT_EQ(next->FrameFlag, "");
    EXPECT_EQ(next->Level, 1);
    EXPECT_EQ(w.Reloaded("http://h/d/in.htm")->FrameFlag, "") << "only FRAME marks a frame";
    EXPECT_EQ(w.Reloaded("http://h/d/p.gif")->FileType, "Images");
    EXPECT_EQ(w.task.TotalResources, 1);
}

TEST(ParsePage, DepthOneKeepsFramesAndImagesOfALevelOnePage)
{
    ParseWorld w;
    // With depth 1 and a level 1 page, the anchor to deeper.htm would go past the limit and is
    // left out. The frame, the image and the refresh target are still queued, and all four links
    // are counted.
    w.task.Template.Depth = 1;
    auto page = w.Stored("http://h/d/one.htm",
        "<a href=deeper.htm>D</a><iframe src=frame.htm></iframe><img src=pic.gif>"
        "<meta http-equiv=\"refresh\" content=\"5; url=moved.htm\">",
        1);
    w.parser.ParsePage(*page);

    EXPECT_THAT(w.Addresses(),
        ElementsAre("http://h/d/one.htm", "http://h/d/frame.htm", "http://h/d/pic.gif", "http://h/d/moved.htm"));
    EXPECT_EQ(w.parser.LinksFound(), 4);
}

TEST(ParsePage, TemplateFiltersAndLocationsApply)
{
    ParseWorld w;
    // Pages are limited to the current folder, so /elsewhere/x.htm is dropped, and the exclude
    // filter drops logout.php. The image logout.gif on another host is kept because resources may
    // come from anywhere. The ftp link is not queued.
    w.task.Template.PageLocation = kLocationCurrentFolder;
    w.task.Template.ResourceLocation = kLocationAnywhere;
    w.task.Template.ExcludeFilters = { "[PL]logout" };
    auto page = w.Stored("http://h/d/index.htm",
        "<a href=/elsewhere/x.htm>out</a><a href=in.htm>in</a><a href=logout.php>bye</a>"
        "<img src=http://cdn.example/logout.gif><a href=\"ftp://h/d/f.zip\">ftp</a>");
    w.parser.ParsePage(*page);

    EXPECT_THAT(
        w.Addresses(), ElementsAre("http://h/d/index.htm", "http://h/d/in.htm", "http://cdn.example/logout.gif"));
}

TEST(ParsePage, StyleSheetReferencesAreAdmittedWhateverTheFilters)
{
    ParseWorld w;
    w.task.Template.ResourceLocation = kLocationCurrentFolder;
    w.task.Template.PageLocation = kLocationCurrentFolder;
    w.task.Template.ExcludeFilters = { "[AL]img" };
    auto sheet = w.Stored("http://h/d/css/site.css", test::ReadBytes(kCorpus + "site.css"), 1);
    w.parser.ParsePage(*sheet);

    const std::vector<std::string> urls = w.Addresses();
    EXPECT_THAT(urls,
        ElementsAre("http://h/d/css/site.css", "http://h/d/css/reset.css", "http://h/d/css/fonts/fonts.css",
            "http://h/d/img/body.gif", "http://h/img/hero.jpg", "http://h/d/css/icons/home.png",
            "http://h/d/css/sprites/sheet.png", "http://h/fonts/inter.woff2", "http://h/fonts/inter.woff"));
}

TEST(ParsePage, FlashMovieIsWalkedForLinks)
{
    ParseWorld w;
    // A Flash movie, typed Plugins at level 1, is walked too and ends Parsed. Its links resolve
    // against its folder.
    auto movie
        = w.Stored("http://www.example.com/flash/movie.swf", test::ReadBytes(kCorpus + "movie.swf"), 1, "Plugins");
    w.parser.ParsePage(*movie);

    EXPECT_EQ(w.Reloaded("http://www.example.com/flash/movie.swf")->State, TItemState::Parsed);
    EXPECT_THAT(w.Addresses(),
        ElementsAre("http://www.example.com/flash/movie.swf", "http://www.example.com/flash/next.htm",
            "http://www.example.com/flash/movies/intro.swf", "http://www.example.com/flash/notes.txt"));
}

TEST(ParsePage, RedirectedPageResolvesAgainstItsFinalAddress)
{
    ParseWorld w;
    RecordRedirect(w.task.FileName, "http://h/dir", "http://h/dir/");
    auto page = w.Stored("http://h/dir", "<a href=x.htm>X</a>");
    w.parser.ParsePage(*page);
    // Dropped only after the parse, which needs the record.
    ForgetRedirects(w.task.FileName);

    EXPECT_THAT(w.Addresses(), ElementsAre("http://h/dir", "http://h/dir/x.htm"));
}

TEST(ParsePage, PausedWorkerLeavesThePageSaved)
{
    ParseWorld w;
    auto page = w.Stored("http://h/d/index.htm", "<a href=a.htm>A</a>");
    // While paused, ParsePage leaves the page Saved and queues nothing.
    w.parser.SetPaused(true);
    w.parser.ParsePage(*page);

    EXPECT_EQ(w.Reloaded("http://h/d/index.htm")->State, TItemState::Saved);
    EXPECT_EQ(w.Addresses().size(), 1u);
}

TEST(ParsePage, NewLinksAreAnnounced)
{
    ParseWorld w;
    int told = 0;
    // Counts announcements: the first page queues a.htm and is announced. The second finds a.htm
    // already queued and is not.
    w.parser.OnNewLinks = [&] { ++told; };
    auto page = w.Stored("http://h/d/index.htm", "<a href=a.htm>A</a>");
    w.parser.ParsePage(*page);
    auto again = w.Stored("http://h/d/b.htm", "<a href=a.htm>A</a>");
    w.parser.ParsePage(*again);
    EXPECT_EQ(told, 1) << "a page that queued nothing does not wake the dispatcher";
}

// A page the thread took and a mark command reached before the main thread
// parsed it keeps its mark: parsing the copy taken would undo it.
TEST(ParseTaken, LeavesAPageMarkedSinceItWasTaken)
{
    ParseWorld w;
    const auto [marked, kept] = w.TwoTaken("<a href=n.htm>N</a>", "<a href=m.htm>M</a>");
    ASSERT_TRUE(marked && kept);
    ASSERT_NE(marked->URL, kept->URL);
    // The first taken page is marked for update after it was taken. This re-queues the stored item
    // with the Conditional fetch mode, while marked still holds the copy that was taken.
    ASSERT_EQ(MarkQueueItems(w.task, TMarkCommand::UpdateSelected, { w.task.IndexOfUrl(marked->URL) }), 1);

    // ParseTaken returns false and keeps the stored mark instead of writing the stale copy back.
    EXPECT_FALSE(w.parser.ParseTaken(*marked));
    const auto after = w.Reloaded(marked->URL);
    EXPECT_EQ(after->State, TItemState::Queued);
    EXPECT_EQ(after->FetchMode, TFetchMode::Conditional);

    EXPECT_TRUE(w.parser.ParseTaken(*kept));
    EXPECT_EQ(w.Reloaded(kept->URL)->State, TItemState::Parsed);
    // The queue holds a.htm, b.htm and m.htm. The marked page's n.htm is absent.
    EXPECT_EQ(w.Addresses().size(), 3U) << "only the page parsed queued its link";
    EXPECT_EQ(w.task.PagesParsed, 1) << "only the page parsed is counted";
}

// The worker reads a page on its own thread before the main thread parses
// it: what it read is used only while the page is still stored in that file.
TEST(ParseTaken, UsesLinksReadAheadOnlyForThePagesOwnFile)
{
    ParseWorld w;
    const auto [first, second]
        = w.TwoTaken("<title>A</title><a href=n.htm>N</a><a href=#top>T</a>", "<a href=m.htm>M</a>");
    ASSERT_TRUE(first && second);

    // The read-ahead keeps the title and each link with its text, and leaves out the fragment
    // link.
    TPageLinks read = ReadPageLinks(first->LocalFile());
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.title, "A");
    ASSERT_EQ(read.LinkCount(), 1U) << "\"#...\" links are left out";
    EXPECT_EQ(read.Link(0).link, "n.htm");
    EXPECT_EQ(read.LinkText(0), "N");
    // The file changed after it was read: shows which reading the parse used.
    test::WriteBytes(first->LocalFile(), "<a href=changed.htm>C</a>");
    EXPECT_TRUE(w.parser.ParseTaken(*first, read));
    EXPECT_GE(w.task.IndexOfUrl("http://h/d/n.htm"), 0);
    EXPECT_LT(w.task.IndexOfUrl("http://h/d/changed.htm"), 0);

    TPageLinks stale = ReadPageLinks(first->LocalFile()); // another page's file
    // Given a reading of another file, ParseTaken reads the second page's own file, so m.htm is
    // queued.
    EXPECT_TRUE(w.parser.ParseTaken(*second, stale));
    EXPECT_GE(w.task.IndexOfUrl("http://h/d/m.htm"), 0) << "the page's own file is read again";
    EXPECT_EQ(w.Reloaded(second->URL)->State, TItemState::Parsed);
}

// A page's links are kept as places in its text and made whole when asked
// for: each comes out as the link parser gave it while walking the page,
// with its text and what its tag and attribute say, however many there are.
TEST(ReadPageLinks, GivesEachLinkAsTheParserFoundIt)
{
    ParseWorld w;
    struct Case {
        const char* name;
        const char* file;
        std::string text;
    } const cases[] = {
        { "a page of every kind of link", "p.htm",
            "<title>T</title><base href=/b/><frameset><frame src=f.htm></frameset>"
            "<meta http-equiv=refresh content=\"0; URL=r.htm\"><a href=\" a&amp;b.htm \">\n  A\ttext </a>"
            "<img src=i.gif><script>go('s.htm')</script><a href=#top>T</a><a href=mailto:x@h>M</a>"
            "<body background=bg.jpg onload=\"w('h.htm')\">" },
        { "a script: the page's title is each link's text", "s.js", "<title>S</title> x = 'a.htm'; y = \"b.gif\";" },
        { "a style sheet", "c.css", "body { background: url(p.gif) } @import 'more.css';" },
    };
    for (const Case& c : cases) {
        std::string rows;
        // Each text is repeated, with a numbered paragraph between copies, until the file passes
        // 300 KiB. That makes every kind of link appear over a thousand times.
        for (int i = 0; rows.size() < 300 * 1024; ++i)
            rows += c.text + "\n<p>" + std::to_string(i) + "</p>\n";
        const std::string file = w.world.Path(c.file);
        SaveTextFile(file, rows);
        const TPageLinks read = ReadPageLinks(file);
        ASSERT_TRUE(read.read) << c.name;

        // The walk as the worker makes it, each link made whole at once.
        std::string text = LoadTextFile(file);
        // The base element is cut before walking, as the worker does, so both walks see the same
        // text.
        CutBaseElement(text);
        TKSParser parser(std::move(text));
        const std::string ext = ExtractFileExt(file);
        std::size_t index = 0;
        for (;;) {
            // The file extension, which comes with its dot, picks a script, style or page walk.
            const std::string found = ext == ".js" ? parser.NextScriptLink()
                : ext == ".css"                    ? parser.NextStyleLink()
                                                   : parser.NextPageLink();
            if (found.empty())
                break;
            // Fragment and mailto links are skipped here because ReadPageLinks leaves them out,
            // which keeps the indexes in step.
            if (found.front() == '#' || found.find("mailto:") != std::string::npos)
                continue;
            ASSERT_LT(index, read.LinkCount()) << c.name;
            const TPageLinks::TFound link = read.Link(index);
            EXPECT_EQ(link.link, LinkAddress(found, parser.AttributeLink)) << c.name << " " << index;
            // Page links carry their anchor text, while scripts and sheets carry the page title
            // instead.
            EXPECT_EQ(read.LinkText(index), ext == ".htm" ? parser.LinkText() : read.title) << c.name << " " << index;
            // A refresh target is expected where the current attribute is URL, a source where it
            // is SRC, and a frame where the tag is FRAME.
            EXPECT_EQ(link.refreshTarget, SameText(parser.CurrentAttribute, "URL")) << c.name << " " << index;
            EXPECT_EQ(link.sourceAttribute, SameText(parser.CurrentAttribute, "SRC")) << c.name << " " << index;
            EXPECT_EQ(link.frameTag, SameText(parser.CurrentTag, "FRAME")) << c.name << " " << index;
            ++index;
        }
        // Both walks end together, and the size check proves the walk went well past the first
        // copies.
        EXPECT_EQ(index, read.LinkCount()) << c.name;
        EXPECT_GT(index, 1000U) << c.name;
    }
}

// The thread itself: pages are handed to the main thread, a pause holds
// them, the project is saved when due, and a shut-down while a turn waits
// for the main thread ends cleanly.
TEST(TThreadParse, ParsesWaitingPagesOnTheMainThreadUntilPaused)
{
    int argc = 1;
    char name[] = "parse_worker_test";
    char* argv[] = { name, nullptr };
    // A QCoreApplication exists for the whole test, so work handed to the main thread can run
    // while the test pumps.
    QCoreApplication qapp(argc, argv);

    ParseWorld w;
    // Speed 100 gives no pause between parses. Putting SecondsSinceSave past the save interval
    // makes a save due at once.
    App().Settings().parserSpeed.Set(100);
    App().Settings().parseBatch.Set(0);
    w.task.SecondsSinceSave = App().TaskSaveSecs() + 1;
    // Five stored pages each link one new address, which gives five announcements.
    for (int i = 0; i < 5; ++i)
        w.Stored("http://h/d/p" + std::to_string(i) + ".htm", "<a href=n" + std::to_string(i) + ".htm>N</a>");

    auto parsed = [&](const std::string& url) { return w.Reloaded(url)->State == TItemState::Parsed; };
    // Pumps until done or until 20 seconds pass, then reports done, so a timeout fails the
    // assertion.
    auto waitFor = [&](const std::function<bool()>& done) {
        QDeadlineTimer deadline(20000);
        WaitPumping([&] { return done() || deadline.hasExpired(); });
        return done();
    };

    // Atomics, because OnNewLinks may run off the test's thread. The flag records any call made
    // off the main thread.
    std::atomic<int> announced { 0 };
    std::atomic<bool> allOnMainThread { true };
    w.parser.OnNewLinks = [&] {
        ++announced;
        if (!IsMainThread())
            allOnMainThread = false;
    };
    w.parser.Start(false);
    ASSERT_TRUE(waitFor([&] {
        for (int i = 0; i < 5; ++i)
            if (!parsed("http://h/d/p" + std::to_string(i) + ".htm"))
                return false;
        return true;
    }));
    EXPECT_EQ(w.task.PagesParsed, 5);
    EXPECT_TRUE(w.Reloaded("http://h/d/n4.htm"));
    // The save reset SecondsSinceSave to 0 and wrote the download state file.
    ASSERT_TRUE(waitFor([&] { return w.task.SecondsSinceSave == 0; })) << "the project was saved when due";
    EXPECT_TRUE(std::filesystem::exists(w.task.GetDownloadStatePath()));

    // Paused before the late page is stored, so 300 ms of pumping must leave it Saved.
    w.parser.SetPaused(true);
    w.Stored("http://h/d/late.htm", "<a href=l.htm>L</a>");
    WaitPumpingFor(300);
    EXPECT_EQ(w.Reloaded("http://h/d/late.htm")->State, TItemState::Saved) << "paused: not parsed";

    w.parser.Resume();
    EXPECT_TRUE(waitFor([&] { return parsed("http://h/d/late.htm"); }));

    // Shutdown stops the thread. The late page's new link was the sixth announcement.
    w.parser.Shutdown();
    EXPECT_FALSE(w.parser.Running());
    EXPECT_EQ(announced, 6);
    EXPECT_TRUE(allOnMainThread) << "pages are parsed on the main thread";
}

} // namespace
} // namespace ks
