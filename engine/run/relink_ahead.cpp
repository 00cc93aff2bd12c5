#include "engine/run/relink_ahead.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/core/version.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <utility>

namespace ks {

namespace {

// An item is settled once it can no longer become a stored copy during the
// run: anything but waiting in the queue or being fetched.
bool IsSettled(const std::vector<std::string>& lines, char sep, int addressLine)
{
    const auto record = static_cast<std::size_t>(addressLine) + 1;
    if (addressLine < 0 || record >= lines.size())
        return true;
    const TItemState state = RecordState(lines[record], sep);
    return state != TItemState::Queued && !IsInFlightState(state);
}

struct TFileStamp {
    std::int64_t size = -1;
    std::int64_t time = 0;
};

TFileStamp StampOf(const std::string& file)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0)
        return {};
    return { status.st_size,
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}

// Larger pages are left to the walk. Relinking one holds its text three
// times over; beside a crawl that reads other large pages meanwhile, that
// would raise the run's memory by much more than the walk needs.
constexpr std::int64_t kLargestPageAhead = 2 * 1024 * 1024;

// How often the thread looks for pages handed to it and at how busy the
// run keeps the processors; what it relinks in one look.
constexpr std::chrono::milliseconds kLookEvery { 20 };
// The share of one processor the run's other threads may have used since
// the last look for pages to be relinked ahead now.
constexpr double kBusyShare = 0.5;
// The rename list is copied for the thread at most this often: a copy a
// little behind costs only the pages whose names changed meanwhile.
constexpr std::chrono::milliseconds kCopyNamesEvery { 50 };

// Processor time the process's other threads used, in seconds.
double OthersCpuSeconds()
{
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    rusage process {};
    rusage own {};
    ::getrusage(RUSAGE_SELF, &process);
    ::getrusage(RUSAGE_THREAD, &own);
    return seconds(process.ru_utime) + seconds(process.ru_stime) - seconds(own.ru_utime) - seconds(own.ru_stime);
}

} // namespace

// --- what was made ---

std::string AheadFolderOf(const std::string& destination)
{
    return IncludeTrailingSlash(destination) + std::string(kAheadFolderName) + "/";
}

void RemoveAheadFolderIfEmpty(const std::string& destination)
{
    std::error_code ignored;
    std::filesystem::remove(AheadFolderOf(destination), ignored); // only an empty folder goes
}

TRelinkedAhead::TRelinkedAhead(std::string folder)
    : m_folder(std::move(folder))
{
}

TRelinkedAhead::~TRelinkedAhead()
{
    for (const auto& [file, page] : m_pages)
        if (!page.used)
            DeleteFileIfExists(page.replacement);
    std::error_code ignored;
    std::filesystem::remove(m_folder, ignored);
}

std::size_t TRelinkedAhead::UsedCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const auto& entry) { return entry.second.used; }));
}

bool TRelinkedAhead::PutInPlace(
    const TPassPage& page, bool pageInfo, TStoredFiles& stored, const TRenameList& renameList)
{
    const auto found = m_pages.find(page.localFile);
    if (found == m_pages.end())
        return false;
    TAheadPage& ahead = found->second;
    if (ahead.used || ahead.address != page.address || ahead.pageInfo != pageInfo)
        return false;
    if (pageInfo && (ahead.title != page.title || ahead.lastModified != page.lastModified || ahead.size != page.size))
        return false;
    const TFileStamp now = StampOf(page.localFile);
    if (now.size != ahead.fileSize || now.time != ahead.fileTime)
        return false;
    if (!ahead.probes.StillHolds(stored, renameList))
        return false;
    PutReplacementInPlace(ahead.replacement, page.localFile);
    ahead.used = true;
    return true;
}

// --- the main thread's side ---

TRelinkAhead::~TRelinkAhead()
{
    Finish();
}

