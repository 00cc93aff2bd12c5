/*
 * Groups a task's failed queue items by the reason part of their result text, counting each group
 * and keeping its first few addresses, and turns the groups into indented summary lines. Groups
 * are sorted by count, and ties keep the order in which their reason first appeared.
 */
#include "cli/failure_summary.h"

#include "content/text_utils.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <algorithm>
#include <map>

namespace ks::cli {

namespace {

constexpr std::string_view kUnknownReason = "No reason recorded";

std::string GroupLine(const TFailureGroup& group)
{
    // A group of 5 with 3 kept addresses reads "  5 × Timeout: a, b, c and 2 more".
    std::string line = "  " + IntToStr(group.count) + " × " + group.reason + ": ";
    for (std::size_t i = 0; i < group.addresses.size(); ++i)
        line += (i > 0 ? ", " : "") + group.addresses[i];
    const int more = group.count - static_cast<int>(group.addresses.size());
    if (more > 0)
        line += " and " + IntToStr(more) + " more";
    return line;
}

} // namespace

std::string FailureReason(std::string_view resultText)
{
    // With no ": " the find gives npos and the whole text is kept; a text that trims to nothing,
    // such as "" or ": x", gets kUnknownReason.
    const std::string reason = Trim(resultText.substr(0, resultText.find(": ")));
    return reason.empty() ? std::string(kUnknownReason) : reason;
}

std::vector<TFailureGroup> GroupFailures(TKSTask& task)
{
    std::vector<TFailureGroup> groups;
    std::map<std::string, std::size_t> indexOfReason;
    // An empty queue is read from the task's file first, so the summary also works for a task
    // whose queue is not in memory.
    if (task.DownloadListCount() == 0)
        task.LoadDownloadState();
    // Records take two queue lines: the address and its fields.
    for (int line = 0; line < task.DownloadListCount(); line += 2) {
        const std::unique_ptr<TKSQItem> item = task.LoadItem(line);
        if (!item || item->State != TItemState::Error)
            continue;
        const std::string reason = FailureReason(item->ResultText);
        // try_emplace adds a reason only once, recording the index its group will get at the back
        // of groups.
        const auto [found, added] = indexOfReason.try_emplace(reason, groups.size());
        if (added)
            groups.push_back({ reason, 0, {} });
        TFailureGroup& group = groups[found->second];
        ++group.count;
        if (group.addresses.size() < kAddressesPerReason)
            group.addresses.push_back(item->URL);
    }
    std::stable_sort(
        groups.begin(), groups.end(), [](const TFailureGroup& a, const TFailureGroup& b) { return a.count > b.count; });
    return groups;
}

std::vector<std::string> FailureSummaryLines(TKSTask& task)
{
    std::vector<std::string> lines;
    for (const TFailureGroup& group : GroupFailures(task))
        lines.push_back(GroupLine(group));
    return lines;
}

} // namespace ks::cli
