#include "engine/crawl/connection_worker.h"

#include "content/file_utils.h"
#include "content/session_links.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/page_renderer.h"
#include "engine/crawl/transfer_outcome.h"
#include "engine/queue/queue_item.h"
#include "platform/http_client.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace ks {

namespace {

constexpr int kScriptPauseMs = 1000;
// The most often a transfer stops to report its progress to the main thread.
constexpr int kProgressEveryMs = 250;

// "HTTP/1.1 200 OK" → "200 OK": everything after the first blank.
std::string StatusTextOf(const std::string& statusLine)
{
    const std::size_t blank = statusLine.find(' ');
    return blank == std::string::npos ? std::string() : statusLine.substr(blank + 1);
}

// "text/html; charset=utf-8" → "text/html"; a value that starts with ";"
// (or has none) is kept whole.
std::string MediaTypeOf(const std::string& value)
{
    const std::size_t semicolon = value.find(';');
    return semicolon == std::string::npos || semicolon == 0 ? value : Trim(value.substr(0, semicolon));
}

// The word ResultText shows for how a request ended.
std::string_view EndText(TRequestEnd end)
{
    switch (end) {
    case TRequestEnd::EndedWell:
        return kTransferComplete;
    case TRequestEnd::BrokeOff:
        return kTransferReceiving;
    case TRequestEnd::Stopped:
        return kTransferStopped;
    case TRequestEnd::Running:
    case TRequestEnd::Failed:
        break;
    }
    return kTransferError;
}

// Addresses of server scripts get a pause before they are asked for, to
// spare the server.
bool IsScriptAddress(const std::string& url)
{
    return FindText(url, "cgi") != std::string::npos || FindText(url, ".asp") != std::string::npos
        || FindText(url, ".php3") != std::string::npos;
}

// The site login goes only to the hosts of the project's start addresses.
bool MaySendLogin(const TSocketFields& request)
{
    if (request.User.empty())
        return false;
    const std::string host = UrlHost(request.URL);
    for (const std::string& allowed : request.LoginHosts)
        if (!host.empty() && SameText(host, allowed))
            return true;
    return false;
}

// A redirection that ended at a login address the request did not name
// itself: the site wants a session for the page.
bool IsLoginRedirect(const std::string& requested, const std::string& finalUrl)
{
    return !finalUrl.empty() && !SameText(finalUrl, requested) && IsLoginAddress(finalUrl)
        && !IsLoginAddress(requested);
}

// A write that failed for want of space: every other body would fail too.
bool IsDiskFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EFBIG || errorNumber == EDQUOT;
}

// Items and projects are main-thread objects: what the worker's thread lets
// go of is freed there.
void ReleaseOnMainThread(std::unique_ptr<TKSQItem> item, std::shared_ptr<TKSTask> task)
{
    if (!item && !task)
        return;
    auto held = std::make_shared<std::pair<std::unique_ptr<TKSQItem>, std::shared_ptr<TKSTask>>>(
        std::move(item), std::move(task));
    PostToMainThread([held] {
        held->first.reset();
        held->second.reset();
    });
}

} // namespace

std::string PartFileOf(const std::string& localFile)
{
    return localFile + std::string(kPartFileSuffix);
}

TThreadSocket::TThreadSocket()
    : m_http(std::make_unique<THttpClient>())
{
    m_http->OnStartTransfer = [this] { HandleStartTransfer(); };
    m_http->OnHeader = [this](const std::string& field, const std::string& value) { HandleHeader(field, value); };
    m_http->OnTransfer = [this](std::int64_t bytes, std::string_view) { HandleTransfer(bytes); };
    m_http->OnEndTransfer = [this] { HandleEndTransfer(); };
    m_http->OnError = [this](const THttpError& error) { HandleError(error); };
}

TThreadSocket::~TThreadSocket()
{
    Terminate();
    m_stopRequested.store(true, std::memory_order_release);
    m_http->Interrupt();
    // The thread may be waiting for the main thread (a progress report or a
    // completion); on the main thread, let that work run until it is done.
    if (Running() && IsMainThread())
        WaitPumping([this] { return m_bodyFinished.load(std::memory_order_acquire); });
    TerminateAndWait();
    Reset();
}

// --- the dispatcher's side ---

