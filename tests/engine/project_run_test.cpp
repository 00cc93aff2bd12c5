// Preparing runs (new, resume, update, recover), scheduling, project names
// and the files that open a finished site.

#include "content/file_utils.h"
#include "engine/app/project_names.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;
// Fixture projects are read from the projects subfolder of KESTROW_FIXTURES_DIR. Each test copies
// them first, so the fixtures themselves never change.
const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/projects/";

// The fixture project "site" with its queue, in a fresh world.
std::unique_ptr<TKSTask> LoadSite(test::TempApp& world)
{
    const std::string folder = world.ProjectsFolder() + "General/";
    fs::create_directories(folder);
    fs::copy_file(kFixtures + "site.kprj", folder + "site.kprj");
    fs::copy_file(kFixtures + "site.dwn", folder + "site.dwn");
    return TKSTask::LoadProject(folder + "site.kprj");
}

// Each queued item takes two lines of the download list, and LoadItem takes the item's first line.
// Stepping by 2 therefore gives one stored state number per item. For example, the 16-line fixture
// gives 8 states.
std::vector<int> States(TKSTask& task)
{
    std::vector<int> states;
    for (int line = 0; line < task.DownloadListCount(); line += 2)
        states.push_back(StoredNumber(task.LoadItem(line)->State));
    return states;
}

// The third address differs from the first only in the case of the host, so it counts as a
// duplicate. Two items remain, giving 4 list lines. The main URL is not queued again beside URLs
// that already hold it.
TEST(StartNew, QueuesEachStartAddressOnceAndSaves)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "new.kprj";
    task.URL = "http://new.test/";
    task.URLs = { "http://new.test/", "http://new.test/logo.gif", "http://NEW.test/" };
    task.ElapsedTime = TDateTime { 1 };
    task.PagesDispatched = 4;
    task.StartNew();

    // The page counts as a page and the logo as a resource, so each total is 1. The elapsed time
    // and the dispatch count are reset, and LastRun is stamped.
    EXPECT_EQ(task.DownloadListCount(), 4) << "the third address is the first in another case";
    const auto home = task.LoadItem(0);
    EXPECT_EQ(home->URL, "http://new.test/");
    EXPECT_EQ(home->FileType, "HTML");
    EXPECT_EQ(home->Level, 0);
    EXPECT_EQ(home->State, TItemState::Queued);
    EXPECT_EQ(home->FetchMode, TFetchMode::Normal);
    EXPECT_EQ(task.LoadItem(2)->FileType, "Images");
    EXPECT_EQ(task.TotalPages, 1);
    EXPECT_EQ(task.TotalResources, 1);
    EXPECT_TRUE(task.ElapsedTime.IsZero());
    EXPECT_EQ(task.PagesDispatched, 0);
    EXPECT_FALSE(task.LastRun.IsZero());
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "new.kprj"));
    EXPECT_TRUE(fs::exists(world.ProjectsFolder() + "new.dwn"));

    // Calling QueueStartAddresses again adds nothing, because the addresses are already in the
    // queue.
    task.QueueStartAddresses();
    EXPECT_EQ(task.DownloadListCount(), 4) << "queued addresses are not queued again";
}

TEST(StartNew, WithoutFurtherAddressesQueuesTheMainOne)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "one.kprj";
    task.URL = "http://one.test/a/b.htm";
    task.StartNew();
    // With URLs empty, the main address alone is queued: one item, two lines, with the address on
    // its first line.
    ASSERT_EQ(task.DownloadListCount(), 2);
    EXPECT_EQ(task.DownloadLine(0), "http://one.test/a/b.htm");
}

TEST(Resume, LoadsTheQueueKeepsCountingTimeAndFreesStuckItems)
{
    test::TempApp world;
    auto task = LoadSite(world);
    ASSERT_TRUE(task);
    task->PagesParsed = 5;
    task->Resume();
    // The fixture queue has 8 items in 16 lines, and the URL index is rebuilt, so even never.htm
    // is known.
    EXPECT_EQ(task->DownloadListCount(), 16);
    EXPECT_TRUE(task->UrlIndexHas("http://www.example.com/never.htm"));
    // RunStart is set 1.5 hours (1.5/24 days) before LastRun, so the timer continues from the
    // saved elapsed time instead of starting from zero.
    EXPECT_NEAR(task->RunStart.days, task->LastRun.days - 1.5 / 24, 1e-9) << "elapsed time goes on counting";
    EXPECT_EQ(task->PagesParsed, 0);
    // busy.css was left "being fetched" in the file by an interrupted run.
    EXPECT_EQ(task->LoadItem(14)->State, TItemState::Queued);
}

