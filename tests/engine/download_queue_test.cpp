// TDownloadQueue on its own: lines and their index, the file's text, the
// in-flight reset and the batches, without a project's lock or counters.

#include "content/file_utils.h"
#include "engine/project/project.h"
#include "engine/queue/download_queue.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks {
namespace {

// Builds an item with no task of its own. Fetch mode defaults to Normal, which the Pages batch
// accepts.
TKSQItem Item(
    const std::string& url, TItemState state, const std::string& fileType, TFetchMode fetchMode = TFetchMode::Normal)
{
    TKSQItem item;
    item.URL = url;
    item.State = state;
    item.FileType = fileType;
    item.FetchMode = fetchMode;
    return item;
}

class DownloadQueue : public testing::Test {
protected:
    // Each item fills two lines, its address and then its record, so the returned index is the
    // address line: 0 for the first item, 2 for the second. The added flag is dropped.
    int Put(const TKSQItem& item)
    {
        bool added = false;
        return queue.Put(item, added);
    }

    // Takes items from a batch until it is empty, marking each as its taker
    // would (fetching; a parsed page scanned), so no refill takes it again.
    std::vector<std::string> Take(TDownloadQueue::TBatch batch)
    {
        std::vector<std::string> urls;
        // The loop ends only because each taken item changes state and is put back. Left queued,
        // the item would be taken again by the next refill, as ABatchHoldsAtMostItsCapacity shows.
        while (auto item = queue.Next(batch)) {
            urls.push_back(item->URL);
            item->State = batch == TDownloadQueue::TBatch::Parse ? TItemState::Scanned : TItemState::Fetching;
            // The address is the same, so the record is replaced in place and the line indices
            // stay.
            Put(*item);
        }
        return urls;
    }

