// Steps handed to the main thread from worker threads: they run there, in the
// order handed over, and a synchronised step's exception reaches its caller.
#include "engine/core/main_thread.h"

#include "tests/support/core_application.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ks {
namespace {

KS_TEST_CORE_APPLICATION("main_thread_test");

// Compares the current thread with the thread that owns the application object, the thread the
// test bodies run on; each step records this to show where it ran.
bool OnApplicationThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(MainThread, PostedStepsRunOnTheMainThreadInTheOrderPosted)
{
    std::vector<int> order; // touched only on the main thread
    bool allOnMain = true;
    std::atomic<bool> posted { false };
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            PostToMainThread([&order, &allOnMain, i] {
                allOnMain = allOnMain && OnApplicationThread();
                order.push_back(i);
            });
        posted = true;
    });
    // Waits until all 100 steps ran, not only until the worker finished posting; the steps can run
    // only on this thread, so they run while it waits here.
    ASSERT_TRUE(test::WaitFor([&] { return posted && order.size() == 100; }));
    worker.join();
    EXPECT_TRUE(allOnMain);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(MainThread, SynchronizeFromAWorkerRunsOnTheMainThreadBeforeReturning)
{
    std::string written; // written by the step, read by the worker after it
    bool ranOnMain = false;
    std::string seenByWorker;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        Synchronize([&] {
            ranOnMain = OnApplicationThread();
            written = "from the main thread";
        });
        // Read after Synchronize returns: seeing the step's text here shows the step had finished,
        // not merely been queued, before the call came back.
        seenByWorker = written;
        done = true;
    });
    ASSERT_TRUE(test::WaitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(seenByWorker, "from the main thread");
}

TEST(MainThread, SynchronizeRethrowsTheStepsExceptionInTheWorker)
{
    std::string caught;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        try {
            // The step throws on the main thread; the exception is expected to come out of
            // Synchronize here, in the worker.
            Synchronize([] { throw std::runtime_error("step failed"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        done = true;
    });
    ASSERT_TRUE(test::WaitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(caught, "step failed");
}

TEST(MainThread, SynchronizeOnTheMainThreadRunsAtOnce)
{
    bool ran = false;
    // Called from the main thread itself, the step must run inline: a call that waited for the
    // main thread to reach it would be waiting on itself.
    Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(MainThread, StepsPostedFromSeveralWorkersKeepEachWorkersOrder)
{
    constexpr int kWorkers = 4;
    constexpr int kSteps = 50;
    std::vector<std::vector<int>> seen(kWorkers); // touched only on the main thread
    std::atomic<int> finished { 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kSteps; ++i)
                PostToMainThread([&seen, w, i] { seen[static_cast<std::size_t>(w)].push_back(i); });
            // An empty synchronised step used as a barrier: the test expects the worker's 50
            // posted steps to have run by the time it returns, so finished counts the workers
            // whose steps all ran.
            Synchronize([] {});
            ++finished;
        });
    ASSERT_TRUE(test::WaitFor([&] { return finished == kWorkers; }));
    for (std::thread& worker : workers)
        worker.join();
    for (const std::vector<int>& steps : seen) {
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
        for (int i = 0; i < kSteps; ++i)
            EXPECT_EQ(steps[static_cast<std::size_t>(i)], i);
    }
}

// A worker's steps run on the main thread in order, never more than the
// limit waiting at once; Drain returns when all ran, and what one threw
// reaches the worker.
TEST(MainThreadSteps, RunInOrderWithinTheLimitAndPassOnAFailure)
{
    constexpr int kLimit = 3;
    std::vector<int> order; // touched only on the main thread
    std::atomic<int> waiting { 0 };
    std::atomic<int> mostWaiting { 0 };
    bool allOnMain = true;
    std::string caught;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        TMainThreadSteps steps(kLimit);
        for (int i = 0; i < 60; ++i) {
            // waiting is raised before Post, so a step being handed over while the limit of 3
            // already wait counts as a fourth; hence the bound of kLimit + 1 below.
            mostWaiting = std::max(mostWaiting.load(), ++waiting);
            steps.Post([&, i] {
                --waiting;
                allOnMain = allOnMain && OnApplicationThread();
                order.push_back(i);
            });
        }
        steps.Drain();
        // Taken on the worker right after Drain: 60 here shows Drain returned only once every
        // posted step had run.
        const std::size_t ranBeforeDrainReturned = order.size();
        // A step that throws; the next Drain is expected to rethrow its exception here in the
        // worker.
        steps.Post([] { throw std::runtime_error("admission failed"); });
        try {
            steps.Drain();
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        EXPECT_EQ(ranBeforeDrainReturned, 60u);
        done = true;
    });
    ASSERT_TRUE(test::WaitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(allOnMain);
    EXPECT_LE(mostWaiting.load(), kLimit + 1) << "the next step is prepared while the limit waits";
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(caught, "admission failed");
}

} // namespace
} // namespace ks
