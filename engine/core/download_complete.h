// engine/core/download_complete.h — the news that the active project's
// download is complete, carried from the dispatcher (crawl/) up to whoever
// finishes runs (the scheduler in run/) without crawl/ knowing run/.
//
//   class TThreadSchedule : public TDownloadCompleteListener { ... };
//   AddDownloadCompleteListener(this);      // constructor
//   NotifyDownloadComplete();               // any thread: every listener hears it
//   RemoveDownloadCompleteListener(this);   // destructor
//
// Listeners are called with the list's lock held: NoteDownloadComplete must
// only note the news and wake its thread.
#pragma once

namespace ks {

class TDownloadCompleteListener {
public:
    virtual void NoteDownloadComplete() = 0;

protected:
    ~TDownloadCompleteListener() = default;
};

void AddDownloadCompleteListener(TDownloadCompleteListener* listener);
void RemoveDownloadCompleteListener(TDownloadCompleteListener* listener);
void NotifyDownloadComplete();

} // namespace ks
