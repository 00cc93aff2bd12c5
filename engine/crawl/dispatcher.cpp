#include "engine/crawl/dispatcher.h"

#include "content/file_utils.h"
#include "content/test_kill_point.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/core/download_complete.h"
#include "engine/core/engine_observer.h"
#include "engine/core/living_set.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/connection_worker.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "engine/queue/queue_item.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace ks {

std::string SessionExpiredText(const std::string& address, const TSocketFields& answer)
{
    const std::string how = answer.LoginRedirect ? "was sent to the login page " + answer.FinalURL
                                                 : "was refused (" + answer.StatusText + ")";
    return "The login session has expired: " + address + " " + how
        + ". Nothing more is fetched from the site. Log in again, give the new cookies (kestrow-cli run PROJECT "
          "--cookies FILE, or make the project again from a logged-in browser tab) and resume the run";
}

namespace {

// With DownloadDelayMS 0 an idle dispatcher waits for a wake-up; this bounds
// the wait should one be missed.
constexpr int kIdleWaitMs = 50;

TLivingSet<TThreadDownload>& LivingDispatchers()
{
    static TLivingSet<TThreadDownload> living;
    return living;
}

std::vector<std::string> StartAddresses(const TKSTask& task)
{
    return task.URLs.empty() ? std::vector<std::string> { task.URL } : task.URLs;
}

// The hosts the project's site login belongs to.
std::vector<std::string> StartHosts(const TKSTask& task)
{
    std::vector<std::string> hosts;
    for (const std::string& address : StartAddresses(task))
        if (std::string host = UrlHost(address); !host.empty())
            hosts.push_back(std::move(host));
    return hosts;
}

// A "file://" address may be copied only when the user gave it as a start
// address; one found in a crawled page never reaches the local disk.
bool IsStartAddress(const TKSTask& task, const std::string& url)
{
    for (std::string address : StartAddresses(task)) {
        if (SameText(address, url))
            return true;
        if (NormaliseUrl(address) && SameText(address, url))
            return true;
    }
    return false;
}

// Declares the download complete, unless the main thread already went on:
// the scheduler marks the project complete outside the queue lock, before
// its stop pauses this thread, so a dispatch step in between must not turn
// ProjectComplete back (the stop would then save the run as stopped).
// False when the project had gone on.
bool MarkDownloadComplete(TKSTask& task)
{
    TProjectStatus status = task.Status.load();
    while (status != TProjectStatus::ProjectComplete) {
        if (task.Status.compare_exchange_weak(status, TProjectStatus::DownloadComplete))
            return true;
    }
    return false;
}

// A broken transfer is resumed only when its local file holds exactly the
// bytes the queue says it received: after a crash, or a change on disk, the
// note may not match the file, and continuing a file at the wrong offset
// would store a corrupt copy.
bool CanResume(const std::string& localFile, std::int64_t offset)
{
    const std::string part = PartFileOf(localFile);
    if (offset > 0 && !FileExists(part)) {
        // Earlier versions named it LocalFile + ":part" (a name FAT refuses).
        std::error_code ignored;
        std::filesystem::rename(localFile + ":part", part, ignored);
    }
    return offset > 0 && FileExists(part) && FileSize64(part) == offset;
}

// A rendered page's requests wait for its parse; a page that could not be
// rendered, or was taken unsettled, is said in the log and its result.
void NoteRendering(TKSQItem& i, TSocketFields& w)
{
    if (!w.RenderNote.empty()) {
        PostLog(TLogLevel::Warning, w.RenderNote, i.URL);
        i.ResultText += " (" + w.RenderNote + ")";
    }
    if (i.Task && !w.RenderedResources.empty())
        i.Task->NoteRenderedResources(i.URL, std::move(w.RenderedResources));
}

// Moves a finished body to the name its content type calls for.
void MoveToFinalPath(const std::string& from, const std::string& to)
{
    if (to.empty() || SameText(to, from) || !FileExists(from))
        return;
    if (FileExists(to))
        DeleteFileIfExists(to);
    else
        ForceFolders(ExtractFilePath(to));
    std::filesystem::rename(from, to);
}

// The idle time-out tightens the older overall Timeout, which stays the
// longest a transfer may go without progress; 0 in either leaves the other.
} // namespace

