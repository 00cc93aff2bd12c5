// Connection snapshots: the fields a front end shows of each worker, copied
// from real workers of a pool, busy on a slow answer of a real server or idle.

#include "engine/crawl/connection_pool.h"
#include "engine/crawl/connection_snapshot.h"
#include "engine/crawl/connection_worker.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ks {
namespace {

using namespace std::chrono_literals;

KS_TEST_CORE_APPLICATION("connection_snapshot_test");

// A pool of three gives three snapshots whose slot equals their index, all idle with no address
// and no bytes.
TEST(ConnectionSnapshot, AnIdlePoolShowsEveryWorkerIdleInItsSlot)
{
    TConnectionPool pool;
    pool.SetPoolSize(3);
    const std::vector<TConnectionSnapshot> snapshots = ConnectionSnapshots(pool);
    ASSERT_EQ(snapshots.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(snapshots[slot].slot, slot);
        EXPECT_FALSE(snapshots[slot].busy);
        EXPECT_TRUE(snapshots[slot].address.empty());
        EXPECT_EQ(snapshots[slot].bytesReceived, 0);
    }
    // Shrinks the pool to no workers before it is destroyed.
    pool.SetPoolSize(0);
}

TEST(ConnectionSnapshot, ABusyWorkerShowsItsRequestAndProgress)
{
    test::TempDir dir;
    test::TestHttpServer server;
    // 400,000 bytes in 1000-byte chunks 20 ms apart is 400 chunks, about 8 seconds, so the
    // transfer is still running when the snapshot is taken.
    server.Serve("/slow.bin",
        { .body = test::Body(400000),
            .contentType = "application/octet-stream",
            .chunkSize = 1000,
            .chunkDelay = 20ms });
    TThreadSocket worker;
    worker.Start();
    TSocketFields request;
    request.URL = server.Url("/slow.bin");
    request.LocalFile = dir.file("site/slow.bin");
    ASSERT_TRUE(worker.StartRequest(
        request, nullptr, nullptr, [](TThreadSocket& w) { w.Reset(); }, nullptr));
    ASSERT_TRUE(test::WaitFor([&] { return worker.BytesReceived() > 0; }));

    // The slot is the number passed in, not read from the worker.
    const TConnectionSnapshot busy = SnapshotOf(worker, 4);
    EXPECT_EQ(busy.slot, 4);
    EXPECT_TRUE(busy.busy);
    EXPECT_EQ(busy.address, request.URL);
    EXPECT_EQ(busy.localFile, request.LocalFile);
    EXPECT_GT(busy.bytesReceived, 0);
    EXPECT_FALSE(busy.headOnly);

    // After Stop and the wait for idle, the snapshot clears the busy flag and the address.
    worker.Stop();
    ASSERT_TRUE(test::WaitFor([&] { return worker.IsIdle(); }));
    const TConnectionSnapshot idle = SnapshotOf(worker, 4);
    EXPECT_FALSE(idle.busy);
    EXPECT_TRUE(idle.address.empty());
}

} // namespace
} // namespace ks
