// The user's marks on a queue: which items each marking command changes, in
// every state; what a changed item becomes; items in flight and the
// batches; the whole command (saved, views told); the flip of one mark.

#include "content/file_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/queue_marks.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace ks {
namespace {

// Also the length of every effect string in kMarkTable, one character per state.
constexpr int kStates = 12; // 0 to 11, 4 being no state

// What a command does to an item of each state 0..11: '.' nothing, 'D' a
// fetch, 'U' a fetch when changed, '0' no fetch. Items in flight (1, 2, and
// 7: a headers-only fetch) are never touched.
struct TMarkRow {
    const char* name;
    // The same command can appear in several rows when the mark before decides its effect, as with
    // DownloadAllUnmarked, which changes only Unmarked items.
    TMarkCommand command;
    TFetchMode mode; // the item's mark before
    const char* effect; // by state 0..11
};

// Worked row: update_all, .....UU.UUUU, marks states 5, 6, 8, 9, 10 and 11 for a conditional fetch
// and leaves 0 and 3 alone, whereas the download rows also take 0, 3 and 4.
const TMarkRow kMarkTable[] = {
    { "download_selected", TMarkCommand::DownloadSelected, TFetchMode::Normal, "D..DDDD.DDDD" },
    { "download_selected_unmarked", TMarkCommand::DownloadSelected, TFetchMode::Unmarked, "D..DDDD.DDDD" },
    { "download_all", TMarkCommand::DownloadAll, TFetchMode::Normal, "D..DDDD.DDDD" },
    { "download_all_errors", TMarkCommand::DownloadAllErrors, TFetchMode::Normal, "...D........" },
    { "download_all_errors_unmarked", TMarkCommand::DownloadAllErrors, TFetchMode::Unmarked, "...D........" },
    { "download_all_unmarked", TMarkCommand::DownloadAllUnmarked, TFetchMode::Unmarked, "D..DDDD.DDDD" },
    { "download_all_unmarked_marked", TMarkCommand::DownloadAllUnmarked, TFetchMode::Normal, "............" },
    { "download_all_unmarked_update", TMarkCommand::DownloadAllUnmarked, TFetchMode::Conditional, "............" },
    // Saved media (5) too, as an update run takes them.
    { "update_selected", TMarkCommand::UpdateSelected, TFetchMode::Normal, ".....UU.UUUU" },
    { "update_all", TMarkCommand::UpdateAll, TFetchMode::Normal, ".....UU.UUUU" },
    { "update_all_updating_already", TMarkCommand::UpdateAll, TFetchMode::Conditional, ".....UU.UUUU" },
    // Only waiting items: a saved or failed one keeps its state.
    { "unmark_selected", TMarkCommand::UnmarkSelected, TFetchMode::Normal, "0..........." },
    { "unmark_selected_update", TMarkCommand::UnmarkSelected, TFetchMode::Conditional, "0..........." },
    { "unmark_all", TMarkCommand::UnmarkAll, TFetchMode::Normal, "0..........." },
};

// Turns one effect character into the mark MarkFor should return, and '.' into nothing, meaning
// the command leaves the item alone.
std::optional<TFetchMode> Expected(char effect)
{
    switch (effect) {
    case 'D':
        return TFetchMode::Normal;
    case 'U':
        return TFetchMode::Conditional;
    case '0':
        return TFetchMode::Unmarked;
    default:
        return std::nullopt;
    }
}

TEST(MarkFor, EachCommandOnEachState)
{
    // Every row is checked against all twelve state numbers, 4 included, so the table pins down
    // the whole decision without a queue.
    for (const TMarkRow& row : kMarkTable)
        for (int state = 0; state < kStates; ++state)
            EXPECT_EQ(MarkFor(row.command, StoredItemState(state), row.mode), Expected(row.effect[state]))
                << row.name << ", state " << state;
}

// A queue with one page in each state 0..11 (address line 2 * state), all
// with mark mode, each with a result text.
void FillOnePerState(TKSTask& task, TFetchMode mode)
{
    for (int state = 0; state < kStates; ++state) {
        TKSQItem item(&task);
        item.URL = "http://host.test/s" + std::to_string(state) + ".htm";
        item.FileType = "HTML";
        item.State = StoredItemState(state);
        item.FetchMode = mode;
        item.ResultText = "HTTP/1.1 200 OK";
        item.SaveItem();
    }
}

TEST(MarkQueueItems, EachCommandOnARealQueue)
{
    for (const TMarkRow& row : kMarkTable) {
        TKSTask task;
        FillOnePerState(task, row.mode);
        // A copy of every line before the command, to show that untouched items keep their record
        // byte for byte.
        std::vector<std::string> before;
        for (int line = 0; line < task.DownloadListCount(); ++line)
            before.push_back(task.DownloadLine(line));
        std::vector<int> everyLine;
        for (int state = 0; state < kStates; ++state)
            everyLine.push_back(2 * state);

        // Every address line is offered, so for the All and the Selected commands alike only each
        // item's state and mark decide.
        const int changed = MarkQueueItems(task, row.command, everyLine);

        int expectedChanged = 0;
        for (int state = 0; state < kStates; ++state) {
            const std::optional<TFetchMode> mark = Expected(row.effect[state]);
            const auto item = task.LoadItem(2 * state);
            if (!mark) {
                EXPECT_EQ(task.DownloadLine(2 * state + 1), before[static_cast<std::size_t>(2 * state + 1)])
                    << row.name << ": state " << state << " left as it was";
                continue;
            }
            ++expectedChanged;
            // A changed item goes back to Queued with the new mark and an empty result text,
            // whatever its state was, and the return value counts exactly these items.
            EXPECT_EQ(item->State, TItemState::Queued) << row.name << ", state " << state;
            EXPECT_EQ(item->FetchMode, *mark) << row.name << ", state " << state;
            EXPECT_EQ(item->ResultText, "") << row.name << ", state " << state;
        }
        EXPECT_EQ(changed, expectedChanged) << row.name;
    }
}

TEST(MarkQueueItems, SelectionCommandsTouchOnlyTheChosenLines)
{
    TKSTask task;
    FillOnePerState(task, TFetchMode::Normal);
    // Line 6 is a failed item, 10 a saved one; 7 is a record line, 99 beyond.
    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::DownloadSelected, { 6, 7, 99, -2 }), 1);
    EXPECT_EQ(task.LoadItem(6)->State, TItemState::Queued);
    EXPECT_EQ(task.LoadItem(10)->State, TItemState::Saved);
    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::UpdateSelected, {}), 0);
}

