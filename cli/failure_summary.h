// cli/failure_summary.h — why a project's items failed, counted by reason:
// what kestrow-cli prints after a run and under `status`.
//
//   for (const std::string& line : FailureSummaryLines(*task))
//       std::fprintf(stderr, "%s\n", line.c_str());
//   // "  3 × Could not resolve host name: http://a/x, http://b/y, http://c/z"
//
// The reason of a failed item is its result text up to the first ": " (the
// client begins every failure with a reason shared by its kind and adds the
// details after it), so one reason gathers the failures a person would
// mend in one go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {
class TKSTask;
}

namespace ks::cli {

struct TFailureGroup {
    std::string reason;
    int count = 0;
    std::vector<std::string> addresses; // the first few, in queue order
};

inline constexpr std::size_t kAddressesPerReason = 3;

// "No space left on device" of "No space left on device: /sites/a.htm".
std::string FailureReason(std::string_view resultText);
// The failed items of task's queue (read from its file when not loaded),
// grouped by reason, most frequent first.
std::vector<TFailureGroup> GroupFailures(TKSTask& task);
// One line per group, indented by two blanks; empty when nothing failed.
std::vector<std::string> FailureSummaryLines(TKSTask& task);

} // namespace ks::cli
