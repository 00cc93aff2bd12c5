#include "engine/queue/queue_row.h"

#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

namespace ks {

std::optional<TQueueRow> QueueRowOf(const TKSTask& task, int index)
{
    TKSQItem item;
    {
        TKSTask::TQueueLock lock(task);
        const std::vector<std::string>& list = task.DownloadList();
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return std::nullopt;
        const auto line = static_cast<std::size_t>(index);
        item.URL = list[line];
        ParseItemRecord(
            line + 1 < list.size() ? std::string_view(list[line + 1]) : std::string_view(), task.Separator(), item);
    }
    return TQueueRow { index, item.URL, item.State, ItemStateText(item.State), item.ResultText, item.FileType,
        item.ContentType, item.Level, item.Size, item.Title, item.Referer, item.LastModified };
}

} // namespace ks
