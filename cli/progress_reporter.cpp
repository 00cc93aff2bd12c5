/*
 * Shows a running project's progress and the engine's log on stderr, acting as the engine's
 * observer. The scheduler thread calls RefreshStats, which posts at most one Refresh at a time to
 * the main thread; Refresh updates the task's elapsed time and, during a run, draws a counters
 * line. On a terminal that line is redrawn in place and left open, and Note, Log and FinishLine
 * close it before writing; plain output gets a counters line at most every ten seconds. One mutex
 * serialises all output and guards the last logged error.
 */
#include "cli/progress_reporter.h"

#include "cli/english_texts.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/main_thread.h"
#include "engine/project/project.h"

#include <cstdio>
#include <utility>

namespace ks::cli {

namespace {

// Plain output (a log file, a pipe) gets a line this often at most.
constexpr std::chrono::seconds kPlainLineInterval { 10 };

std::string ElapsedText(double seconds)
{
    const auto total = static_cast<long long>(seconds);
    char buffer[32];
    // 3725 seconds gives "1:02:05"; hours are not wrapped at 24.
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return buffer;
}

std::string RateText(double bytesPerSecond)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f KB/s", bytesPerSecond / 1024.0);
    return buffer;
}

} // namespace

TProgressReporter::TProgressReporter(bool quiet, bool verbose, bool terminal)
    : m_quiet(quiet)
    , m_verbose(verbose)
    , m_terminal(terminal)
    , m_runStart(std::chrono::steady_clock::now())
{
}

std::string TProgressReporter::CountersLine(const TKSTask& task, double seconds, std::int64_t bytesThisRun)
{
    // An item counts as done once it is saved or has failed, so an error advances the done count
    // as well as the error count.
    const int pagesDone = task.PagesSaved + task.PageErrors;
    const int mediaDone = task.ResourcesSaved + task.ResourceErrors;
    std::string line = "pages " + IntToStr(pagesDone) + "/" + IntToStr(task.TotalPages);
    line += "  media " + IntToStr(mediaDone) + "/" + IntToStr(task.TotalResources);
    line += "  errors " + IntToStr(task.PageErrors + task.ResourceErrors);
    line += "  " + SizeText64(task.TotalBytes);
    // The rate uses only this run's bytes, so bytes saved by an earlier run of a resumed project
    // do not inflate it; when no time has passed or no bytes have arrived yet, the rate is 0.0.
    line += "  " + RateText(seconds > 0 && bytesThisRun > 0 ? static_cast<double>(bytesThisRun) / seconds : 0.0);
    line += "  " + ElapsedText(seconds);
    return line;
}

void TProgressReporter::BeginRun(const TKSTask& task)
{
    m_runStart = std::chrono::steady_clock::now();
    // Setting the last plain line to the run's start means plain output gets its first counters
    // line ten seconds into the run.
    m_lastPlainLine = m_runStart;
    m_bytesAtStart = task.TotalBytes;
    m_running = true;
}

void TProgressReporter::SetRunHandlers(
    std::function<void(const TRunStarted&)> started, std::function<void(const TRunFinished&)> finished)
{
    m_onRunStarted = std::move(started);
    m_onRunFinished = std::move(finished);
}

void TProgressReporter::RunStarted(const TRunStarted& run)
{
    // The start point is taken from the active task; with no app or no active task, the run
    // handler is still called.
    const std::shared_ptr<TKSTask> task = HasApp() ? App().ActiveTask() : nullptr;
    if (task)
        BeginRun(*task);
    if (m_onRunStarted)
        m_onRunStarted(run);
}

void TProgressReporter::RunFinished(const TRunFinished& run)
{
    if (m_onRunFinished)
        m_onRunFinished(run);
}

void TProgressReporter::EndRun()
{
    m_running = false;
    FinishLine();
}

