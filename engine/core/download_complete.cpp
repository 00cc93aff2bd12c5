/*
 * Keeps one process-wide set of listeners and calls each one's NoteDownloadComplete, holding the
 * set's lock, when a download completes.
 */
#include "engine/core/download_complete.h"

#include "engine/core/living_set.h"

namespace ks {

namespace {

TLivingSet<TDownloadCompleteListener>& Listeners()
{
    // Built on first call, so adding from another static's constructor still works.
    static TLivingSet<TDownloadCompleteListener> listeners;
    return listeners;
}

} // namespace

void AddDownloadCompleteListener(TDownloadCompleteListener* listener)
{
    Listeners().Add(listener);
}

void RemoveDownloadCompleteListener(TDownloadCompleteListener* listener)
{
    Listeners().Remove(listener);
}

void NotifyDownloadComplete()
{
    Listeners().ForEach([](TDownloadCompleteListener& listener) { listener.NoteDownloadComplete(); });
}

} // namespace ks
