// render/client/renderer_slot.h — TRendererSlot: one kestrow-render process
// of a TRendererPool and the thread that feeds it pages, reads its answers,
// watches its time and health, and recycles it (renderer_pool.h says when).
// The process belongs to the slot's thread, which uses Qt's blocking process
// calls: no event loop is needed.
#pragma once

#include "render/client/renderer_pool.h"
#include "render/protocol/render_protocol.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

class QProcess;

namespace ks::render {

class TRendererSlot : public QThread {
public:
    explicit TRendererSlot(TRendererPool& pool);
    ~TRendererSlot() override; // waits for the thread; the pool is stopping

    // The running process's id; 0 when none.
    qint64 ProcessId() const { return m_processId.load(); }

protected:
    void run() override;

private:
    struct TInFlight {
        std::shared_ptr<TRendererPool::TJob> job;
        std::chrono::steady_clock::time_point deadline;
    };
    bool EnsureProcess(const std::shared_ptr<TRendererPool::TJob>& first);
    void Send(std::shared_ptr<TRendererPool::TJob> job);
    void ReadAnswers();
    void CheckHealth();
    // Ends the process; pages it held go back to the pool (once) or fail with reason.
    void DropProcess(const QString& reason, qint64 culprit);
    void EndProcessGently();
    bool HasRoom() const;

    TRendererPool& m_pool;
    std::unique_ptr<QProcess> m_process; // the slot thread's own
    std::atomic<qint64> m_processId { 0 };
    TFrameReader m_reader;
    std::map<qint64, TInFlight> m_inFlight;
    int m_pagesServed = 0; // by the current process
};

} // namespace ks::render
