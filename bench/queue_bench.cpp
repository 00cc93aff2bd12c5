// The queue of a large project: 200,000 items. Loading and saving its file,
// adding every item once with SaveItem (each a look-up in the address index
// first), and handing every page out through the batches as the dispatcher
// does. Each benchmark reports the process's peak resident memory so far;
// run one at a time (--benchmark_filter) for the peak of each alone.
//
//   build-engine-bench/bench/queue_bench --benchmark_filter=SaveItem

#include "engine/project/project.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace ks;

constexpr int kItems = 200'000;

double PeakMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// Heap bytes in use now, in MB: the difference around a step is what the
// step keeps (ru_maxrss only ever grows, and includes making the fixture).
double HeapMegabytes()
{
    return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0);
}

std::string UrlOf(int i)
{
    return "http://www.example.com/section" + std::to_string(i % 97) + "/page" + std::to_string(i) + ".html";
}

// A queue of kItems items as a crawl leaves it: a mix of pages and images,
// most of them saved, with referers and titles.
void FillQueue(TKSTask& task)
{
    for (int i = 0; i < kItems; ++i) {
        TKSQItem item(&task);
        item.URL = UrlOf(i);
        const bool page = i % 3 != 0;
        item.FileType = page ? "HTML" : "Images";
        item.ContentType = page ? "text/html" : "image/jpeg";
        item.State = i % 10 == 0 ? TItemState::Queued : page ? TItemState::Parsed : TItemState::Saved;
        item.ResultText = "HTTP/1.1 200 OK";
        item.Referer = UrlOf(i / 7);
        item.LastModified = "Sat, 19 Jun 2004 20:00:00 GMT";
        item.FetchMode = TFetchMode::Normal;
        item.Title = "Page number " + std::to_string(i) + " of the example site";
        item.Size = 1000 + i % 50000;
        item.Level = i % 6;
        item.SaveItem();
    }
}

struct BenchFolder {
    std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kestrow-queue-bench-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::string Project() const { return (path / "big.kprj").string(); }
};

// The queue file, written once for the load and save benchmarks.
const BenchFolder& QueueFile()
{
    static const BenchFolder folder;
    static const bool written = [] {
        TKSTask task;
        task.FileName = folder.Project();
        FillQueue(task);
        task.SaveDownloadState();
        return true;
    }();
    (void)written;
    return folder;
}

void SaveItemNew(benchmark::State& state)
{
    std::vector<std::string> urls;
    urls.reserve(kItems);
    for (int i = 0; i < kItems; ++i)
        urls.push_back(UrlOf(i));
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapMegabytes();
        auto task = std::make_unique<TKSTask>();
        state.ResumeTiming();
        for (const std::string& url : urls) {
            TKSQItem item(task.get());
            item.URL = url;
            item.FileType = "HTML";
            item.Title = "A link text";
            item.Referer = "http://www.example.com/";
            item.FetchMode = TFetchMode::Normal;
            item.Level = 1;
            item.SaveItem();
        }
        benchmark::DoNotOptimize(task->DownloadListCount());
        state.PauseTiming();
        state.counters["queue_MB"] = HeapMegabytes() - before;
        task.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(SaveItemNew)->Unit(benchmark::kMillisecond)->Iterations(5);

void LoadDownloadState(benchmark::State& state)
{
    const BenchFolder& folder = QueueFile();
    for (auto _ : state) {
        const double before = HeapMegabytes();
        TKSTask task;
        task.FileName = folder.Project();
        task.LoadDownloadState();
        benchmark::DoNotOptimize(task.IndexOfUrl(UrlOf(kItems - 1)));
        state.counters["queue_MB"] = HeapMegabytes() - before;
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(folder.path / "big.dwn")));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(LoadDownloadState)->Unit(benchmark::kMillisecond)->Iterations(5);

void SaveDownloadState(benchmark::State& state)
{
    const BenchFolder& folder = QueueFile();
    TKSTask task;
    task.FileName = folder.Project();
    task.LoadDownloadState();
    for (auto _ : state) {
        task.SetDownloadListDirty(true);
        task.SaveDownloadState();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(SaveDownloadState)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every queued page handed out: NextPage, state 1, SaveItem, as the
// dispatcher does, through refills of 100 over a mostly finished queue.
void DispatchEveryPage(benchmark::State& state)
{
    const BenchFolder& folder = QueueFile();
    for (auto _ : state) {
        state.PauseTiming();
        TKSTask task;
        task.FileName = folder.Project();
        task.LoadDownloadState();
        state.ResumeTiming();
        int dispatched = 0;
        while (std::unique_ptr<TKSQItem> item = task.NextPage()) {
            item->SetState(TItemState::Fetching);
            item->SaveItem();
            ++dispatched;
        }
        benchmark::DoNotOptimize(dispatched);
        state.counters["pages"] = dispatched;
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(DispatchEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
