#include "engine/run/post_run_passes.h"

#include "content/file_utils.h"
#include "content/local_naming.h"
#include "content/page_info.h"
#include "content/relink.h"
#include "content/test_kill_point.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/durable_files.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/core/version.h"
#include "engine/crawl/redirect_bases.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/run/relink_ahead.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_set>
#include <utility>

namespace ks {

namespace {

// The project's queue as address/record pairs, read from its queue file. The
// queue loader knows which separator the file uses; a file of the older
// separator read at TAB would find no fields at all.
struct TQueueCopy {
    std::unique_ptr<TKSTask> task;
    // The loaded project's own lines, not a copy: the project belongs to the
    // pass, and nothing changes its queue meanwhile.
    const std::vector<std::string>* lines = nullptr;
    char separator = kTabSeparator;
};

// A project whose queue file exists, or null.
std::unique_ptr<TKSTask> LoadProjectWithQueue(const std::string& projectFile)
{
    std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    if (!task || !FileExists(task->GetDownloadStatePath()))
        return nullptr;
    return task;
}

TQueueCopy ReadQueue(std::unique_ptr<TKSTask> task)
{
    TQueueCopy copy;
    copy.task = std::move(task);
    if (!copy.task)
        return copy;
    copy.task->LoadDownloadState();
    TKSTask::TQueueLock lock(*copy.task);
    copy.lines = &copy.task->DownloadList();
    copy.separator = copy.task->Separator();
    return copy;
}

// What the passes do to one page: its queue line and local file; the rest
// of its record is read when the page's turn comes, so a large project's
// list stays small.
struct TPassWork {
    std::size_t line = 0; // the address line in the queue
    std::string localFile;
    bool relink = false; // RelinkProject's page
    bool pageInfo = false; // InsertPageInfoPass's page
};

// The pages the chosen passes work on, in queue order, each with its local
// file worked out and looked for once.
std::vector<TPassWork> WorkOf(const TQueueCopy& queue, bool relink, bool pageInfo)
{
    std::vector<TPassWork> work;
    const char sep = queue.separator;
    const std::vector<std::string>& lines = *queue.lines;
    for (std::size_t line = 0; line + 1 < lines.size(); line += 2) {
        const std::string& record = lines[line + 1];
        const TItemState state = RecordState(record, sep);
        const std::string contentType = FieldOf(record, sep, kFieldContentType);
        TPassWork item;
        item.relink = relink && IsRelinkRecord(state, contentType);
        item.pageInfo = pageInfo && IsPageInfoRecord(state, contentType, FieldOf(record, sep, kFieldTitle));
        if (!item.relink && !item.pageInfo)
            continue;
        item.localFile = queue.task->LocalFileOfAddress(lines[line], {});
        if (!FileExists(item.localFile))
            continue;
        item.line = line;
        work.push_back(std::move(item));
    }
    return work;
}

// The page of one piece of work, with the fields of its record.
TPassPage PageOf(const TQueueCopy& queue, const TPassWork& item)
{
    const std::string& record = (*queue.lines)[item.line + 1];
    const char sep = queue.separator;
    return { (*queue.lines)[item.line], item.localFile, FieldOf(record, sep, kFieldLastModified),
        FieldOf(record, sep, kFieldTitle), FieldOf(record, sep, kFieldSize) };
}

std::vector<TPassPage> PagesOf(const TQueueCopy& queue, const std::vector<TPassWork>& work)
{
    std::vector<TPassPage> pages;
    pages.reserve(work.size());
    for (const TPassWork& item : work)
        pages.push_back(PageOf(queue, item));
    return pages;
}

// Ends the progress display however the pass ends.
class TProgressScope {
public:
    explicit TProgressScope(const std::string& caption) { EngineObserver().PassBegin(caption); }
    ~TProgressScope() { EngineObserver().PassEnd(); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
};

// A page the pass skipped goes to the log; called with no queue lock held.
void LogSkippedPage(const std::optional<TLogEntry>& failure)
{
    if (failure)
        EngineObserver().Log(*failure);
}

// A page served from another address (a redirection within the site, such
// as "dir" to "dir/") holds links relative to that address. Stored under its
// own address in another folder, no rewriting could make those links work
// from there, so the page moves to where the address it was served from is
// stored, is relinked there, and its own file leads on to it. Each file it
// writes goes to durable.
void RelinkRedirectedPage(TKSTask& task, const TPassPage& page, const std::string& servedFrom, const char* contentType,
    TStoredFiles& stored, TDurableFiles& durable)
{
    TRenameList& renameList = task.RenameList();
    const TLocalCopy own = LocalCopyOf(page.address, std::as_const(renameList));
    const TLocalCopy served = LocalCopyOf(servedFrom, contentType, renameList);
    const std::string servedFile = LocalFileOf(task.Destination, served, task.SaveFullPath);
    if (servedFile == page.localFile || (own.hostFolder == served.hostFolder && own.folder == served.folder)) {
        RelinkPage(task.Destination, page.localFile, contentType, renameList, servedFrom, stored);
        return;
    }
    std::string body = LoadRawFile(page.localFile);
    if (body.starts_with(kRedirectStubMark))
        return; // moved and relinked by an earlier pass
    ReplaceTextFile(servedFile, body);
    stored = TStoredFiles {}; // a file was added: what was known missing may exist now
    RelinkPage(task.Destination, servedFile, contentType, renameList, servedFrom, stored);
    durable.Add(servedFile);
    ReplaceTextFile(page.localFile, RedirectStub(LocalLinkTo(served, own)));
}

// One walk of the chosen passes over a project's pages. Each page is read
// once, relinked, given its block and written once; what it comes out as is
// what the relink pass and then the page-information pass leave, since
// neither pass reads another page than its own and the pages are taken in
// queue order. A page served from another address is moved (relink pass) and
// so changes a second file: projects with such pages are walked by this
// thread alone. Others are shared with helper threads when large enough:
// the pages are then independent files, the loaded project is this pass's
// own copy, and its rename list is only read.
class TPagePass {
public:
    TPagePass(const TQueueCopy& queue, std::vector<TPassWork> work, std::string stepPrefix, TRelinkedAhead* ahead,
        TDurableFiles& durable)
        : m_queue(queue)
        , m_task(*queue.task)
        , m_work(std::move(work))
        , m_stepPrefix(std::move(stepPrefix))
        , m_text { m_task.Destination, m_task.RenameList(), MakerNameAndVersion(), HomeAddress(),
            PageInfoCaptionsNow() } // Looked at only where it decides something: a look per page.
        , m_independent((ahead != nullptr || WorthSharing()) && PagesIndependent())
        , m_ahead(m_independent ? ahead : nullptr)
        , m_durable(durable)
    {
    }

