// The note a queue record keeps for a transfer that broke off: written and
// read back by one codec.

#include "engine/queue/incomplete_transfer.h"

#include <gtest/gtest.h>

#include <optional>

namespace ks {
namespace {

// One row of the table below: name becomes the test's name, and bytes is what the parse must
// return, nullopt where the text is no note at all.
struct NoteCase {
    const char* name;
    const char* text;
    std::optional<std::int64_t> bytes;
};

// 4294967313 is 2^32 + 17, so that count is read whole only in 64 bits. The upper-case row is
// still a note, not nullopt, yet its expected count is 0, not 10.
const NoteCase kNoteCases[] = {
    { "a_note_gives_its_count", "Transfer Incomplete (2048 bytes)", 2048 },
    { "a_large_count_is_read_whole", "Transfer Incomplete (4294967313 bytes)", 4294967313 },
    { "the_first_words_match_in_any_case", "TRANSFER INCOMPLETE (10 bytes)", 0 },
    { "an_unreadable_count_is_zero", "Transfer Incomplete (many bytes)", 0 },
    { "a_note_without_count_is_zero", "Transfer Incomplete", 0 },
    { "a_status_text_is_no_note", "200 OK", std::nullopt },
    { "an_empty_text_is_no_note", "", std::nullopt },
    { "the_note_must_begin_the_text", " Transfer Incomplete (5 bytes)", std::nullopt },
};

class ParseIncompleteTransferTest : public testing::TestWithParam<NoteCase> { };

TEST_P(ParseIncompleteTransferTest, ReadsTheCountOfANote)
{
    EXPECT_EQ(ParseIncompleteTransfer(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Notes, ParseIncompleteTransferTest, testing::ValuesIn(kNoteCases),
    [](const testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

TEST(IncompleteTransferText, IsReadBackAsItsCount)
{
    // The round trip includes the count above 32 bits; the last check pins the exact wording that
    // the parse reads back.
    for (const std::int64_t bytes : { std::int64_t { 1 }, std::int64_t { 2048 }, std::int64_t { 4294967313 } }) {
        const std::string text = IncompleteTransferText(bytes);
        EXPECT_EQ(ParseIncompleteTransfer(text), bytes) << text;
    }
    EXPECT_EQ(IncompleteTransferText(2048), "Transfer Incomplete (2048 bytes)");
}

} // namespace
} // namespace ks
