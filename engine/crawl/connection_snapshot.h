// engine/crawl/connection_snapshot.h — TConnectionSnapshot, what a front end
// shows of one connection worker: its fields copied under the worker's own
// lock in one go, so a view reads plain values that belong together.
//
//   for (const TConnectionSnapshot& c : ConnectionSnapshots(engine.Pool()))
//       row(c.slot, c.address, c.statusText, c.bytesReceived, c.contentLength);
//
// An idle worker has an empty address (busy false). Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ks {

class TConnectionPool;
class TThreadSocket;

struct TConnectionSnapshot {
    int slot = 0; // the worker's position in the pool
    bool busy = false;
    std::string address;
    std::string localFile;
    std::string statusText; // the answer's status line, e.g. "HTTP/1.1 200 OK"
    std::string resultText; // kTransferConnected, kTransferReceiving, kTransferComplete, ...
    std::string fileType;
    std::int64_t contentLength = 0; // 0 while unknown
    std::int64_t bytesReceived = 0;
    bool headOnly = false;
};

TConnectionSnapshot SnapshotOf(const TThreadSocket& worker, int slot);
// Every worker of the pool, in pool order.
std::vector<TConnectionSnapshot> ConnectionSnapshots(const TConnectionPool& pool);

} // namespace ks
