// The project's side of its queue and of the queue file (".dwn"): the queue
// lock around each step, the counters, the observer's notes, and when the
// file is written. The lines themselves are TDownloadQueue's.

#include "content/file_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/core/thread_pause_hook.h"
#include "engine/project/project.h"

#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace ks {

// --- reading the queue ---

int TKSTask::DownloadListCount() const
{
    TQueueLock lock(*this);
    return m_queue.LineCount();
}

std::string TKSTask::DownloadLine(int index) const
{
    TQueueLock lock(*this);
    if (index < 0 || index >= m_queue.LineCount())
        return {};
    return m_queue.Lines()[static_cast<std::size_t>(index)];
}

bool TKSTask::DownloadListDirty() const
{
    return m_queue.Dirty();
}

void TKSTask::SetDownloadListDirty(bool dirty)
{
    m_queue.SetDirty(dirty);
}

char TKSTask::Separator() const
{
    TQueueLock lock(*this);
    return m_queue.Separator();
}

int TKSTask::IndexOfUrl(std::string_view address) const
{
    TQueueLock lock(*this);
    return m_queue.Find(address);
}

std::unique_ptr<TKSQItem> TKSTask::LoadItem(int index)
{
    TQueueLock lock(*this);
    if (m_queue.Empty())
        LoadDownloadStateLocked();
    if (index < 0 || index >= m_queue.LineCount())
        return nullptr;
    return m_queue.ItemAt(index);
}

// --- writing items ---

int TKSTask::SaveItem(const TKSQItem& item)
{
    TQueueLock lock(*this);
    bool added = false;
    const int line = m_queue.Put(item, added);
    if (added)
        (item.IsPage() ? TotalPages : TotalResources) += 1;
    Note({ TNote::QueueItemChanged, line, {}, 0, 0 });
    return line;
}

int TKSTask::SaveUncountedItem(const TKSQItem& item)
{
    TQueueLock lock(*this);
    bool added = false;
    const int line = m_queue.Put(item, added);
    Note({ TNote::QueueItemChanged, line, {}, 0, 0 });
    return line;
}

void TKSTask::ResetInFlightItems()
{
    TQueueLock lock(*this);
    m_queue.ResetInFlight();
}

// --- the batches ---

void TKSTask::DropBatches()
{
    TQueueLock lock(*this);
    m_queue.DropBatches();
}

std::unique_ptr<TKSQItem> TKSTask::NextPage()
{
    TQueueLock lock(*this);
    return m_queue.Next(TDownloadQueue::TBatch::Pages);
}

std::unique_ptr<TKSQItem> TKSTask::NextMedia()
{
    TQueueLock lock(*this);
    return m_queue.Next(TDownloadQueue::TBatch::Media);
}

std::unique_ptr<TKSQItem> TKSTask::NextParseCandidate()
{
    TQueueLock lock(*this);
    return m_queue.Next(TDownloadQueue::TBatch::Parse);
}

// The item taken to answer is dropped: it stays in state 5 in the queue and
// a later refill takes it again.
bool TKSTask::HasNoParseCandidate()
{
    return NextParseCandidate() == nullptr;
}

// --- the file ---

void TKSTask::LoadDownloadState()
{
    TQueueLock lock(*this);
    LoadDownloadStateLocked();
}

void TKSTask::LoadDownloadStateLocked()
{
    m_queue.ResetSeparator();
    m_queueDamage.clear();
    const std::string path = GetDownloadStatePath();
    if (!FileExists(path))
        return;
    Note({ TNote::ShowStatus, 0, QT_TRANSLATE_NOOP("ks::EngineTexts", "加载下载文件..."), 0, 0 });
    // A page saver's list holds lines of another form: only a crawl's queue
    // is pairs of address and record lines.
    if (std::optional<std::string> damage = m_queue.Load(path, !IsPageSaverProject)) {
        m_queueDamage = *damage;
        PostLog(TLogLevel::Warning, "The queue file is damaged and was not read: " + *damage, path);
    }
    // The texts reach the status line once the work is done: an empty one
    // last, so that it never goes on saying the queue is being loaded.
    Note({ TNote::ShowStatus, 0, "", 0, 0 });
}