    void Run()
    {
        if (SharesWell()) {
            RunShared();
            return;
        }
        TStoredFiles stored = KnownPages();
        for (std::size_t index = 0; index < m_work.size(); ++index) {
            if (EngineObserver().PassCancelled())
                break;
            std::optional<TLogEntry> failure;
            {
                TKSTask::TQueueLock lock(m_task);
                failure = FinishPage(m_work[index], stored);
            }
            PassKillPoint(TKillPoint::Walk);
            LogSkippedPage(failure);
            Stepped(index + 1, m_work[index]);
        }
    }

private:
    // The pages of the walk were each found on disk as it was prepared, and
    // their links mostly lead to one another: each thread starts knowing them.
    TStoredFiles KnownPages() const
    {
        TStoredFiles stored;
        for (const TPassWork& item : m_work)
            stored.NoteExisting(item.localFile);
        return stored;
    }

    // Below this many pages a helper thread costs more than it saves (and a
    // small walk keeps the plain order of progress steps).
    static constexpr std::size_t kShareFrom = 64;

    bool WorthSharing() const { return m_work.size() >= kShareFrom && HelperCount() > 0; }
    bool SharesWell() const { return WorthSharing() && m_independent; }

    // Each page is its own file and changes no other: the pages may be done
    // in any order, on any thread, or ahead of the walk.
    bool PagesIndependent() const
    {
        std::unordered_set<std::string> files;
        for (const TPassWork& item : m_work) {
            if (!files.insert(item.localFile).second)
                return false; // two addresses stored in one file: its rewrites must keep their order
            if (!RedirectedUrlOf(m_task.FileName, (*m_queue.lines)[item.line]).empty())
                return false; // moved pages change a second file
        }
        return true;
    }

