// engine/queue/queue_row.h — TQueueRow, one row of a project's queue as a front
// end shows it: a copy taken under the project's queue lock, so a view reads
// plain values and never the locked queue.
//
//   std::optional<TQueueRow> row = QueueRowOf(*task, index);   // index from QueueItemChanged
//   row->address == "http://host/a.htm"; row->stateText == "已保存"; row->size == 5120
//
// index is an address line of the queue (even: 0, 2, 4, ...), as
// QueueItemChanged names it. Nothing (nullopt) beyond the queue in memory;
// the queue file is not read for it. Any thread; not while the observer is
// being called with the lock held (it never is).
#pragma once

#include "engine/queue/item_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ks {

class TKSTask;

struct TQueueRow {
    int index = -1; // the address line in the queue
    std::string address;
    TItemState state = TItemState::Queued;
    std::string stateText; // ItemStateText(state)
    std::string resultText; // the last transfer's outcome, e.g. "HTTP/1.1 200 OK"
    std::string fileType; // "HTML" for a page, else the file type's name
    std::string contentType;
    int level = 0;
    std::int64_t size = 0;
    std::string title;
    std::string referer;
    std::string lastModified;
    TFetchMode fetchMode = TFetchMode::Normal; // the item's mark
};

std::optional<TQueueRow> QueueRowOf(const TKSTask& task, int index);
// The rows of count items from the address line index on (index even),
// copied under one hold of the lock; fewer at the end of the queue. An
// address line without its record (an unpaired last line) is no row.
//
//   QueueRowsOf(task, 0, 64)      // the first 64 items, or all when fewer
std::vector<TQueueRow> QueueRowsOf(const TKSTask& task, int index, int count);

} // namespace ks
