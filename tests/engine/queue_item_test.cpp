// Queue items: the counters that follow their states and file types, and
// the text record they are kept as.

#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <gtest/gtest.h>

#include <optional>

namespace ks {
namespace {

struct StateCase {
    const char* name;
    const char* fileType;
    TItemState from;
    TItemState to;
    std::optional<std::int64_t> incompleteBytes;
    int pagesSaved, pageErrors, resourcesSaved, resourceErrors;
    std::int64_t bytes;
};

// Deltas against a project whose counters all start at 10 and whose
// TotalBytes starts at 10000.
const StateCase kStateCases[] = {
    { "queued_to_error_counts_an_error", "HTML", TItemState::Queued, TItemState::Error, std::nullopt, 0, +1, 0, 0, 0 },
    { "fetching_to_saved_counts_a_save", "HTML", TItemState::Fetching, TItemState::Saved, std::nullopt, +1, 0, 0, 0,
        0 },
    { "queued_to_saved_counts_a_save", "Images", TItemState::Queued, TItemState::Saved, std::nullopt, 0, 0, +1, 0, 0 },
    { "fetching_to_error_counts_an_error", "Images", TItemState::Fetching, TItemState::Error, std::nullopt, 0, 0, 0, +1,
        0 },
    { "resumed_transfer_gives_back_its_bytes", "Images", TItemState::Queued, TItemState::Fetching, 2048, 0, 0, 0, 0,
        -2048 },
    { "plain_dispatch_keeps_bytes", "HTML", TItemState::Queued, TItemState::Fetching, std::nullopt, 0, 0, 0, 0, 0 },
    { "error_to_queued_uncounts_the_error", "HTML", TItemState::Error, TItemState::Queued, std::nullopt, 0, -1, 0, 0,
        0 },
    { "saved_to_queued_uncounts_the_save", "Images", TItemState::Saved, TItemState::Queued, std::nullopt, 0, 0, -1, 0,
        0 },
    { "deleted_to_queued_uncounts_a_save", "HTML", TItemState::Deleted, TItemState::Queued, std::nullopt, -1, 0, 0, 0,
        0 },
    { "parsed_to_error_moves_save_to_error", "HTML", TItemState::Parsed, TItemState::Error, std::nullopt, -1, +1, 0, 0,
        0 },
    { "saved_to_error_moves_save_to_error", "Images", TItemState::Saved, TItemState::Error, std::nullopt, 0, 0, -1, +1,
        0 },
    { "fetching_to_scanned_changes_nothing", "Images", TItemState::Fetching, TItemState::Scanned, std::nullopt, 0, 0, 0,
        0, 0 },
    { "fetching_to_queued_changes_nothing", "HTML", TItemState::Fetching, TItemState::Queued, 10, 0, 0, 0, 0, 0 },
    { "saved_to_parsed_changes_nothing", "HTML", TItemState::Saved, TItemState::Parsed, std::nullopt, 0, 0, 0, 0, 0 },
    { "mapping_to_scanned_changes_nothing", "Images", TItemState::Mapping, TItemState::Scanned, std::nullopt, 0, 0, 0,
        0, 0 },
    { "updating_to_saved_changes_nothing", "HTML", TItemState::Updating, TItemState::Saved, std::nullopt, 0, 0, 0, 0,
        0 },
};

class SetStateTest : public testing::TestWithParam<StateCase> { };

TEST_P(SetStateTest, MovesTheCountersOfItsKind)
{
    const StateCase& c = GetParam();
    TKSTask task;
    task.PagesSaved = task.PageErrors = task.ResourcesSaved = task.ResourceErrors = 10;
    task.TotalBytes = 10000;
    TKSQItem item(&task);
    item.FileType = c.fileType;
    item.State = c.from;
    item.IncompleteBytes = c.incompleteBytes;

    item.SetState(c.to);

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
    item.SetFileType("HTML");
    EXPECT_EQ(task.TotalPages, 0);
    item.SaveItem();
    EXPECT_EQ(task.TotalPages, 1);
}

TEST(ItemStateText, NamesEveryStateAndCallsTheRestUnknown)
{
    TKSQItem item;
    item.State = TItemState::Saved;
    EXPECT_EQ(item.GetStateText(), "保存");
    EXPECT_EQ(item.StateText, "保存");
    EXPECT_EQ(ItemStateText(TItemState::Queued), "无");
    EXPECT_EQ(ItemStateText(TItemState::Parsed), "分析");
    EXPECT_EQ(ItemStateText(TItemState::Scanned), "Scanned");
    EXPECT_EQ(ItemStateText(StoredItemState(4)), "未知");
    EXPECT_EQ(ItemStateText(StoredItemState(12)), "未知");
    EXPECT_EQ(ItemStateText(StoredItemState(-1)), "未知");
}

TEST(ItemRecord, HoldsElevenFieldsEachFollowedByTheSeparator)
{
    TKSQItem item;
    item.State = TItemState::Saved;
    item.ResultText = "  HTTP/1.1 200\r\n OK\t ";
    item.FileType = "HTML";
    item.ContentType = "text/html";
    item.Level = 2;
    item.Referer = "http://host/";
    item.LastModified = "Sat, 19 Jun 2004 20:00:00 GMT";
    item.FetchMode = TFetchMode::Conditional;
    item.Title = "Home";
    item.Size = 5368709120; // past 32 bits
    item.FrameFlag = "Y";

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
    ParseItemRecord("3\tHTTP/1.1 404\tImages", '\t', item);
    EXPECT_EQ(item.State, TItemState::Error);
    EXPECT_EQ(item.FileType, "Images");
    EXPECT_EQ(item.ContentType, "");
    EXPECT_EQ(item.Level, 0);
    EXPECT_EQ(item.Size, 0);
    EXPECT_EQ(item.FetchMode, TFetchMode::Normal) << "a missing fetch mode reads as a normal fetch";

    TKSQItem empty;
    ParseItemRecord("", '\t', empty);
    EXPECT_EQ(empty.State, TItemState::Queued);
    EXPECT_EQ(empty.FetchMode, TFetchMode::Normal);
}

TEST(ItemRecord, AFetchModeOfZeroIsKept)
{
    TKSQItem item;
    ParseItemRecord("0\t\tHTML\t\t1\t\t\t0\tT\t0\t\t", '\t', item);
    EXPECT_EQ(item.FetchMode, TFetchMode::Unmarked);
    EXPECT_EQ(item.Title, "T");
}

TEST(ItemRecord, TextsCannotBreakTheRecord)
{
    TKSQItem item;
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
    EXPECT_EQ(back.FetchMode, TFetchMode::Unmarked);
}

TEST(ItemRecord, RecordStateReadsTheFirstField)
{
    EXPECT_EQ(RecordState("10\tx\t", '\t'), TItemState::Parsed);
    EXPECT_EQ(RecordState("5\xB6x\xB6", kOldSeparator), TItemState::Saved);
    EXPECT_EQ(RecordState("", '\t'), TItemState::Queued);
}

TEST(ItemRecord, RecordFetchModeReadsItsField)
{
    EXPECT_EQ(RecordFetchMode("0\t\tHTML\t\t1\t\t\t2\tT\t0\t\t", '\t'), TFetchMode::Conditional);
    EXPECT_EQ(RecordFetchMode("0\t\tHTML\t\t1\t\t\t0\tT\t0\t\t", '\t'), TFetchMode::Unmarked);
    EXPECT_EQ(RecordFetchMode("0\t\tHTML\t", '\t'), TFetchMode::Normal) << "missing: a normal fetch";
}

// A number no state is named for (4, or one of a newer version) is read,
// shown as unknown and written back as it was.
TEST(ItemRecord, AnUnknownStateRoundTripsUnchanged)
{
    for (const std::string record : { "4\t\tHTML\t\t0\t\t\t1\t\t0\t\t", "42\t\tHTML\t\t0\t\t\t1\t\t0\t\t" }) {
        TKSQItem item;
        ParseItemRecord(record, '\t', item);
        EXPECT_EQ(item.GetStateText(), "未知") << record;
        EXPECT_FALSE(IsFinishedState(item.State)) << record;
        EXPECT_EQ(BuildItemRecord(item, '\t'), record);
    }
}

// The incomplete-transfer note is read into IncompleteBytes, kept as the
// shown ResultText, and written from IncompleteBytes.
TEST(ItemRecord, TheIncompleteNoteIsReadAndWrittenByItsCodec)
{
    const std::string record = "0\tTransfer Incomplete (2048 bytes)\tImages\t\t0\t\t\t1\t\t8000\t\t";
    TKSQItem item;
    ParseItemRecord(record, '\t', item);
    EXPECT_EQ(item.IncompleteBytes, 2048);
    EXPECT_EQ(item.ResultText, "Transfer Incomplete (2048 bytes)");
    EXPECT_EQ(BuildItemRecord(item, '\t'), record);

    item.ResultText = "200 OK";
    item.IncompleteBytes = 4096;
    EXPECT_EQ(BuildItemRecord(item, '\t').substr(0, 35), "0\tTransfer Incomplete (4096 bytes)\t");
    item.ClearResult();
    EXPECT_EQ(BuildItemRecord(item, '\t').substr(0, 3), "0\t\t");
}

} // namespace
} // namespace ks
