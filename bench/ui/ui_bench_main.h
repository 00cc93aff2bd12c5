// bench/ui/ui_bench_main.h — the main() every desktop-view benchmark shares:
// the application object, then the world its benchmarks share (set up once,
// reachable through current), then the benchmarks; the world goes before
// the application, tearDown first for what must go in an order of its own.
//
//   int main(int argc, char** argv)
//   {
//       ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
//       return RunUiBenchmarks(argc, argv, g_world, SetUpWorld, [](World& world) { world.app.reset(); });
//   }
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

template <class TWorld>
int RunUiBenchmarks(
    int argc, char** argv, TWorld*& current, void (*setUp)(TWorld&), const std::function<void(TWorld&)>& tearDown)
{
    QApplication application(argc, argv);
    TWorld world;
    setUp(world);
    current = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current = nullptr;
    tearDown(world);
    return 0;
}
