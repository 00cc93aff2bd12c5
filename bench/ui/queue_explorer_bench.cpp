// The queue explorer on a 200,000-item queue, on Qt's offscreen platform in
// a private home folder:
//   - opening it: the queue file read and the first rows painted (aim:
//     under 0.5 s), and the same with the queue already in memory;
//   - scrolling: a page down or a jump anywhere, each step painted; the
//     longest step is reported (aim: no step over 50 ms);
//   - "mark all errors" (every tenth item failed): the marks, the project
//     saved, the engine's notices through the bridge and the view refreshed
//     (aim: under 2 s);
//   - a run's notices: a thread changes 10,000 items a second through the
//     queue (each one a notice) for three seconds while the explorer shows
//     and follows them; the longest the event loop was kept from running
//     is reported (aim: never over 100 ms).
//
//   build-bench/bench/queue_explorer_bench

#include "bench/ui/ui_bench_main.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/queue/queue_marks.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/queue_explorer/explore_model.h"
#include "ui/queue_explorer/form_explore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <time.h>

namespace {

using namespace ks;

constexpr int kItems = 200000;

struct World {
    QTemporaryDir dir;
    std::unique_ptr<TKSApp> app;
    std::string project;
    std::string queueFile;
    std::string queueText;
};

World* g_world = nullptr;

// A finished crawl's queue: pages and pictures, every tenth item failed.
std::string QueueText()
{
    std::string text;
    text.reserve(static_cast<std::size_t>(kItems) * 160);
    for (int i = 0; i < kItems; ++i) {
        const bool page = i % 4 == 0;
        const bool failed = i % 10 == 3;
        const std::string address = "http://www.example.com/section" + std::to_string(i % 50) + "/item"
            + std::to_string(i) + (page ? ".html" : ".png");
        text += address + "\r\n" + (failed ? "3\tHTTP/1.1 404 Not Found\t" : "10\tHTTP/1.1 200 OK\t")
            + (page ? "HTML\ttext/html\t" : "Images\timage/png\t") + std::to_string(1 + i % 5)
            + "\thttp://www.example.com/section" + std::to_string(i % 50) + "/\tSat, 01 Nov 2026 10:00:00 GMT\t1\tItem "
            + std::to_string(i) + "\t5120\t\t\r\n";
    }
    return text;
}

void SetUpWorld(World& world)
{
    const std::string base = world.dir.path().toStdString();
    std::filesystem::create_directories(base + "/home/Documents");
    ::setenv("HOME", (base + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    ::setenv("KESTROW_NO_KEYCHAIN", "1", 1);
    ::setenv("KESTROW_DATA_DIR", KESTROW_DATA_DIR_FOR_BENCH, 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(base + "/config"));
    world.app = std::make_unique<TKSApp>();
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/big.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = App().MyWebsitesFolder() + "big/";
    task.SaveProject();
    world.project = task.FileName;
    world.queueFile = task.GetDownloadStatePath();
    world.queueText = QueueText();
}

// The project as a fresh start leaves it: the queue file as written, the
// queue in memory empty.
void ResetProject()
{
    std::ofstream(g_world->queueFile, std::ios::binary | std::ios::trunc) << g_world->queueText;
    App().LoadActiveTask(g_world->project);
}

void ShowFrame(TFormExplore& explorer)
{
    explorer.resize(1000, 700);
    explorer.show();
    QCoreApplication::processEvents();
}

void Paint(TFormExplore& explorer)
{
    explorer.List().viewport()->repaint();
}

void BM_OpenFromQueueFile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ResetProject();
        TFormExplore explorer;
        ShowFrame(explorer);
        state.ResumeTiming();
        explorer.Reload();
        Paint(explorer);
        benchmark::DoNotOptimize(explorer.Model().rowCount());
    }
    state.counters["rows"] = kItems;
}
BENCHMARK(BM_OpenFromQueueFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenFromMemory(benchmark::State& state)
{
    ResetProject();
    App().ActiveTask()->LoadDownloadState();
    for (auto _ : state) {
        state.PauseTiming();
        TFormExplore explorer;
        ShowFrame(explorer);
        state.ResumeTiming();
        explorer.Reload();
        Paint(explorer);
        benchmark::DoNotOptimize(explorer.Model().rowCount());
    }
}
BENCHMARK(BM_OpenFromMemory)->Unit(benchmark::kMillisecond)->Iterations(10);

// The thread's own CPU time in ms: a step's cost without the time other
// programs of a busy machine took the processor away.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// range(0): 0 a page down from the top, 1 a jump anywhere. The longest step
// is reported as wall time and as this thread's CPU time.
void BM_Scroll(benchmark::State& state)
{
    ResetProject();
    TFormExplore explorer;
    ShowFrame(explorer);
    explorer.Reload();
    Paint(explorer);
    QScrollBar& bar = *explorer.List().verticalScrollBar();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anywhere(0, bar.maximum());
    double longestMs = 0;
    double longestCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer step;
        step.start();
        const double cpuStart = ThreadCpuMs();
        if (state.range(0) == 0)
            bar.setValue(bar.value() + bar.pageStep() >= bar.maximum() ? 0 : bar.value() + bar.pageStep());
        else
            bar.setValue(anywhere(random));
        Paint(explorer);
        longestMs = std::max(longestMs, step.nsecsElapsed() / 1e6);
        longestCpuMs = std::max(longestCpuMs, ThreadCpuMs() - cpuStart);
    }
    state.counters["longest_step_ms"] = longestMs;
    state.counters["longest_step_cpu_ms"] = longestCpuMs;
}
BENCHMARK(BM_Scroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

int FailedItems(const TKSTask& task)
{
    TKSTask::TQueueLock lock(task);
    int failed = 0;
    for (std::size_t line = 1; line < task.DownloadList().size(); line += 2)
        failed += RecordState(task.DownloadList()[line], task.Separator()) == TItemState::Error ? 1 : 0;
    return failed;
}

// "Mark all errors" as the menu gives it, with the window's wiring: the
// bridge hears every changed item and the project change, and the view
// follows once the bridge flushes.
void BM_MarkAllErrors(benchmark::State& state)
{
    TEngineBridge bridge;
    SetEngineObserver(&bridge);
    int failedAfter = -1;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProject();
        TFormExplore explorer;
        QObject::connect(&bridge, &TEngineBridge::queueItemsChanged, &explorer, &TFormExplore::RefreshItem);
        QObject::connect(&bridge, &TEngineBridge::projectChanged, &explorer, &TFormExplore::Reload);
        ShowFrame(explorer);
        explorer.Reload();
        Paint(explorer);
        state.ResumeTiming();
        explorer.Mark(TMarkCommand::DownloadAllErrors);
        QCoreApplication::processEvents();
        bridge.Flush();
        Paint(explorer);
        state.PauseTiming();
        failedAfter = FailedItems(*App().ActiveTask());
        state.ResumeTiming();
    }
    SetEngineObserver(nullptr);
    state.counters["failed_before"] = kItems / 10;
    state.counters["failed_after"] = failedAfter;
}
BENCHMARK(BM_MarkAllErrors)->Unit(benchmark::kMillisecond)->Iterations(3);

// A run's stream of notices: 10,000 item changes a second, made by an
// engine-like thread through the queue, for three seconds.
void BM_NoticesWhileShown(benchmark::State& state)
{
    constexpr int kPerSecond = 10000;
    constexpr int kSeconds = 3;
    for (auto _ : state) {
        ResetProject();
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        TEngineBridge bridge;
        SetEngineObserver(&bridge);
        TFormExplore explorer;
        QObject::connect(&bridge, &TEngineBridge::queueItemsChanged, &explorer, &TFormExplore::RefreshItem);
        ShowFrame(explorer);
        explorer.Reload();
        Paint(explorer);

        std::atomic<bool> done { false };
        std::atomic<int> notices { 0 };
        std::thread engine([&] {
            std::mt19937 random(11);
            std::uniform_int_distribution<int> anyItem(0, kItems - 1);
            const auto start = std::chrono::steady_clock::now();
            for (int tick = 0; tick < kSeconds * 100; ++tick) {
                for (int i = 0; i < kPerSecond / 100; ++i) {
                    TKSTask::TQueueLock lock(*task);
                    auto item = task->LoadItem(2 * anyItem(random));
                    item->Size += 1;
                    item->SaveItem();
                    ++notices;
                }
                std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (tick + 1)));
            }
            done = true;
        });

        // The event loop's pulse: a 5 ms timer; the longest gap between two
        // of its ticks is the longest the loop was kept from running.
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        double longestMs = 0;
        QTimer pulse;
        pulse.setInterval(5);
        QObject::connect(&pulse, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestMs = std::max(longestMs, (now - last) / 1e6);
            last = now;
        });
        pulse.start();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        engine.join();
        bridge.Flush();
        QCoreApplication::processEvents();
        SetEngineObserver(nullptr);
        state.counters["longest_event_loop_delay_ms"] = longestMs;
        state.counters["notices_per_s"] = notices.load() / static_cast<double>(kSeconds);
    }
}
BENCHMARK(BM_NoticesWhileShown)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunUiBenchmarks<World>(argc, argv, g_world, SetUpWorld, [](World& world) { world.app.reset(); });
}