void TRelinkAhead::Begin(std::shared_ptr<TKSTask> task)
{
    Finish();
    if (!task)
        return;
    m_task = std::move(task);
    m_pageInfo = App().InsertPageInfo();
    m_destination = m_task->Destination;
    m_maker = MakerNameAndVersion();
    m_home = HomeAddress();
    m_captions = PageInfoCaptionsNow();
    m_done = std::make_unique<TRelinkedAhead>(AheadFolderOf(m_destination));
    m_folderMade = false;
    m_stop = false;
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
}

void TRelinkAhead::Offer(const TKSQItem& page, std::vector<int> targetLines)
{
    if (!m_thread.joinable() || page.Task != m_task.get())
        return;
    std::sort(targetLines.begin(), targetLines.end());
    targetLines.erase(std::unique(targetLines.begin(), targetLines.end()), targetLines.end());
    m_waiting.push_back({ page.URL, std::move(targetLines) });
    {
        TKSTask::TQueueLock lock(*m_task);
        Advance(m_waiting.size() - 1);
    }
    HandOver();
}

void TRelinkAhead::Settled(const TKSQItem& item)
{
    if (!m_thread.joinable() || item.Task != m_task.get())
        return;
    {
        TKSTask::TQueueLock lock(*m_task);
        const auto blocked = m_blockedOn.find(m_task->IndexOfUrl(item.URL));
        if (blocked == m_blockedOn.end())
            return;
        const std::vector<std::size_t> waiting = std::move(blocked->second);
        m_blockedOn.erase(blocked);
        for (const std::size_t page : waiting)
            Advance(page);
    }
    HandOver();
}

// Moves a waiting page past its settled targets: it waits on the first one
// that is not, or is ready. Queue lock held.
void TRelinkAhead::Advance(std::size_t waiting)
{
    TWaiting& page = m_waiting[waiting];
    const std::vector<std::string>& lines = m_task->DownloadList();
    const char sep = m_task->Separator();
    while (page.settled < page.targetLines.size() && IsSettled(lines, sep, page.targetLines[page.settled]))
        ++page.settled;
    if (page.settled < page.targetLines.size()) {
        m_blockedOn[page.targetLines[page.settled]].push_back(waiting);
        return;
    }
    MakeReady(page.address);
    page = {}; // its memory goes; the index stays taken
}

// A page whose links lead only to settled items, read from its record.
// Queue lock held.
void TRelinkAhead::MakeReady(const std::string& address)
{
    TKSTask& task = *m_task;
    const int line = task.IndexOfUrl(address);
    if (line < 0)
        return;
    const std::string& record = task.DownloadList()[static_cast<std::size_t>(line) + 1];
    const char sep = task.Separator();
    const TItemState state = RecordState(record, sep);
    const std::string contentType = FieldOf(record, sep, kFieldContentType);
    if (!IsRelinkRecord(state, contentType) || !RedirectedUrlOf(task.FileName, address).empty())
        return; // the walk moves a redirected page
    const std::string title = FieldOf(record, sep, kFieldTitle);
    TReady ready;
    ready.page = { task.DownloadList()[static_cast<std::size_t>(line)], task.LocalFileOfAddress(address, {}),
        FieldOf(record, sep, kFieldLastModified), title, FieldOf(record, sep, kFieldSize) };
    ready.pageInfo = m_pageInfo && IsPageInfoRecord(state, contentType, title);
    m_ready.push_back(std::move(ready));
}

// Hands the ready pages to the thread, unless it holds the hand-over just
// now: the main thread never waits for it.
void TRelinkAhead::HandOver()
{
    if (m_ready.empty())
        return;
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return; // with the next page or download
    const auto now = std::chrono::steady_clock::now();
    TKSTask::TQueueLock queueLock(*m_task);
    const TRenameList& names = m_task->RenameList();
    if (!m_names || (m_namesGeneration != names.Generation() && now - m_namesCopiedAt >= kCopyNamesEvery)) {
        m_names = std::make_shared<const TRenameList>(names);
        m_namesGeneration = names.Generation();
        m_namesCopiedAt = now;
    }
    std::move(m_ready.begin(), m_ready.end(), std::back_inserter(m_handed));
    m_ready.clear();
    m_handedNames = m_names;
}

