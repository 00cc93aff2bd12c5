#include "engine/core/main_thread_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <mutex>
#include <utility>

namespace ks {

namespace {

std::mutex g_lock;
std::deque<std::function<void()>> g_jobs; // guarded by g_lock
QObject* g_receiver = nullptr; // guarded by g_lock; owned by the application object

// The oldest queued job, or an empty one when none is left.
std::function<void()> TakeJob()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_jobs.empty())
        return {};
    std::function<void()> job = std::move(g_jobs.front());
    g_jobs.pop_front();
    return job;
}

// A child of the application object, so it lives in the main thread and goes
// with the application. A wake-up event carries nothing: the main thread
// reads and frees only what came through the queue's lock. Each job runs
// outside the lock, since it may queue more or wait for another thread.
class TMainThreadReceiver : public QObject {
public:
    explicit TMainThreadReceiver(QObject* application)
        : QObject(application)
    {
    }
    ~TMainThreadReceiver() override
    {
        std::deque<std::function<void()>> dropped;
        std::lock_guard<std::mutex> lock(g_lock);
        g_receiver = nullptr;
        dropped.swap(g_jobs);
        // dropped is destroyed after the lock is released (declared first)
    }

protected:
    void customEvent(QEvent* /*wake*/) override
    {
        while (std::function<void()> job = TakeJob())
            job();
    }
};

// Runs in the constructor of every application object, on the main thread.
void CreateReceiver()
{
    auto* receiver = new TMainThreadReceiver(QCoreApplication::instance());
    std::lock_guard<std::mutex> lock(g_lock);
    g_receiver = receiver;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CreateReceiver)

void QueueForMainThread(std::function<void()> job)
{
    std::unique_lock<std::mutex> lock(g_lock);
    if (g_receiver == nullptr) {
        lock.unlock();
        job();
        return;
    }
    g_jobs.push_back(std::move(job));
    // Posted under the lock, so the receiver cannot be destroyed meanwhile;
    // the event, which Qt frees on the main thread, is ordered by it too.
    QCoreApplication::postEvent(g_receiver, new QEvent(QEvent::User));
}

} // namespace ks
