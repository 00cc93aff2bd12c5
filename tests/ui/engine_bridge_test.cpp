// The engine's news on the GUI thread: frequent events (queue items,
// statistics, status texts) collected, the rest queued in order.
#include "ui/bridge/engine_bridge.h"

#include "tests/support/core_application.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ks {
namespace {

KS_TEST_CORE_APPLICATION("engine_bridge_test");

TEST(EngineBridge, QueueItemsFromManyThreadsArriveAsOneSortedBatch)
{
    TEngineBridge bridge;
    QSignalSpy items(&bridge, &TEngineBridge::queueItemsChanged);
    QSignalSpy stats(&bridge, &TEngineBridge::statsChanged);
    std::vector<std::thread> threads;
    // Four threads report 500 changes each, at index (i % 50) * 2 + (t % 2) * 100. Even threads
    // give 0, 2, …, 98 and odd threads give 100, …, 198, so there are 100 distinct indexes, each
    // reported many times.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&bridge, t] {
            for (int i = 0; i < 500; ++i) {
                bridge.QueueItemChanged((i % 50) * 2 + t % 2 * 100);
                bridge.RefreshStats();
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    // One Flush merges the duplicates into one sorted list in a single signal. It also turns the
    // 2000 RefreshStats calls into one statsChanged.
    bridge.Flush();
    ASSERT_EQ(items.count(), 1);
    const QList<int> indexes = items.at(0).at(0).value<QList<int>>();
    ASSERT_EQ(indexes.size(), 100);
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
    EXPECT_EQ(stats.count(), 1);

    bridge.Flush();
    EXPECT_EQ(items.count(), 1) << "nothing new, nothing sent";
    EXPECT_EQ(stats.count(), 1);
}

// A crawl reports a status text for every page it reads: the window shows
// the latest at each flush instead of repainting for every one, and a text
// shown at once is never covered by an older one still waiting.
TEST(EngineBridge, StatusTextsArriveAsTheLatestAtEachFlush)
{
    TEngineBridge bridge;
    QStringList seen;
    // The lambda runs in the bridge's thread, which is this test's thread.
    QObject::connect(&bridge, &TEngineBridge::statusText, &bridge, [&](const QString& text, int position, int maximum) {
        seen << QStringLiteral("%1 %2/%3").arg(text).arg(position).arg(maximum);
    });
    std::thread worker([&bridge] {
        for (int i = 0; i < 100; ++i)
            bridge.StatusText({ "加载页: p" + std::to_string(i) + ".htm", i, 100 });
    });
    worker.join();
    bridge.Flush();
    // The second flush adds nothing, since the latest text was already sent.
    bridge.Flush();
    EXPECT_EQ(seen, QStringList { QStringLiteral("加载页: p99.htm 99/100") });

    // The first text waits for a flush, and the second is shown at once. Exactly one entry is
    // added, and the waiting older text does not follow it.
    bridge.StatusText({ "分析...", 0, 0 });
    bridge.ShowStatusText({ "准备就绪", 0, 0 });
    bridge.Flush();
    EXPECT_EQ(seen.last(), QStringLiteral("准备就绪 0/0"));
    EXPECT_EQ(seen.size(), 2);
}

TEST(EngineBridge, EventsFromAWorkerArriveOnTheGuiThreadInOrder)
{
    TEngineBridge bridge;
    QStringList seen;
    QObject::connect(&bridge, &TEngineBridge::runStarted, &bridge, [&](const QString& file, bool fresh) {
        seen << QStringLiteral("started ") + file + (fresh ? QStringLiteral("+") : QStringLiteral("-"));
    });
    QObject::connect(&bridge, &TEngineBridge::statusText, &bridge,
        [&](const QString& text, int, int) { seen << QStringLiteral("status ") + text; });
    QObject::connect(&bridge, &TEngineBridge::runFinished, &bridge,
        [&](const QString&, TRunOutcome outcome, const QString&, bool summary) {
            seen << QStringLiteral("finished %1 %2").arg(static_cast<int>(outcome)).arg(summary);
        });
    // The worker's events are queued for the bridge's thread, so no handler runs until that thread
    // processes events.
    std::thread worker([&bridge] {
        bridge.RunStarted({ "/p/site.kprj", true });
        bridge.StatusText({ "准备就绪", 0, 0 });
        bridge.RunFinished({ "/p/site.kprj", TRunOutcome::Completed, "", true });
    });
    worker.join();
    EXPECT_TRUE(seen.isEmpty()) << "nothing runs on the worker";
    // Waits until all three arrive. They come in the order sent, with Completed printed as 0 and
    // the summary flag as 1.
    ASSERT_TRUE(test::WaitFor([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("started /p/site.kprj+"), QStringLiteral("status 准备就绪"),
            QStringLiteral("finished 0 1") }));
}

TEST(EngineBridge, APassCanBeCancelledUntilTheNextBegins)
{
    TEngineBridge bridge;
    // No pass is cancelled before any begins. CancelPass marks the current pass, and the next
    // PassBegin clears the mark.
    EXPECT_FALSE(bridge.PassCancelled());
    bridge.PassBegin("放弃方案: site");
    bridge.CancelPass();
    EXPECT_TRUE(bridge.PassCancelled());
    bridge.PassBegin("next");
    EXPECT_FALSE(bridge.PassCancelled());
}

} // namespace
} // namespace ks
