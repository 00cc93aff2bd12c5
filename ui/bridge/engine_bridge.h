// ui/bridge/engine_bridge.h — the engine's observer turned into Qt signals on
// the GUI thread. The engine calls the observer from any of its threads;
// the bridge queues each event onto the GUI thread's event loop, and
// collects the frequent ones so that no view repaints per queue item:
// changed queue items and statistics requests are flushed together a few
// times a second.
//
//   TEngineBridge bridge;                       // on the GUI thread
//   SetEngineObserver(&bridge);
//   connect(&bridge, &TEngineBridge::queueItemsChanged, model, &Model::refreshRows);
//   ...
//   SetEngineObserver(nullptr);                 // before the bridge goes
//
// The pass events come on the GUI thread itself and are emitted at once;
// a progress dialog cancels the pass with CancelPass().
#pragma once

#include "engine/core/engine_observer.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>

namespace ks {

class TEngineBridge : public QObject, public TEngineObserver {
    Q_OBJECT

public:
    // How often collected queue items, statistics requests and the latest
    // status text are flushed: a crawl reports several texts per page, and a
    // window repainted for each would spend on that what the crawl needs.
    static constexpr int kFlushIntervalMs = 200;

    explicit TEngineBridge(QObject* parent = nullptr);
    ~TEngineBridge() override;

    // Emits what was collected now (tests, and a view that must be current).
    void Flush();
    // The running pass stops at its next step.
    void CancelPass() { m_passCancelled = true; }

    // TEngineObserver (any thread)
    void ProjectChanged() override;
    void QueueItemChanged(int index) override;
    void StatusText(const StatusMessage& message) override;
    void ShowStatusText(const StatusMessage& message) override;
    void RefreshStats() override;
    void RunStarted(const TRunStarted& run) override;
    void RunStopping() override;
    void RunFinished(const TRunFinished& run) override;
    void PassBegin(const std::string& caption) override;
    void PassMaximum(int maximum) override;
    void PassPosition(int position, const std::string& text) override;
    bool PassCancelled() override { return m_passCancelled; }
    void PassEnd() override;
    void Log(const TLogEntry& entry) override;

signals:
    void projectChanged();
    // Address-line indexes of the active project's queue, ascending, each once.
    void queueItemsChanged(const QList<int>& indexes);
    void statusText(const QString& text, int position, int maximum);
    void statsChanged();
    void runStarted(const QString& projectFile, bool fresh);
    void runStopping();
    void runFinished(const QString& projectFile, ks::TRunOutcome outcome, const QString& reason, bool showSummary);
    void passBegan(const QString& caption);
    void passMaximumChanged(int maximum);
    void passPositionChanged(int position, const QString& text);
    void passEnded();
    void logged(ks::TLogLevel level, const QString& text, const QString& where);

private:
    // Runs fn on the GUI thread: at once there, else queued.
    template <class Fn> void OnGuiThread(Fn&& fn);

    QTimer m_flushTimer;
    std::mutex m_mutex; // guards the three below
    QSet<int> m_dirtyItems;
    bool m_statsRequested = false;
    std::optional<StatusMessage> m_status; // the latest not yet shown
    std::atomic<bool> m_passCancelled { false };
};

} // namespace ks
