// Queue rows: the copy of one queue entry a front end reads by the index the
// observer names, for the entries of a real project's queue.

#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/queue_row.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// The page gets its type through SetFileType before its first save; SaveItem returns the picture's
// address line, and QueueRowOf takes that line as the row's index.
TEST(QueueRow, CopiesTheEntryAtAnAddressLine)
{
    TKSTask task;
    TKSQItem page(&task);
    page.URL = "http://host.test/";
    page.SetFileType("HTML");
    page.SaveItem();
    TKSQItem picture(&task);
    picture.URL = "http://host.test/pic.gif";
    picture.Referer = "http://host.test/";
    picture.Level = 1;
    picture.ContentType = "image/gif";
    picture.ResultText = "HTTP/1.1 200 OK";
    picture.Size = 5120;
    picture.Title = "Picture";
    picture.State = TItemState::Saved;
    const int index = picture.SaveItem();

    const std::optional<TQueueRow> row = QueueRowOf(task, index);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->index, index);
    EXPECT_EQ(row->address, "http://host.test/pic.gif");
    EXPECT_EQ(row->state, TItemState::Saved);
    EXPECT_EQ(row->stateText, ItemStateText(TItemState::Saved));
    EXPECT_EQ(row->resultText, "HTTP/1.1 200 OK");
    EXPECT_EQ(row->contentType, "image/gif");
    EXPECT_EQ(row->referer, "http://host.test/");
    EXPECT_EQ(row->level, 1);
    EXPECT_EQ(row->size, 5120);
    EXPECT_EQ(row->title, "Picture");

    // Index 0 is the first item's address line, and its row carries the HTML type set before that
    // item's first save.
    const std::optional<TQueueRow> first = QueueRowOf(task, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->address, "http://host.test/");
    EXPECT_EQ(first->fileType, "HTML");
}

TEST(QueueRow, NothingOutsideTheQueue)
{
    TKSTask task;
    TKSQItem item(&task);
    item.URL = "http://host.test/";
    item.SaveItem();
    const struct {
        const char* name;
        int index;
    } cases[] = { { "negative", -1 }, { "past_the_end", 2 }, { "far_beyond", 1000 } };
    for (const auto& c : cases)
        EXPECT_FALSE(QueueRowOf(task, c.index)) << c.name;
}

} // namespace
} // namespace ks
