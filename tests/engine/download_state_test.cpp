// The queue of a project: its file, the address index, the batches, and the
// notifications that follow changes.

#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ks {
namespace {

namespace fs = std::filesystem;
// Fixture queue files live under the projects folder of the directory given at build time by
// KESTROW_FIXTURES_DIR.
const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/projects/";

// A project named "site" in a temporary folder, its queue file copied from a fixture.
struct QueueWorld {
    test::TempDir dir;
    TKSTask task;

    explicit QueueWorld(const std::string& fixture = "")
    {
        // The tests expect the project's queue file at site.dwn, beside this project file.
        task.FileName = dir.file("site.kprj");
        // Without a fixture no queue file exists, which MissingFileIsAnEmptyQueue and
        // SavingNothingChangedWritesNothing rely on.
        if (!fixture.empty())
            fs::copy_file(kFixtures + fixture, dir.file("site.dwn"));
    }

    // Saves the item through the project and returns the line index of its address: in an empty
    // queue the first new address gets 0 and the second gets 2.
    int Add(const std::string& url, const std::string& fileType, TItemState state = TItemState::Queued,
        TFetchMode fetchMode = TFetchMode::Normal)
    {
        TKSQItem item(&task);
        item.URL = url;
        item.FileType = fileType;
        item.State = state;
        item.FetchMode = fetchMode;
        return item.SaveItem();
    }
};

TEST(DownloadState, LoadsTheFixtureAndWritesItBackByteForByte)
{
    QueueWorld world("site.dwn");
    const std::string original = test::ReadBytes(world.dir.file("site.dwn"));

    // LoadItem reads the queue file on demand, since nothing loaded it before this call. Index 4
    // is the address line of the third item.
    std::unique_ptr<TKSQItem> news = world.task.LoadItem(4);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->URL, "http://www.example.com/news/");
    EXPECT_EQ(news->ResultText, "Transfer Incomplete (2048 bytes)");
    EXPECT_EQ(news->Referer, "http://www.example.com/");
    EXPECT_EQ(news->Level, 1);
    EXPECT_EQ(world.task.Separator(), '\t');
    // Sixteen lines are eight items, so 16 is one past the last line.
    EXPECT_EQ(world.task.DownloadListCount(), 16);
    EXPECT_EQ(world.task.LoadItem(16), nullptr) << "beyond the list";

    // Nothing changed since the load, so the flag is set by hand; otherwise the save would write
    // nothing.
    world.task.SetDownloadListDirty(true);
    world.task.SaveDownloadState();
    EXPECT_EQ(test::ReadBytes(world.dir.file("site.dwn")), original);
    EXPECT_FALSE(world.task.DownloadListDirty());
}

TEST(DownloadState, OldSeparatorIsReadAndKeptWhenWritten)
{
    QueueWorld world("old_separator.dwn");
    world.task.LoadDownloadState();
    EXPECT_EQ(world.task.Separator(), kOldSeparator);

    std::unique_ptr<TKSQItem> home = world.task.LoadItem(0);
    EXPECT_EQ(home->State, TItemState::Parsed);
    EXPECT_EQ(home->Title, "Caf\xE9") << "old 8-bit texts stay as their bytes";
    EXPECT_EQ(home->Size, 300);
    std::unique_ptr<TKSQItem> next = world.task.LoadItem(4);
    EXPECT_EQ(next->FileType, "HTML");
    EXPECT_EQ(next->FetchMode, TFetchMode::Normal) << "short record";

    next->Title = "Next";
    // SaveDownloadState then writes the edited record with the separator that was loaded.
    next->SaveItem();
    world.task.SaveDownloadState();
    const std::string written = test::ReadBytes(world.dir.file("site.dwn"));
    // The expected record shows the edited title in its field, with every field joined by the old
    // separator byte.
    EXPECT_NE(written.find("http://old.test/next.htm\r\n0\xB6\xB6HTML\xB6\xB6"
                           "0\xB6\xB6\xB6"
                           "1\xB6Next\xB6"
                           "0\xB6\xB6\r\n"),
        std::string::npos);
    // No tab appears anywhere: the whole file keeps the old separator, not just the edited record.
    EXPECT_EQ(written.find('\t'), std::string::npos);
}

