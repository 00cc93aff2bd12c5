/*
 * Decides what one request came to from how it ended and its numeric HTTP status. Bytes are kept
 * only for complete, not-modified and resumable outcomes.
 */
#include "engine/crawl/transfer_outcome.h"

namespace ks {

namespace {

// Neither a success nor a redirection. 0 is no HTTP answer at all.
bool IsErrorStatus(int statusCode)
{
    // Statuses 2xx and 3xx are not errors, so a redirection ends as Complete or Incomplete.
    return statusCode != 0 && (statusCode < 200 || statusCode >= 400);
}

} // namespace

TTransferOutcome JudgeTransfer(TRequestEnd end, int statusCode, std::int64_t bytesReceived)
{
    switch (end) {
    case TRequestEnd::EndedWell:
        if (statusCode == kHttpNotModified)
            return { TTransferResult::NotModified, statusCode, bytesReceived };
        if (IsErrorStatus(statusCode))
            return { TTransferResult::HttpError, statusCode, 0 };
        return { TTransferResult::Complete, statusCode, bytesReceived };
    case TRequestEnd::BrokeOff:
    case TRequestEnd::Stopped:
        if (IsErrorStatus(statusCode))
            return { TTransferResult::HttpError, statusCode, 0 };
        // For example, BrokeOff with 206 and 6144 bytes keeps 6144 as the resume offset.
        return { TTransferResult::Incomplete, statusCode, bytesReceived };
    case TRequestEnd::Running:
    case TRequestEnd::Failed:
        break;
    }
    // For Running and Failed, only a status of 400 or above counts as an HTTP error. For example,
    // Failed with 0 ends as Failed.
    return { statusCode >= 400 ? TTransferResult::HttpError : TTransferResult::Failed, statusCode, 0 };
}

} // namespace ks
