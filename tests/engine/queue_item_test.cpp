// Queue items: the counters that follow their states and file types, and
// the text record they are kept as.

#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// One transition: the item's file type, its state before and after, the result text it holds, and
// the change expected in each counter and in TotalBytes.
struct StateCase {
    const char* name;
    const char* fileType;
    int from;
    int to;
    const char* resultText;
    int pagesSaved, pageErrors, resourcesSaved, resourceErrors;
    std::int64_t bytes;
};

// Deltas against a project whose counters all start at 10 and whose
// TotalBytes starts at 10000.
const StateCase kStateCases[] = {
    { "queued_to_error_counts_an_error", "HTML", 0, 3, "", 0, +1, 0, 0, 0 },
    { "fetching_to_saved_counts_a_save", "HTML", 1, 5, "", +1, 0, 0, 0, 0 },
    { "queued_to_saved_counts_a_save", "Images", 0, 5, "", 0, 0, +1, 0, 0 },
    { "fetching_to_error_counts_an_error", "Images", 1, 3, "", 0, 0, 0, +1, 0 },
    { "resumed_transfer_gives_back_its_bytes", "Images", 0, 1, "Transfer Incomplete (2048 bytes)", 0, 0, 0, 0, -2048 },
    { "plain_dispatch_keeps_bytes", "HTML", 0, 1, "HTTP/1.1 200 OK", 0, 0, 0, 0, 0 },
    { "error_to_queued_uncounts_the_error", "HTML", 3, 0, "", 0, -1, 0, 0, 0 },
    { "saved_to_queued_uncounts_the_save", "Images", 5, 0, "", 0, 0, -1, 0, 0 },
    { "deleted_to_queued_uncounts_a_save", "HTML", 11, 0, "", -1, 0, 0, 0, 0 },
    { "parsed_to_error_moves_save_to_error", "HTML", 10, 3, "", -1, +1, 0, 0, 0 },
    { "saved_to_error_moves_save_to_error", "Images", 5, 3, "", 0, 0, -1, +1, 0 },
    { "fetching_to_scanned_changes_nothing", "Images", 1, 9, "", 0, 0, 0, 0, 0 },
    { "fetching_to_queued_changes_nothing", "HTML", 1, 0, "Transfer Incomplete (10 bytes)", 0, 0, 0, 0, 0 },
    { "saved_to_parsed_changes_nothing", "HTML", 5, 10, "", 0, 0, 0, 0, 0 },
    { "mapping_to_scanned_changes_nothing", "Images", 7, 9, "", 0, 0, 0, 0, 0 },
    { "updating_to_saved_changes_nothing", "HTML", 2, 5, "", 0, 0, 0, 0, 0 },
};

class SetStateTest : public testing::TestWithParam<StateCase> { };

