/*
 * Turns engine observer calls into Qt signals emitted on the GUI thread. Frequent reports (queue
 * items, statistics requests, status texts) are only stored under the mutex, from any thread, and
 * the 200 ms flush timer emits them in one batch. Run events and log entries are copied into Qt
 * values and sent through OnGuiThread at once. The pass methods emit directly.
 */
#include "ui/bridge/engine_bridge.h"

#include "engine/core/main_thread.h"
#include "ui/common/ui_texts.h"

#include <QThread>

#include <algorithm>

namespace ks {

TEngineBridge::TEngineBridge(QObject* parent)
    : QObject(parent)
{
    m_flushTimer.setInterval(kFlushIntervalMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &TEngineBridge::Flush);
    m_flushTimer.start();
}

TEngineBridge::~TEngineBridge() = default;

template <class Fn> void TEngineBridge::OnGuiThread(Fn&& fn)
{
    // Called on the bridge's own thread, the function runs inline; from another thread a queued
    // invokeMethod posts it to the bridge's event loop, so captured values must be copies, as the
    // callers make them.
    if (QThread::currentThread() == thread())
        fn();
    else
        QMetaObject::invokeMethod(this, std::forward<Fn>(fn), Qt::QueuedConnection);
}

void TEngineBridge::Flush()
{
    QList<int> items;
    bool stats = false;
    std::optional<StatusMessage> status;
    {
        // The lock is held only to take the collected values and reset them, so engine threads
        // never wait on the signals' slots.
        std::lock_guard lock(m_mutex);
        items = QList<int>(m_dirtyItems.begin(), m_dirtyItems.end());
        m_dirtyItems.clear();
        stats = std::exchange(m_statsRequested, false);
        status = std::exchange(m_status, std::nullopt);
    }
    if (status)
        emit statusText(EngineText(status->text), status->position, status->maximum);
    if (!items.isEmpty()) {
        // QSet has no order; sorting makes the emitted indexes ascending, as the signal promises,
        // so {7, 2, 5} goes out as 2, 5, 7.
        std::sort(items.begin(), items.end());
        emit queueItemsChanged(items);
    }
    if (stats)
        emit statsChanged();
}

void TEngineBridge::ProjectChanged()
{
    OnGuiThread([this] { emit projectChanged(); });
}

void TEngineBridge::QueueItemChanged(int index)
{
    std::lock_guard lock(m_mutex);
    // The set keeps each index once, however often it changes between flushes.
    m_dirtyItems.insert(index);
}

void TEngineBridge::StatusText(const StatusMessage& message)
{
    std::lock_guard lock(m_mutex);
    // Each text replaces the one before, so at most one text reaches the window per flush.
    m_status = message;
}

void TEngineBridge::ShowStatusText(const StatusMessage& message)
{
    {
        // An older text still waiting for the flush must not cover this one.
        std::lock_guard lock(m_mutex);
        m_status.reset();
    }
    const QString text = EngineText(message.text);
    const int position = message.position;
    const int maximum = message.maximum;
    OnGuiThread([this, text, position, maximum] { emit statusText(text, position, maximum); });
}

void TEngineBridge::RefreshStats()
{
    std::lock_guard lock(m_mutex);
    m_statsRequested = true;
}

void TEngineBridge::RunStarted(const TRunStarted& run)
{
    m_passCancelled = false;
    // Values are copied out of the engine's structure before queueing, since the lambda may run
    // after this call returns.
    const QString file = QString::fromStdString(run.projectFile);
    const bool fresh = run.fresh;
    OnGuiThread([this, file, fresh] { emit runStarted(file, fresh); });
}

void TEngineBridge::RunStopping()
{
    OnGuiThread([this] { emit runStopping(); });
}

void TEngineBridge::RunFinished(const TRunFinished& run)
{
    const QString file = QString::fromStdString(run.projectFile);
    const QString reason = QString::fromStdString(run.reason);
    const TRunOutcome outcome = run.outcome;
    const bool showSummary = run.showSummary;
    OnGuiThread([this, file, outcome, reason, showSummary] {
        Flush(); // the views show the run's last items before its end
        emit runFinished(file, outcome, reason, showSummary);
    });
}

void TEngineBridge::PassBegin(const std::string& caption)
{
    m_passCancelled = false;
    emit passBegan(QString::fromStdString(caption));
    // The progress dialog paints before the pass reads the queue and keeps
    // the main thread busy.
    WaitPumpingFor(20);
}

void TEngineBridge::PassMaximum(int maximum)
{
    emit passMaximumChanged(maximum);
}

void TEngineBridge::PassPosition(int position, const std::string& text)
{
    emit passPositionChanged(position, EngineText(text));
}

void TEngineBridge::PassEnd()
{
    emit passEnded();
}

void TEngineBridge::Log(const TLogEntry& entry)
{
    const TLogLevel level = entry.level;
    const QString text = QString::fromStdString(entry.text);
    const QString where = QString::fromStdString(entry.where);
    OnGuiThread([this, level, text, where] { emit logged(level, text, where); });
}

} // namespace ks