void NotifyDispatchers()
{
    LivingDispatchers().ForEach([](TThreadDownload& dispatcher) { dispatcher.NotifyQueueChanged(); });
}

TThreadDownload::TThreadDownload(TConnectionPool& pool)
    : m_pool(pool)
{
    LivingDispatchers().Add(this);
}

TThreadDownload::~TThreadDownload()
{
    LivingDispatchers().Remove(this);
    TerminateAndWait();
    // Every busy worker calls back into this object when it ends: stop them
    // and let their completions run before it goes.
    if (m_pool.BusyWorkerCount() > 0) {
        m_pool.StopAllWorkers();
        WaitPumping([this] { return m_pool.BusyWorkerCount() == 0; });
    }
}

void TThreadDownload::SetOptions(const TCrawlOptions& options)
{
    {
        std::lock_guard lock(m_optionsMutex);
        m_options = options;
    }
    Wake(); // a shorter rest, or more connections, count from now
}

TCrawlOptions TThreadDownload::Options() const
{
    std::lock_guard lock(m_optionsMutex);
    return m_options;
}

std::shared_ptr<TKSTask> TThreadDownload::Project() const
{
    return ActiveProject ? ActiveProject() : nullptr;
}

void TThreadDownload::NotifyQueueChanged()
{
    m_queueChanges.fetch_add(1, std::memory_order_acq_rel);
    Wake();
}

// --- the thread ---

void TThreadDownload::Execute()
{
    while (!Terminated()) {
        const int quarter = std::max(Options().downloadDelayMs, 0) / 4;
        Rest(quarter);
        Rest(quarter);
        if (Terminated())
            break;
        if (Paused()) {
            WaitWhilePaused(); // resumed by the next start of a run
            continue;
        }
        // Taken before the dispatch: a wake-up while it ran ends the sleep
        // below at once instead of being slept through.
        const unsigned mark = WakeMark();
        const unsigned changesSeen = m_queueChanges.load(std::memory_order_acquire);
        while (!Paused() && !Terminated() && DispatchCaught()) { }
        Rest(quarter);
        Rest(quarter);
        if (quarter == 0 && !Paused() && m_queueChanges.load(std::memory_order_acquire) == changesSeen)
            SleepFor(kIdleWaitMs, mark); // a Wake() ends it at once
    }
}

void TThreadDownload::Rest(int ms)
{
    if (ms <= 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Terminated() && !Paused()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        SleepFor(static_cast<int>(left.count())); // early wake-ups do not shorten the pacing
    }
}

// --- dispatching (dispatcher thread, or the main thread after a completion) ---

bool TThreadDownload::DispatchCaught()
{
    try {
        return Dispatch();
    } catch (const std::exception& error) {
        // One item that cannot be handed out must not end the thread.
        const std::shared_ptr<TKSTask> task = Project();
        PostLog(TLogLevel::Error, std::string("Cannot hand out a queued item: ") + error.what(),
            task ? task->FileName : std::string());
        return false;
    }
}

bool TThreadDownload::Dispatch()
{
    const std::shared_ptr<TKSTask> task = Project();
    if (!task)
        return false;
    const TCrawlOptions options = Options();
    // The queue lock first, then the pool: the order every thread keeps.
    TKSTask::TQueueLock queueLock(*task);
    // A stop pauses the dispatcher and then takes the queue lock once: a
    // step that gets the lock after that must hand nothing out.
    if (Paused())
        return false;
    TConnectionPool::THold poolHold(m_pool);
    if (m_runFailed.load(std::memory_order_acquire)) {
        // Once the requests under way have ended, the run ends as one whose
        // download is complete: a stop never waits for a busy worker from
        // inside a main-thread step.
        if (m_pool.BusyWorkerCount() == 0)
            EndDownload(*task);
        return false;
    }
    if (m_pool.Count() > options.connections)
        return false; // a lowered setting waits until the pool has shrunk
    const std::shared_ptr<TThreadSocket> worker = m_pool.FirstIdleWorker();
    if (!worker)
        return false;
    std::unique_ptr<TKSQItem> item = NextItem(*task);
    if (item) {
        HandOver(*worker, std::move(item), task);
        return true;
    }
    if (m_pool.BusyWorkerCount() > 0)
        return false;
    if (task->IsAllCounted() && task->HasNoParseCandidate())
        EndDownload(*task);
    return false;
}