    // Helper threads beside this one: one per further core, a few at most
    // (the pages are read from and written to one disk).
    static std::size_t HelperCount()
    {
        // hardware_concurrency() is 0 when unknown.
        return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4) - 1;
    }

    // This thread and the helpers take pages from a shared counter; this
    // thread alone reports progress and lets events run.
    void RunShared()
    {
        std::atomic<std::size_t> next { 0 };
        std::atomic<std::size_t> done { 0 };
        std::atomic<bool> stop { false };
        std::mutex failureMutex;
        std::exception_ptr helperFailure;
        auto take = [&](TStoredFiles& stored) -> const TPassWork* {
            const std::size_t index = stop.load() ? m_work.size() : next.fetch_add(1);
            if (index >= m_work.size())
                return nullptr;
            LogSkippedPage(FinishPage(m_work[index], stored));
            PassKillPoint(TKillPoint::Walk);
            done.fetch_add(1);
            return &m_work[index];
        };
        // However this thread leaves, the helpers are stopped and joined first.
        struct THelpers {
            std::vector<std::thread> threads;
            std::atomic<bool>& stop;
            ~THelpers()
            {
                stop = true;
                for (std::thread& thread : threads)
                    thread.join();
            }
        } helpers { {}, stop };
        for (std::size_t i = 0; i < HelperCount(); ++i) {
            helpers.threads.emplace_back([&] {
                try {
                    TStoredFiles stored = KnownPages();
                    while (take(stored) != nullptr) { }
                } catch (...) {
                    std::lock_guard lock(failureMutex);
                    if (!helperFailure)
                        helperFailure = std::current_exception();
                    stop = true;
                }
            });
        }

        TStoredFiles stored = KnownPages();
        while (!stop.load()) {
            if (EngineObserver().PassCancelled())
                break;
            const TPassWork* finished = take(stored);
            if (finished == nullptr)
                break;
            Stepped(done.load(), *finished);
        }
        stop = true;
        for (std::thread& thread : helpers.threads)
            thread.join();
        helpers.threads.clear();
        if (helperFailure)
            std::rethrow_exception(helperFailure);
    }

    // Progress and pending events every few milliseconds, and for the first
    // and last page: a window repainting its progress for every page would
    // spend more on it than on the pages.
    void Stepped(std::size_t position, const TPassWork& item)
    {
        const auto now = std::chrono::steady_clock::now();
        const bool firstOrLast = position <= 1 || position >= m_work.size();
        if (!firstOrLast && now - m_lastStep < kStepEvery)
            return;
        m_lastStep = now;
        EngineObserver().PassPosition(static_cast<int>(position), m_stepPrefix + item.localFile);
        ProcessPendingEvents();
    }

    static constexpr std::chrono::milliseconds kStepEvery { 10 };
    std::chrono::steady_clock::time_point m_lastStep {};

    // A page that can no longer be read or written is skipped: it keeps
    // its links and gets no block. What failed is returned for the log,
    // which the caller writes once it holds no queue lock. The page is noted
    // for the flush after the walk.
    std::optional<TLogEntry> FinishPage(const TPassWork& item, TStoredFiles& stored)
    {
        std::optional<TLogEntry> failure = RewritePage(item, stored);
        m_durable.Add(item.localFile);
        return failure;
    }

