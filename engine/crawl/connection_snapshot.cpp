/*
 * Copies each worker's fields into a plain snapshot, taking the pool's worker list once so the
 * slots follow that copy's order.
 */
#include "engine/crawl/connection_snapshot.h"

#include "engine/crawl/connection_pool.h"
#include "engine/crawl/connection_worker.h"

namespace ks {

TConnectionSnapshot SnapshotOf(const TThreadSocket& worker, int slot)
{
    const TSocketFields fields = worker.Fields(); // one lock for all of them
    // Busy is derived from a non-empty address, the same test IsIdle makes.
    return TConnectionSnapshot { slot, !fields.URL.empty(), fields.URL, fields.LocalFile, fields.StatusText,
        fields.ResultText, fields.FileType, fields.ContentLength, fields.BytesReceived, fields.HeadOnly };
}

std::vector<TConnectionSnapshot> ConnectionSnapshots(const TConnectionPool& pool)
{
    std::vector<TConnectionSnapshot> snapshots;
    // Counts positions in that copy, from 0.
    int slot = 0;
    for (const std::shared_ptr<TThreadSocket>& worker : pool.Workers())
        snapshots.push_back(SnapshotOf(*worker, slot++));
    return snapshots;
}

} // namespace ks
