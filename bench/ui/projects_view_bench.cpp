// The projects view on a large projects folder: 1,000 projects in 50
// categories. How long the view takes to read and show the tree, to read it
// again (F5) with every category open, and to follow a change of selection
// (the choice remembered, the project loaded, every command's state worked
// out). The aims: populating under 300 ms, a selection change under 100 ms.
// Runs on Qt's offscreen platform in a private home folder.
//
//   build-bench/bench/projects_view_bench

#include "bench/ui/ui_bench_main.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "ui/projects/form_tasks.h"
#include "ui/projects/projects_model.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace ks;

constexpr int kCategories = 50;
constexpr int kProjectsPerCategory = 20;

struct World {
    QTemporaryDir dir;
    std::unique_ptr<TKSApp> app;
    std::unique_ptr<TKSEngine> engine;
    std::string first;
    std::string last;
};

World* g_world = nullptr;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// One real project file, copied under 1,000 names.
void MakeProjects(World& world)
{
    const std::string root = world.app->ProjectsFolder();
    TKSTask model;
    model.FileName = root + "model.kprj";
    model.URL = "http://www.example.com/docs/";
    model.Destination = world.app->MyWebsitesFolder() + "example/";
    model.SaveProject();
    const std::string bytes = Bytes(model.FileName);
    std::filesystem::remove(model.FileName);
    for (int c = 0; c < kCategories; ++c) {
        const std::string folder = root + "Category " + std::to_string(c) + "/";
        std::filesystem::create_directories(folder);
        for (int p = 0; p < kProjectsPerCategory; ++p) {
            const std::string file = folder + "site" + std::to_string(p) + ".kprj";
            std::ofstream(file, std::ios::binary) << bytes;
            if (world.first.empty())
                world.first = file;
            world.last = file;
        }
    }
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
    world.engine = std::make_unique<TKSEngine>();
    MakeProjects(world);
}

void ExpandAll(QTreeView& tree)
{
    tree.expandAll();
    QCoreApplication::processEvents();
}

// The view made, its tree read and first drawn.
void BM_PopulateView(benchmark::State& state)
{
    for (auto _ : state) {
        TFormTasks view(*g_world->engine);
        view.resize(260, 600);
        view.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.Model()->NodeCount());
    }
    state.counters["nodes"] = kCategories * (kProjectsPerCategory + 1);
}
BENCHMARK(BM_PopulateView)->Unit(benchmark::kMillisecond);

// F5 with every category open: read again, the open folders and the
// selection kept.
void BM_RefreshOpenTree(benchmark::State& state)
{
    TFormTasks view(*g_world->engine);
    view.resize(260, 600);
    view.show();
    ExpandAll(*view.Tree());
    view.SelectPath(QString::fromStdString(g_world->last));
    for (auto _ : state) {
        view.RefreshTree();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshOpenTree)->Unit(benchmark::kMillisecond);

// A click on another project: remembered, loaded, commands updated, drawn.
void BM_SelectionChange(benchmark::State& state)
{
    TFormTasks view(*g_world->engine);
    view.resize(260, 600);
    view.show();
    ExpandAll(*view.Tree());
    const QModelIndex first = view.Model()->IndexOfPath(QString::fromStdString(g_world->first));
    const QModelIndex last = view.Model()->IndexOfPath(QString::fromStdString(g_world->last));
    bool flip = false;
    for (auto _ : state) {
        view.Tree()->setCurrentIndex(flip ? first : last);
        QCoreApplication::processEvents();
        flip = !flip;
    }
}
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunUiBenchmarks<World>(argc, argv, g_world, SetUpWorld, [](World& world) {
        world.engine.reset();
        world.app.reset();
    });
}