TEST_P(SetStateTest, MovesTheCountersOfItsKind)
{
    const StateCase& c = GetParam();
    TKSTask task;
    // Every counter starts at 10, so a decrement shows as 9 instead of dropping below zero.
    task.PagesSaved = task.PageErrors = task.ResourcesSaved = task.ResourceErrors = 10;
    task.TotalBytes = 10000;
    TKSQItem item(&task);
    item.FileType = c.fileType;
    item.State = c.from;
    // ResultText affects TotalBytes: with Transfer Incomplete (2048 bytes), going from state 0 to
    // 1 takes 10000 down to 7952, but a similar text going from 1 to 0 leaves it unchanged, and so
    // does a plain status text.
    item.ResultText = c.resultText;

    item.SetState(c.to);

    // HTML moves the page counters and Images the resource ones; leaving state 5, 10 or 11 for 0
    // takes one save back, and leaving it for 3 turns that save into an error.
    EXPECT_EQ(item.State, c.to);
    EXPECT_EQ(task.PagesSaved, 10 + c.pagesSaved);
    EXPECT_EQ(task.PageErrors, 10 + c.pageErrors);
    EXPECT_EQ(task.ResourcesSaved, 10 + c.resourcesSaved);
    EXPECT_EQ(task.ResourceErrors, 10 + c.resourceErrors);
    EXPECT_EQ(task.TotalBytes, 10000 + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Transitions, SetStateTest, testing::ValuesIn(kStateCases),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(SetFileType, MovesAKnownItemBetweenPageAndResourceTotals)
{
    TKSTask task;
    TKSQItem item(&task);
    item.URL = "http://host/page";
    item.FileType = "HTML";
    // The first SaveItem counts the item into TotalPages by its file type; later SetFileType calls
    // move it between page and resource totals, and Images to Video, both resources, moves
    // nothing.
    item.SaveItem();
    ASSERT_EQ(task.TotalPages, 1);
    ASSERT_EQ(task.TotalResources, 0);

    item.SetFileType("Images");
    EXPECT_EQ(task.TotalPages, 0);
    EXPECT_EQ(task.TotalResources, 1);

    item.SetFileType("Video"); // resource to resource: no move
    EXPECT_EQ(task.TotalResources, 1);

    item.SetFileType("HTML");
    EXPECT_EQ(task.TotalPages, 1);
    EXPECT_EQ(task.TotalResources, 0);
}

TEST(SetFileType, AnItemWithoutTypeIsCountedByItsFirstSave)
{
    TKSTask task;
    TKSQItem item(&task);
    item.URL = "http://host/new.htm";
    // Setting the type of an item that was never saved counts nothing; only the following SaveItem
    // counts it.
    item.SetFileType("HTML");
    EXPECT_EQ(task.TotalPages, 0);
    item.SaveItem();
    EXPECT_EQ(task.TotalPages, 1);
}

TEST(ItemStateText, NamesEveryStateAndCallsTheRestUnknown)
{
    TKSQItem item;
    item.State = TItemState::Saved;
    // GetStateText returns the name and also stores it in StateText; 4 and 12, numbers with no
    // state, read as unknown.
    EXPECT_EQ(item.GetStateText(), "保存");
    EXPECT_EQ(item.StateText, "保存");
    EXPECT_EQ(ItemStateText(TItemState::Queued), "无");
    EXPECT_EQ(ItemStateText(TItemState::Parsed), "分析");
    EXPECT_EQ(ItemStateText(TItemState::Scanned), "Scanned");
    EXPECT_EQ(ItemStateText(4), "未知");
    EXPECT_EQ(ItemStateText(12), "未知");
}

TEST(ItemRecord, HoldsElevenFieldsEachFollowedByTheSeparator)
{
    TKSQItem item;
    item.State = TItemState::Saved;
    // Leading and trailing blanks are dropped, and the inner line break together with its spaces
    // becomes one space, so the stored text reads HTTP/1.1 200 OK.
    item.ResultText = "  HTTP/1.1 200\r\n OK\t ";
    item.FileType = "HTML";
    item.ContentType = "text/html";
    item.Level = 2;
    item.Referer = "http://host/";
    item.LastModified = "Sat, 19 Jun 2004 20:00:00 GMT";
    item.FetchMode = TFetchMode::Conditional;
    item.Title = "Home";
    // 5368709120 is 5 times 2 to the 30th, above the 4294967296 values that 32 bits can hold.
    item.Size = 5368709120; // past 32 bits
    item.FrameFlag = "Y";

    // The Conditional fetch mode is written as 2 in the eighth field.
    EXPECT_EQ(BuildItemRecord(item, '\t'),
        "5\tHTTP/1.1 200 OK\tHTML\ttext/html\t2\thttp://host/\tSat, 19 Jun 2004 20:00:00 "
        "GMT\t2\tHome\t5368709120\tY\t");

    TKSQItem back;
    ParseItemRecord(BuildItemRecord(item, '\t'), '\t', back);
    EXPECT_EQ(back.State, item.State);
    EXPECT_EQ(back.ResultText, "HTTP/1.1 200 OK");
    EXPECT_EQ(back.ContentType, item.ContentType);
    EXPECT_EQ(back.Level, 2);
    EXPECT_EQ(back.LastModified, item.LastModified);
    EXPECT_EQ(back.FetchMode, TFetchMode::Conditional);
    EXPECT_EQ(back.Size, item.Size);
    EXPECT_EQ(back.FrameFlag, "Y");
}

TEST(ItemRecord, ShortRecordsReadMissingFieldsAsDefaults)
{
    TKSQItem item;
    item.FetchMode = TFetchMode::Unmarked;
    // Parsing overwrites every field: those the three-field record lacks become defaults, and the
    // missing fetch mode turns the Unmarked item to Normal.
    ParseItemRecord("3\tHTTP/1.1 404\tImages", '\t', item);
    EXPECT_EQ(item.State, 3);
    EXPECT_EQ(item.FileType, "Images");
    EXPECT_EQ(item.ContentType, "");
    EXPECT_EQ(item.Level, 0);
    EXPECT_EQ(item.Size, 0);
    EXPECT_EQ(item.FetchMode, TFetchMode::Normal) << "a missing fetch mode reads as a normal fetch";

    TKSQItem empty;
    ParseItemRecord("", '\t', empty);
    EXPECT_EQ(empty.State, 0);
    EXPECT_EQ(empty.FetchMode, TFetchMode::Normal);
}

TEST(ItemRecord, AFetchModeOfZeroIsKept)
{
    TKSQItem item;
    // Here the eighth field is present and is 0, so it reads as Unmarked, whereas a missing eighth
    // field reads as Normal.
    ParseItemRecord("0\t\tHTML\t\t1\t\t\t0\tT\t0\t\t", '\t', item);
    EXPECT_EQ(item.FetchMode, TFetchMode::Unmarked);
    EXPECT_EQ(item.Title, "T");
}

TEST(ItemRecord, TextsCannotBreakTheRecord)
{
    TKSQItem item;
    // Each CR, LF and tab in a title becomes a space, so CR LF gives two spaces, and the record
    // stays on one line and splits into the same fields.
    item.Title = "Line one\r\nline\ttwo";
    item.Referer = "http://host/a\tb";
    const std::string record = BuildItemRecord(item, '\t');
    EXPECT_EQ(record.find('\n'), std::string::npos);
    TKSQItem back;
    ParseItemRecord(record, '\t', back);
    EXPECT_EQ(back.Title, "Line one  line two");
    EXPECT_EQ(back.Referer, "http://host/a b");
    EXPECT_EQ(back.Size, 0);
}

TEST(ItemRecord, OldSeparatorIsTheSingleByteB6)
{
    TKSQItem item;
    item.State = TItemState::Parsed;
    // The older separator byte is also the second byte of ö in UTF-8, so ö is written as ? to keep
    // the record splittable, while é, C3 A9, survives.
    item.Title = "Caf\xC3\xA9 K\xC3\xB6ln"; // "Café Köln": ö is C3 B6 in UTF-8
    item.FileType = "HTML";
    const std::string record = BuildItemRecord(item, kOldSeparator);
    EXPECT_EQ(record,
        "10\xB6\xB6HTML\xB6\xB6"
        "0\xB6\xB6\xB6"
        "0\xB6"
        "Caf\xC3\xA9 K?ln\xB6"
        "0\xB6\xB6");

    TKSQItem back;
    ParseItemRecord(record, kOldSeparator, back);
    EXPECT_EQ(back.State, TItemState::Parsed);
    EXPECT_EQ(back.Title, "Caf\xC3\xA9 K?ln");
    EXPECT_EQ(back.FetchMode, 0);
}

TEST(ItemRecord, RecordStateReadsTheFirstField)
{
    // Only the leading field is read, and an empty record gives 0.
    EXPECT_EQ(RecordState("10\tx\t", '\t'), 10);
    EXPECT_EQ(RecordState("5\xB6x\xB6", kOldSeparator), 5);
    EXPECT_EQ(RecordState("", '\t'), 0);
}

} // namespace
} // namespace ks