    std::optional<TLogEntry> RewritePage(const TPassWork& item, TStoredFiles& stored)
    {
        try {
            const TPassPage page = PageOf(m_queue, item);
            if (item.relink) {
                const char* contentType = PassContentType(page.localFile);
                const std::string servedFrom = RedirectedUrlOf(m_task.FileName, page.address);
                if (!servedFrom.empty()) {
                    RelinkRedirectedPage(m_task, page, servedFrom, contentType, stored, m_durable);
                    if (item.pageInfo)
                        AddPageInfoToFile(page);
                    return std::nullopt;
                }
            }
            if (item.relink && m_ahead && m_ahead->PutInPlace(page, item.pageInfo, stored, m_task.RenameList()))
                return std::nullopt;
            // A page that is a stub was moved to where it was served from.
            if (WalkPageFile(page, item.relink, item.pageInfo, m_text, stored))
                AddPageInfoToFile(page);
        } catch (const TFileError& error) {
            return TLogEntry { TLogLevel::Warning, std::string("Page skipped by the pass: ") + error.what(),
                item.localFile };
        }
        return std::nullopt;
    }

    // The block put into a page as stored on disk, or into the file it was
    // moved to.
    void AddPageInfoToFile(const TPassPage& page)
    {
        std::string file = page.localFile;
        std::string text = LoadTextFile(file);
        if (text.starts_with(kRedirectStubMark)) {
            const std::string servedFrom = RedirectedUrlOf(m_task.FileName, page.address);
            file = servedFrom.empty() ? std::string() : m_task.LocalFileOfAddress(servedFrom, "text/html");
            text = FileExists(file) ? LoadTextFile(file) : std::string();
        }
        if (text.empty())
            return;
        WriteWithPageInfoBlock(file, text, page, m_text);
        m_durable.Add(file);
    }