TEST(DownloadState, AUtf8TitleHoldingByteB6DoesNotMakeAFileOld)
{
    QueueWorld world;
    TKSQItem item(&world.task);
    item.URL = "http://host/koeln.htm";
    item.FileType = "HTML";
    item.Title = "K\xC3\xB6ln"; // the second byte of ö is B6
    item.SaveItem();
    world.task.SaveDownloadState();

    // A fresh task with the same file name reads the file from disk, so the separator is detected
    // anew rather than remembered.
    TKSTask again;
    again.FileName = world.task.FileName;
    again.LoadDownloadState();
    // Detection must not take the byte inside the title for the old separator.
    EXPECT_EQ(again.Separator(), '\t');
    EXPECT_EQ(again.LoadItem(0)->Title, "K\xC3\xB6ln");
}

TEST(DownloadState, AnyLineEndIsRead)
{
    QueueWorld world;
    // Lines end with CR LF, LF, a lone CR and a doubled CR LF, and the last line has no end at
    // all.
    test::WriteBytes(world.dir.file("site.dwn"),
        "http://a.test/\r\n5\t\tHTML\t\r\nhttp://b.test/\n0\t\tImages\t\rhttp://c.test/\r\n\r\nhttp://d.test/\n3\t");
    world.task.LoadDownloadState();
    // The doubled CR LF after c.test gives an empty record line, and the unterminated last record
    // is still kept as the eighth line.
    EXPECT_EQ(world.task.DownloadList(),
        (std::vector<std::string> { "http://a.test/", "5\t\tHTML\t", "http://b.test/", "0\t\tImages\t",
            "http://c.test/", "", "http://d.test/", "3\t" }));
    EXPECT_EQ(world.task.LoadItem(4)->State, TItemState::Queued) << "an empty record reads as defaults";
}

TEST(DownloadState, ALineEndSplitAcrossReadBlocksIsOne)
{
    // The file is read in blocks of 1 MiB: here the CR of a CR LF is the
    // last byte of the first block and its LF the first of the second.
    QueueWorld world;
    const std::string longAddress = "http://a.test/" + std::string((1 << 20) - 15, 'x');
    test::WriteBytes(world.dir.file("site.dwn"), longAddress + "\r\n5\t\r\nhttp://b.test/\r\n0\t\r\n");
    world.task.LoadDownloadState();
    // Counting the CR and the LF as two line ends would add an empty line, making five lines and
    // moving b.test to index 3.
    ASSERT_EQ(world.task.DownloadListCount(), 4);
    EXPECT_EQ(world.task.DownloadLine(0), longAddress);
    EXPECT_EQ(world.task.DownloadLine(1), "5\t");
    EXPECT_EQ(world.task.IndexOfUrl("http://b.test/"), 2);
}

TEST(DownloadState, MissingFileIsAnEmptyQueue)
{
    QueueWorld world;
    world.task.LoadDownloadState();
    EXPECT_EQ(world.task.DownloadListCount(), 0);
    EXPECT_EQ(world.task.LoadItem(0), nullptr);
}

TEST(DownloadState, SavingNothingChangedWritesNothing)
{
    QueueWorld world;
    world.task.SaveDownloadState();
    EXPECT_FALSE(fs::exists(world.dir.file("site.dwn")));
}

TEST(DownloadState, AWriteThatBreaksOffLeavesTheOldFileWhole)
{
    QueueWorld world("site.dwn");
    const std::string original = test::ReadBytes(world.dir.file("site.dwn"));
    world.task.LoadDownloadState();
    // Fifty new items add 100 lines to the fixture's 16, so the list is dirty and the new file
    // runs far past 200 bytes.
    for (int i = 0; i < 50; ++i)
        world.Add("http://www.example.com/extra" + std::to_string(i) + ".htm", "HTML");

    // The disk "fills up" after 200 bytes of the new file: the write fails
    // half-way, as a crash or a full disk would stop it.
    ::signal(SIGXFSZ, SIG_IGN);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, and by default that signal ends the process. With
    // the signal ignored, the write fails instead and SaveDownloadState throws. The old limit is
    // kept so it can be restored.
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the old limit can be set back without privileges.
    small.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_ANY_THROW(world.task.SaveDownloadState());
    ::setrlimit(RLIMIT_FSIZE, &old);

    // The limit is back before this point, because the save further down must succeed. The failed
    // save left site.dwn exactly as it was.
    EXPECT_EQ(test::ReadBytes(world.dir.file("site.dwn")), original);
    EXPECT_TRUE(world.task.DownloadListDirty()) << "the change is still to be written";
    world.task.SaveDownloadState();
    TKSTask again;
    again.FileName = world.task.FileName;
    again.LoadDownloadState();
    EXPECT_EQ(again.DownloadListCount(), 116);
    // The last added item, extra49, has its address at 16 + 49 × 2 = 114.
    EXPECT_EQ(again.DownloadLine(114), "http://www.example.com/extra49.htm");
}