// The expected numbers follow queue order. Every item ends at state 0 except the failed one, which
// keeps state 3.
TEST(Update, SetsEveryFinishedItemBackForAConditionalFetch)
{
    test::TempApp world;
    auto task = LoadSite(world);
    const int pagesSaved = task->PagesSaved;
    const int resourcesSaved = task->ResourcesSaved;
    task->Update();

    //        home logo news missing frame movie never busy
    EXPECT_EQ(States(*task), (std::vector<int> { 0, 0, 0, 3, 0, 0, 0, 0 }));
    for (int line : { 0, 2, 8, 10 }) {
        const auto item = task->LoadItem(line);
        EXPECT_EQ(item->FetchMode, TFetchMode::Conditional) << item->URL;
        EXPECT_EQ(item->ResultText, "") << item->URL;
    }
    EXPECT_EQ(task->LoadItem(6)->ResultText, "HTTP/1.1 404 Not Found") << "failed items are untouched";
    EXPECT_EQ(task->LoadItem(4)->FetchMode, TFetchMode::Normal);
    // Two pages and two resources are no longer counted as saved.
    EXPECT_EQ(task->PagesSaved, pagesSaved - 2);
    EXPECT_EQ(task->ResourcesSaved, resourcesSaved - 2);

    // A new object with the same FileName reads item 10 from the file on disk, so this shows that
    // Update wrote its changes out, down to the last finished item.
    TKSTask again;
    again.FileName = task->FileName;
    EXPECT_EQ(again.LoadItem(10)->FetchMode, TFetchMode::Conditional) << "the last finished item too";
}

TEST(RecoverErrors, SetsFailedItemsBackWithNoSizeOrResult)
{
    test::TempApp world;
    auto task = LoadSite(world);
    const int pageErrors = task->PageErrors;
    task->RecoverErrors();
    const auto missing = task->LoadItem(6);
    EXPECT_EQ(missing->State, TItemState::Queued);
    EXPECT_EQ(missing->ResultText, "");
    EXPECT_EQ(missing->Size, 0);
    EXPECT_EQ(task->PageErrors, pageErrors - 1);
    EXPECT_EQ(task->LoadItem(0)->State, TItemState::Saved);
}

// ScheduleNow writes the status and the "Now" schedule to the project file, as the reload shows.
// It does not list the project as active; TrackActiveProject does that.
TEST(ScheduleNow, MarksTheProjectAndTheCallerListsIt)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "run.kprj";
    task.ScheduleNow();
    EXPECT_EQ(task.Status, TProjectStatus::Scheduled);
    EXPECT_EQ(task.Schedule, "Now");
    EXPECT_FALSE(world.app().IsActiveProject(task.FileName)) << "saving leaves the list alone";
    world.app().TrackActiveProject(task);
    EXPECT_TRUE(world.app().IsActiveProject(task.FileName));
    EXPECT_EQ(TKSTask::LoadProject(task.FileName)->Schedule, "Now");
}

// Done counts saved items plus errors: 8 + 2 + 4 = 14, and later 15 with the resource error.
// Remaining is the 15 totals minus 14, which is 1. IsAllCounted holds once done reaches 15.
TEST(DerivedCounts, DoneRemainingAndAllCounted)
{
    TKSTask task;
    task.TotalPages = 10;
    task.TotalResources = 5;
    task.PagesSaved = 8;
    task.PageErrors = 2;
    task.ResourcesSaved = 4;
    EXPECT_EQ(task.DoneCount(), 14);
    EXPECT_EQ(task.RemainingCount(), 1);
    EXPECT_FALSE(task.IsAllCounted());
    task.ResourceErrors = 1;
    EXPECT_TRUE(task.IsAllCounted());
    // Only Downloading and DownloadComplete count as running.
    for (TProjectStatus status : { TProjectStatus::Downloading, TProjectStatus::DownloadComplete })
        EXPECT_TRUE((task.Status = status, task.IsRunning()));
    for (TProjectStatus status : { TProjectStatus::Idle, TProjectStatus::Scheduled, TProjectStatus::Stopped,
             TProjectStatus::Incomplete, TProjectStatus::ProjectComplete })
        EXPECT_FALSE((task.Status = status, task.IsRunning()));
    // Stored status 6 matches no known status and gets the generic text.
    EXPECT_EQ(ProjectStatusText(StoredProjectStatus(6)), "未知");
    EXPECT_EQ(ProjectStatusText(TProjectStatus::ProjectComplete), "方案完成");
}

// Each row gives the names that already exist, the name asked for and the name expected back.
struct NameCase {
    const char* name;
    std::vector<std::string> projectFiles; // existing, without ".kprj"
    std::vector<std::string> siteFolders; // existing
    const char* asked;
    const char* suggested;
};