bool TThreadSocket::StartRequest(TSocketFields request, std::unique_ptr<TKSQItem> item, std::shared_ptr<TKSTask> task,
    TSocketEvent onDone, TSocketEvent onProgress)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_fields.URL.empty() || request.URL.empty() || m_pending.load())
            return false;
        request.ContentType.clear();
        request.ContentLength = 0;
        request.BytesReceived = 0;
        request.StatusCode = 0;
        request.StatusText.clear();
        request.LastModified.clear();
        request.ResultText.clear();
        request.Headers.clear();
        request.FinalURL.clear();
        request.Outcome = {};
        request.BreakText.clear();
        request.DiskFull = false;
        request.LoginRedirect = false;
        request.RenderedResources.clear();
        request.RenderNote.clear();
        m_fields = std::move(request);
        m_item = std::move(item);
        m_task = std::move(task);
        m_onDone = std::move(onDone);
        m_onProgress = std::move(onProgress);
        m_end = TRequestEnd::Running;
        m_bodyFile = m_fields.LocalFile.empty() ? std::string() : PartFileOf(m_fields.LocalFile);
        m_bodySettled = false;
        m_rangeOffset = StrToInt64Def(m_fields.RangeStart.substr(0, m_fields.RangeStart.find('-')), 0);
        ++m_generation;
        m_stopRequested.store(false, std::memory_order_release);
        m_pending.store(true, std::memory_order_release);
    }
    Wake();
    return true;
}

void TThreadSocket::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_fields.URL.empty())
            return;
        m_stopRequested.store(true, std::memory_order_release);
        EndAs(TRequestEnd::Stopped);
        // Under the lock, so the interrupt cannot reach a later request.
        m_http->Interrupt();
    }
    Wake(); // ends the pause before a script address
}

void TThreadSocket::Reset()
{
    TReleased released;
    {
        std::lock_guard lock(m_mutex);
        released = ResetLocked();
    }
    Release(std::move(released));
}

// Clears everything under the lock; what it held is freed by Release,
// outside the lock (a project's destructor must not run under it).
TThreadSocket::TReleased TThreadSocket::ResetLocked()
{
    m_fields = TSocketFields {};
    m_onDone = nullptr;
    m_onProgress = nullptr;
    m_end = TRequestEnd::Running;
    m_bodyFile.clear();
    m_bodySettled = false;
    m_rangeOffset = 0;
    m_stopRequested.store(false, std::memory_order_release);
    return { std::move(m_item), std::move(m_task) };
}

void TThreadSocket::Release(TReleased released)
{
    if (IsMainThread())
        return; // freed here when released goes
    ReleaseOnMainThread(std::move(released.item), std::move(released.task));
}

// --- reading ---

TSocketFields TThreadSocket::Fields() const
{
    std::lock_guard lock(m_mutex);
    return m_fields;
}

bool TThreadSocket::IsIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_fields.URL.empty();
}

template <class T> T TThreadSocket::ReadField(T TSocketFields::*field) const
{
    std::lock_guard lock(m_mutex);
    return m_fields.*field;
}

std::string TThreadSocket::URL() const
{
    return ReadField(&TSocketFields::URL);
}
std::string TThreadSocket::LocalFile() const
{
    return ReadField(&TSocketFields::LocalFile);
}
std::string TThreadSocket::StatusText() const
{
    return ReadField(&TSocketFields::StatusText);
}
std::string TThreadSocket::ResultText() const
{
    return ReadField(&TSocketFields::ResultText);
}
std::string TThreadSocket::FileType() const
{
    return ReadField(&TSocketFields::FileType);
}
std::string TThreadSocket::FinalURL() const
{
    return ReadField(&TSocketFields::FinalURL);
}
std::int64_t TThreadSocket::ContentLength() const
{
    return ReadField(&TSocketFields::ContentLength);
}
std::int64_t TThreadSocket::BytesReceived() const
{
    return ReadField(&TSocketFields::BytesReceived);
}
bool TThreadSocket::HeadOnly() const
{
    return ReadField(&TSocketFields::HeadOnly);
}

TKSQItem* TThreadSocket::Item() const
{
    std::lock_guard lock(m_mutex);
    return m_item.get();
}

std::unique_ptr<TKSQItem> TThreadSocket::TakeItem()
{
    std::lock_guard lock(m_mutex);
    return std::move(m_item);
}