void TKSTask::SetDamagedQueueAside()
{
    std::string damage;
    {
        TQueueLock lock(*this);
        damage = std::exchange(m_queueDamage, {});
    }
    if (damage.empty())
        return;
    const std::string path = GetDownloadStatePath();
    std::string aside = path + ".damaged";
    for (int count = 1; FileExists(aside); ++count)
        aside = path + ".damaged-" + std::to_string(count);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        TQueueLock lock(*this);
        m_queueDamage = damage; // still there: no run may write over it
        throw TFileError("cannot keep the damaged queue file aside " + path + ": " + error.message());
    }
    PostLog(TLogLevel::Warning,
        "The queue file was damaged (" + damage + "); it is kept as " + aside
            + " and the run starts again from the start addresses",
        path);
    ClearCounters();
    QueueStartAddresses();
}

std::optional<TKSTask::TQueueSnapshot> TKSTask::TakeQueueSnapshot()
{
    if (!m_queue.Dirty())
        return std::nullopt;
    TEngineThreadsSuspended pause;
    TQueueLock lock(*this);
    if (!m_queue.Dirty())
        return std::nullopt;
    TQueueSnapshot snapshot { GetDownloadStatePath(), m_queue.Text(), ++m_queueTextGeneration };
    m_queue.SetDirty(false);
    return snapshot;
}

void TKSTask::QueueSaveFailed()
{
    TQueueLock lock(*this);
    m_queue.SetDirty(true); // the next save tries again
}

void TKSTask::QueueSaved()
{
    TQueueLock lock(*this);
    if (Status > TProjectStatus::Incomplete && RemainingCount() > 0)
        Status = TProjectStatus::Incomplete;
    SecondsSinceSave = 0;
    Note({ TNote::PostStatus, 0, QT_TRANSLATE_NOOP("ks::EngineTexts", "准备就绪"), 0, 0 });
}

void TKSTask::SaveDownloadState()
{
    const std::optional<TQueueSnapshot> snapshot = TakeQueueSnapshot();
    if (!snapshot)
        return;
    try {
        WriteDownloadState(snapshot->path, snapshot->text, snapshot->generation);
    } catch (...) {
        QueueSaveFailed();
        throw;
    }
    QueueSaved();
}

bool TKSTask::DownloadStateUnsaved() const
{
    TQueueLock lock(*this);
    return m_queue.Dirty();
}

void TKSTask::WriteDownloadState(const std::string& path, const std::string& text, std::uint64_t generation)
{
    std::lock_guard writing(m_queueFileMutex);
    if (generation <= m_queueFileGeneration)
        return;
    // Written beside and renamed into place: a crash leaves the old queue or
    // the new one. (No hidden attribute here: the name stays as it is.)
    SaveTextFileAtomic(path, text);
    m_queueFileGeneration = generation;
}

void TKSTask::WriteProjectAndQueue(TFileText project)
{
    const std::optional<TQueueSnapshot> snapshot = TakeQueueSnapshot();
    try {
        std::lock_guard writing(m_queueFileMutex);
        // A later queue text may be there already (two saves finishing out
        // of order): then only the project file is new.
        const bool queueToo = snapshot && snapshot->generation > m_queueFileGeneration;
        std::vector<TFileText> files;
        if (queueToo)
            files.push_back({ snapshot->path, snapshot->text, std::nullopt });
        files.push_back(std::move(project));
        SaveTextFilesAtomic(files);
        if (queueToo)
            m_queueFileGeneration = snapshot->generation;
    } catch (...) {
        if (snapshot)
            QueueSaveFailed();
        throw;
    }
    if (snapshot)
        QueueSaved();
}

void TKSTask::RebuildUrlIndex()
{
    TQueueLock lock(*this);
    RebuildUrlIndexLocked();
}

void TKSTask::RebuildUrlIndexLocked()
{
    if (m_queue.Empty())
        LoadDownloadStateLocked();
    const int lines = m_queue.LineCount();
    m_queue.RebuildIndex();
    // Progress: the position of the last address's record line out of
    // lines - 1. The observer hears it once the work is done, so the steps
    // before the last one would say nothing new.
    if (lines > 0) {
        const int lastRecordLine = std::min(((lines - 1) & ~1) + 1, lines - 1);
        Note({ TNote::ShowStatus, 0, QT_TRANSLATE_NOOP("ks::EngineTexts", "打开方案..."), lastRecordLine, lines - 1 });
    }
    Note({ TNote::ShowStatus, 0, QT_TRANSLATE_NOOP("ks::EngineTexts", "排序下载队列..."), 0, 0 });
    Note({ TNote::ShowStatus, 0, "", 0, 0 });
}

} // namespace ks
