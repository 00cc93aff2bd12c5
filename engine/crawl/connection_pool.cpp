#include "engine/crawl/connection_pool.h"

#include "engine/core/main_thread.h"
#include "engine/crawl/connection_worker.h"

namespace ks {

TConnectionPool::~TConnectionPool()
{
    StopAllWorkers();
    WaitPumping([this] { return BusyWorkerCount() == 0; });
    std::vector<std::shared_ptr<TThreadSocket>> workers;
    {
        THold hold(*this);
        workers.swap(m_workers);
    }
    workers.clear(); // each destructor waits for its thread
}

void TConnectionPool::SetPoolSize(int n)
{
    n = std::max(n, 0);
    std::vector<std::shared_ptr<TThreadSocket>> removed;
    {
        THold hold(*this);
        while (static_cast<int>(m_workers.size()) < n) {
            auto worker = std::make_shared<TThreadSocket>();
            worker->Start();
            m_workers.push_back(std::move(worker));
        }
        // From the last worker to the first, idle ones go; busy ones stay
        // until a later call finds them idle. The dispatcher holds the pool
        // while it hands out a request, so a worker found idle here is not
        // being given one.
        for (std::size_t i = m_workers.size(); i-- > 0 && static_cast<int>(m_workers.size()) > n;) {
            if (m_workers[i]->IsIdle()) {
                removed.push_back(std::move(m_workers[i]));
                m_workers.erase(m_workers.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Out of the list, nobody can reach them: terminate and free outside the
    // lock, so the dispatcher is not held up by the joins.
    for (auto& worker : removed)
        worker->Terminate();
    removed.clear();
}

void TConnectionPool::StopAllWorkers()
{
    for (const auto& worker : Workers())
        worker->Stop();
}

void TConnectionPool::SuspendAllWorkers()
{
    for (const auto& worker : Workers())
        worker->SetPaused(true);
}

void TConnectionPool::ResumeAllWorkers()
{
    for (const auto& worker : Workers())
        worker->Resume();
}

int TConnectionPool::Count() const
{
    THold hold(*this);
    return static_cast<int>(m_workers.size());
}

int TConnectionPool::BusyWorkerCount() const
{
    THold hold(*this);
    int busy = 0;
    for (const auto& worker : m_workers)
        busy += worker->IsBusy() ? 1 : 0;
    return busy;
}

std::shared_ptr<TThreadSocket> TConnectionPool::FirstIdleWorker() const
{
    THold hold(*this);
    for (const auto& worker : m_workers)
        if (worker->IsIdle())
            return worker;
    return nullptr;
}

std::vector<std::shared_ptr<TThreadSocket>> TConnectionPool::Workers() const
{
    THold hold(*this);
    return m_workers;
}

} // namespace ks
