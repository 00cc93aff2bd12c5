/*
 * Keeps one line of waiting jobs under one mutex and condition variable. Render pushes a job and
 * blocks until a slot thread marks it done; slots pull jobs with TakeJob, hand them back with
 * Requeue and complete them with Finish. Every change notifies all waiters, so callers and slots
 * both wake. The destructor sets m_stopping and marks the waiting jobs done before it destroys the
 * slots.
 */
#include "render/client/renderer_pool.h"

#include "render/client/renderer_slot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace ks::render {

namespace {

// How often a waiting caller looks whether it was cancelled.
constexpr auto kCancelLook = std::chrono::milliseconds(100);

bool IsProgram(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

} // namespace

QString FindRendererProgram()
{
    const QString named = qEnvironmentVariable("KESTROW_RENDER_PROGRAM");
    // A set variable decides alone: a named file that cannot run gives an empty result, with no
    // search beside the program.
    if (!named.isEmpty())
        return IsProgram(named) ? named : QString();
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
        { here + QStringLiteral("/kestrow-render"), here + QStringLiteral("/../render/kestrow-render") })
        if (IsProgram(candidate))
            return QDir::cleanPath(candidate);
    return {};
}

TRendererPool::TRendererPool(TRendererOptions options)
    : m_options(std::move(options))
{
    // A renderers value of zero or below still makes one slot.
    for (int i = 0; i < std::max(m_options.renderers, 1); ++i) {
        m_slots.push_back(std::make_unique<TRendererSlot>(*this));
        m_slots.back()->start();
    }
}

TRendererPool::~TRendererPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const std::shared_ptr<TJob>& job : m_waiting)
            job->done = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
    // Done after the lock is released, since the slot threads still call Stopping and Finish,
    // which take the mutex.
    m_slots.clear(); // each waits for its thread, which ends its process
}

TRenderedPage TRendererPool::Render(const TRenderRequest& request, const std::function<bool()>& cancelled)
{
    auto job = std::make_shared<TJob>();
    job->request = request;
    std::unique_lock lock(m_mutex);
    if (m_stopping)
        return NotRendered("the renderers are shutting down");
    job->id = m_nextId++;
    m_waiting.push_back(job);
    m_changed.notify_all();
    // Each wait is capped at kCancelLook, so the cancel callback, called with the mutex held, is
    // checked even when nothing notifies.
    while (!job->done) {
        if (cancelled && cancelled()) {
            job->abandoned = true;
            std::erase(m_waiting, job);
            return NotRendered("stopped");
        }
        m_changed.wait_for(lock, kCancelLook);
    }
    // A job the destructor marked done has neither a page nor a reason, so it gets this one; a
    // result a slot wrote is kept.
    if (m_stopping && !job->result.rendered && job->result.failure.empty())
        job->result.failure = "the renderers are shutting down";
    return std::move(job->result);
}

std::shared_ptr<TRendererPool::TJob> TRendererPool::TakeJob(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // With timeoutMs 0 the predicate is checked once and the call returns at once.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_stopping || !m_waiting.empty(); });
    if (m_stopping || m_waiting.empty())
        return nullptr;
    std::shared_ptr<TJob> job = std::move(m_waiting.front());
    m_waiting.pop_front();
    return job;
}

void TRendererPool::Requeue(std::shared_ptr<TJob> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (job->abandoned || m_stopping)
            return;
        job->retried = true;
        // At the front, the page goes ahead of newer ones. Setting retried means that losing its
        // renderer a second time fails it instead of requeueing it.
        m_waiting.push_front(std::move(job));
    }
    m_changed.notify_all();
}

void TRendererPool::Finish(const std::shared_ptr<TJob>& job, TRenderedPage result)
{
    {
        std::lock_guard lock(m_mutex);
        job->result = std::move(result);
        job->done = true;
    }
    m_changed.notify_all();
}

bool TRendererPool::Stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

std::vector<qint64> TRendererPool::ProcessIds() const
{
    std::vector<qint64> ids;
    for (const std::unique_ptr<TRendererSlot>& slot : m_slots)
        if (const qint64 id = slot->ProcessId(); id != 0)
            ids.push_back(id);
    return ids;
}

} // namespace ks::render
