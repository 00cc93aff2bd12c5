// The views that watch a run, on large inputs: the pages list filled from a
// project whose queue file holds 10,000 stored pages (aim: under 100 ms),
// the pages the engine reports joining the list (each reported again by an
// update run), and a refresh of the connections list with every worker's
// bytes moving. Runs on Qt's offscreen platform in a private home folder.
//
//   build-bench/bench/run_views_bench

#include "bench/ui/ui_bench_main.h"
#include "engine/app/app_context.h"
#include "engine/crawl/connection_snapshot.h"
#include "engine/project/project.h"
#include "platform/settings.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/project_pages/project_pages_model.h"
#include "ui/run_views/connections_model.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ks;

constexpr int kPages = 10000;

struct World {
    QTemporaryDir dir;
    std::unique_ptr<TKSApp> app;
    std::string project;
};

World* g_world = nullptr;

void Write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A project whose queue file lists kPages parsed pages, each on disk.
std::string MakeProject()
{
    TKSTask task;
    task.FileName = App().ProjectsFolder() + "General/big.kprj";
    task.URL = "http://www.example.com/";
    task.Destination = App().MyWebsitesFolder() + "big/";
    task.SaveProject();
    std::string queue;
    for (int i = 0; i < kPages; ++i) {
        const std::string address
            = "http://www.example.com/section" + std::to_string(i % 50) + "/page" + std::to_string(i) + ".html";
        queue += address + "\r\n10\tHTTP/1.1 200 OK\tHTML\ttext/html\t2\t\t\t1\tPage " + std::to_string(i)
            + "\t5120\t\t\r\n";
        Write(task.LocalFileOfAddress(address, "text/html"), "<html></html>");
    }
    Write(task.GetDownloadStatePath(), queue);
    return task.FileName;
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
    WriteSetting(kSettingsKey, "Max Items To Display", kPages);
    world.app = std::make_unique<TKSApp>();
    world.project = MakeProject();
}

// The list filled for the project: queue file read, local names worked
// out, files checked, rows shown.
void BM_PagesListFill(benchmark::State& state)
{
    TframeProjectPages pages;
    pages.resize(300, 600);
    pages.show();
    const QString project = QString::fromStdString(g_world->project);
    for (auto _ : state) {
        pages.FillForProject(project);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(pages.Model().rowCount());
    }
    state.counters["rows"] = pages.Model().rowCount();
}
BENCHMARK(BM_PagesListFill)->Unit(benchmark::kMillisecond);

// An update run reports every listed page again: each one is left out.
void BM_PagesListReportedAgain(benchmark::State& state)
{
    TProjectPagesModel model;
    model.SetCap(kPages);
    std::vector<TPageRow> rows;
    for (int i = 0; i < kPages; ++i) {
        const QString name = QStringLiteral("page%1.html").arg(i);
        rows.push_back({ name, QStringLiteral(".html"), QStringLiteral("/sites/big/") + name, name });
    }
    model.Reset(rows);
    for (auto _ : state)
        for (const TPageRow& row : rows)
            benchmark::DoNotOptimize(model.Add(row));
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PagesListReportedAgain)->Unit(benchmark::kMillisecond);

// One refresh of the connections list: sixteen workers, every one's bytes
// and progress changed since the last.
void BM_ConnectionsRefresh(benchmark::State& state)
{
    TConnectionsModel model;
    std::vector<TConnectionSnapshot> workers(16);
    for (int i = 0; i < 16; ++i) {
        TConnectionSnapshot& worker = workers[static_cast<std::size_t>(i)];
        worker.slot = i;
        worker.busy = true;
        worker.address = "http://www.example.com/file" + std::to_string(i) + ".bin";
        worker.statusText = "HTTP/1.1 200 OK";
        worker.contentLength = 1 << 24;
    }
    model.Update(workers);
    for (auto _ : state) {
        for (TConnectionSnapshot& worker : workers)
            worker.bytesReceived = (worker.bytesReceived + 65536) % worker.contentLength;
        model.Update(workers);
    }
}
BENCHMARK(BM_ConnectionsRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunUiBenchmarks<World>(argc, argv, g_world, SetUpWorld, [](World& world) { world.app.reset(); });
}
