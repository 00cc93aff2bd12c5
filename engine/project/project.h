// engine/project/project.h — TKSTask, one website download: its start addresses,
// template, destination, schedule, statistics and queue, kept as a project
// file (".kprj", INI), a queue file (".dwn") beside it and "renamelist.txt"
// in the destination folder.
//
//   auto task = TKSTask::LoadProject("/docs/我的 Kestrow 方案/General/site.kprj");
//   if (!task) ...                         // missing file, or not ".kprj"
//   task->StartNew();                      // queues the start addresses, saves
//   task->Status = TProjectStatus::Downloading;  task->SaveProject();
//   App().TrackActiveProject(*task);       // the list of active projects follows
//
// The queue itself (lines, address index, rename list, batches) is a
// TDownloadQueue the project owns (engine/queue/download_queue.h); the
// project locks it, keeps the counters and tells the observer.
//
// Threads. The plain fields belong to the main thread. The counters, Status
// and the dispatch counts are atomic, so any thread may read them. The queue
// structures (DownloadList, the address index, the batches, RenameList) are
// guarded by the project's queue lock: every member function that touches
// them takes it; code that needs several steps at once holds a TQueueLock
// across them (it nests). The engine observer is told of changes only after
// the outermost lock is released, never while it is held.
//
//   {
//       TKSTask::TQueueLock lock(*task);
//       auto item = task->NextPage();
//       if (item) { item->SetState(TItemState::Fetching); item->SaveItem(); }
//   }   // observer hears of the item here
#pragma once

#include "content/date_time.h"
#include "content/file_set.h"
#include "content/template.h"
#include "engine/project/project_check.h"
#include "engine/project/project_state.h"
#include "engine/queue/download_queue.h"
#include "engine/queue/queue_item.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ks {

class THttpCookieJar;

inline constexpr std::string_view kProjectFileExt = ".kprj";
inline constexpr std::string_view kDownloadStateExt = ".dwn";
inline constexpr std::string_view kRenameListFileName = "renamelist.txt";
// The project's reports live in this folder of the destination; the summary
// file's age tells whether they are current, so saving the project deletes it.
inline constexpr std::string_view kReportFolderName = "_Reports/";
inline constexpr std::string_view kSummaryReportFile = "project_summary.txt";
inline constexpr std::string_view kScheduleNow = "Now";

class TKSTask {
public:
    TKSTask();
    ~TKSTask();
    TKSTask(const TKSTask&) = delete;
    TKSTask& operator=(const TKSTask&) = delete;

    // A project read from path; null when the file does not exist, its
    // extension is not exactly ".kprj", or it is damaged (project_check.h;
    // the log says why). Nothing is written either way.
    static std::unique_ptr<TKSTask> LoadProject(const std::string& path);
    // The same; what makes the file unusable (damaged or unreadable) in problem.
    static std::unique_ptr<TKSTask> LoadProject(const std::string& path, std::optional<TProjectProblem>& problem);

    // --- the project (main thread) ---
    std::string Version;
    TKSTemplate Template;
    std::string FileName; // full path of the ".kprj" file: the project's identity
    bool IsPageSaverProject = false;
    std::string URL; // main start address
    std::vector<std::string> URLs; // further start addresses, in order
    std::string Category; // sub-folder of the projects folder
    std::string StartPageTitle;
    TStartPageType StartPageType = TStartPageType::FirstSaved;
    std::string SelectedStartPage;
    bool CreateAutorun = true;
    // False only by the user's explicit choice: the site's certificates are
    // then not checked, and status, the log and the report say so each time.
    bool VerifyCertificates = true;
    // Each page is rendered with its scripts (engine/crawl/page_renderer.h)
    // before its links are read and it is stored; off unless asked for.
    bool RenderPages = false;
    std::string Server;
    bool CanUpdate = false;
    std::string Destination; // folder that receives the site, ends with "/"
    bool SaveFullPath = true;
    std::atomic<TProjectStatus> Status { TProjectStatus::Idle };
    std::string Schedule; // schedule text; "Now" asks for an immediate run
    std::string UserName; // site login
    std::string Password; // site password; kept in the keychain when there is one
    std::string Description;
    std::string Keywords;
    std::vector<std::string> SkipUrls; // fragments that reject a link
    std::vector<std::string> RequiredUrls; // fragments that must all be in a link
    TRunMethod RunMethod = TRunMethod::New;
    std::atomic<bool> HeadersOnly { false };
    std::atomic<int> SecondsSinceSave { 0 };

