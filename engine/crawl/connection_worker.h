// engine/crawl/connection_worker.h — TThreadSocket, one connection: a thread that
// fetches one address into one local file whenever the dispatcher hands it
// a request, collects the facts of the answer, and reports progress and the
// end of the request through two callbacks that run on the main thread.
//
//   TSocketFields request;
//   request.URL = "http://host/a.htm";
//   request.LocalFile = "/sites/host/a.htm";
//   request.RangeStart = "2048-";          // resume: "Range: bytes=2048-"
//   worker.StartRequest(request, std::move(item), task,
//       [](TThreadSocket& w) { /* main thread: w.Fields().Outcome.result == TTransferResult::Complete */ w.Reset(); },
//       [](TThreadSocket& w) { /* main thread: w.BytesReceived() grew */ });
//
// Life of a request: idle (URL empty) → busy (StartRequest) → transferring
// on the worker's thread → completing (OnDone on the main thread, which ends
// with Reset) → idle. Stop() abandons a request: the worker drops it without
// OnDone and becomes idle as soon as its thread has let go of it.
//
// The answer's facts, as the engine reads them:
// - Outcome: what the request came to (engine/crawl/transfer_outcome.h),
//   judged from how it ended and StatusCode when it completes; the one
//   fact the dispatcher decides by.
// - StatusCode: the answer's HTTP status (0 without an answer).
// - StatusText: the status line without its protocol word ("200 OK",
//   "304 Not Modified"), or the error description after a failure; shown.
// - ResultText, shown: "Transfer Complete" (the request ended well, a "304"
//   included), "Transfer Stopped", "连接到服务器" (answer started),
//   "正在下载..." (body arriving, or a body that broke off after new bytes
//   arrived: resumable), "错误" (failure).
// - ContentLength, BytesReceived: include the resume offset of a "206".
// - LastModified: the answer's "Last-Modified", preset to IfModifiedSince for
//   a conditional request, so that a "304" keeps the date that was sent.
// - A body is received into the part file (PartFileOf(LocalFile)) and moved
//   over LocalFile only when the request ended well and the part holds
//   ContentLength bytes (when known); so a body that breaks off, is cut
//   short or cannot be written never replaces a stored copy. A body that
//   broke off stays in the part file for its resume; any other failure
//   removes it. A "206" answer to a resumed request goes to the part file
//   + ".001", which is appended to the part file when the request ends; a
//   "304" and every other non-2xx answer leave LocalFile untouched.
// - A body whose file cannot be written fails with the system's reason in
//   StatusText; DiskFull says the reason was a full disk (or a file-size
//   limit), which no other item could escape either.
// - FinalURL: the address the answer came from after redirections.
// - LoginRedirect: the answer was redirected to a login address (path with
//   "login", "signin" ...) that the request itself did not name: the site
//   asks for a session. The request fails with that reason and its body is
//   not stored, so a login form never takes a page's place.
//
// Safety: the site login (User, Password) is sent only when the address's
// host is one of LoginHosts; proxy credentials go to the proxy only; a
// "file://" address is copied only when AllowLocalCopy is set (the
// dispatcher sets it for start addresses the user gave, never for found
// links); any other scheme ends as an error.
//
// The client (THttpClient, libcurl) is created with the worker and used only
// on its thread; it has no secure-connection status event (TLS problems end
// the request as errors), and it always works through the platform's own
// stack, so UseWinInet is only recorded.
//
// Threads: the dispatcher fills a request only while the worker is idle;
// the fields are read and written under the worker's own lock, so any
// thread may read them (Fields() returns a copy). OnDone and OnProgress run
// on the main thread while the worker's thread waits for them; Item() may be
// used only there. Stop() and Reset() belong to the main thread.
#pragma once

#include "content/local_path_guard.h"
#include "engine/core/engine_thread.h"
#include "engine/crawl/transfer_outcome.h"
#include "engine/queue/queue_item.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class THttpClient;
class THttpCookieJar;
class THttpError;
class TPageRenderer;
class TKSTask;
class TThreadSocket;

// The words ResultText shows; nothing decides by them (see Outcome).
inline constexpr std::string_view kTransferComplete = "Transfer Complete";
inline constexpr std::string_view kTransferStopped = "Transfer Stopped";
inline constexpr std::string_view kTransferConnected = QT_TRANSLATE_NOOP("ks::EngineTexts", "连接到服务器");
inline constexpr std::string_view kTransferReceiving = QT_TRANSLATE_NOOP("ks::EngineTexts", "正在下载...");
inline constexpr std::string_view kTransferError = QT_TRANSLATE_NOOP("ks::EngineTexts", "错误");

