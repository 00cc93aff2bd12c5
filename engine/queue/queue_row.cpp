/*
 * Copies queue items into plain TQueueRow values for front ends, holding the queue lock only while
 * copying. RowAt parses an address line and the record line after it into a temporary item, then
 * moves that item's fields into the row. QueueRowOf returns one row, and QueueRowsOf returns a run
 * of rows under a single hold of the lock.
 */
#include "engine/queue/queue_row.h"

#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

namespace ks {

namespace {

// The row of the address line index of list (lock held).
TQueueRow RowAt(const std::vector<std::string>& list, std::size_t line, char separator)
{
    TKSQItem item;
    item.URL = list[line];
    // For an address line with no record after it, an empty view is parsed instead of reading past
    // the list.
    ParseItemRecord(line + 1 < list.size() ? std::string_view(list[line + 1]) : std::string_view(), separator, item);
    return TQueueRow { static_cast<int>(line), std::move(item.URL), item.State, ItemStateText(item.State),
        std::move(item.ResultText), std::move(item.FileType), std::move(item.ContentType), item.Level, item.Size,
        std::move(item.Title), std::move(item.Referer), std::move(item.LastModified), item.FetchMode };
}

} // namespace

std::optional<TQueueRow> QueueRowOf(const TKSTask& task, int index)
{
    TKSTask::TQueueLock lock(task);
    const std::vector<std::string>& list = task.DownloadList();
    // index is bounded only by the list size: with 6 lines, index 6 gives nullopt and index 4
    // gives a row.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return std::nullopt;
    return RowAt(list, static_cast<std::size_t>(index), task.Separator());
}

std::vector<TQueueRow> QueueRowsOf(const TKSTask& task, int index, int count)
{
    std::vector<TQueueRow> rows;
    // A negative start or a count of zero or less returns an empty vector without taking the lock.
    if (index < 0 || count <= 0)
        return rows;
    TKSTask::TQueueLock lock(task);
    const std::vector<std::string>& list = task.DownloadList();
    const char separator = task.Separator();
    rows.reserve(static_cast<std::size_t>(count));
    const auto wanted = static_cast<std::size_t>(count);
    for (auto line = static_cast<std::size_t>(index); line + 1 < list.size() && rows.size() < wanted; line += 2)
        rows.push_back(RowAt(list, line, separator));
    return rows;
}

} // namespace ks