    TKSTask owner;
    // Declared after owner, so owner is constructed before the queue receives its address.
    TDownloadQueue queue { &owner };
};

TEST_F(DownloadQueue, PutAddsOnceAndReplacesInPlace)
{
    bool added = false;
    EXPECT_EQ(queue.Put(Item("http://q.test/a.htm", TItemState::Queued, "HTML"), added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(queue.Put(Item("http://q.test/b.gif", TItemState::Queued, "Images"), added), 2);
    EXPECT_TRUE(added);
    // The second Put for a.htm replaces its record. It keeps index 0, reports added as false, and
    // the line count stays at 4 for the two items.
    EXPECT_EQ(queue.Put(Item("http://q.test/a.htm", TItemState::Saved, "HTML"), added), 0);
    EXPECT_FALSE(added);
    EXPECT_EQ(queue.LineCount(), 4);
    EXPECT_EQ(queue.ItemAt(0)->State, TItemState::Saved);
    EXPECT_EQ(queue.Find("HTTP://Q.TEST/b.gif"), 2) << "letters folded";
    EXPECT_EQ(queue.Find("http://q.test/c.htm"), -1);
    // Every Put marks the queue dirty. The stored item carries the owner task, although Item never
    // set one.
    EXPECT_TRUE(queue.Dirty());
    EXPECT_EQ(queue.ItemAt(0)->Task, &owner);
}

TEST_F(DownloadQueue, AnAddressIsOneLineWhateverTheItemHolds)
{
    // The CR LF inside the address is removed rather than splitting it, so the item still takes
    // exactly two lines.
    Put(Item("http://q.test/a\r\nb.htm", TItemState::Queued, "HTML"));
    EXPECT_EQ(queue.Lines().front(), "http://q.test/ab.htm");
    EXPECT_EQ(queue.LineCount(), 2);
}

TEST_F(DownloadQueue, TheFileTextLoadsBackTheSame)
{
    Put(Item("http://q.test/a.htm", TItemState::Saved, "HTML"));
    Put(Item("http://q.test/b.gif", TItemState::Error, "Images"));
    const std::string text = queue.Text();
    // Lines are joined with CR LF: the 19-character address plus two bytes gives the 21 checked
    // here.
    EXPECT_EQ(text.substr(0, 21), "http://q.test/a.htm\r\n");

    test::TempDir dir;
    const std::string path = dir.file("q.dwn");
    test::WriteBytes(path, text);
    TDownloadQueue loaded(&owner);
    loaded.Load(path);
    EXPECT_EQ(loaded.Lines(), queue.Lines());
    EXPECT_EQ(loaded.Text(), text);
    EXPECT_EQ(loaded.Find("http://q.test/b.gif"), 2) << "the index is built on load";
    // A file written from Text uses the tab separator, so loading it detects kTabSeparator.
    EXPECT_EQ(loaded.Separator(), kTabSeparator);
}

TEST_F(DownloadQueue, AnOldFileKeepsItsSeparator)
{
    test::TempDir dir;
    const std::string path = dir.file("old.dwn");
    const std::string sep(1, kOldSeparator);
    // One item in the old format, with record fields split by kOldSeparator: state 5 comes first
    // and reads as Saved, and HTML is the third field.
    test::WriteBytes(path, "http://q.test/\r\n5" + sep + "200 OK" + sep + "HTML" + sep + "\r\n");
    queue.Load(path);
    EXPECT_EQ(queue.Separator(), kOldSeparator);
    EXPECT_EQ(queue.ItemAt(0)->State, TItemState::Saved);
    EXPECT_EQ(queue.ItemAt(0)->FileType, "HTML");
    // ResetSeparator returns the queue to kTabSeparator whatever separator was loaded.
    queue.ResetSeparator();
    EXPECT_EQ(queue.Separator(), kTabSeparator);
}

TEST_F(DownloadQueue, InFlightItemsGoBackToQueued)
{
    Put(Item("http://q.test/a.htm", TItemState::Fetching, "HTML"));
    Put(Item("http://q.test/b.htm", TItemState::Updating, "HTML"));
    Put(Item("http://q.test/c.htm", TItemState::Saved, "HTML"));
    // A headers-only project's fetch cut short by the stop: left at 7, no
    // later run would ever take it again.
    Put(Item("http://q.test/d.gif", TItemState::Mapping, "Images"));
    // Clearing the flag first shows that the reset itself marks the queue dirty.
    queue.SetDirty(false);
    EXPECT_TRUE(queue.ResetInFlight());
    EXPECT_TRUE(queue.Dirty());
    EXPECT_EQ(queue.ItemAt(0)->State, TItemState::Queued);
    EXPECT_EQ(queue.ItemAt(2)->State, TItemState::Queued);
    EXPECT_EQ(queue.ItemAt(4)->State, TItemState::Saved);
    EXPECT_EQ(queue.ItemAt(6)->State, TItemState::Queued);
    queue.SetDirty(false);
    EXPECT_FALSE(queue.ResetInFlight()) << "nothing left in flight";
    EXPECT_FALSE(queue.Dirty());
}

TEST_F(DownloadQueue, EachBatchTakesItsOwnItemsInQueueOrder)
{
    Put(Item("http://q.test/1.htm", TItemState::Queued, "HTML"));
    Put(Item("http://q.test/2.gif", TItemState::Queued, "Images"));
    Put(Item("http://q.test/3.htm", TItemState::Saved, "HTML"));
    // 4.htm is queued HTML with fetch mode Unmarked, and it appears in none of the three batches
    // below.
    Put(Item("http://q.test/4.htm", TItemState::Queued, "HTML", TFetchMode::Unmarked));
    Put(Item("http://q.test/5.htm", TItemState::Queued, "HTML"));
    Put(Item("http://q.test/6.swf", TItemState::Saved, "Plugins"));
    // Pages takes queued HTML, Media the queued Images item, and Parse the saved HTML and Plugins
    // items, each in line order.
    EXPECT_EQ(Take(TDownloadQueue::TBatch::Pages),
        (std::vector<std::string> { "http://q.test/1.htm", "http://q.test/5.htm" }));
    EXPECT_EQ(Take(TDownloadQueue::TBatch::Media), (std::vector<std::string> { "http://q.test/2.gif" }));
    EXPECT_EQ(Take(TDownloadQueue::TBatch::Parse),
        (std::vector<std::string> { "http://q.test/3.htm", "http://q.test/6.swf" }));
}

TEST_F(DownloadQueue, ABatchHoldsAtMostItsCapacity)
{
    // This is five more than one batch holds, so queued items remain beyond the first batch when
    // it refills.
    const int items = static_cast<int>(kBatchCapacity) + 5;
    for (int i = 0; i < items; ++i)
        Put(Item("http://q.test/" + std::to_string(i) + ".htm", TItemState::Queued, "HTML"));
    for (std::size_t i = 0; i < kBatchCapacity; ++i)
        EXPECT_EQ(queue.Next(TDownloadQueue::TBatch::Pages)->URL, "http://q.test/" + std::to_string(i) + ".htm");
    // Nothing taken was marked, so the refill after a full batch starts
    // again at the first item still queued, not at item 100.
    EXPECT_EQ(queue.Next(TDownloadQueue::TBatch::Pages)->URL, "http://q.test/0.htm");
}

TEST_F(DownloadQueue, ClearEmptiesLinesAndBatchesButKeepsRenames)
{
    Put(Item("http://q.test/a.htm", TItemState::Queued, "HTML"));
    // The rename list is kept apart from the lines, so Clear leaves its entry.
    queue.RenameList().Add("http://q.test/a.htm?x=1", "a_x.htm");
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Find("http://q.test/a.htm"), -1);
    EXPECT_EQ(queue.Next(TDownloadQueue::TBatch::Pages), nullptr);
    EXPECT_EQ(queue.RenameList().Count(), 1);
}

} // namespace
} // namespace ks
