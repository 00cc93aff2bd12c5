/*
 * Turns a mark command into fetch modes on a project's queue and writes back each changed item.
 * MarkFor decides the new mode for one item from its state and current mode. MarkQueueItems holds
 * the queue lock while it walks either the chosen address lines or every line pair, reading each
 * record in place. For each item that gets a mark, it has SetMark load, reset and save the item.
 * RunMarkCommand then saves the project and posts a change, while ToggleQueueItemMark flips one
 * queued item and leaves saving to its caller.
 */
#include "engine/queue/queue_marks.h"

#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

namespace ks {

namespace {

// Gives the item at addressLine the mark mode (lock held). False when the
// record would not change.
bool SetMark(TKSTask& task, int addressLine, TFetchMode mode)
{
    std::unique_ptr<TKSQItem> item = task.LoadItem(addressLine);
    if (!item)
        return false;
    const bool wasQueued = item->State == TItemState::Queued;
    // A queued item that already has this mode is skipped when it has no result text or holds an
    // incomplete transfer. A queued item with result text and no incomplete note is still
    // rewritten so that its result is cleared.
    if (wasQueued && item->FetchMode == mode && (item->ResultText.empty() || item->IncompleteBytes))
        return false;
    // Kept aside before the item is reset, so that a queued item gets its incomplete note back
    // below.
    const std::optional<std::int64_t> incomplete = item->IncompleteBytes;
    item->FetchMode = mode;
    item->SetState(TItemState::Queued);
    item->ClearResult();
    if (wasQueued)
        item->IncompleteBytes = incomplete;
    item->SaveItem();
    return true;
}

} // namespace

bool IsSelectionCommand(TMarkCommand command)
{
    return command == TMarkCommand::DownloadSelected || command == TMarkCommand::UpdateSelected
        || command == TMarkCommand::UnmarkSelected;
}

std::optional<TFetchMode> MarkFor(TMarkCommand command, TItemState state, TFetchMode mode)
{
    // Tested before the command, so even the unconditional download commands never mark an item a
    // worker holds.
    if (IsInFlightState(state))
        return std::nullopt;
    switch (command) {
    case TMarkCommand::DownloadSelected:
    case TMarkCommand::DownloadAll:
        return TFetchMode::Normal;
    case TMarkCommand::DownloadAllErrors:
        if (state == TItemState::Error)
            return TFetchMode::Normal;
        break;
    case TMarkCommand::DownloadAllUnmarked:
        if (mode == TFetchMode::Unmarked)
            return TFetchMode::Normal;
        break;
    // Relies on the order of TItemState: every state from Saved upward counts as finished.
    case TMarkCommand::UpdateSelected:
    case TMarkCommand::UpdateAll:
        // As an update run: every finished item, saved media included.
        if (state >= TItemState::Saved)
            return TFetchMode::Conditional;
        break;
    case TMarkCommand::UnmarkSelected:
    case TMarkCommand::UnmarkAll:
        // A stored or failed item keeps what it is: only a waiting item can
        // be told to wait no longer.
        if (state == TItemState::Queued)
            return TFetchMode::Unmarked;
        break;
    }
    return std::nullopt;
}

int MarkQueueItems(TKSTask& task, TMarkCommand command, const std::vector<int>& chosen)
{
    TKSTask::TQueueLock lock(task);
    const std::vector<std::string>& list = task.DownloadList();
    const char separator = task.Separator();
    int changed = 0;
    // The record is read in place: most items of a large queue are left alone.
    auto treat = [&](int line) {
        if (line < 0 || line % 2 != 0 || static_cast<std::size_t>(line) + 1 >= list.size())
            return;
        const std::string_view record = list[static_cast<std::size_t>(line) + 1];
        const std::optional<TFetchMode> mark
            = MarkFor(command, RecordState(record, separator), RecordFetchMode(record, separator));
        if (mark && SetMark(task, line, *mark))
            ++changed;
    };
    if (IsSelectionCommand(command)) {
        for (const int line : chosen)
            treat(line);
    } else {
        for (std::size_t line = 0; line + 1 < list.size(); line += 2)
            treat(static_cast<int>(line));
    }
    // Batches are dropped only when some record changed.
    if (changed > 0)
        task.DropBatches();
    return changed;
}

int RunMarkCommand(TKSTask& task, TMarkCommand command, const std::vector<int>& chosen)
{
    const int changed = MarkQueueItems(task, command, chosen);
    // The project is saved and the change posted even when no item changed.
    task.SaveProject();
    PostProjectChanged();
    return changed;
}

bool ToggleQueueItemMark(TKSTask& task, int addressLine)
{
    TKSTask::TQueueLock lock(task);
    const std::vector<std::string>& list = task.DownloadList();
    if (addressLine < 0 || addressLine % 2 != 0 || static_cast<std::size_t>(addressLine) + 1 >= list.size())
        return false;
    const std::string_view record = list[static_cast<std::size_t>(addressLine) + 1];
    // The state and mode are read from the record text, so an item that won't flip is never
    // loaded.
    if (RecordState(record, task.Separator()) != TItemState::Queued)
        return false;
    const TFetchMode mode
        = RecordFetchMode(record, task.Separator()) == TFetchMode::Unmarked ? TFetchMode::Normal : TFetchMode::Unmarked;
    // Unlike SetMark, this keeps the item's state and result and changes only its mode.
    std::unique_ptr<TKSQItem> item = task.LoadItem(addressLine);
    item->FetchMode = mode;
    item->SaveItem();
    task.DropBatches();
    return true;
}

} // namespace ks