void TThreadDownload::EndDownload(TKSTask& task)
{
    // A dispatch that raced with the stop must not take back the
    // completion the scheduler has already recorded.
    if (!MarkDownloadComplete(task))
        return;
    // The run ends now, not at the scheduler's next tick. Safe under the
    // queue lock: a scheduler takes no lock of ours while it is woken.
    NotifyDownloadComplete();
}

std::unique_ptr<TKSQItem> TThreadDownload::NextItem(TKSTask& task)
{
    const int pages = task.PagesDispatched;
    const int media = task.MediaDispatched;
    const int priority = Options().priority;
    const double pageShare = std::abs(priority - 10) / 10.0;
    const bool pagesFirst = pages + media == 0 || pageShare >= static_cast<double>(pages) / (pages + media);
    std::unique_ptr<TKSQItem> item = pagesFirst ? task.NextPage() : task.NextMedia();
    if (!item)
        item = pagesFirst ? task.NextMedia() : task.NextPage();
    if (item)
        ++(item->IsPage() ? task.PagesDispatched : task.MediaDispatched);
    return item;
}

void TThreadDownload::HandOver(
    TThreadSocket& worker, std::unique_ptr<TKSQItem> item, const std::shared_ptr<TKSTask>& task)
{
    TKSQItem& i = *item;
    TSocketFields request;
    // Computed before the state changes: naming may fail, and then the item
    // stays queued.
    request.LocalFile = i.LocalFile();

    i.SetState(TItemState::Fetching);
    request.HeadOnly = false;
    if (task->HeadersOnly && !i.IsPage()) {
        i.SetState(TItemState::Mapping);
        request.HeadOnly = true;
    }
    if (i.FetchMode == TFetchMode::Conditional) {
        request.IfModifiedSince = i.LastModified;
    } else if (i.IncompleteBytes) {
        request.PartKept = true;
        if (CanResume(request.LocalFile, *i.IncompleteBytes))
            request.RangeStart = IntToStr(*i.IncompleteBytes) + "-";
        i.ClearResult();
    }

    const TCrawlOptions options = Options();
    const TDownloadConnection& connection = options.connection;
    request.UserAgent = options.userAgent;
    request.UseWinInet = true;
    request.UseProxy = !connection.proxyServer.empty();
    request.ProxyServer = connection.proxyServer;
    request.ProxyPort = std::to_string(connection.proxyPort);
    request.ProxyUser = connection.proxyUser;
    request.ProxyPassword = connection.proxyPassword;
    request.User = task->UserName;
    request.Password = task->Password;
    request.LoginHosts = StartHosts(*task);
    request.Timeout = WaitWithoutProgress(options);
    request.ConnectTimeout = connection.connectTimeout;
    request.LowSpeedLimit = connection.lowSpeedLimit;
    request.TransferTimeLimit = connection.transferTimeLimit;
    request.CaFile = connection.caFile;
    request.VerifyCertificates = task->VerifyCertificates;
    request.MaxFileSize = options.maxFileSize;
    request.FileType = i.FileType;
    request.URL = i.URL;
    request.Referer = i.Referer;
    request.AllowLocalCopy = StartsText(i.URL, "file://") && IsStartAddress(*task, i.URL);
    request.Cookies = task->RunCookies;
    if (task->RenderPages && !request.HeadOnly) {
        request.Renderer = PageRenderer();
        // The renderer logs in as the crawl does: with the project's session.
        if (task->RunCarriesSession)
            request.RenderCookieFile = CookieFileOf(task->FileName);
        if (!request.Renderer && !m_saidNoRenderer.exchange(true))
            PostLog(TLogLevel::Warning,
                "The project renders its pages, but no renderer is at hand: pages are stored as fetched",
                task->FileName);
    }

    i.SaveItem(); // the queue shows state 1 (or 7)
    TKSQItem fallback = i;
    const bool started = worker.StartRequest(
        std::move(request), std::move(item), task, [this](TThreadSocket& w) { OnItemDone(w); },
        [this](TThreadSocket& w) { OnItemProgress(w); });
    if (!started) {
        // Cannot happen while the pool is held; should it, the item waits again.
        fallback.SetState(TItemState::Queued);
        fallback.SaveItem();
    }
}