std::shared_ptr<TKSTask> TThreadSocket::Task() const
{
    std::lock_guard lock(m_mutex);
    return m_task;
}

// --- the worker's thread ---

void TThreadSocket::Execute()
{
    while (!Terminated()) {
        if (!WaitWhilePaused())
            break;
        WaitUntil([this] { return m_pending.load(std::memory_order_acquire); });
        if (Terminated())
            break;
        if (Paused() || !m_pending.exchange(false, std::memory_order_acq_rel))
            continue;
        RunRequest();
    }
    m_bodyFinished.store(true, std::memory_order_release);
}

void TThreadSocket::RunRequest()
{
    TSocketFields request;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        request = m_fields;
        generation = m_generation;
    }
    try {
        if (StartsText(request.URL, "http://") || StartsText(request.URL, "https://")) {
            if (IsScriptAddress(request.URL))
                PauseBeforeScript();
            if (StopRequested() || Terminated())
                FinishStopped();
            else
                Transfer(request);
        } else if (StartsText(request.URL, "file://")) {
            CopyLocal(request);
        } else {
            // Nothing else is served; a worker left waiting on such an
            // address would never become idle again.
            Fail("Unsupported address");
            RunOnMainThread([this] { Complete(); });
        }
    } catch (const std::exception& error) {
        PostLog(TLogLevel::Warning, std::string("The request failed: ") + error.what(), request.URL);
        // Only while the request is still this one: once completed, the
        // worker may already serve the next.
        if (Serving(generation)) {
            Fail(error.what());
            RunOnMainThread([this] { Complete(); });
        }
    }
    // A completion that did not reset the worker (no OnDone, or one that
    // failed) must still leave it idle.
    TReleased released;
    {
        std::lock_guard lock(m_mutex);
        if (m_generation == generation && !m_fields.URL.empty())
            released = ResetLocked();
    }
    Release(std::move(released));
}

bool TThreadSocket::Serving(std::uint64_t generation) const
{
    std::lock_guard lock(m_mutex);
    return m_generation == generation && !m_fields.URL.empty();
}

void TThreadSocket::PauseBeforeScript()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptPauseMs);
    while (!StopRequested() && !Terminated()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        SleepFor(static_cast<int>(left.count()));
    }
}

void TThreadSocket::Transfer(const TSocketFields& request)
{
    {
        std::lock_guard lock(m_mutex);
        m_fields.ContentLength = 0;
        m_fields.BytesReceived = 0;
        if (!StopRequested()) {
            m_fields.ResultText.clear();
            m_end = TRequestEnd::Running;
        }
    }
    PrepareClient(request);
    if (StopRequested() || Terminated()) {
        FinishStopped();
        return;
    }
    bool endedWell = false;
    m_lastProgress = std::chrono::steady_clock::now();
    m_progressHeld = false;
    try {
        if (request.HeadOnly)
            m_http->Head();
        else
            m_http->Get();
        endedWell = true;
    } catch (const THttpError& error) {
        // OnError has recorded the failure in the item's result; the log
        // hears of it only at Debug, as a failed address is a normal outcome.
        PostLog(TLogLevel::Debug, error.what(), request.URL);
    } catch (const std::exception& error) {
        FlushHeldProgress();
        Fail(error.what());
        PostLog(TLogLevel::Warning, std::string("The transfer failed: ") + error.what(), request.URL);
    }
    // What did not end well is in its part file, where a resume looks.
    if (!endedWell)
        (void)m_http->KeepBody(); // lost, the next attempt fetches the address whole
    if (!endedWell && StopRequested()) {
        FlushHeldProgress();
        FinishStopped();
        return;
    }
    if (!endedWell)
        FlushHeldProgress();
    {
        std::lock_guard lock(m_mutex);
        if (endedWell && m_fields.LoginRedirect)
            FailLocked("Redirected to the login page " + m_fields.FinalURL);
        else if (endedWell)
            EndAs(TRequestEnd::EndedWell); // a stop that came too late changes nothing
        if (m_end == TRequestEnd::Running) {
            EndAs(TRequestEnd::Failed);
            m_fields.ContentLength = 0;
            m_fields.BytesReceived = 0;
        }
    }
    SettleWholeBody();
    RenderStoredPage(request);
    // Held progress goes out in the same trip as the completion: nothing
    // has changed the counts since a body that ended well.
    RunOnMainThread([this] {
        if (m_progressHeld)
            ReportHeldProgress();
        Complete();
    });
    m_http->ResetHeaders(); // no login lingers in the client between requests
}

