// cli/progress_reporter.h — what kestrow-cli shows while a project runs:
// on a terminal one line of stderr rewritten in place, otherwise a plain line
// now and then; nothing with --quiet.
//
//   pages 12/40  media 30/55  errors 1  2 MB  340.2 KB/s  0:01:05
//
// It is the engine's observer (refresh requests arrive from the scheduler
// thread and are handled on the main thread) and the post-run passes'
// progress display.
#pragma once

#include "engine/core/engine_observer.h"
#include "engine/run/post_run_passes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ks {
class TKSTask;
}

namespace ks::cli {

class TProgressReporter : public TEngineObserver, public TPassProgress {
public:
    TProgressReporter(bool quiet, bool terminal);

    // A run of task has started now (the rate and elapsed time count from
    // here); the counters are shown until EndRun.
    void BeginRun(const TKSTask& task);
    void EndRun();
    // Shows the counters of the active project now.
    void Refresh();
    // Ends the progress line, so that what follows starts a line of its own.
    void FinishLine();
    // A line of its own (a project starts or stops), unless quiet.
    void Note(const std::string& text);

    // TEngineObserver (any thread)
    void RefreshStats() override;

    // TPassProgress (main thread)
    void Begin(const std::string& caption) override;
    void SetMaximum(int maximum) override;
    void Step(int position, const std::string& text) override;
    void End() override;

    static std::string CountersLine(const TKSTask& task, double seconds, std::int64_t bytesThisRun);

private:
    void Show(const std::string& line);

    const bool m_quiet;
    const bool m_terminal;
    bool m_lineOpen = false;
    bool m_running = false;
    std::chrono::steady_clock::time_point m_runStart;
    std::chrono::steady_clock::time_point m_lastPlainLine;
    std::int64_t m_bytesAtStart = 0;
    std::atomic<bool> m_refreshQueued { false };
    // Refreshes posted to the main thread check it: the reporter may be gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::string m_passCaption;
    int m_passMaximum = 0;
};

} // namespace ks::cli