TEST(DownloadState, AWriteReplacesTheFileThroughATemporaryOne)
{
    // The new queue is written beside the old one and renamed over it: the
    // file's identity changes and no temporary file is left behind.
    QueueWorld world("site.dwn");
    struct stat before { };
    ASSERT_EQ(::stat(world.dir.file("site.dwn").c_str(), &before), 0);
    world.Add("http://www.example.com/extra.htm", "HTML");
    world.task.SaveDownloadState();
    struct stat after { };
    ASSERT_EQ(::stat(world.dir.file("site.dwn").c_str(), &after), 0);
    // A rename over the old file gives site.dwn a new inode; writing into the file in place would
    // keep the old one.
    EXPECT_NE(before.st_ino, after.st_ino);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(world.dir.path()))
        ++files;
    // The project file itself is never written here, so site.dwn is the only entry once no
    // temporary file remains.
    EXPECT_EQ(files, 1);
}

TEST(DownloadState, SaveLowersAFinishedStatusWhenItemsRemain)
{
    QueueWorld world;
    world.Add("http://host/a.htm", "HTML");
    world.task.Status = TProjectStatus::ProjectComplete;
    world.task.SecondsSinceSave = 40;
    world.task.SaveDownloadState();
    EXPECT_EQ(world.task.Status, TProjectStatus::Incomplete);
    EXPECT_EQ(world.task.SecondsSinceSave, 0);

    // The one item is still queued, yet with PagesSaved equal to TotalPages, both 1, nothing
    // counts as remaining. The check follows the counters, not the item states.
    world.task.PagesSaved = 1;
    world.task.Status = TProjectStatus::ProjectComplete;
    world.task.SetDownloadListDirty(true);
    world.task.SaveDownloadState();
    EXPECT_EQ(world.task.Status, TProjectStatus::ProjectComplete) << "nothing remains";
}

TEST(SaveItem, AddressesDifferingOnlyInLetterCaseAreOneItem)
{
    QueueWorld world;
    const int first = world.Add("http://Host/Page.htm", "HTML");
    // Only letter case differs, so this Add finds the first item and replaces its record. Both
    // calls return 0, and only one page is counted.
    const int again = world.Add("http://host/page.HTM", "HTML", TItemState::Saved);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(world.task.DownloadListCount(), 2);
    EXPECT_EQ(world.task.TotalPages, 1);
    EXPECT_EQ(world.task.DownloadLine(0), "http://Host/Page.htm") << "the first spelling stays";
    EXPECT_EQ(world.task.LoadItem(0)->State, TItemState::Saved) << "the record was replaced";
    EXPECT_TRUE(world.task.UrlIndexHas("HTTP://HOST/PAGE.HTM"));
    EXPECT_FALSE(world.task.UrlIndexHas("http://host/other.htm"));
}

TEST(SaveItem, NewItemsCountByKindAndAppendInOrder)
{
    QueueWorld world;
    EXPECT_EQ(world.Add("http://host/", "HTML"), 0);
    EXPECT_EQ(world.Add("http://host/a.gif", "Images"), 2);
    EXPECT_EQ(world.Add("http://host/b.zip", "Archives"), 4);
    // HTML counts as a page, while Images and Archives both count as resources.
    EXPECT_EQ(world.task.TotalPages, 1);
    EXPECT_EQ(world.task.TotalResources, 2);
    EXPECT_TRUE(world.task.DownloadListDirty());
}

