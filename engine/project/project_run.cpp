// Preparing a project's queue for a run, by its run method: a new run, a
// resumed one, an update (finished items fetched again when changed) and the
// recovery of failed items.

#include "content/url.h"
#include "engine/project/project.h"
#include "engine/project/project_context.h"

namespace ks {

void TKSTask::StartNew()
{
    LastRun = Now();
    RunStart = LastRun;
    PagesParsed = 0;
    PagesDispatched = 0;
    MediaDispatched = 0;
    SecondsSinceSave = 0;
    ElapsedTime = TDateTime {};
    QueueStartAddresses();
}

void TKSTask::QueueStartAddresses()
{
    auto queue = [this](const std::string& address) {
        if (IndexOfUrl(address) >= 0)
            return;
        TKSQItem item(this);
        item.URL = address;
        item.BaseDirectory = UrlBase(address);
        item.FileType = ProjectContext().FileTypeOfUrl(address);
        item.Level = 0;
        item.State = TItemState::Queued;
        item.FetchMode = TFetchMode::Normal;
        item.SaveItem();
    };
    if (URLs.empty())
        queue(URL);
    else
        for (const std::string& address : URLs)
            queue(address);
    SaveProject();
}

void TKSTask::Resume()
{
    LastRun = Now();
    RunStart = TDateTime { LastRun.days - ElapsedTime.days };
    PagesParsed = 0;
    PagesDispatched = 0;
    MediaDispatched = 0;
    if (DownloadListCount() == 0)
        RebuildUrlIndex();
    SetDamagedQueueAside();
    // Nothing is in flight when a run starts. Items a crash left "being
    // fetched" in the queue file would otherwise never be taken again, and
    // the run could never count everything done.
    ResetInFlightItems();
}

// Walks every item: update sets finished items (5 and above) back to 0 for
// a conditional re-fetch; recovery sets failed items (3) back to 0.
void TKSTask::WalkFinishedOrFailed(bool update)
{
    if (DownloadListCount() == 0)
        RebuildUrlIndex();
    SetDamagedQueueAside();
    TQueueLock lock(*this);
    for (std::size_t line = 0; line < m_queue.Lines().size(); line += 2) {
        std::unique_ptr<TKSQItem> item = m_queue.ItemAt(static_cast<int>(line));
        if (update && item->State >= TItemState::Saved) {
            item->SetState(TItemState::Queued);
            item->FetchMode = TFetchMode::Conditional;
            item->ClearResult();
            item->SaveItem();
        } else if (!update && item->State == TItemState::Error) {
            item->SetState(TItemState::Queued);
            item->Size = 0;
            item->ClearResult();
            item->SaveItem();
        }
    }
}

void TKSTask::Update()
{
    WalkFinishedOrFailed(true);
    SaveProject();
    Resume();
}

void TKSTask::RecoverErrors()
{
    WalkFinishedOrFailed(false);
    SaveProject();
    Resume();
}

void TKSTask::ScheduleNow()
{
    Status = TProjectStatus::Scheduled;
    Schedule = std::string(kScheduleNow);
    SaveProject();
}

} // namespace ks