void TThreadSocket::PrepareClient(const TSocketFields& request)
{
    // Most folders exist after their first file: one look, not ForceFolders'
    // look, make and look again.
    if (!request.LocalFile.empty()) {
        const std::string folder = ExtractFilePath(request.LocalFile);
        if (!FolderExists(folder))
            ForceFolders(folder);
    }
    THttpClient& http = *m_http;
    http.ResetHeaders();
    http.SetURL(request.URL);
    http.SetReferer(request.Referer);
    http.SetLocalFile(request.LocalFile.empty() ? std::string() : PartFileOf(request.LocalFile));
    // A body fetched whole appears under the page's own name once it is
    // complete (SettleWholeBody): it need not be made as a part file and
    // renamed, two changes of a folder that may hold thousands of files.
    http.SetUnnamedBody(request.RangeStart.empty());
    http.SetTimeout(request.Timeout);
    http.SetConnectTimeout(request.ConnectTimeout);
    http.SetLowSpeedLimit(request.LowSpeedLimit);
    http.SetTransferTimeLimit(request.TransferTimeLimit);
    http.SetCaFile(request.CaFile);
    http.SetVerifyPeer(request.VerifyCertificates);
    http.SetMaxBodySize(request.MaxFileSize);
    http.SetCookieJar(request.Cookies);
    // No "Host:" line of our own: the client sends the host with its port.
    std::string extraHeaders;
    if (request.UseProxy && !request.ProxyServer.empty()) {
        http.SetProxyServer(request.ProxyServer);
        const int port = StrToIntDef(request.ProxyPort, 0);
        http.SetProxyPort(port > 0 ? port : kDefaultProxyPort);
        // The client computes the basic credentials; it sends this line to
        // the proxy only.
        http.SetUser(request.ProxyUser);
        http.SetPassword(request.ProxyPassword);
        if (const std::string authorization = http.Authorization(); !authorization.empty())
            extraHeaders += "Proxy-Authorization: " + authorization + "\r\n";
        http.SetUser({});
        http.SetPassword({});
    }
    if (!request.IfModifiedSince.empty()) {
        http.SetIfModifiedSince(request.IfModifiedSince);
        std::lock_guard lock(m_mutex);
        m_fields.LastModified = request.IfModifiedSince; // a "304" keeps the date that was sent
    }
    if (!request.RangeStart.empty()) {
        extraHeaders += "Connection: close\r\n";
        http.SetRange(request.RangeStart);
    }
    http.SetOtherHeaders(extraHeaders);
    http.SetUserAgent(request.UserAgent);
    if (MaySendLogin(request)) {
        http.SetUser(request.User);
        http.SetPassword(request.Password);
    }
}

void TThreadSocket::CopyLocal(const TSocketFields& request)
{
    std::string path = request.URL.substr(std::string_view("file://").size());
    if (StartsText(path, "localhost/"))
        path.erase(0, std::string_view("localhost").size());
    std::error_code error;
    if (!request.AllowLocalCopy) {
        Fail("Local files are copied only for start addresses");
    } else if (!std::filesystem::is_regular_file(path, error)) {
        Fail("File not found");
    } else if (request.LocalFile.empty() || !CopyFileForce(path, PartFileOf(request.LocalFile))) {
        Fail("Cannot write " + request.LocalFile);
    } else {
        const std::int64_t size = FileSize64(PartFileOf(request.LocalFile));
        std::lock_guard lock(m_mutex);
        m_fields.ContentLength = size;
        m_fields.BytesReceived = size;
        EndAs(TRequestEnd::EndedWell);
    }
    RunOnMainThread([this] { Complete(); });
}

void TThreadSocket::Fail(const std::string& description)
{
    std::lock_guard lock(m_mutex);
    FailLocked(description);
}

void TThreadSocket::FailToStoreLocked(int errorNumber)
{
    // The system's reason first, so failures group by it, then the stored
    // file it was about.
    m_fields.DiskFull = IsDiskFull(errorNumber);
    FailLocked(std::generic_category().message(errorNumber) + ": " + m_fields.LocalFile);
}