TEST(SaveItem, TheIndexFollowsALoadedFile)
{
    // Items loaded from the file are known to the duplicate check at once,
    // so a link found again is never queued twice.
    QueueWorld world("site.dwn");
    // Loading one item loads the whole file and builds the address index, with no explicit
    // LoadDownloadState.
    ASSERT_TRUE(world.task.LoadItem(0));
    EXPECT_TRUE(world.task.UrlIndexHas("http://www.example.com/LOGO.gif"));
    EXPECT_EQ(world.task.IndexOfUrl("http://www.example.com/movie.swf"), 10);
    // The index folds letter case, so LOGO.gif above and this logo.gif are one address and the
    // count stays at 16.
    world.Add("http://www.example.com/logo.gif", "Images", TItemState::Saved);
    EXPECT_EQ(world.task.DownloadListCount(), 16);
}

// Records the index of each changed queue item and the status texts. On each notification it also
// checks whether another thread can read the queue at that moment.
struct RecordingObserver : TEngineObserver {
    TKSTask* task = nullptr;
    std::vector<int> items;
    std::vector<std::string> statusTexts;
    std::vector<std::string> shownTexts;
    bool lockWasFree = true;

    void QueueItemChanged(int index) override
    {
        items.push_back(index);
        // Another thread can reach the queue: the lock is not held.
        auto other = std::async(std::launch::async, [this] { return task->DownloadListCount(); });
        // lockWasFree stays true only if every such read from the other thread finishes within
        // five seconds.
        lockWasFree = lockWasFree && other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }
    void StatusText(const StatusMessage& message) override { statusTexts.push_back(message.text); }
    void ShowStatusText(const StatusMessage& message) override { shownTexts.push_back(message.text); }
};

TEST(SaveItem, TheObserverHearsAfterTheLockIsReleased)
{
    QueueWorld world;
    RecordingObserver observer;
    observer.task = &world.task;
    SetEngineObserver(&observer);
    {
        // TQueueLock holds the queue lock for this block. The two items changed under it are
        // reported only later, by the time the save below has run.
        TKSTask::TQueueLock lock(world.task);
        world.Add("http://host/a.htm", "HTML");
        world.Add("http://host/b.htm", "HTML");
        EXPECT_TRUE(observer.items.empty()) << "nothing is told while the lock is held";
    }
    world.task.SaveDownloadState();
    // Unregistered before the observer, a local of this test, goes out of scope.
    SetEngineObserver(nullptr);

    EXPECT_EQ(observer.items, (std::vector<int> { 0, 2 }));
    EXPECT_TRUE(observer.lockWasFree);
    EXPECT_EQ(observer.statusTexts, (std::vector<std::string> { "准备就绪" }));
}

TEST(RebuildUrlIndex, LoadsTheQueueAndReportsItsProgress)
{
    QueueWorld world("site.dwn");
    RecordingObserver observer;
    observer.task = &world.task;
    SetEngineObserver(&observer);
    world.task.RebuildUrlIndex();
    SetEngineObserver(nullptr);
    // Each step's text, and an empty one once it is done: the status line
    // does not go on saying that the queue is being loaded.
    EXPECT_EQ(observer.shownTexts,
        (std::vector<std::string> { "加载下载文件...", "", "打开方案...", "排序下载队列...", "" }));
    EXPECT_TRUE(world.task.UrlIndexHas("http://www.example.com/never.htm"));
}

TEST(Batches, PagesAndMediaAreTakenInQueueOrderNeverWithFetchModeZero)
{
    QueueWorld world("site.dwn");
    world.task.LoadDownloadState();
    // Queued pages: news/ (fetch mode 1) and never.htm (fetch mode 0).
    std::unique_ptr<TKSQItem> page = world.task.NextPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->URL, "http://www.example.com/news/");
    // Until its taker changes its state, the item waits in the queue and
    // the next refill takes it again.
    EXPECT_EQ(world.task.NextPage()->URL, "http://www.example.com/news/");

    // Marking the item Fetching and saving it is what keeps the next refill from taking it again.
    page->SetState(TItemState::Fetching);
    page->SaveItem();
    EXPECT_EQ(world.task.NextPage(), nullptr) << "never.htm has fetch mode 0";
    EXPECT_EQ(world.task.NextMedia(), nullptr) << "no queued resource";

    // The Media batch was empty, so asking for media refills it, and the refill finds this item
    // added after the last one.
    world.Add("http://www.example.com/late.gif", "Images");
    EXPECT_EQ(world.task.NextMedia()->URL, "http://www.example.com/late.gif");
    EXPECT_EQ(world.task.NextPage(), nullptr);
}

