/*
 * The project object's own bookkeeping: loading with damage logged, counts and status tests
 * derived from its fields, the local file an address maps to, clearing, and the queue lock.
 * TQueueLock nests: LockQueue and UnlockQueue count depth over m_queueMutex. Notes gathered by
 * Note are told only when the outermost lock ends, after the mutex is released, so observer calls
 * never run while it is held.
 */
#include "engine/project/project.h"

#include "content/file_utils.h"
#include "content/local_naming.h"
#include "content/url.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project_check.h"
#include "engine/project/project_context.h"

#include <utility>

namespace ks {

TKSTask::TKSTask()
{
    Version = ProjectContext().Version();
    // Reset clears the queue, rename list, URL lists, counters and times of a new project.
    Reset();
}

TKSTask::~TKSTask() = default;

std::unique_ptr<TKSTask> TKSTask::LoadProject(const std::string& path)
{
    std::optional<TProjectProblem> problem;
    std::unique_ptr<TKSTask> task = LoadProject(path, problem);
    // Unlike the page-saver project, this form only logs the problem and leaves the file where it
    // is.
    if (problem)
        PostLog(TLogLevel::Error, "Damaged project file, not loaded: " + problem->Text(), path);
    return task;
}

// --- derived values ---

bool TKSTask::IsRunning() const
{
    const TProjectStatus status = Status;
    return status == TProjectStatus::Downloading || status == TProjectStatus::DownloadComplete;
}

bool TKSTask::BelongsInActiveList() const
{
    const TProjectStatus status = Status;
    return status == TProjectStatus::Scheduled || status == TProjectStatus::Downloading || !Schedule.empty();
}

int TKSTask::DoneCount() const
{
    return PagesSaved + PageErrors + ResourcesSaved + ResourceErrors;
}

int TKSTask::RemainingCount() const
{
    // With 10 pages and 30 resources, and 8+1 pages and 20+2 resources done, 31 are done and 9
    // remain.
    return TotalPages + TotalResources - DoneCount();
}

bool TKSTask::IsAllCounted() const
{
    // Pages and resources are checked separately, so extra results on one side cannot cover a
    // shortfall on the other.
    return PagesSaved + PageErrors >= TotalPages && ResourcesSaved + ResourceErrors >= TotalResources;
}

std::string TKSTask::StatusText() const
{
    return ProjectStatusText(Status);
}

std::string TKSTask::ProjectName() const
{
    return FileNameNoExt(FileName);
}

// Always from the file's present name: a project renamed, or copied under a
// new name, must never write its queue into the file of its old name.
std::string TKSTask::GetDownloadStatePath()
{
    return ExtractFilePath(FileName) + ProjectName() + std::string(kDownloadStateExt);
}

std::string TKSTask::GetStartDirectory()
{
    // Computed from URL on the first call and kept; a later change of URL does not change the
    // result here.
    if (m_startDirectory.empty())
        m_startDirectory = UrlBase(URL);
    return m_startDirectory;
}

std::string TKSTask::LocalStartPage() const
{
    // The first of URLs is preferred when the list is non-empty, else URL.
    const std::string& first = URLs.empty() ? URL : URLs.front();
    TQueueLock lock(*this);
    return LocalFileOf(Destination, UrlBase(first), first, SaveFullPath, std::as_const(m_queue.RenameList()));
}

std::string TKSTask::LocalFileOfAddress(const std::string& address, const std::string& contentType)
{
    TQueueLock lock(*this);
    // Without a content type the rename list is only read; with one it is passed as modifiable.
    if (contentType.empty())
        return LocalFileOf(Destination, UrlBase(address), address, SaveFullPath, std::as_const(m_queue.RenameList()));
    return LocalFileOf(Destination, UrlBase(address), address, SaveFullPath, m_queue.RenameList(), contentType);
}

// --- clearing ---

void TKSTask::Clear()
{
    {
        // Queue and rename list are cleared under the queue lock; the URL filters below are not.
        TQueueLock lock(*this);
        m_queue.Clear();
        m_queue.RenameList().Clear();
    }
    RequiredUrls.clear();
    SkipUrls.clear();
}

void TKSTask::ClearCounters()
{
    PagesSaved = 0;
    ResourcesSaved = 0;
    PageErrors = 0;
    ResourceErrors = 0;
    TotalPages = 0;
    TotalResources = 0;
}

void TKSTask::Reset()
{
    Clear();
    ClearCounters();
    TotalBytes = 0;
    ElapsedTime = TDateTime {};
    RunStart = Now();
}

// --- the queue lock and the notes told after it ---

TKSTask::TQueueLock::TQueueLock(const TKSTask& task)
    : m_task(task)
{
    m_task.LockQueue();
}

TKSTask::TQueueLock::~TQueueLock()
{
    m_task.UnlockQueue();
}

void TKSTask::LockQueue() const
{
    m_queueMutex.lock();
    ++m_lockDepth;
}

void TKSTask::UnlockQueue() const
{
    std::vector<TNote> notes;
    // Only the outermost unlock takes the notes; an inner unlock leaves them for it.
    if (--m_lockDepth == 0)
        notes.swap(m_notes);
    m_queueMutex.unlock();
    // Told after the unlock, so an observer that takes the queue lock does not run under the
    // mutex.
    for (const TNote& note : notes) {
        switch (note.kind) {
        case TNote::QueueItemChanged:
            PostQueueItemChanged(note.index);
            break;
        case TNote::PostStatus:
            PostStatusText(note.text, note.position, note.maximum);
            break;
        case TNote::ShowStatus:
            ShowStatusText(note.text, note.position, note.maximum);
            break;
        }
    }
}

void TKSTask::Note(TNote note) const
{
    // A run of progress texts collapses into its latest: by the time the
    // observer hears them the work is done.
    if (note.kind == TNote::ShowStatus && !m_notes.empty() && m_notes.back().kind == TNote::ShowStatus
        && m_notes.back().text == note.text) {
        m_notes.back() = std::move(note);
        return;
    }
    m_notes.push_back(std::move(note));
}

void TKSTask::ApplyStateCounts(bool isPage, int errorDelta, int savedDelta)
{
    TQueueLock lock(*this);
    (isPage ? PageErrors : ResourceErrors) += errorDelta;
    (isPage ? PagesSaved : ResourcesSaved) += savedDelta;
}

void TKSTask::MoveBetweenTotals(bool toPages)
{
    TQueueLock lock(*this);
    (toPages ? TotalResources : TotalPages) -= 1;
    (toPages ? TotalPages : TotalResources) += 1;
}

} // namespace ks