void TThreadSocket::FailLocked(const std::string& description)
{
    m_fields.StatusText = description;
    EndAs(TRequestEnd::Failed);
    m_fields.ContentLength = 0;
    m_fields.BytesReceived = 0;
}

void TThreadSocket::EndAs(TRequestEnd end)
{
    m_end = end;
    m_fields.ResultText = EndText(end);
}

// A stopped request ends without OnDone: its item goes back to the queue
// with the stop sequence, which keeps no note of received bytes, so neither
// the side file nor the part file is any part of anything and both go.
void TThreadSocket::FinishStopped()
{
    TReleased released;
    {
        std::lock_guard lock(m_mutex);
        if (!m_fields.LocalFile.empty()) {
            DeleteFileIfExists(PartFileOf(m_fields.LocalFile) + std::string(kSideFileSuffix));
            DeleteFileIfExists(PartFileOf(m_fields.LocalFile));
        }
        released = ResetLocked();
    }
    Release(std::move(released));
}

// Main thread. The body's files settle, then OnDone decides what the
// request meant.
void TThreadSocket::Complete()
{
    TSocketEvent onDone;
    {
        std::lock_guard lock(m_mutex);
        SettleBody();
        m_fields.Outcome = JudgeTransfer(m_end, m_fields.StatusCode, m_fields.BytesReceived);
        onDone = m_onDone;
    }
    if (onDone)
        onDone(*this);
    else
        Reset();
}

// Every completion waits for the main thread, which also parses: the
// rename of a whole body is done before, here, so the main thread's step is
// short. Anything else (a resumed body, a short one, a failure) is left to
// SettleBody.
void TThreadSocket::SettleWholeBody()
{
    std::lock_guard lock(m_mutex);
    m_bodySettled = StoreWholeBody();
    // Anything else goes where the main thread's step looks: the part file.
    KeepBodyAsPartLocked();
}

bool TThreadSocket::RendersStoredPage() const
{
    std::lock_guard lock(m_mutex);
    const bool html
        = SameText(m_fields.ContentType, "text/html") || SameText(m_fields.ContentType, "application/xhtml+xml");
    return m_bodySettled && m_fields.Renderer && html && m_fields.StatusCode == kHttpOk && !StopRequested();
}

// The page is rendered from its address (the final one after redirects, so
// its relative links mean what they meant in the fetched copy), and the
// rendered document replaces the stored copy in one step. Anything that
// keeps it from rendering leaves the fetched copy, and says why.
void TThreadSocket::RenderStoredPage(const TSocketFields& request)
{
    if (!RendersStoredPage())
        return;
    std::string address;
    {
        std::lock_guard lock(m_mutex);
        address = m_fields.FinalURL.empty() ? m_fields.URL : m_fields.FinalURL;
    }
    TRenderedPage page = request.Renderer->Render(
        { address, request.RenderCookieFile }, [this] { return StopRequested() || Terminated(); });
    std::string note;
    if (page.rendered) {
        try {
            SaveTextFileAtomic(request.LocalFile, page.document);
        } catch (const std::exception& error) {
            page.rendered = false;
            page.failure = std::string("cannot store the rendered page: ") + error.what();
        }
    }
    if (!page.rendered)
        note = "Stored as fetched, not rendered: " + page.failure;
    else if (!page.settled)
        note = "Still busy when its time was up: stored as it was then";
    std::lock_guard lock(m_mutex);
    if (page.rendered)
        m_fields.RenderedResources = std::move(page.resources);
    m_fields.RenderNote = std::move(note);
}

bool TThreadSocket::KeepBodyAsPartLocked()
{
    const int error = m_http->KeepBody();
    if (error != 0)
        FailToStoreLocked(error);
    return error == 0;
}