TEST(Batches, HoldAtMostOneHundredAndRefillOnlyWhenEmpty)
{
    QueueWorld world;
    for (int i = 0; i < 250; ++i)
        world.Add("http://host/p" + std::to_string(i) + ".htm", "HTML");
    // Taking 100 without changing their states: the batch refills from the top.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(world.task.NextPage()->URL, "http://host/p" + std::to_string(i) + ".htm");
    // The 101st call refills from the top, because none of the first 100 items changed state.
    EXPECT_EQ(world.task.NextPage()->URL, "http://host/p0.htm");

    // An item before the refill point going back to 0 is found by the next refill.
    for (int i = 1; i < 100; ++i) {
        // This batch began with p0, so these 99 calls take p1 to p99 and mark each one Fetching.
        auto item = world.task.NextPage();
        item->SetState(TItemState::Fetching);
        item->SaveItem();
    }
    // p0 is marked through LoadItem, so the batch is now empty and every item up to p99 is in
    // flight.
    auto first = world.task.LoadItem(0);
    first->SetState(TItemState::Fetching);
    first->SaveItem();
    // The refill skips p0 to p99 and starts at p100.
    EXPECT_EQ(world.task.NextPage()->URL, "http://host/p100.htm");
    // p0 goes back to Queued while this batch, p100 to p199, is being taken.
    first->SetState(TItemState::Queued);
    first->SaveItem();
    for (int i = 101; i < 200; ++i)
        world.task.NextPage();
    // The refill scans from the top, so p0 comes before p100 to p199, which are still queued as
    // well.
    EXPECT_EQ(world.task.NextPage()->URL, "http://host/p0.htm");
}

TEST(Batches, ParseCandidatesAreSavedPagesAndFlashMovies)
{
    QueueWorld world("site.dwn");
    world.task.LoadDownloadState();
    std::unique_ptr<TKSQItem> home = world.task.NextParseCandidate();
    std::unique_ptr<TKSQItem> movie = world.task.NextParseCandidate();
    ASSERT_TRUE(home && movie);
    EXPECT_EQ(home->URL, "http://www.example.com/");
    EXPECT_EQ(movie->URL, "http://www.example.com/movie.swf");

    for (auto* item : { home.get(), movie.get() }) {
        // Neither item is a candidate once it is Parsed, so HasNoParseCandidate turns true.
        item->SetState(TItemState::Parsed);
        item->SaveItem();
    }
    EXPECT_TRUE(world.task.HasNoParseCandidate());
}

TEST(Batches, AskingForAParseCandidateDropsTheOneItTook)
{
    QueueWorld world("site.dwn");
    world.task.LoadDownloadState();
    EXPECT_FALSE(world.task.HasNoParseCandidate()); // took the home page, dropped it
    // The batch still holds the movie, so it comes out before any refill.
    EXPECT_EQ(world.task.NextParseCandidate()->URL, "http://www.example.com/movie.swf");
    // The dropped page is still in state 5: the next refill finds it.
    EXPECT_EQ(world.task.NextParseCandidate()->URL, "http://www.example.com/");
}

TEST(ResetInFlightItems, PutsFetchingItemsBackWithoutCounting)
{
    QueueWorld world;
    world.Add("http://host/a.htm", "HTML", TItemState::Fetching);
    world.Add("http://host/b.gif", "Images", TItemState::Updating);
    world.Add("http://host/c.gif", "Images", TItemState::Saved);
    // Saving first leaves the list clean, so the dirty check below shows that the reset set the
    // flag.
    world.task.SaveDownloadState();
    // The reset must leave this counter at 7.
    world.task.PagesSaved = 7;

    world.task.ResetInFlightItems();
    EXPECT_EQ(world.task.LoadItem(0)->State, TItemState::Queued);
    EXPECT_EQ(world.task.LoadItem(2)->State, TItemState::Queued);
    EXPECT_EQ(world.task.LoadItem(4)->State, TItemState::Saved);
    EXPECT_EQ(world.task.PagesSaved, 7);
    EXPECT_TRUE(world.task.DownloadListDirty()) << "the reset must reach the file";
    EXPECT_EQ(world.task.NextPage()->URL, "http://host/a.htm");
}

} // namespace
} // namespace ks
