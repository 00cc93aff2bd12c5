// render/client/renderer_pool.h — TRendererPool, the renderer the front
// ends hand the engine (engine/crawl/page_renderer.h): a few kestrow-render
// processes, each rendering several pages at a time.
//
//   TRendererPool pool(TRendererOptions { .program = FindRendererProgram() });
//   engine.Dispatcher().SetPageRenderer(std::shared_ptr<TPageRenderer>(&pool, ...));
//
// Each renderer is one process, watched by a thread of its own. A page is
// given to the first renderer with room (pagesAtOnce pages each); a renderer
// that has served pagesBeforeRecycle pages finishes those it has, ends and
// is started afresh, so the browser engine's memory stays bounded. A
// renderer that crashes, or that leaves a page without an answer longer than
// its limit and a grace, is killed and started again: the page it hung on
// comes back failed, with the reason; the other pages it held are handed out
// again once. A process is started only when the first page comes, so a
// pool nobody asks costs nothing.
//
// Render may be called from any number of threads at once; the pool ends its
// processes when it goes.
#pragma once

#include "engine/crawl/page_renderer.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace ks::render {

struct TRendererOptions {
    QString program; // the kestrow-render program
    int renderers = 2; // processes at most
    int pagesAtOnce = 4; // pages one process renders at a time
    int pagesBeforeRecycle = 200; // pages a process renders before it is started afresh
    int settleMs = 500; // quiet network time that counts as settled
    int limitMs = 10000; // the longest one page may take
    int graceMs = 5000; // beyond the limit before a renderer counts as hung
};

// The kestrow-render program the running program would use: the file that
// $KESTROW_RENDER_PROGRAM names, else kestrow-render beside the program,
// else the build tree's render/kestrow-render; empty when none can run.
QString FindRendererProgram();

class TRendererSlot;

class TRendererPool : public TPageRenderer {
public:
    explicit TRendererPool(TRendererOptions options);
    ~TRendererPool() override;
    TRendererPool(const TRendererPool&) = delete;
    TRendererPool& operator=(const TRendererPool&) = delete;

    TRenderedPage Render(const TRenderRequest& request, const std::function<bool()>& cancelled) override;

    // The process ids of the renderers running now (tests kill one).
    std::vector<qint64> ProcessIds() const;
    const TRendererOptions& Options() const { return m_options; }

    // --- the slots' side ---
    struct TJob {
        qint64 id = 0;
        TRenderRequest request;
        TRenderedPage result;
        bool done = false; // guarded by the pool's mutex
        bool abandoned = false; // the caller stopped waiting
        bool retried = false; // handed out again after its renderer went
    };
    // The next page waiting for a renderer, or null after timeoutMs.
    std::shared_ptr<TJob> TakeJob(int timeoutMs);
    // A page handed back to be rendered elsewhere (at the front of the line).
    void Requeue(std::shared_ptr<TJob> job);
    void Finish(const std::shared_ptr<TJob>& job, TRenderedPage result);
    bool Stopping() const;

private:
    TRendererOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<TJob>> m_waiting; // guarded by m_mutex
    qint64 m_nextId = 1; // guarded by m_mutex
    bool m_stopping = false; // guarded by m_mutex
    std::vector<std::unique_ptr<TRendererSlot>> m_slots;
};

} // namespace ks::render