    const TQueueCopy& m_queue;
    TKSTask& m_task;
    const std::vector<TPassWork> m_work;
    const std::string m_stepPrefix;
    const TPassText m_text;
    const bool m_independent;
    TRelinkedAhead* const m_ahead; // pages done ahead, when they may be used
    TDurableFiles& m_durable; // where each file the walk wrote goes
};

// A walk cut short by a crash may have left a page's new text beside it,
// never renamed into place (the page itself is whole, old or new, and this
// walk does it again); a run cut short, the texts it relinked ahead; a crash
// while the start files were written may have left theirs in the
// destination. Those leftovers go before the walk.
void RemoveLeftoversOfCutWalks(const std::string& destination, const std::vector<TPassWork>& work)
{
    std::set<std::string> folders { IncludeTrailingSlash(destination), AheadFolderOf(destination) };
    for (const TPassWork& item : work)
        folders.insert(ExtractFilePath(item.localFile));
    for (const std::string& folder : folders)
        RemoveAbandonedTempFiles(folder);
    RemoveAheadFolderIfEmpty(destination);
}

// Pages are renamed into place unflushed, each whole or not at all; once
// the walk is done, exactly the files it wrote are flushed, many at a time,
// against a power loss (nothing else of the file system is).
void FinishDurableFiles(TDurableFiles& durable, const std::string& destination)
{
    for (const std::string& failure : durable.Finish())
        EngineObserver().Log({ TLogLevel::Warning, "Cannot flush " + failure, destination });
}

// The chosen passes over the project of projectFile. With relinking the
// progress display opens before the queue is read (as the relink pass
// shows it); the page-information pass alone opens it only when it has
// pages to do.
void RunPasses(
    const std::string& projectFile, bool relink, bool pageInfo, TRelinkedAhead* ahead, TDurableFiles* runFiles)
{
    std::unique_ptr<TKSTask> loaded = LoadProjectWithQueue(projectFile);
    if (!loaded)
        return;
    std::optional<TProgressScope> scope;
    if (relink)
        scope.emplace(QT_TRANSLATE_NOOP("ks::EngineTexts", "放弃方案: ") + loaded->ProjectName());
    TQueueCopy queue = ReadQueue(std::move(loaded));
    std::vector<TPassWork> work = WorkOf(queue, relink, pageInfo);
    RemoveLeftoversOfCutWalks(queue.task->Destination, work);
    if (!relink) {
        if (work.empty())
            return;
        scope.emplace(QT_TRANSLATE_NOOP("ks::EngineTexts", "页面信息: ") + queue.task->ProjectName());
    }
    EngineObserver().PassMaximum(static_cast<int>(work.size()));
    std::optional<TDurableFiles> ownFiles;
    TDurableFiles& durable = runFiles ? *runFiles : ownFiles.emplace();
    TPagePass(queue, std::move(work), relink ? QT_TRANSLATE_NOOP("ks::EngineTexts", "放弃: ") : "", ahead, durable)
        .Run();
    PassKillPoint(TKillPoint::Walked);
    if (ownFiles)
        FinishDurableFiles(*ownFiles, queue.task->Destination);
}

} // namespace

bool IsRelinkRecord(TItemState state, const std::string& contentType)
{
    return state == TItemState::Parsed && (contentType == "text/html" || contentType == "text/css");
}

bool IsPageInfoRecord(TItemState state, const std::string& contentType, const std::string& title)
{
    return (state == TItemState::Saved || state == TItemState::Parsed) && contentType == "text/html" && !title.empty();
}

std::string MakerNameAndVersion()
{
    // The stored version is written by the desktop program's first start; a
    // copy made only by kestrow-cli would otherwise name no version.
    const std::string version = App().Version();
    return ProductName() + " " + (version.empty() ? ProductVersion() : version);
}

TPageInfoCaptions PageInfoCaptionsNow()
{
    TPageInfoCaptions captions;
    captions.savedWith = QCoreApplication::translate("ks::PageInfo", "这页保存是用 ").toStdString();
    captions.at = QCoreApplication::translate("ks::PageInfo", " 在  ").toStdString();
    captions.address = QCoreApplication::translate("ks::PageInfo", "地址:").toStdString();
    captions.title = QCoreApplication::translate("ks::PageInfo", "标题:").toStdString();
    captions.size = QCoreApplication::translate("ks::PageInfo", "大小:").toStdString();
    captions.lastModified = QCoreApplication::translate("ks::PageInfo", "最后修改:").toStdString();
    return captions;
}

const char* PassContentType(const std::string& localFile)
{
    return SameText(ExtractFileExt(localFile), ".css") ? "text/css" : "text/html";
}

TWalkedText WalkedPageText(std::string text, const TPassPage& page, bool relink, bool pageInfo, const TPassText& pass,
    TStoredFiles& stored, const std::function<void()>& betweenLinks)
{
    TWalkedText walked;
    if (relink)
        text = RelinkText(std::move(text), pass.destination, PassContentType(page.localFile), pass.renameList,
            page.address, stored, betweenLinks);
    walked.text = std::move(text);
    if (pageInfo && walked.text.starts_with(kRedirectStubMark)) {
        walked.movedStub = true;
        return walked;
    }
    if (pageInfo && !walked.text.empty())
        AddPageInfoBlock(
            walked.text, page.address, page.title, pass.maker, pass.home, page.lastModified, page.size, pass.captions);
    return walked;
}

namespace {

// A page's relinked text, in memory or, for a large page, in a temporary
// file beside it that is read through a mapping.
class TRelinkedText {
public:
    // The text itself, not relinked.
    explicit TRelinkedText(std::string text)
        : m_text(std::move(text))
    {
    }
    TRelinkedText(
        std::string text, const TPassPage& page, const TPassText& pass, TStoredFiles& stored, std::size_t inMemoryBytes)
    {
        const char* contentType = PassContentType(page.localFile);
        if (text.size() <= inMemoryBytes) {
            m_text = RelinkText(std::move(text), pass.destination, contentType, pass.renameList, page.address, stored);
            return;
        }
        m_file.emplace(page.localFile);
        RelinkTextTo(std::move(text), pass.destination, contentType, pass.renameList, page.address, stored,
            [this](std::string_view piece) { m_file->Write(piece); });
        m_file->Close();
        try {
            m_mapped.emplace(m_file->TempName());
        } catch (const TFileError&) {
            // A file system that maps no files: the text is read instead.
            m_text = LoadRawFile(m_file->TempName());
        }
    }

