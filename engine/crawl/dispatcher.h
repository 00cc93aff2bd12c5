// engine/crawl/dispatcher.h — TThreadDownload, the thread that keeps the
// connections busy while a project runs: it hands the active project's
// queued items to idle workers of the pool, and its completion step (run on
// the main thread) turns each worker's result into the item's new state.
//
//   TConnectionPool pool;  pool.SetPoolSize(options.connections);
//   TThreadDownload dispatcher(pool);
//   dispatcher.ActiveProject = [&] { return runningProject; };
//   dispatcher.SetOptions(options);  // and again whenever a setting changes
//   dispatcher.Start(true);          // created paused at start-up
//   dispatcher.Resume();             // a run starts (Paused := false)
//   ...
//   dispatcher.SetPaused(true);      // a run stops
//
// One cycle of the thread: rest half of DownloadDelayMS (in two quarters),
// then Dispatch until it hands nothing more out, then rest the other half.
// With DownloadDelayMS 0 a cycle that ends waits for a wake-up instead:
// Wake() or NotifyQueueChanged() (a worker became idle, items were queued),
// a pause, or a short safety timeout.
//
// Dispatch, with the active project's queue lock held throughout:
// - no item is handed out while the pool holds more workers than the
//   Connections setting (a lowered setting waits until the pool shrank);
// - the item comes from NextItem, which balances pages and resources by the
//   Priority setting (0: pages first; 10: resources first);
// - when nothing is left to hand out, no worker is busy, every queued item
//   is counted done and no page waits for parsing: the project's Status
//   becomes 5 (download complete).
//
// Completion (OnItemDone, main thread), by the worker's typed outcome
// (engine/crawl/transfer_outcome.h): failed or an HTTP error → Error; a
// transfer that broke off → Queued with IncompleteBytes N (resumed from N
// next time) until it has broken off kMaxBreaksPerRun times in one run,
// then Error with the last reason, its part file removed; complete → Saved, a page answered "304" in update mode →
// Parsed, headers only → Scanned; the file is moved to its final name when the answer's
// content type changed it; a redirection within the site is recorded
// (engine/redirect_bases.h). The item is always freed and the worker reset;
// with DownloadDelayMS 0 the completion step then dispatches once itself, so
// the worker that finished gets its next request without waiting for the
// thread's round.
//
// A resumed transfer asks for a byte range only when the part file really
// holds the bytes the queue says it received; otherwise the address is
// fetched whole.
//
// A body that could not be written for want of space (DiskFull) fails the
// run: the reason is logged as an Error, nothing more is handed out, and
// once the requests under way have ended the run is brought to its end,
// where RunFailure() gives the reason.
//
// A run with the project's login session fails the same way, once, when the
// session is found expired: an answer redirected to a login address, or a
// page refused with 401 or 403. The item goes back to the queue with
// kSessionExpiredResult, for the run that has a renewed session; so the
// site's login page is never stored in the place of its pages. Without a
// session, an answer redirected to a login address fails its item, and the
// log says once per run how to give the project a session.
#pragma once

#include "engine/app/crawl_options.h"
#include "engine/core/engine_thread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ks {

class TConnectionPool;
class TKSQItem;
class TKSTask;
class TPageRenderer;
class TThreadSocket;
struct TSocketFields;

// How often one address may break off in one run before it stays failed.
inline constexpr int kMaxBreaksPerRun = 5;
inline constexpr int kHttpUnauthorized = 401;
inline constexpr int kHttpForbidden = 403;
// The result an item keeps when the session expired before it was fetched.
inline constexpr std::string_view kSessionExpiredResult = "Not fetched: the login session has expired";

// What the log, the run's end and kestrow-cli say of an expired session.
std::string SessionExpiredText(const std::string& address, const TSocketFields& answer);

class TThreadDownload : public TEngineThread {
public:
    // pool must outlive the dispatcher.
    explicit TThreadDownload(TConnectionPool& pool);
    // Ends the thread; workers still busy are stopped and waited for (their
    // completions call back into this object), letting main-thread work run.
    ~TThreadDownload() override;

    // Paused is the thread's Paused flag: SetPaused(true) stops dispatching
    // (the thread waits at its pause point), Resume() lets it go on.

