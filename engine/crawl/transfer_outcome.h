// engine/crawl/transfer_outcome.h — what one request of a connection worker
// came to, as the dispatcher acts on it: decided from how the request ended
// and the answer's numeric HTTP status, never from the texts shown for them.
//
//   JudgeTransfer(TRequestEnd::EndedWell, 200, 5120) == {Complete, 200, 5120}
//   JudgeTransfer(TRequestEnd::EndedWell, 304, 0)    == {NotModified, 304, 0}
//   JudgeTransfer(TRequestEnd::BrokeOff, 206, 6144)  == {Incomplete, 206, 6144}
//   JudgeTransfer(TRequestEnd::Failed, 404, 0)       == {HttpError, 404, 0}
//   JudgeTransfer(TRequestEnd::Failed, 0, 0)         == {Failed, 0, 0}
//
// A status of 0 means no HTTP answer (a local copy, or a failure before the
// answer); it never makes a request an HTTP error.
#pragma once

#include <cstdint>

namespace ks {

inline constexpr int kHttpOk = 200;
inline constexpr int kHttpPartialContent = 206;
inline constexpr int kHttpNotModified = 304;

// How a request ended on the worker, before its answer is judged.
enum class TRequestEnd {
    Running, // not ended yet
    EndedWell, // the client finished the request ("304" included)
    BrokeOff, // a body broke off after new bytes arrived: resumable
    Failed, // the request failed
    Stopped, // Stop() came before the completion ran
};

enum class TTransferResult {
    Complete, // the body is in the local file (moved there whole)
    NotModified, // a conditional request found the stored file current
    Incomplete, // part of the body is in the part file; resume from bytesReceived
    HttpError, // the answer's status is not a success or a redirection
    Failed, // no usable answer (network, local file, unsupported address)
};

struct TTransferOutcome {
    TTransferResult result = TTransferResult::Failed;
    int statusCode = 0; // the answer's HTTP status; 0 without one
    std::int64_t bytesReceived = 0; // what the file holds of the body (resume offset included)

    bool operator==(const TTransferOutcome&) const = default;
};

// The outcome of a request that ended as end, with the answer's status and
// the body bytes the local file holds. A request stopped after it had ended
// keeps its bytes for a resume, as one that broke off.
TTransferOutcome JudgeTransfer(TRequestEnd end, int statusCode, std::int64_t bytesReceived);

} // namespace ks