// --- completions (main thread) ---

void TThreadDownload::OnItemDone(TThreadSocket& worker)
{
    std::unique_ptr<TKSQItem> item = worker.TakeItem();
    TSocketFields w = worker.Fields();
    bool saved = false;
    try {
        if (item && item->Task) {
            TKSQItem& i = *item;
            TKSTask& task = *i.Task;
            TKSTask::TQueueLock lock(task);
            RecordOutcome(i, w);
            i.SaveItem();
            saved = true;
        }
    } catch (const std::exception& error) {
        // The item keeps what was saved before; the worker is reset below.
        PostLog(TLogLevel::Error, std::string("Cannot record the finished download: ") + error.what(), w.URL);
    }
    if (saved && item->State == TItemState::Saved)
        PassKillPoint(TKillPoint::Stored);
    try {
        if (saved && AfterItemDone)
            AfterItemDone(*item);
    } catch (const std::exception& error) {
        PostLog(TLogLevel::Error, std::string("The step after a finished download failed: ") + error.what(), w.URL);
    }
    item.reset();
    worker.Reset();
    // Without a politeness delay the worker that just finished gets its next
    // request in this step, before it goes back to waiting: the
    // dispatcher's own round would cost it a wake-up and a wait.
    if (Options().downloadDelayMs <= 0)
        DispatchCaught();
    NotifyQueueChanged(); // a worker became idle
}

// The item's new state from the worker's outcome. Queue lock held.
void TThreadDownload::RecordOutcome(TKSQItem& i, TSocketFields& w)
{
    TKSTask& task = *i.Task;
    const TTransferResult result = w.Outcome.result;
    const bool notModified = result == TTransferResult::NotModified;
    i.IncompleteBytes.reset(); // this answer's result replaces an older note
    if (notModified) {
        i.ResultText = w.StatusText;
    } else {
        if (!w.FileType.empty())
            i.SetFileType(w.FileType);
        i.ContentType = w.ContentType;
        i.BytesReceived = w.BytesReceived;
        if (w.ContentLength == 0)
            w.ContentLength = w.BytesReceived;
        i.Size = w.ContentLength;
        i.ResultText = w.StatusText;
        // Only a whole body dates the stored copy: the date of a body that
        // broke off would make the next conditional request find the old
        // copy current.
        if (result == TTransferResult::Complete)
            i.LastModified = w.LastModified;
    }
    if (SessionLost(task, i, w)) {
        // Kept for the run that has a renewed session; this one ends.
        i.SetState(TItemState::Queued);
        i.ResultText = std::string(kSessionExpiredResult) + ": " + w.StatusText;
        FailRun(task, SessionExpiredText(i.URL, w));
    } else if (result == TTransferResult::Failed || result == TTransferResult::HttpError) {
        i.SetState(TItemState::Error);
        if (w.DiskFull)
            FailRun(task, i.ResultText);
        if (w.LoginRedirect)
            HintLoginNeeded(task, i.URL, w.FinalURL);
    } else if (result == TTransferResult::Incomplete && BreaksExhausted(i)) {
        // A server that cuts this body short every time would be asked
        // again for ever: the item stays failed, with why.
        i.SetState(TItemState::Error);
        i.ResultText = "Broke off " + IntToStr(kMaxBreaksPerRun) + " times: " + w.BreakText;
        i.BytesReceived = 0;
        DeleteFileIfExists(PartFileOf(w.LocalFile));
    } else if (result == TTransferResult::Incomplete) {
        i.SetState(TItemState::Queued);
        i.IncompleteBytes = i.BytesReceived;
        // The part goes where the next hand-over, naming by the new
        // content type, will look for it.
        MoveToFinalPath(PartFileOf(w.LocalFile), PartFileOf(i.LocalFile()));
    } else {
        i.FetchMode = TFetchMode::Normal;
        if (w.HeadOnly) {
            i.SetState(TItemState::Scanned);
        } else {
            i.SetState(TItemState::Saved);
            if (i.IsPage() && notModified)
                i.SetState(TItemState::Parsed); // unchanged: nothing new to parse
            if (!notModified)
                RecordRedirect(task.FileName, i.URL, w.FinalURL);
        }
        // The content type may have changed the item's local name.
        const std::string localFile = i.LocalFile();
        MoveToFinalPath(w.LocalFile, localFile);
        NoteRendering(i, w);
        if (!w.HeadOnly && !notModified && AfterBodyStored)
            AfterBodyStored(localFile);
    }
}

