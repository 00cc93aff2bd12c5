// The tabbed browser in a real browser engine: switching between tabs that
// hold loaded pages (aim: under 50 ms, the new page painted), and opening a
// stored 1 MB page from disk until it has loaded (aim: under 1 s). Needs a
// display (xvfb-run) and, as root, no Chromium sandbox: set
// QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" and run
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/browser_bench
//
// Beside each figure, the same work in bare web views shows what the engine
// itself takes.

#include "bench/ui/ui_bench_main.h"
#include "engine/app/app_context.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/frame_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace ks;

constexpr int kTabs = 8;

struct World {
    QTemporaryDir dir;
    std::unique_ptr<TKSApp> app;
    std::unique_ptr<TframeBrowser> browser;
    // The same pages in bare web views on the engine's default profile: what
    // the engine itself takes, for comparison.
    std::unique_ptr<QTabWidget> bare;
    std::string bigPage;
};

World* g_world = nullptr;

void Write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool Until(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

bool Load(TframeBrowser& browser, const std::string& path, bool newTab)
{
    bool loaded = false;
    const auto done = QObject::connect(&browser, &TframeBrowser::loadFinished, [&loaded] { loaded = true; });
    browser.Navigate(QUrl::fromLocalFile(QString::fromStdString(path)).toString(), newTab);
    const bool ok = Until([&loaded] { return loaded; });
    QObject::disconnect(done);
    return ok;
}

bool LoadBare(QWebEngineView& view, const std::string& path)
{
    bool loaded = false;
    const auto done = QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded] { loaded = true; });
    view.load(QUrl::fromLocalFile(QString::fromStdString(path)));
    const bool ok = Until([&loaded] { return loaded; });
    QObject::disconnect(done);
    return ok;
}

// A stored page of about 1 MB: paragraphs, links and a table, as a copied
// documentation page might be.
std::string BigPage()
{
    std::string page = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Big page</title></head><body>";
    for (int i = 0; page.size() < 1024 * 1024; ++i) {
        page += "<h2>Section " + std::to_string(i)
            + "</h2><p>Lorem ipsum dolor sit amet, consectetur adipiscing "
              "elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. <a href='page"
            + std::to_string(i) + ".html'>Link " + std::to_string(i)
            + "</a></p><table><tr><td>a</td><td>b</td><td>c</td></tr></table>";
    }
    return page + "</body></html>";
}

void SetUpWorld(World& world)
{
    const std::string base = world.dir.path().toStdString();
    ::setenv("HOME", (base + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("KESTROW_DATA_DIR", KESTROW_DATA_DIR_FOR_BENCH, 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(base + "/config"));
    world.app = std::make_unique<TKSApp>();
    world.browser = std::make_unique<TframeBrowser>(BrowserIniPath());
    world.browser->resize(1000, 700);
    world.browser->show();
    for (int tab = 0; tab < kTabs; ++tab) {
        const std::string page = base + "/site/page" + std::to_string(tab) + ".html";
        Write(page,
            "<html><head><title>Page " + std::to_string(tab) + "</title></head><body><h1>Page " + std::to_string(tab)
                + "</h1><p>" + std::string(5000, 'x') + "</p></body></html>");
        Load(*world.browser, page, tab > 0);
    }
    world.bare = std::make_unique<QTabWidget>();
    world.bare->resize(1000, 700);
    world.bare->show();
    for (int tab = 0; tab < kTabs; ++tab) {
        auto* view = new QWebEngineView;
        world.bare->addTab(view, QString::number(tab));
        world.bare->setCurrentIndex(tab);
        LoadBare(*view, base + "/site/page" + std::to_string(tab) + ".html");
    }
    world.bigPage = base + "/site/big.html";
    Write(world.bigPage, BigPage());
}

// One switch: the next tab becomes current and the window has repainted.
void BM_SwitchTab(benchmark::State& state)
{
    TframeBrowser& browser = *g_world->browser;
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % browser.TabCount();
        browser.SetCurrentIndex(next);
        browser.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);

// A stored 1 MB page opened from disk until the engine reports it loaded.
void BM_OpenStoredMegabytePage(benchmark::State& state)
{
    TframeBrowser& browser = *g_world->browser;
    for (auto _ : state) {
        if (!Load(browser, g_world->bigPage, false))
            state.SkipWithError("the page did not load");
        state.PauseTiming();
        Load(browser, "/nonexistent/blank.html", false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoredMegabytePage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwitchTabBareViews(benchmark::State& state)
{
    QTabWidget& tabs = *g_world->bare;
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % tabs.count();
        tabs.setCurrentIndex(next);
        tabs.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchTabBareViews)->Unit(benchmark::kMillisecond);

void BM_OpenStoredMegabytePageBareView(benchmark::State& state)
{
    auto& view = *static_cast<QWebEngineView*>(g_world->bare->currentWidget());
    for (auto _ : state) {
        if (!LoadBare(view, g_world->bigPage))
            state.SkipWithError("the page did not load");
        state.PauseTiming();
        LoadBare(view, "/nonexistent/blank.html");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoredMegabytePageBareView)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return RunUiBenchmarks<World>(argc, argv, g_world, SetUpWorld, [](World& world) {
        world.bare.reset();
        world.browser.reset();
        world.app.reset();
    });
}
