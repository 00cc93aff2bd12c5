// What a request came to, judged from how it ended and the answer's
// numeric status.

#include "engine/crawl/transfer_outcome.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// One table row holds how the request ended, the numeric status, the bytes received and the
// outcome JudgeTransfer must return. The name becomes the test name, so it may use only letters,
// digits and underscores.
struct OutcomeCase {
    const char* name;
    TRequestEnd end;
    int statusCode;
    std::int64_t bytes;
    TTransferOutcome expected;
};

using enum TTransferResult;

// Read down the table: status 0 after a good end is Complete, 304 is NotModified, and 101 after a
// good end is an HttpError. A break-off or a stop keeps its bytes as Incomplete. A failure with
// 404 or 503 is an HttpError, while a failure with 0 or 200 is Failed, and so is a request still
// Running. In every row the status and the byte count come back unchanged.
const OutcomeCase kOutcomeCases[] = {
    { "ok_is_complete", TRequestEnd::EndedWell, 200, 5120, { Complete, 200, 5120 } },
    { "a_resumed_range_is_complete", TRequestEnd::EndedWell, 206, 8000, { Complete, 206, 8000 } },
    { "a_local_copy_has_no_status", TRequestEnd::EndedWell, 0, 11, { Complete, 0, 11 } },
    { "not_modified_keeps_the_file", TRequestEnd::EndedWell, 304, 0, { NotModified, 304, 0 } },
    { "an_informational_answer_is_an_error", TRequestEnd::EndedWell, 101, 0, { HttpError, 101, 0 } },
    { "a_short_body_is_incomplete", TRequestEnd::BrokeOff, 200, 3000, { Incomplete, 200, 3000 } },
    { "a_short_range_is_incomplete", TRequestEnd::BrokeOff, 206, 6144, { Incomplete, 206, 6144 } },
    { "a_stop_after_the_end_keeps_the_bytes", TRequestEnd::Stopped, 200, 4096, { Incomplete, 200, 4096 } },
    { "not_found_is_an_http_error", TRequestEnd::Failed, 404, 0, { HttpError, 404, 0 } },
    { "a_server_error_is_an_http_error", TRequestEnd::Failed, 503, 0, { HttpError, 503, 0 } },
    { "a_network_failure", TRequestEnd::Failed, 0, 0, { Failed, 0, 0 } },
    { "a_local_file_failure_after_ok", TRequestEnd::Failed, 200, 0, { Failed, 200, 0 } },
    { "a_request_that_never_ended", TRequestEnd::Running, 0, 0, { Failed, 0, 0 } },
};

class JudgeTransferTest : public testing::TestWithParam<OutcomeCase> { };

TEST_P(JudgeTransferTest, DecidesByEndAndStatusCode)
{
    const OutcomeCase& c = GetParam();
    const TTransferOutcome outcome = JudgeTransfer(c.end, c.statusCode, c.bytes);
    EXPECT_EQ(outcome.result, c.expected.result);
    EXPECT_EQ(outcome.statusCode, c.expected.statusCode);
    EXPECT_EQ(outcome.bytesReceived, c.expected.bytesReceived);
}

// The last argument names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(Ends, JudgeTransferTest, testing::ValuesIn(kOutcomeCases),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ks