    // Hands one item to one idle worker; true when it did. The thread's
    // step, and the completion's (both hold the queue lock throughout).
    bool Dispatch();
    // The next item of task by the page/media balance, counted in task's
    // PagesDispatched or MediaDispatched; null when none. Queue lock held.
    std::unique_ptr<TKSQItem> NextItem(TKSTask& task);
    // Fills worker's request from item, task and the settings and starts it.
    // Queue lock held; worker idle and kept in the pool (THold) meanwhile.
    void HandOver(TThreadSocket& worker, std::unique_ptr<TKSQItem> item, const std::shared_ptr<TKSTask>& task);
    // The worker callbacks (main thread).
    void OnItemDone(TThreadSocket& worker);
    void OnItemProgress(TThreadSocket& worker);

    // Called on the main thread after OnItemDone saved an item (outside the
    // queue lock, before the item is freed): the engine wakes the parse
    // worker when a page was saved. Set before the thread starts. Wiring
    // between the engine's own threads, set by TKSEngine: front ends hear
    // of items through the observer, never here.
    std::function<void(const TKSQItem& item)> AfterItemDone;

    // The project whose queue is handed out, asked afresh each time (a
    // project replaced meanwhile stays alive while it is used); none when
    // empty or null. Set before the thread starts.
    std::function<std::shared_ptr<TKSTask>()> ActiveProject;

    // The settings the crawl runs with: pacing, balance, the request's
    // agent, proxy and limits. Any thread; the next step uses them.
    void SetOptions(const TCrawlOptions& options);
    TCrawlOptions Options() const;

    // Called on the main thread, queue lock held, once a body was stored
    // whole under localFile (its final name): the engine makes the run's
    // files durable at its end. Must be quick. Set before the thread starts.
    std::function<void(const std::string& localFile)> AfterBodyStored;

    // Counts a reason to look at the queue again and wakes the thread.
    void NotifyQueueChanged();

    // A run begins: no breaks counted, no failure (main thread).
    void BeginRun();

    // The renderer a project that renders its pages hands its stored pages
    // to (engine/crawl/page_renderer.h); without one such a project's pages
    // are stored as fetched, which the log says once a run. Any thread.
    void SetPageRenderer(std::shared_ptr<TPageRenderer> renderer);
    std::shared_ptr<TPageRenderer> PageRenderer() const;
    // Why the run failed (a full disk); empty when it did not. Any thread.
    std::string RunFailure() const;

protected:
    void Execute() override;

private:
    // Sleeps ms milliseconds, early wake-ups ignored; ends on a pause or termination.
    void Rest(int ms);
    // Dispatch, with a failure said in the log instead of thrown.
    bool DispatchCaught();
    // The item broke off once more: true when that was once too many.
    bool BreaksExhausted(const TKSQItem& item);
    // Stops handing out; the run ends once the requests under way have ended
    // (main thread, queue lock held).
    void FailRun(const TKSTask& task, const std::string& reason);
    // The active run's download is complete: the scheduler ends the run.
    void EndDownload(TKSTask& task);
    void RecordOutcome(TKSQItem& item, TSocketFields& w);
    std::shared_ptr<TKSTask> Project() const;
    // The answer shows that the run's session has expired.
    static bool SessionLost(const TKSTask& task, const TKSQItem& item, const TSocketFields& w);
    // Said once per run: pages led to the login page for want of a session.
    void HintLoginNeeded(const TKSTask& task, const std::string& address, const std::string& login);

    TConnectionPool& m_pool;
    std::atomic<unsigned> m_queueChanges { 0 };
    std::unordered_map<std::string, int> m_breaks; // per address, this run; main thread
    bool m_loginHinted = false; // this run; main thread
    std::atomic<bool> m_runFailed { false };
    mutable std::mutex m_failureMutex;
    std::string m_runFailure; // guarded by m_failureMutex
    mutable std::mutex m_optionsMutex;
    TCrawlOptions m_options; // guarded by m_optionsMutex
    mutable std::mutex m_rendererMutex;
    std::shared_ptr<TPageRenderer> m_renderer; // guarded by m_rendererMutex
    std::atomic<bool> m_saidNoRenderer { false }; // this run
};

// Wakes every living dispatcher: items were queued or a worker became idle.
// Any thread; cheap; safe when there is none.
void NotifyDispatchers();

} // namespace ks
