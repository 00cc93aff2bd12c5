// engine/queue/queue_marks.h — the user's marks on a project's queue: which
// items the next run fetches (TFetchMode::Normal), fetches again only when
// changed (Conditional), or leaves alone (Unmarked).
//
//   MarkFor(TMarkCommand::DownloadAllErrors, TItemState::Error, TFetchMode::Normal) == TFetchMode::Normal
//   MarkFor(TMarkCommand::UnmarkSelected, TItemState::Saved, ...) == nullopt   // only queued items
//   MarkFor(TMarkCommand::UpdateAll, TItemState::Saved, ...) == Conditional    // as an update run
//   MarkFor(any command, TItemState::Fetching, ...) == nullopt                // never an item in flight
//   MarkFor(any command, TItemState::Mapping, ...) == nullopt                 // (headers-only fetch)
//
//   MarkQueueItems(task, TMarkCommand::DownloadSelected, { 0, 4 });  // address lines
//   ToggleQueueItemMark(task, 2);     // a queued item: unmarked <-> fetch
//
// An item given a mark goes back to the queued state (the project's
// counters follow), loses its last result and is written back. A queued
// item keeps its incomplete-transfer note: its next transfer resumes and
// the bytes it holds are not counted twice.
//
// Threads: the main thread, while the engine may run. Every change is
// made under the project's queue lock, and an item in flight (fetched,
// updated or mapped: IsInFlightState) is never touched, so the dispatcher and the workers always find the
// records they left. The batches are dropped afterwards, so no batch hands
// out a copy made before the mark.
#pragma once

#include "engine/queue/item_state.h"

#include <optional>
#include <vector>

namespace ks {

class TKSTask;

enum class TMarkCommand {
    DownloadSelected, // the chosen items: fetch
    DownloadAll, // every item: fetch
    DownloadAllErrors, // every failed item: fetch
    DownloadAllUnmarked, // every unmarked item: fetch
    UpdateSelected, // the chosen finished items: fetch when changed
    UpdateAll, // every finished item: fetch when changed
    UnmarkSelected, // the chosen queued items: leave alone
    UnmarkAll, // every queued item: leave alone
};

// Whether the command acts on the chosen items only.
bool IsSelectionCommand(TMarkCommand command);

// The mark the command gives an item in state with mark mode; nothing when
// the command leaves the item as it is.
std::optional<TFetchMode> MarkFor(TMarkCommand command, TItemState state, TFetchMode mode);

// Applies the command to the queue: to the items of the address lines
// chosen (selection commands), or to every item. The number of items changed.
int MarkQueueItems(TKSTask& task, TMarkCommand command, const std::vector<int>& chosen = {});

// The whole command as the user gives it: the marks, then the project
// saved and every view told that it changed. Throws TFileError when the
// project cannot be saved (the marks stay in the queue).
int RunMarkCommand(TKSTask& task, TMarkCommand command, const std::vector<int>& chosen = {});

// A queued item's mark flips between unmarked and fetch; any other item is
// left as it is. The project is not saved. True when the item changed.
bool ToggleQueueItemMark(TKSTask& task, int addressLine);

} // namespace ks