bool TThreadSocket::StoreWholeBody()
{
    if (m_fields.LocalFile.empty() || m_end != TRequestEnd::EndedWell || StopRequested() || m_fields.HeadOnly
        || m_fields.StatusCode == kHttpNotModified)
        return false;
    const std::string part = PartFileOf(m_fields.LocalFile);
    const std::string side = part + std::string(kSideFileSuffix);
    if (m_bodyFile == side)
        return false;
    if (const std::optional<std::int64_t> size = m_http->UnnamedBodySize()) {
        const bool whole = m_fields.ContentLength <= 0 || *size == m_fields.ContentLength;
        if (whole && m_http->NameBody(m_fields.LocalFile)) {
            // What an older, broken transfer of this address left goes (a
            // look for it at every page would cost a crawl dearly).
            if (m_fields.PartKept) {
                ::unlink(part.c_str());
                ::unlink(side.c_str());
            }
            return true;
        }
        // A stored copy is replaced from the part file, in one step.
        if (!KeepBodyAsPartLocked())
            return false;
    }
    const std::optional<std::int64_t> size = FileSizeIfExists(part);
    if (!size || (m_fields.ContentLength > 0 && *size != m_fields.ContentLength))
        return false;
    std::error_code error;
    std::filesystem::rename(part, m_fields.LocalFile, error); // replaces a stored copy in one step
    if (error)
        return false;
    DeleteFileIfExists(side);
    return true;
}

void TThreadSocket::SettleBody()
{
    if (std::exchange(m_bodySettled, false) || m_fields.LocalFile.empty())
        return;
    const std::string part = PartFileOf(m_fields.LocalFile);
    const std::string side = part + std::string(kSideFileSuffix);
    bool stored = false;
    try {
        if (m_bodyFile == side && m_fields.StatusCode == kHttpPartialContent && FileExists(side))
            AppendFileToFile(part, side);
        // One look at the part file tells whether a body came and how long it
        // is: this runs on the main thread once for every item of a crawl.
        const bool bodyExpected = !m_fields.HeadOnly && m_fields.StatusCode != kHttpNotModified;
        const std::optional<std::int64_t> size
            = bodyExpected && m_end == TRequestEnd::EndedWell ? FileSizeIfExists(part) : std::nullopt;
        if (size) {
            if (m_fields.ContentLength > 0 && *size != m_fields.ContentLength)
                FailLocked("Short body: " + IntToStr(*size) + " of " + IntToStr(m_fields.ContentLength) + " bytes");
            else {
                std::filesystem::rename(part, m_fields.LocalFile); // replaces a stored copy in one step
                stored = true;
            }
        }
    } catch (const std::exception& error) {
        FailLocked("Cannot write " + m_fields.LocalFile + ": " + error.what());
    }
    DeleteFileIfExists(side);
    if (stored)
        return; // the part file is the stored copy now
    // A body that broke off (or was stopped after it ended) waits for its
    // resume when the part file holds the bytes its note will count;
    // anything else in the part file is no copy of anything.
    const bool resumable = m_end == TRequestEnd::BrokeOff || m_end == TRequestEnd::Stopped;
    if (!resumable || m_fields.BytesReceived <= 0 || FileSize64(part) != m_fields.BytesReceived)
        DeleteFileIfExists(part);
}

void TThreadSocket::RunOnMainThread(const std::function<void()>& step)
{
    // An exception must not cross into the main thread's event loop; a
    // failed completion leaves the worker to be reset by RunRequest.
    Synchronize([this, &step] {
        try {
            step();
        } catch (const std::exception& error) {
            PostLog(TLogLevel::Error, std::string("A connection's main-thread step failed: ") + error.what(), URL());
        }
    });
}

// --- client events (the worker's thread, inside Get/Head) ---

void TThreadSocket::HandleStartTransfer()
{
    const std::string statusLine = m_http->StatusLine();
    const int statusCode = m_http->StatusCode();
    const std::string finalUrl = m_http->FinalURL();
    std::lock_guard lock(m_mutex);
    m_fields.StatusCode = statusCode;
    if (!StopRequested())
        m_fields.ResultText = kTransferConnected;
    m_fields.StatusText = StatusTextOf(statusLine);
    m_fields.FinalURL = finalUrl;
    if (statusCode / 100 == 2 && IsLoginRedirect(m_fields.URL, finalUrl)) {
        // The login form is read and dropped, never stored as the page.
        m_fields.LoginRedirect = true;
        m_http->SetLocalFile({});
        m_http->SetUnnamedBody(false);
        return;
    }
    // The new part of a resumed body goes to a side file, so the part the
    // local file holds stays intact until the request has ended. Only a
    // request that asked for a range continues a file.
    const std::string part = PartFileOf(m_fields.LocalFile);
    if (statusCode == kHttpPartialContent && !m_fields.RangeStart.empty() && FileExists(part)) {
        m_bodyFile = part + std::string(kSideFileSuffix);
        m_http->SetLocalFile(m_bodyFile);
    }
}