// The part file a body is received into: LocalFile + kPartFileSuffix (see
// local_path_guard.h, with the side file of a resumed body).
std::string PartFileOf(const std::string& localFile);

// A callback of the worker; runs on the main thread.
using TSocketEvent = std::function<void(TThreadSocket& worker)>;

// One request and the facts of its answer, in the order the connection
// keeps them. The dispatcher fills the request part; the worker fills the
// answer part.
struct TSocketFields {
    // --- request (dispatcher) ---
    std::string URL; // empty: the worker is idle
    std::string Referer;
    std::string LocalFile; // receives the body
    std::string RangeStart; // "N-" when resuming, else empty
    bool PartKept = false; // the queue notes a part file a broken transfer kept
    std::string UserAgent; // empty sends none
    bool UseProxy = false;
    std::string ProxyServer;
    std::string ProxyPort; // text; 8080 when not numeric
    std::string ProxyUser;
    std::string ProxyPassword;
    std::string User; // site login
    std::string Password;
    int Timeout = 60; // seconds without progress
    int ConnectTimeout = 0; // seconds to make the connection; 0: Timeout
    int LowSpeedLimit = 0; // bytes a second a transfer must keep up over Timeout
    int TransferTimeLimit = 0; // seconds a whole transfer may take; 0: no limit
    std::string CaFile; // further trusted authorities (PEM); empty: the system's only
    bool VerifyCertificates = true; // false only by the project's own choice
    std::int64_t MaxFileSize = 0; // decoded bytes the body may have; 0: no limit
    // --- answer (events) ---
    std::string ContentType; // media type without parameters
    std::string FileType; // the item's at hand-over; "Images"/"HTML" by the answer's type
    std::int64_t ContentLength = 0;
    std::int64_t BytesReceived = 0;
    int StatusCode = 0; // the answer's HTTP status; 0 without one
    std::string StatusText;
    std::string LastModified;
    std::string IfModifiedSince; // request: date of a conditional request
    std::string ResultText;
    std::string Headers; // every answer header as name, value, CRLF
    bool UseWinInet = true; // kept for the record; the client is always the platform's
    bool HeadOnly = false; // request: headers only (mapping mode)
    // --- beyond the connection's own fields ---
    std::string FinalURL; // answer: the address after redirections
    std::vector<std::string> LoginHosts; // request: hosts the site login may go to
    bool AllowLocalCopy = false; // request: a "file://" address may be copied
    TTransferOutcome Outcome; // answer: set when the request completes, before OnDone
    std::string BreakText; // answer: why a body broke off (Outcome Incomplete)
    bool DiskFull = false; // answer: the body could not be written for want of space
    std::shared_ptr<THttpCookieJar> Cookies; // request: the run's shared cookies; null: the client's own
    // answer: a redirection ended at a login address the request did not
    // name (the page needs a session the crawl has not got, or has lost);
    // the body is not stored.
    bool LoginRedirect = false;
    // --- rendering (page_renderer.h) ---
    // request: a stored HTML page is rendered with it and the rendered
    // document stored in its place; null stores pages as fetched.
    std::shared_ptr<TPageRenderer> Renderer;
    std::string RenderCookieFile; // request: the browser's cookies; empty: none
    std::vector<std::string> RenderedResources; // answer: what the page requested while rendering
    // answer: why a page to render was stored as fetched, or that it was
    // taken at its time limit; empty when it rendered and settled.
    std::string RenderNote;
};

class TThreadSocket : public TEngineThread {
public:
    TThreadSocket();
    // Abandons a running request and waits for the thread, letting
    // main-thread work run meanwhile when called on the main thread.
    ~TThreadSocket() override;

    // --- the dispatcher's side ---
    // Takes the request and starts it on the worker's thread. The answer
    // part of request is cleared (LastModified too); FileType is kept as
    // given. item and task are held for the callbacks until Reset. Returns
    // false (and takes nothing) when the worker is not idle.
    bool StartRequest(TSocketFields request, std::unique_ptr<TKSQItem> item, std::shared_ptr<TKSTask> task,
        TSocketEvent onDone, TSocketEvent onProgress);

