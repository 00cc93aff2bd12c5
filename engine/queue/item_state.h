// engine/queue/item_state.h — the typed values of a queue item: its state
// (TItemState) and how it is to be fetched (TFetchMode), the text the queue
// shows for a state, and the numbers both are kept as in a ".dwn" record.
//
//   item.State = TItemState::Saved;
//   IsFinishedState(TItemState::Parsed) == true
//   IsInFlightState(TItemState::Mapping) == true
//   ItemStateText(TItemState::Error) == "错误"
//   ItemStateText(StoredItemState(4)) == "未知"   // 4 was never a state
//
// The numbers are the file format: each enumerator keeps the number it has
// always been stored as. A record may hold a number no enumerator names (4,
// or one from a newer version); it is kept as it is, shown as "未知", and
// written back unchanged.
#pragma once

#include "engine/core/stored_number.h"

#include <string>

namespace ks {

// Item states. 4 is not a state; Updating, UpToDate and Parsing have texts
// but nothing in the engine sets them.
enum class TItemState : int {
    Queued = 0,
    Fetching = 1,
    Updating = 2,
    Error = 3,
    Saved = 5,
    UpToDate = 6,
    Mapping = 7,
    Parsing = 8,
    Scanned = 9,
    Parsed = 10,
    Deleted = 11,
};

// Saved up to Deleted: the item needs no further transfer.
inline bool IsFinishedState(TItemState state)
{
    return state >= TItemState::Saved && state <= TItemState::Deleted;
}

// Fetching, Updating and Mapping (a headers-only project's fetch): a worker
// holds the item, and no mark may send it back to the queue meanwhile.
inline bool IsInFlightState(TItemState state)
{
    return state == TItemState::Fetching || state == TItemState::Updating || state == TItemState::Mapping;
}

// Unmarked: never to be fetched; Normal: a normal fetch; Conditional: a
// re-fetch that asks only for a changed answer (update).
enum class TFetchMode : int {
    Unmarked = 0,
    Normal = 1,
    Conditional = 2,
};

// The text the queue shows for a state: "无", "正在下载", ... "未知" for a
// number that names no state.
std::string ItemStateText(TItemState state);

// The numbers of a record's State and FetchMode fields. Only the record
// codec (queue_item.cpp) converts.
constexpr TItemState StoredItemState(int number)
{
    return static_cast<TItemState>(number);
}
constexpr TFetchMode StoredFetchMode(int number)
{
    return static_cast<TFetchMode>(number);
}

} // namespace ks
