// cli/progress_reporter.h — what kestrow-cli shows while it works: on a
// terminal one line of stderr rewritten in place, otherwise a plain line
// now and then (no progress with --quiet), and the engine's log (warnings
// and errors; every level with --verbose).
//
//   pages 12/40  media 30/55  errors 1  2 MB  340.2 KB/s  0:01:05
//   kestrow-cli: warning: Cannot read the saved page: ... (/sites/site/a.htm)
//
// It is the engine's observer for the whole process: refresh requests
// arrive from the scheduler thread and are handled on the main thread, log
// lines are printed from whichever thread sends them, and the run and pass
// events arrive on the main thread.
#pragma once

#include "engine/core/engine_observer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace ks {
class TKSTask;
}

namespace ks::cli {

class TProgressReporter : public TEngineObserver {
public:
    TProgressReporter(bool quiet, bool verbose, bool terminal);

    // What a command does when a run starts or finishes (main thread, after
    // the reporter's own handling); either may be left empty.
    void SetRunHandlers(
        std::function<void(const TRunStarted&)> started, std::function<void(const TRunFinished&)> finished);

    void EndRun();
    // Shows the counters of the active project now.
    void Refresh();
    // Ends the progress line, so that what follows starts a line of its own.
    void FinishLine();
    // A line of its own (a project starts or stops), unless quiet.
    void Note(const std::string& text);

    // TEngineObserver
    void RefreshStats() override;
    void RunStarted(const TRunStarted& run) override;
    void RunFinished(const TRunFinished& run) override;
    void PassBegin(const std::string& caption) override;
    void PassMaximum(int maximum) override;
    void PassPosition(int position, const std::string& text) override;
    void PassEnd() override;
    void Log(const TLogEntry& entry) override;
    // An error of the log with this text was printed (a run's failure is
    // then not said a second time).
    bool PrintedError(const std::string& text);

    static std::string CountersLine(const TKSTask& task, double seconds, std::int64_t bytesThisRun);
    // "kestrow-cli: warning: text (where)".
    static std::string LogLine(const TLogEntry& entry);

private:
    // The counters of task count from now (rate and elapsed time).
    void BeginRun(const TKSTask& task);
    void Show(const std::string& line);
    void FinishLineLocked();

    const bool m_quiet;
    const bool m_verbose;
    const bool m_terminal;
    std::mutex m_outputMutex; // guards stderr's lines and m_lineOpen: log lines come from any thread
    bool m_lineOpen = false;
    std::string m_lastError; // the text of the last error printed; guarded by m_outputMutex
    bool m_running = false;
    std::chrono::steady_clock::time_point m_runStart;
    std::chrono::steady_clock::time_point m_lastPlainLine;
    std::int64_t m_bytesAtStart = 0;
    std::atomic<bool> m_refreshQueued { false };
    // Refreshes posted to the main thread check it: the reporter may be gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::string m_passCaption;
    int m_passMaximum = 0;
    std::function<void(const TRunStarted&)> m_onRunStarted;
    std::function<void(const TRunFinished&)> m_onRunFinished;
};

} // namespace ks::cli