    // --- the run's login session (project_session.h), set as a run starts,
    // before its threads go; read by them, changed by none ---
    // The cookies the run's connections share: the project's session, or an
    // empty jar when KeepRunCookies asks for one; null otherwise.
    std::shared_ptr<THttpCookieJar> RunCookies;
    bool RunCarriesSession = false; // the run began with the project's session
    bool KeepRunCookies = false; // a front end wants the run's cookies (kestrow-cli --save-cookies)

    // --- statistics (any thread reads; changed under the queue lock) ---
    std::atomic<int> PagesDispatched { 0 };
    std::atomic<int> MediaDispatched { 0 };
    std::atomic<int> PagesSaved { 0 };
    std::atomic<int> ResourcesSaved { 0 };
    std::atomic<int> PageErrors { 0 };
    std::atomic<int> ResourceErrors { 0 };
    std::atomic<int> TotalPages { 0 };
    std::atomic<int> TotalResources { 0 };
    std::atomic<int> PagesParsed { 0 };
    std::atomic<std::int64_t> TotalBytes { 0 };
    TDateTime LastRun;
    TDateTime NextRun; // 0 when none
    TDateTime RunStart; // the moment from which the elapsed time counts
    TDateTime ElapsedTime; // total running time, in days

    // --- derived values ---
    bool IsRunning() const; // Downloading or DownloadComplete
    // Scheduled, downloading or with a schedule text: the project belongs in
    // the list of active projects.
    bool BelongsInActiveList() const;
    int DoneCount() const; // saved and failed, pages and resources
    int RemainingCount() const; // queued minus done
    bool IsAllCounted() const; // every queued page and resource saved or failed
    std::string StatusText() const;
    std::string ProjectName() const; // file name without folder and ".kprj"
    std::string GetDownloadStatePath(); // folder of FileName + ProjectName + ".dwn"
    std::string GetStartDirectory(); // UrlBase(URL), computed on first use
    std::string LocalStartPage() const; // local file of the first start address
    // "<li>" lines with an anchor per saved HTML page (the contents page).
    std::string SavedPagesList();
    // autorun.inf, kestrow.ico and the Start.desktop launcher in Destination.
    void WriteAutorun();

    // --- the project file (project_file.cpp) ---
    // Reads the project file; never writes it (a stale running status
    // becomes idle in memory, see TProjectContext::IsActiveProject).
    void ReadProjectFile();
    // The same from the file's text (checked or not: see LoadProject).
    void ReadProjectText(const std::string& text);
    // Writes the project file, the rename list and, when changed, the queue
    // file. The list of active projects is the caller's to update (see
    // TKSApp::TrackActiveProject). Throws TFileError when a file
    // cannot be written. A keychain entry this process could not read is
    // kept (still named in the file) when the password is saved empty.
    void SaveProject();
    // The file names a keychain entry for the password (read or not).
    bool HasPasswordKey() const { return !m_passwordKeyId.empty(); }
    // Forgets the keychain entry but keeps Password: a copy of a project
    // gets an entry of its own at its first save, and the original's entry
    // is never written over or deleted through the copy.
    void DetachPasswordKey();

    // --- run preparation (project_run.cpp) ---
    void Clear(); // empties the queue structures and the two filter lists
    void Reset(); // Clear, counters and elapsed time to 0, RunStart now
    void ClearCounters(); // the page and resource counters to 0
    void StartNew();
    void Resume();
    void Update();
    void RecoverErrors();
    void QueueStartAddresses();
    // Status scheduled, schedule "Now", saved; the caller lists it.
    void ScheduleNow();

    // --- the queue (download_state.cpp, queue_batches.cpp) ---

    // Holds the project's queue lock while it lives; nests. When the
    // outermost one goes, the observer hears what changed meanwhile.
    class TQueueLock {
    public:
        explicit TQueueLock(const TKSTask& task);
        ~TQueueLock();
        TQueueLock(const TQueueLock&) = delete;
        TQueueLock& operator=(const TQueueLock&) = delete;

    private:
        const TKSTask& m_task;
    };

    // The item whose address is line index of the queue; null beyond the
    // list. Loads the queue file first when the queue is empty.
    std::unique_ptr<TKSQItem> LoadItem(int index);
    // Writes item into the queue (see TKSQItem::SaveItem); the index of its address line.
    int SaveItem(const TKSQItem& item);
    // As SaveItem, for an address kept only to say why it is not fetched
    // (an unmarked item with its reason): a new one joins neither total, so
    // a run still ends once everything it fetches is done.
    int SaveUncountedItem(const TKSQItem& item);
    void LoadDownloadState();
    // Writes the queue file when the queue changed since it was last written.
    // The queue is locked only while its text is taken: the engine threads
    // go on while the file is written.
    void SaveDownloadState();
    // The queue changed since the queue file was last written.
    bool DownloadStateUnsaved() const;
    void RebuildUrlIndex();
    // The next item of a batch, refilled from the queue when empty; null
    // when nothing qualifies. The caller owns the item.
    std::unique_ptr<TKSQItem> NextPage();
    std::unique_ptr<TKSQItem> NextMedia();
    std::unique_ptr<TKSQItem> NextParseCandidate();
    bool HasNoParseCandidate();
    // Items being fetched, updated or mapped go back to queued, counters
    // untouched.
    void ResetInFlightItems();
    // The batches are refilled from the queue as it is now (see
    // TDownloadQueue::DropBatches).
    void DropBatches();

