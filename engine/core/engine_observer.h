// engine/core/engine_observer.h — the one door out of the engine: whoever shows
// the engine (the main window, kestrow-cli's progress line, a test)
// implements TEngineObserver and installs it with SetEngineObserver.
//
// The engine calls these from any of its threads, never while holding a
// project's lock. Implementations hand the news to their own thread (the
// GUI queues it onto its event loop, as the posted WM_ messages did) and
// return quickly.
//
//   class Progress : public ks::TEngineObserver {
//       void RefreshStats() override { ... }
//   };
//   Progress progress;
//   ks::SetEngineObserver(&progress);
#pragma once

#include <string>

namespace ks {

// A text for the status bar with two numbers (a position and a maximum,
// both 0 when there is no progress to show).
struct StatusMessage {
    std::string text;
    int position = 0;
    int maximum = 0;
};

class TEngineObserver {
public:
    virtual ~TEngineObserver() = default;

    // WM_PROJECT_CHANGED: the active or selected project was replaced or
    // changed its status.
    virtual void ProjectChanged() { }
    // WM_QUEUE_ITEM_CHANGED: the item whose address line is at this index of
    // the active project's queue changed.
    virtual void QueueItemChanged(int /*index*/) { }
    // WM_STATUS_TEXT (PostStatusText): queued for the status bar.
    virtual void StatusText(const StatusMessage& /*message*/) { }
    // ShowStatusText: shown at once (long loads report their progress).
    virtual void ShowStatusText(const StatusMessage& /*message*/) { }
    // WM_REFRESH_STATS: the running project's counters moved.
    virtual void RefreshStats() { }
};

// The installed observer; a silent one when none is installed. Never null.
TEngineObserver& EngineObserver();
// Installs observer (null restores the silent one). Install before the engine
// starts and remove after it stopped; the call itself is not synchronised
// with notifications in flight.
void SetEngineObserver(TEngineObserver* observer);

// Shortcuts used throughout the engine.
void PostProjectChanged();
void PostQueueItemChanged(int index);
void PostStatusText(const std::string& text, int position = 0, int maximum = 0);
void ShowStatusText(const std::string& text, int position = 0, int maximum = 0);
void PostRefreshStats();

} // namespace ks