TEST(MarkQueueItems, CountersFollowTheStates)
{
    TKSTask task;
    TKSQItem page(&task);
    page.URL = "http://host.test/";
    page.FileType = "HTML";
    page.State = TItemState::Saved;
    page.SaveItem();
    TKSQItem picture(&task);
    picture.URL = "http://host.test/a.gif";
    picture.FileType = "Images";
    picture.State = TItemState::Error;
    picture.SaveItem();
    task.PagesSaved = 1;
    task.ResourceErrors = 1;

    // Sending the saved page and the failed picture back to the queue takes back their save and
    // error counts, while TotalPages and TotalResources stay as they were.
    MarkQueueItems(task, TMarkCommand::DownloadAll);
    EXPECT_EQ(task.PagesSaved, 0);
    EXPECT_EQ(task.ResourceErrors, 0);
    EXPECT_EQ(task.TotalPages, 1);
    EXPECT_EQ(task.TotalResources, 1);
}

TEST(MarkQueueItems, AQueuedItemKeepsItsIncompleteTransfer)
{
    TKSTask task;
    TKSQItem item(&task);
    item.URL = "http://host.test/big.zip";
    item.FileType = "Archives";
    item.FetchMode = TFetchMode::Normal;
    item.IncompleteBytes = 2048;
    item.SaveItem();
    const std::string record = task.DownloadLine(1);

    // The item is already queued with a Normal mark and no result text, so DownloadAll changes
    // nothing; unmarking and marking again keeps its 2048 incomplete bytes and ends with the
    // record it began with.
    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::DownloadAll), 0) << "nothing to change";
    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::UnmarkAll), 1);
    const auto unmarked = task.LoadItem(0);
    EXPECT_EQ(unmarked->FetchMode, TFetchMode::Unmarked);
    EXPECT_EQ(unmarked->IncompleteBytes, 2048);
    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::DownloadAllUnmarked), 1);
    EXPECT_EQ(task.DownloadLine(1), record);
}