    // Read access to the queue: hold a TQueueLock while using the
    // references, or use the copying forms.
    const std::vector<std::string>& DownloadList() const { return m_queue.Lines(); }
    TRenameList& RenameList() { return m_queue.RenameList(); }
    int DownloadListCount() const;
    std::string DownloadLine(int index) const;
    bool DownloadListDirty() const;
    void SetDownloadListDirty(bool dirty);
    char Separator() const;
    // The address line of address in the queue (letters folded), or -1.
    int IndexOfUrl(std::string_view address) const;
    // address is already queued: the duplicate check of the parse worker.
    bool UrlIndexHas(std::string_view address) const { return IndexOfUrl(address) >= 0; }
    // LocalFileOf for an address of this project (rename list under the lock).
    std::string LocalFileOfAddress(const std::string& address, const std::string& contentType);

    // What a rendered page requested while it rendered, kept from its
    // storing to its parse (which takes it); in memory only, so a page
    // stored before a stop is parsed later without them. Any thread.
    void NoteRenderedResources(const std::string& pageUrl, std::vector<std::string> resources);
    std::vector<std::string> TakeRenderedResources(const std::string& pageUrl);

private:
    friend class TKSQItem;

    // Counter changes of TKSQItem::SetState / SetFileType, under the lock.
    void ApplyStateCounts(bool isPage, int errorDelta, int savedDelta);
    void MoveBetweenTotals(bool toPages);
    void LockQueue() const;
    void UnlockQueue() const;

    // Deferred notifications, told when the outermost lock is released.
    struct TNote {
        enum Kind { QueueItemChanged, PostStatus, ShowStatus } kind;
        int index = 0;
        std::string text;
        int position = 0;
        int maximum = 0;
    };
    void Note(TNote note) const;

    // Queue internals (lock held).
    void LoadDownloadStateLocked();
    // Writes the queue's text of generation into the queue file, unless a
    // later text is there already (two saves may finish out of order).
    void WriteDownloadState(const std::string& path, const std::string& text, std::uint64_t generation);
    // The queue's text when it changed since the last save, taken with the
    // engine's threads held; the queue counts as saved until QueueSaveFailed.
    struct TQueueSnapshot {
        std::string path;
        std::string text;
        std::uint64_t generation = 0;
    };
    std::optional<TQueueSnapshot> TakeQueueSnapshot();
    void QueueSaveFailed();
    // After the queue file was written: the status and the save counter.
    void QueueSaved();
    // The project file and, when it changed, the queue file as one pair:
    // both written beside their places before either is renamed, so a
    // failure (a full disk) leaves the old pair, never a new project file
    // with counters the old queue does not back.
    void WriteProjectAndQueue(TFileText project);
    void RebuildUrlIndexLocked();
    void WalkFinishedOrFailed(bool update);
    // After a load found the queue file damaged: the file is renamed aside
    // (never overwritten), the counters start afresh and the start addresses
    // are queued. Throws TFileError when the file cannot be renamed.
    void SetDamagedQueueAside();

    // Password kept in the keychain: its entry and the value known to be there.
    std::string m_passwordKeyId;
    std::string m_passwordInStore;
    std::string m_startDirectory;

    mutable std::recursive_mutex m_queueMutex;
    mutable int m_lockDepth = 0; // guarded by m_queueMutex
    mutable std::vector<TNote> m_notes; // guarded by m_queueMutex
    TDownloadQueue m_queue { this }; // guarded
    std::uint64_t m_queueTextGeneration = 0; // guarded by m_queueMutex
    std::string m_queueDamage; // why the queue file was not read; guarded by m_queueMutex
    std::mutex m_queueFileMutex; // taken with or without m_queueMutex, never the other way round
    std::uint64_t m_queueFileGeneration = 0; // guarded by m_queueFileMutex
    std::mutex m_renderedMutex;
    std::unordered_map<std::string, std::vector<std::string>> m_renderedResources; // guarded by m_renderedMutex
};

} // namespace ks