bool TThreadDownload::SessionLost(const TKSTask& task, const TKSQItem& item, const TSocketFields& w)
{
    if (!task.RunCarriesSession)
        return false;
    const bool refused = w.StatusCode == kHttpUnauthorized || w.StatusCode == kHttpForbidden;
    return w.LoginRedirect || (refused && item.IsPage());
}

void TThreadDownload::HintLoginNeeded(const TKSTask& task, const std::string& address, const std::string& login)
{
    if (std::exchange(m_loginHinted, true))
        return;
    PostLog(TLogLevel::Warning,
        "Pages behind a login are not stored: " + address + " led to the login page " + login
            + ". Give the project a session: kestrow-cli --cookies FILE, or log in in a browser tab and make "
              "the project from that tab",
        task.Destination);
}

bool TThreadDownload::BreaksExhausted(const TKSQItem& item)
{
    return ++m_breaks[item.URL] >= kMaxBreaksPerRun;
}

void TThreadDownload::SetPageRenderer(std::shared_ptr<TPageRenderer> renderer)
{
    std::lock_guard lock(m_rendererMutex);
    m_renderer = std::move(renderer);
}

std::shared_ptr<TPageRenderer> TThreadDownload::PageRenderer() const
{
    std::lock_guard lock(m_rendererMutex);
    return m_renderer;
}

void TThreadDownload::BeginRun()
{
    m_breaks.clear();
    m_loginHinted = false;
    m_saidNoRenderer.store(false);
    std::lock_guard lock(m_failureMutex);
    m_runFailure.clear();
    m_runFailed.store(false, std::memory_order_release);
}

std::string TThreadDownload::RunFailure() const
{
    std::lock_guard lock(m_failureMutex);
    return m_runFailure;
}

// Dispatch ends the run once no worker is busy; RunFailure tells the stop
// that it failed.
void TThreadDownload::FailRun(const TKSTask& task, const std::string& reason)
{
    {
        std::lock_guard lock(m_failureMutex);
        if (m_runFailed.load(std::memory_order_acquire))
            return;
        m_runFailure = reason;
        m_runFailed.store(true, std::memory_order_release);
    }
    PostLog(TLogLevel::Error, reason, task.Destination);
}

void TThreadDownload::OnItemProgress(TThreadSocket& worker)
{
    if (!Project())
        return;
    TKSQItem* item = worker.Item();
    if (!item || !item->Task)
        return;
    item->BytesReceived = worker.BytesReceived();
    item->Size = worker.ContentLength();
    item->Task->TotalBytes += item->BytesReceived - item->BytesReported;
    item->BytesReported = item->BytesReceived;
}

} // namespace ks