std::unique_ptr<TRelinkedAhead> TRelinkAhead::Finish()
{
    if (!m_thread.joinable())
        return nullptr;
    m_stopping = true;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_handed.clear();
        m_handedNames.reset();
    }
    m_wake.notify_one();
    m_thread.join();
    m_task.reset();
    m_waiting.clear();
    m_blockedOn.clear();
    m_ready.clear();
    m_names.reset();
    return std::move(m_done);
}

// --- the thread ---

void TRelinkAhead::Run()
{
    // Work done ahead is worth it only where it costs the run nothing: the
    // thread runs when a processor would idle otherwise. Such a thread still
    // gets a sliver of time on a busy machine, and it holds no lock the main
    // thread waits on but the hand-over's, briefly; a stop ends the page in
    // hand at its next link.
    sched_param idle {};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    std::deque<TReady> waiting;
    std::shared_ptr<const TRenameList> names;
    auto lastLook = std::chrono::steady_clock::now();
    double lastOthers = OthersCpuSeconds();
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, kLookEvery);
            if (m_stop)
                return;
            std::move(m_handed.begin(), m_handed.end(), std::back_inserter(waiting));
            m_handed.clear();
            if (m_handedNames)
                names = m_handedNames;
        }
        // A run that keeps the processors busy (a fast server) would only be
        // slowed by the files written here, beside its own: the pages wait
        // for a quieter moment, or for the walk.
        const auto now = std::chrono::steady_clock::now();
        const double others = OthersCpuSeconds();
        const double share = (others - lastOthers) / std::chrono::duration<double>(now - lastLook).count();
        lastLook = now;
        lastOthers = others;
        if (share > kBusyShare)
            continue;
        // What was missing a look ago may be stored now: each look asks the
        // disk afresh, so a page relinked now does not miss a file stored
        // since and get thrown away at the walk.
        TStoredFiles stored;
        while (!waiting.empty() && std::chrono::steady_clock::now() - now < kLookEvery) {
            const TReady page = std::move(waiting.front());
            waiting.pop_front();
            try {
                RelinkReady(page, *names, stored);
            } catch (const TStopped&) {
                return;
            } catch (const std::exception& error) {
                // The walk does the page as always.
                PostLog(TLogLevel::Debug, std::string("Page not relinked ahead: ") + error.what(), page.page.localFile);
            }
        }
    }
}

void TRelinkAhead::RelinkReady(const TReady& ready, const TRenameList& names, TStoredFiles& stored)
{
    const TPassPage& page = ready.page;
    // A second address stored in the same file (the walk does both), or the
    // page offered again after it was fetched anew (the text made first
    // fails its file check at the walk).
    if (m_done->m_pages.contains(page.localFile))
        return;
    const TFileStamp stamp = StampOf(page.localFile);
    if (stamp.size > kLargestPageAhead)
        return; // left to the walk: relinked beside a running crawl, it would hold memory the crawl needs
    std::string text = LoadTextFile(page.localFile);
    if (text.starts_with(kRedirectStubMark))
        return;
    TAheadPage ahead { page.address, {}, ready.pageInfo, page.title, page.lastModified, page.size, stamp.size,
        stamp.time, TProbeLog(m_done->m_strings), false };
    TWalkedText walked;
    {
        // Noted for this page only, however its relinking ends.
        struct TLogScope {
            TStoredFiles& stored;
            ~TLogScope() { stored.SetLog(nullptr); }
        } scope { stored };
        stored.SetLog(&ahead.probes);
        const TPassText pass { m_destination, names, m_maker, m_home, m_captions };
        walked = WalkedPageText(std::move(text), page, true, ready.pageInfo, pass, stored, [this] {
            if (m_stopping.load(std::memory_order_relaxed))
                throw TStopped();
        });
    }
    if (walked.movedStub)
        return;
    ahead.probes.Close();
    if (!m_folderMade) {
        ForceFolders(m_done->m_folder);
        m_folderMade = true;
    }
    ahead.replacement = WriteReplacementOf(page.localFile, walked.text, m_done->m_folder);
    m_done->m_pages.emplace(page.localFile, std::move(ahead));
}

} // namespace ks
