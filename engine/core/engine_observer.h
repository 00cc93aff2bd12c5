// engine/core/engine_observer.h — the one door out of the engine: whoever shows
// the engine (the main window, kestrow-cli's progress line, a test)
// implements TEngineObserver and installs it with SetEngineObserver. The
// events say what happened in the engine's words, never what a window
// should draw: the front end decides what a new run clears or a finished
// one shows.
//
// Thread contract: the engine calls these from any of its threads (the
// pass events and PassCancelled from the main thread only), never while it
// holds a project's queue lock, so an implementation may read the project
// (QueueRowOf in engine/queue/queue_row.h takes that lock). Implementations
// hand the news to their own thread (the GUI queues it onto its event loop)
// and return quickly; they must not throw.
//
// Errors at this boundary: inside the engine a failure is an exception
// (TFileError, TSettingsError, THttpError, ...); where the engine catches
// one to carry on (a page it skips, a setting it cannot store, a step of a
// worker) it says so through Log with what failed and the address or file.
// Nothing crosses to a front end as an exception except from the command
// it called (a start that cannot prepare the project, a stop that cannot
// save it: also told by RunFinished), and no caught failure is dropped
// without a Log.
//
//   class Progress : public ks::TEngineObserver {
//       void RefreshStats() override { ... }
//       void Log(const ks::TLogEntry& entry) override { ... }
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

// A run of a project begins (StartActiveProject), its queue prepared.
struct TRunStarted {
    std::string projectFile;
    // True for a new run, which starts from an empty queue and zero counts
    // (whatever showed the last run's rate or progress starts afresh);
    // false when the run resumes, updates or recovers the existing queue.
    bool fresh = false;
};

enum class TRunOutcome {
    Completed, // every queued item was handled
    StoppedByUser, // stopped before the end (Pause, a signal, a restart)
    Failed, // could not start, failed (a full disk), or the stop itself failed: see reason
};

// A run ended (StopActiveProject, or a start that failed).
struct TRunFinished {
    std::string projectFile; // empty when the stop found no active project
    TRunOutcome outcome = TRunOutcome::StoppedByUser;
    std::string reason; // what failed (Failed only)
    // The run ended on its own and ShowSummaryOnCompletion is on: the
    // front end shows the project's summary.
    bool showSummary = false;
    // Failed only: whether the project (and its queue) was saved at the end
    // (a run stopped by a full disk is; a stop or start that failed is not).
    bool saved = true;
};

enum class TLogLevel { Debug, Info, Warning, Error };

// "Debug", "Info", "Warning", "Error".
const char* LogLevelName(TLogLevel level);

// One line of the engine's log: what happened and where (an address or a
// file; empty when the failure has no place).
struct TLogEntry {
    TLogLevel level = TLogLevel::Info;
    std::string text;
    std::string where;
};

class TEngineObserver {
public:
    virtual ~TEngineObserver() = default;

    // --- the projects and their queues ---
    // The active or selected project was replaced or changed its status;
    // the run commands' states may have changed with it.
    virtual void ProjectChanged() { }
    // The item whose address line is at this index of the active project's
    // queue changed. Sent once per change and often (many a second in a
    // run): a GUI collects the indexes in a set and flushes them a few times
    // a second; reading the row (QueueRowOf) at flush time gives the latest
    // state, so dropping repeats of an index loses nothing.
    virtual void QueueItemChanged(int /*index*/) { }
    // Status-bar text, queued (PostStatusText).
    virtual void StatusText(const StatusMessage& /*message*/) { }
    // Status-bar text to show at once (long loads report their progress).
    virtual void ShowStatusText(const StatusMessage& /*message*/) { }
    // The running project's counters moved (about once a second).
    virtual void RefreshStats() { }

    // --- runs ---
    // The project is prepared and marked downloading; its threads go next
    // (main thread).
    virtual void RunStarted(const TRunStarted& /*run*/) { }
    // A stop is in progress: the passes after it let events run, and
    // commands that re-enter the engine must wait until RunFinished.
    virtual void RunStopping() { }
    // Ends every RunStopping (main thread). A start that failed gives
    // RunFinished (Failed) without RunStarted before it.
    virtual void RunFinished(const TRunFinished& /*run*/) { }

    // --- the passes over the stored pages after a run (main thread) ---
    // A pass begins, caption such as "放弃方案: site".
    virtual void PassBegin(const std::string& /*caption*/) { }
    // Its number of steps, known once the queue was read.
    virtual void PassMaximum(int /*maximum*/) { }
    // Step position (1-based) with a text such as "放弃: /sites/site/host/a.htm".
    virtual void PassPosition(int /*position*/, const std::string& /*text*/) { }
    // Asked between steps: true ends the pass early.
    virtual bool PassCancelled() { return false; }
    virtual void PassEnd() { }

    // --- the log ---
    virtual void Log(const TLogEntry& /*entry*/) { }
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
void PostLog(TLogLevel level, const std::string& text, const std::string& where = {});

} // namespace ks