void TThreadSocket::HandleHeader(const std::string& field, const std::string& value)
{
    // A compressed body arrives decoded: its Content-Length counts other bytes.
    const std::string encoding = m_http->ResponseHeader("Content-Encoding");
    const bool encoded = !encoding.empty() && !SameText(encoding, "identity");
    std::lock_guard lock(m_mutex);
    const bool partial = m_fields.StatusCode == kHttpPartialContent;
    if (partial || m_fields.StatusCode == kHttpOk) {
        if (StartsText(field, "Content-Length")) {
            m_fields.ContentLength = encoded ? 0 : std::max<std::int64_t>(StrToInt64Def(value, 0), 0);
            if (partial && m_fields.ContentLength > 0)
                m_fields.ContentLength += m_rangeOffset;
        } else if (StartsText(field, "Last-modified")) {
            m_fields.LastModified = value;
        } else if (StartsText(field, "Content-Type")) {
            m_fields.ContentType = MediaTypeOf(value);
            if (FindText(value, "image/") != std::string::npos)
                m_fields.FileType = "Images";
            else if (FindText(value, "text/html") != std::string::npos)
                m_fields.FileType = "HTML";
        }
    }
    m_fields.Headers += field + ": " + value + "\r\n";
}

void TThreadSocket::HandleTransfer(std::int64_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        if (!StopRequested())
            m_fields.ResultText = kTransferReceiving;
        const bool partial = m_fields.StatusCode == kHttpPartialContent;
        m_fields.BytesReceived = bytes + (partial ? m_rangeOffset : 0);
    }
    // Every chunk of the body would stop the transfer until the main thread
    // ran OnProgress. A transfer reports at most every kProgressEveryMs;
    // what it held back goes out before anything changes the counts again
    // (the end, an error, a stop), so the bytes OnProgress adds up are the
    // same.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastProgress < std::chrono::milliseconds(kProgressEveryMs)) {
        m_progressHeld = true;
        return;
    }
    m_progressHeld = true;
    FlushHeldProgress();
}

void TThreadSocket::FlushHeldProgress()
{
    if (!m_progressHeld)
        return;
    RunOnMainThread([this] { ReportHeldProgress(); });
}

void TThreadSocket::ReportHeldProgress()
{
    TSocketEvent onProgress;
    {
        std::lock_guard lock(m_mutex);
        onProgress = m_onProgress;
    }
    m_progressHeld = false;
    m_lastProgress = std::chrono::steady_clock::now();
    if (onProgress)
        onProgress(*this);
}

void TThreadSocket::HandleEndTransfer()
{
    std::lock_guard lock(m_mutex);
    EndAs(TRequestEnd::EndedWell);
}

void TThreadSocket::HandleError(const THttpError& error)
{
    FlushHeldProgress(); // before the counts change
    std::lock_guard lock(m_mutex);
    if (StopRequested())
        return; // "Transfer Stopped" stands; the request ends without completion
    // A body that broke off after new bytes arrived is not a failure: the
    // item is kept incomplete and resumed from what the file holds. A break
    // that brought nothing new is (or a resume would ask for the same bytes
    // for ever).
    const bool broken = error.Kind() == THttpErrorKind::BrokenTransfer || error.Kind() == THttpErrorKind::Timeout;
    const bool success = m_fields.StatusCode == kHttpOk || m_fields.StatusCode == kHttpPartialContent;
    if (broken && success && !m_fields.HeadOnly && m_fields.BytesReceived > m_rangeOffset) {
        m_fields.BreakText = error.Description();
        EndAs(TRequestEnd::BrokeOff);
        return;
    }
    if (error.Kind() == THttpErrorKind::HttpStatus)
        m_fields.StatusCode = error.Code();
    if (error.Kind() == THttpErrorKind::LocalFile) {
        if (error.Code() != 0)
            FailToStoreLocked(error.Code());
        else
            FailLocked(error.Description() + ": " + m_fields.LocalFile);
        return;
    }
    FailLocked(error.Description());
}

} // namespace ks