    std::string_view View() const { return m_mapped ? m_mapped->Bytes() : std::string_view(m_text); }

    // The text, unchanged, replaces the page's file.
    void PutInPlace(const std::string& localFile)
    {
        if (!m_file) {
            ReplaceTextFile(localFile, m_text);
            return;
        }
        m_mapped.reset();
        m_file->Commit();
    }

private:
    std::string m_text;
    std::optional<TReplacementWriter> m_file;
    std::optional<TMappedFile> m_mapped;
};

} // namespace

bool WalkPageFile(const TPassPage& page, bool relink, bool pageInfo, const TPassText& pass, TStoredFiles& stored,
    std::size_t inMemoryBytes)
{
    TRelinkedText walked = relink ? TRelinkedText(LoadTextFile(page.localFile), page, pass, stored, inMemoryBytes)
                                  : TRelinkedText(LoadTextFile(page.localFile));
    const std::string_view text = walked.View();
    // A stub's block belongs to the moved page: it gets none here.
    const bool movedStub = pageInfo && text.starts_with(kRedirectStubMark);
    if (!pageInfo || movedStub || text.empty()) {
        if (relink || (!pageInfo && !text.empty()))
            walked.PutInPlace(page.localFile);
        return movedStub;
    }
    WriteWithPageInfoBlock(page.localFile, text, page, pass);
    return false;
}

void WriteWithPageInfoBlock(
    const std::string& file, std::string_view text, const TPassPage& page, const TPassText& pass)
{
    const TPageInfoPlace place = PageInfoPlaceIn(text);
    const std::string block = place.insert ? PageInfoBlockText(page.address, page.title, pass.maker, pass.home,
                                  page.lastModified, page.size, Now(), pass.captions)
                                           : std::string();
    TReplacementWriter out(file);
    WriteWithPageInfo(text, place, block, [&out](std::string_view piece) { out.Write(piece); });
    out.Commit();
}

std::vector<TPassPage> RelinkPagesOf(const std::string& projectFile)
{
    TQueueCopy queue = ReadQueue(LoadProjectWithQueue(projectFile));
    return queue.task ? PagesOf(queue, WorkOf(queue, true, false)) : std::vector<TPassPage> {};
}

std::vector<TPassPage> PageInfoPagesOf(const std::string& projectFile)
{
    TQueueCopy queue = ReadQueue(LoadProjectWithQueue(projectFile));
    return queue.task ? PagesOf(queue, WorkOf(queue, false, true)) : std::vector<TPassPage> {};
}

void RelinkProject(const std::string& projectFile, TRelinkedAhead* ahead, TDurableFiles* runFiles)
{
    RunPasses(projectFile, true, false, ahead, runFiles);
}

void InsertPageInfoPass(const std::string& projectFile)
{
    RunPasses(projectFile, false, true, nullptr, nullptr);
}

void RelinkProjectWithPageInfo(const std::string& projectFile, TRelinkedAhead* ahead, TDurableFiles* runFiles)
{
    RunPasses(projectFile, true, true, ahead, runFiles);
}

} // namespace ks