// A taken name is counted from (0) up to the first free count, checking both project files and
// site folders. A counted name such as "site(3)" first tries its bare base, which is free here.
// When the base is taken too, counting goes on after the asked count, so "news(2)" gives "news(3)"
// rather than "news(0)".
const NameCase kNameCases[] = {
    { "free_name_is_kept", {}, {}, "site", "site" },
    { "taken_project_counts_up", { "site", "site(0)" }, {}, "site", "site(1)" },
    { "taken_folder_counts_up", {}, { "site", "site(0)" }, "site", "site(1)" },
    { "folder_count_continues_from_the_name", {}, { "site(3)" }, "site(3)", "site" },
    { "both_are_checked", { "site" }, { "site(0)" }, "site", "site(1)" },
    { "counted_name_keeps_its_count", {}, { "news(2)", "news" }, "news(2)", "news(3)" },
};

class SuggestName : public testing::TestWithParam<NameCase> { };

TEST_P(SuggestName, FindsANameNoProjectAndNoSiteUses)
{
    const NameCase& c = GetParam();
    // SuggestProjectNameIn is given both folders directly, so a plain temporary folder is enough
    // here. Empty .kprj files suffice because only their presence counts.
    test::TempDir dir;
    const std::string projects = dir.file("projects/");
    const std::string sites = dir.file("sites/");
    for (const std::string& name : c.projectFiles)
        test::WriteBytes(projects + name + ".kprj", "");
    for (const std::string& name : c.siteFolders)
        fs::create_directories(sites + name);
    EXPECT_EQ(SuggestProjectNameIn(c.asked, projects, sites), c.suggested);
}

// Each instance is named after its row, so a failure points at the case.
INSTANTIATE_TEST_SUITE_P(Cases, SuggestName, testing::ValuesIn(kNameCases),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(ProjectNames, FromAnAddressInTheCurrentCategory)
{
    test::TempApp world;
    // For these addresses, the base is example followed by the folder segments, joined with
    // underscores. The file name x.htm plays no part.
    EXPECT_EQ(ProjectBaseNameOfUrl("http://www.example.com/a/b/x.htm"), "example_a_b");
    EXPECT_EQ(ProjectBaseNameOfUrl("http://www.example.com/"), "example");
    test::WriteBytes(world.ProjectsFolder() + "General/example_a_b.kprj", "");
    // The name is taken in General, so the suggestion is counted. After the last category becomes
    // Work, the General file no longer collides and the plain base comes back.
    EXPECT_EQ(SuggestProjectNameFromUrl("http://www.example.com/a/b/x.htm", world.SitesFolder()), "example_a_b(0)");
    world.app().SetLastCategory("Work");
    EXPECT_EQ(SuggestProjectNameFromUrl("http://www.example.com/a/b/x.htm", world.SitesFolder()), "example_a_b");
}

TEST(ProjectNames, OnlyWebAddressesMakeProjects)
{
    std::string error;
    std::string address = "HTTPS://www.example.com/a/";
    // The scheme check ignores case, and a valid address leaves the error empty.
    EXPECT_TRUE(ValidateProjectUrl(address, error));
    EXPECT_EQ(error, "");

    address = "ftp://files.example.com/";
    std::string ftpError;
    EXPECT_FALSE(ValidateProjectUrl(address, ftpError));
    EXPECT_EQ(ftpError, "无效的网址\n注意: file:// 和 ftp:// 在这个版本不支持 Kestrow.");

    address = "";
    // An empty address is refused with an error that starts with the same text as the ftp error.
    EXPECT_FALSE(ValidateProjectUrl(address, error));
    EXPECT_EQ(error.substr(0, std::string("无效的网址").size()), "无效的网址");
}

TEST(SavedPagesList, ListsSavedHtmlPagesAsLinksBelowTheSite)
{
    test::TempApp world;
    auto task = LoadSite(world);
    task->Destination = world.Path("sites/example/");
    // Only the two saved HTML pages from the fixture are listed. Each entry is an <li> with a link
    // relative to the destination, in queue order, with CRLF line ends.
    EXPECT_EQ(task->SavedPagesList(),
        "<li>\r\n  <a href=\"www.example.com/www.example.html\">Example Home</a>\r\n"
        "<li>\r\n  <a href=\"www.example.com/frame.htm\">Frame</a>\r\n");
}

TEST(SavedPagesList, TitlesAndNamesFromTheWebCannotAddMarkup)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "x.kprj";
    task.Destination = world.Path("sites/x/");
    TKSQItem item(&task);
    item.URL = "http://x.test/a\"b.htm";
    item.FileType = "HTML";
    item.ContentType = "text/html";
    item.State = TItemState::Parsed;
    // The title holds markup and an entity, and the address holds a double quote, so each can be
    // checked for escaping in the list.
    item.Title = "<script>alert(1)</script> &amp; more";
    item.SaveItem();
    const std::string list = task.SavedPagesList();
    EXPECT_EQ(list.find("<script>"), std::string::npos) << list;
    EXPECT_NE(list.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos) << list;
    // The raw quote must not appear, so it cannot end the href attribute early.
    EXPECT_EQ(list.find("a\"b"), std::string::npos) << list;
}

