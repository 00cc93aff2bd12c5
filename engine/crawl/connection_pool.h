// engine/crawl/connection_pool.h — TConnectionPool, the ordered list of connection
// workers (TThreadSocket) the dispatcher hands requests to. The first idle
// worker in the list is the one used.
//
//   TConnectionPool pool;
//   pool.SetPoolSize(options.connections);   // workers created, running, idle
//   ...
//   pool.StopAllWorkers();                   // a run stops
//   WaitPumping([&] { return pool.BusyWorkerCount() == 0; });
//   pool.SetPoolSize(0);                     // the main window closes
//
// Shrinking removes idle workers only, from the end of the list towards its
// front; busy workers are skipped, so the pool may stay larger than asked
// until they finished and SetPoolSize is called again.
//
// Threads: the list may be read from any thread; SetPoolSize, StopAllWorkers
// and the destructor belong to the main thread. A THold keeps the list as it
// is (no worker added or removed) while it lives: the dispatcher holds one
// across a whole dispatch step, so a worker it picked cannot be removed
// under it. The pool never takes a project's queue lock, so a THold may be
// taken while one is held (the dispatcher's order: queue lock, then THold).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace ks {

class TThreadSocket;

class TConnectionPool {
public:
    TConnectionPool() = default;
    // Stops every worker, waits for them (letting main-thread work run) and
    // frees them.
    ~TConnectionPool();
    TConnectionPool(const TConnectionPool&) = delete;
    TConnectionPool& operator=(const TConnectionPool&) = delete;

    class THold {
    public:
        explicit THold(const TConnectionPool& pool)
            : m_lock(pool.m_mutex)
        {
        }

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    // Grows the pool to n running workers, or shrinks it by removing idle
    // workers from the end (busy ones are skipped). Removed workers are
    // terminated and freed, which waits for their threads.
    void SetPoolSize(int n);
    // Stop() on every worker in list order (the hourglass is the caller's).
    void StopAllWorkers();
    // Hold every worker at its pause point / let them go on. A paused worker
    // finishes the request it runs but starts no new one.
    void SuspendAllWorkers();
    void ResumeAllWorkers();

    int Count() const;
    int BusyWorkerCount() const;
    // The first idle worker in list order, or null. Hold a THold from the
    // look-up until the worker was given its request.
    std::shared_ptr<TThreadSocket> FirstIdleWorker() const;
    // The workers in list order (for the connections pane).
    std::vector<std::shared_ptr<TThreadSocket>> Workers() const;

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<TThreadSocket>> m_workers; // guarded by m_mutex
};

} // namespace ks