TEST(MarkQueueItems, ABatchNeverHandsOutACopyMadeBeforeTheMark)
{
    TKSTask task;
    for (const char* name : { "a", "b", "c" }) {
        TKSQItem item(&task);
        item.URL = std::string("http://host.test/") + name + ".htm";
        item.FileType = "HTML";
        item.FetchMode = TFetchMode::Normal;
        item.SaveItem();
    }
    // The batch holds all three now; the first goes to a worker.
    auto first = task.NextPage();
    ASSERT_TRUE(first);
    first->SetState(TItemState::Fetching);
    first->SaveItem();

    EXPECT_EQ(MarkQueueItems(task, TMarkCommand::UnmarkSelected, { 0, 2 }), 1) << "the item in flight stays";
    EXPECT_EQ(task.LoadItem(0)->State, TItemState::Fetching);
    EXPECT_EQ(task.LoadItem(0)->FetchMode, TFetchMode::Normal);
    auto next = task.NextPage();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->URL, "http://host.test/c.htm") << "b no longer marked, a in flight";
    next->SetState(TItemState::Fetching);
    next->SaveItem();
    EXPECT_FALSE(task.NextPage());
}

TEST(ToggleQueueItemMark, FlipsOnlyAWaitingItem)
{
    TKSTask task;
    FillOnePerState(task, TFetchMode::Normal);
    const std::string saved = task.DownloadLine(11);

    // Toggling flips only the mark, Normal to Unmarked and back, and unlike MarkQueueItems it
    // keeps the result text.
    EXPECT_TRUE(ToggleQueueItemMark(task, 0));
    EXPECT_EQ(task.LoadItem(0)->FetchMode, TFetchMode::Unmarked);
    EXPECT_EQ(task.LoadItem(0)->ResultText, "HTTP/1.1 200 OK");
    EXPECT_TRUE(ToggleQueueItemMark(task, 0));
    EXPECT_EQ(task.LoadItem(0)->FetchMode, TFetchMode::Normal);
    for (const int line : { 2, 6, 10, 20, 1, 24, -2 })
        EXPECT_FALSE(ToggleQueueItemMark(task, line)) << line;
    EXPECT_EQ(task.DownloadLine(11), saved);
}

// Stays registered as the engine observer for as long as it exists, and counts project and item
// notifications.
class CountingObserver : public TEngineObserver {
public:
    CountingObserver() { SetEngineObserver(this); }
    ~CountingObserver() override { SetEngineObserver(nullptr); }
    void ProjectChanged() override { ++projectChanged; }
    void QueueItemChanged(int) override { ++itemsChanged; }
    std::atomic<int> projectChanged { 0 };
    std::atomic<int> itemsChanged { 0 };
};

TEST(RunMarkCommand, SavesTheProjectAndTellsTheViewsEvenWhenNothingChanged)
{
    test::TempApp world;
    auto task = std::make_unique<TKSTask>();
    task->FileName = world.ProjectsFolder() + "General/marks.kprj";
    task->URL = "http://host.test/";
    task->Destination = world.SitesFolder() + "marks/";
    FillOnePerState(*task, TFetchMode::Normal);
    task->SaveProject();
    CountingObserver observer;

    EXPECT_EQ(RunMarkCommand(*task, TMarkCommand::DownloadAllErrors), 1);
    EXPECT_EQ(observer.projectChanged, 1);
    EXPECT_EQ(observer.itemsChanged, 1);
    const auto reloaded = TKSTask::LoadProject(task->FileName);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->LoadItem(6)->State, TItemState::Queued) << "the queue file holds the mark";

    // With no error left nothing changes, yet the project is still reported as changed, which
    // takes the count to 2.
    EXPECT_EQ(RunMarkCommand(*task, TMarkCommand::DownloadAllErrors), 0);
    EXPECT_EQ(observer.projectChanged, 2);
}

} // namespace
} // namespace ks