    // Abandons the current request: ResultText "Transfer Stopped", the
    // transfer is interrupted, OnDone does not run, and the worker becomes
    // idle once its thread has let go (soon; wait for IsIdle()). Does nothing
    // on an idle worker.
    void Stop();
    // Clears the request and the answer (Timeout back to 60), frees the item,
    // forgets the callbacks: the worker is idle. Called by OnDone.
    void Reset();

    // --- reading (any thread) ---
    TSocketFields Fields() const;
    bool IsIdle() const;
    bool IsBusy() const { return !IsIdle(); }
    std::string URL() const;
    std::string LocalFile() const;
    std::string StatusText() const;
    std::string ResultText() const;
    std::string FileType() const;
    std::string FinalURL() const;
    std::int64_t ContentLength() const;
    std::int64_t BytesReceived() const;
    bool HeadOnly() const;

    // --- inside OnDone / OnProgress (main thread) ---
    TKSQItem* Item() const;
    // Takes the item out of the worker (the completion step frees it).
    std::unique_ptr<TKSQItem> TakeItem();
    std::shared_ptr<TKSTask> Task() const;

protected:
    void Execute() override;

private:
    template <class T> T ReadField(T TSocketFields::*field) const;
    void RunRequest();
    // The request of this generation is still the worker's.
    bool Serving(std::uint64_t generation) const;
    void Transfer(const TSocketFields& request);
    void CopyLocal(const TSocketFields& request);
    void Fail(const std::string& description);
    // Records how the request ended and shows it in ResultText. Lock held.
    void EndAs(TRequestEnd end);
    void Complete();
    // The body's files by how the request ended: the part file moved into
    // place, kept for a resume, or removed. Lock held.
    void SettleBody();
    // The usual end, a whole body, moved into place on the worker's thread
    // before the completion step (which then finds it settled).
    void SettleWholeBody();
    // A page stored whole by SettleWholeBody is rendered, when the request
    // asks for it, and the rendered document replaces it (worker's thread).
    void RenderStoredPage(const TSocketFields& request);
    bool RendersStoredPage() const;
    // SettleWholeBody's work, m_mutex held: true when the body is stored.
    bool StoreWholeBody();
    // A body still without a name goes to the part file; false (the request
    // failed with the system's reason) when it could not. m_mutex held.
    bool KeepBodyAsPartLocked();
    void FailLocked(const std::string& description);
    // The body could not be stored, for the system's reason errorNumber.
    void FailToStoreLocked(int errorNumber);
    void FinishStopped();
    bool StopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }
    void PauseBeforeScript();
    void PrepareClient(const TSocketFields& request);
    void HandleStartTransfer();
    void HandleHeader(const std::string& field, const std::string& value);
    void HandleTransfer(std::int64_t bytes);
    void HandleEndTransfer();
    void HandleError(const THttpError& error);
    void RunOnMainThread(const std::function<void()>& step);
    // Progress held back by HandleTransfer, reported now (worker thread).
    void FlushHeldProgress();
    // The same from the main thread, first thing in the completion step.
    void ReportHeldProgress();
    struct TReleased {
        std::unique_ptr<TKSQItem> item;
        std::shared_ptr<TKSTask> task;
    };
    TReleased ResetLocked();
    static void Release(TReleased released);

    mutable std::mutex m_mutex; // guards the members below up to m_http
    TSocketFields m_fields;
    std::unique_ptr<TKSQItem> m_item;
    std::shared_ptr<TKSTask> m_task;
    TSocketEvent m_onDone;
    TSocketEvent m_onProgress;
    TRequestEnd m_end = TRequestEnd::Running;
    std::string m_bodyFile; // where the body goes (LocalFile or the side file)
    bool m_bodySettled = false; // SettleWholeBody stored it
    std::int64_t m_rangeOffset = 0; // the byte offset RangeStart asks for
    std::uint64_t m_generation = 0; // counts requests, so a late step knows its own

    const std::unique_ptr<THttpClient> m_http; // used by the worker's thread; Interrupt() from Stop
    std::atomic<bool> m_pending { false }; // a request waits for the thread
    std::atomic<bool> m_stopRequested { false };
    std::atomic<bool> m_bodyFinished { false }; // the thread body has returned
    // OnProgress costs the worker a wait for the main thread; a fast body
    // of a few chunks reports once, with its completion. Worker thread only.
    std::chrono::steady_clock::time_point m_lastProgress {};
    bool m_progressHeld = false;
};

} // namespace ks