void TProgressReporter::Refresh()
{
    // The flag is cleared first, so a RefreshStats that arrives while this refresh runs queues
    // another one.
    m_refreshQueued = false;
    const std::shared_ptr<TKSTask> task = HasApp() ? App().ActiveTask() : nullptr;
    if (!task)
        return;
    // The running time is kept by whoever shows the statistics, as the
    // desktop program's statistics display keeps it.
    if (task->IsRunning())
        task->ElapsedTime = TDateTime { Now().days - task->RunStart.days };
    if (m_quiet || !m_running)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!m_terminal && now - m_lastPlainLine < kPlainLineInterval)
        return;
    m_lastPlainLine = now;
    const double seconds = std::chrono::duration<double>(now - m_runStart).count();
    Show(CountersLine(*task, seconds, task->TotalBytes - m_bytesAtStart));
}

void TProgressReporter::Show(const std::string& line)
{
    std::lock_guard lock(m_outputMutex);
    if (m_terminal) {
        // The carriage return goes back to the line's start and ESC [K erases whatever a longer
        // previous line left; m_lineOpen records that the line still lacks its newline.
        std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
        m_lineOpen = true;
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fflush(stderr);
}

void TProgressReporter::FinishLine()
{
    std::lock_guard lock(m_outputMutex);
    FinishLineLocked();
}

void TProgressReporter::FinishLineLocked()
{
    if (m_lineOpen) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        m_lineOpen = false;
    }
}

void TProgressReporter::Note(const std::string& text)
{
    if (m_quiet)
        return;
    std::lock_guard lock(m_outputMutex);
    FinishLineLocked();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void TProgressReporter::RefreshStats()
{
    // From the scheduler thread, about once a second: one refresh waiting
    // on the main thread is enough.
    if (m_refreshQueued.exchange(true))
        return;
    // The weak pointer makes a task that runs after the reporter is destroyed do nothing instead
    // of touching the reporter.
    PostToMainThread([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock())
            Refresh();
    });
}

void TProgressReporter::PassBegin(const std::string& caption)
{
    m_passCaption = PassCaptionWords(caption); // the engine words it for the desktop program
    m_passMaximum = 0;
}

void TProgressReporter::PassMaximum(int maximum)
{
    m_passMaximum = maximum;
    // Plain output never shows positions, so it gets a single line with the caption and its total
    // instead, such as "Page information: site (40)".
    if (!m_quiet && !m_terminal && maximum > 0)
        Note(m_passCaption + " (" + IntToStr(maximum) + ")");
}

void TProgressReporter::PassPosition(int position, const std::string&)
{
    if (m_quiet || !m_terminal)
        return;
    Show(m_passCaption + "  " + IntToStr(position) + "/" + IntToStr(m_passMaximum));
}

void TProgressReporter::PassEnd()
{
    FinishLine();
}

std::string TProgressReporter::LogLine(const TLogEntry& entry)
{
    std::string level = LogLevelName(entry.level);
    // Lower-cases the first letter by ASCII arithmetic, so a level name "Warning" would give
    // "kestrow-cli: warning: text (where)".
    level[0] = static_cast<char>(level[0] - 'A' + 'a');
    std::string line = "kestrow-cli: " + level + ": " + entry.text;
    if (!entry.where.empty())
        line += " (" + entry.where + ")";
    return line;
}

void TProgressReporter::Log(const TLogEntry& entry)
{
    // Warnings and errors are outcomes, said even with --quiet; the rest of
    // the log only when asked for.
    if (!m_verbose && entry.level != TLogLevel::Warning && entry.level != TLogLevel::Error)
        return;
    const std::string line = LogLine(entry);
    std::lock_guard lock(m_outputMutex);
    // The last error is kept so that PrintedError can tell callers the message was already shown;
    // it is recorded even with --quiet.
    if (entry.level == TLogLevel::Error)
        m_lastError = entry.text;
    FinishLineLocked();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool TProgressReporter::PrintedError(const std::string& text)
{
    std::lock_guard lock(m_outputMutex);
    return !text.empty() && text == m_lastError;
}

} // namespace ks::cli