TEST(SavedPagesList, APageWithoutATitleIsListedByItsFileName)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "x.kprj";
    task.Destination = world.Path("sites/x/");
    // Two pages have no title and one has a title. Untitled pages show their file name, and
    // entries keep queue order.
    for (const auto& [address, title] : { std::pair { "http://x.test/book/index.html", "" },
             std::pair { "http://x.test/book/pr01.html", "" }, std::pair { "http://x.test/book/ch01.html", "One" } }) {
        TKSQItem item(&task);
        item.URL = address;
        item.FileType = "HTML";
        item.ContentType = "text/html";
        item.State = TItemState::Parsed;
        item.Title = title;
        item.SaveItem();
    }
    EXPECT_EQ(task.SavedPagesList(),
        "<li>\r\n  <a href=\"x.test/book/index.html\">index.html</a>\r\n"
        "<li>\r\n  <a href=\"x.test/book/pr01.html\">pr01.html</a>\r\n"
        "<li>\r\n  <a href=\"x.test/book/ch01.html\">One</a>\r\n");
}

struct AutorunCase {
    const char* name;
    TStartPageType startPageType;
    // An empty open value means the autorun files must be absent.
    const char* open; // empty: no autorun files
};

// Simple and framed contents both open Start.htm. Stored value 4 is no known start page type, so
// nothing is written.
const AutorunCase kAutorunCases[] = {
    { "first_saved_page", TStartPageType::FirstSaved, "www.example.com/www.example.html" },
    { "chosen_page", TStartPageType::Selected, "www.example.com/news/news.html" },
    { "simple_contents", TStartPageType::SimpleContents, "Start.htm" },
    { "framed_contents_names_the_same_page", TStartPageType::FramedContents, "Start.htm" },
    { "unknown_type_writes_nothing", StoredStartPageType(4), "" },
};

class WriteAutorun : public testing::TestWithParam<AutorunCase> { };

TEST_P(WriteAutorun, OpensTheStartPageOfItsType)
{
    const AutorunCase& c = GetParam();
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "cd.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = world.Path("sites/cd/");
    task.StartPageType = c.startPageType;
    task.SelectedStartPage = "www.example.com/news/news.html";
    task.WriteAutorun();

    if (std::string(c.open).empty()) {
        EXPECT_FALSE(fs::exists(task.Destination + "autorun.inf"));
        return;
    }
    // autorun.inf uses CRLF lines and names the icon that is copied beside it from the media
    // folder.
    EXPECT_EQ(test::ReadBytes(task.Destination + "autorun.inf"),
        std::string("[AutoRun]\r\nOpen=") + c.open + "\r\nIcon=kestrow.ico");
    EXPECT_EQ(
        test::ReadBytes(task.Destination + "kestrow.ico"), test::ReadBytes(world.app().MediaFolder() + "kestrow.ico"));
    const std::string launcher = test::ReadBytes(task.Destination + "Start.desktop");
    EXPECT_NE(launcher.find("Type=Link\n"), std::string::npos);
    EXPECT_NE(launcher.find("URL=file://" + task.Destination + c.open + "\n"), std::string::npos) << launcher;
    EXPECT_NE(launcher.find("Path=" + task.Destination + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Types, WriteAutorun, testing::ValuesIn(kAutorunCases),
    [](const testing::TestParamInfo<AutorunCase>& info) { return std::string(info.param.name); });

TEST(WriteAutorunSwitch, OffWritesNothing)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "cd.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = world.Path("sites/cd/");
    task.CreateAutorun = false;
    task.WriteAutorun();
    // With the switch off, the destination folder is not even created.
    EXPECT_FALSE(fs::exists(task.Destination));
}

TEST(ProjectPaths, StartPageAndQueueFile)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = "/p/My Site.kprj";
    task.URL = "http://www.example.com/a/index.htm?x=1";
    task.URLs = { "http://www.example.com/b/" };
    task.Destination = "/d/";
    // The project name is the file name without its folder and extension, spaces kept. The queue
    // path swaps .kprj for .dwn.
    EXPECT_EQ(task.ProjectName(), "My Site");
    EXPECT_EQ(task.GetDownloadStatePath(), "/p/My Site.dwn");
    // The start directory is the main address cut after its last slash, which also drops the
    // query.
    EXPECT_EQ(task.GetStartDirectory(), "http://www.example.com/a/");
    // The local start page comes from the first of URLs, not from URL. The folder address b/ is
    // saved as b/b.html under the host folder in the destination.
    EXPECT_EQ(task.LocalStartPage(), "/d/www.example.com/b/b.html");
}

} // namespace
} // namespace ks
