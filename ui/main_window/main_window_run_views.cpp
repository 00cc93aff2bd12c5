// The views that watch a run: the progress graph above the connections list
// in the Downloading panel, and the selected project's pages in the Pages
// panel. They read the engine only through the bridge's news and value
// snapshots (counters, the workers' fields, queue rows).
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_clock.h"
#include "engine/crawl/connection_snapshot.h"
#include "engine/project/project.h"
#include "engine/run/kestrow_engine.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/browser/frame_browser.h"
#include "ui/common/project_stats.h"
#include "ui/common/transfer_rate.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/project_pages/project_pages_frame.h"
#include "ui/projects/form_tasks.h"
#include "ui/run_views/connections_frame.h"
#include "ui/run_views/progress_graph.h"

#include <QAction>
#include <QSplitter>
#include <QUrl>

namespace ks {

namespace {

// The active project's elapsed time in whole seconds: counted up to now
// while it runs, as last stored otherwise.
std::int64_t ActiveElapsedSeconds(const TKSTask& task, bool running)
{
    return ElapsedSeconds(running ? EngineNow().days - task.RunStart.days : task.ElapsedTime.days);
}

// The pool's workers for the connections list. A pool larger than the
// "Connections" setting is shrunk again on every refresh: busy workers
// leave only once they are idle. The refresh never grows the pool (the
// connections bar does, at once), so one that runs while the engine shuts
// its pool down cannot bring workers back.
std::vector<TConnectionSnapshot> PoolSnapshots(TKSEngine& engine)
{
    if (!engine.Started())
        return {};
    std::vector<TConnectionSnapshot> workers = ConnectionSnapshots(engine.Pool());
    if (static_cast<int>(workers.size()) > App().Connections()) {
        engine.RefreshPoolSize();
        workers = ConnectionSnapshots(engine.Pool());
    }
    return workers;
}

} // namespace

void TFormKestrow::HostRunViews()
{
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("DownloadingSplitter"));
    splitter->setChildrenCollapsible(false);
    auto* graph = new TframeProgressGraph(splitter);
    auto* connections = new TframeConnections([this] { return PoolSnapshots(*m_engine); }, splitter);
    connect(connections, &TframeConnections::connectionsChanged, this, [this] { m_engine->RefreshPoolSize(); });
    splitter->addWidget(graph);
    splitter->addWidget(connections);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ TframeProgressGraph::StoredHeight(), TframeProgressGraph::kDefaultHeight });
    m_panels->SetView(TPanel::Downloading, splitter);

    // A sample whenever the statistics strip is refreshed: on the engine's
    // statistics requests while a project runs, and on a change of project
    // (which brings a run's final counters).
    auto sample = [graph] {
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        if (!task)
            return;
        const TProjectCounters counters = ReadProjectCounters(*task);
        graph->Sample(counters, ActiveElapsedSeconds(*task, counters.running), counters.running);
    };
    connect(m_bridge.get(), &TEngineBridge::statsChanged, graph, sample);
    connect(m_bridge.get(), &TEngineBridge::projectChanged, graph, sample);
    connect(m_bridge.get(), &TEngineBridge::runStarted, graph, [graph](const QString&, bool fresh) {
        if (fresh)
            graph->Clear();
    });
    connect(graph, &TframeProgressGraph::pagesClicked, m_actions->actTasksPagesReport, &QAction::trigger);
    connect(graph, &TframeProgressGraph::mediaClicked, m_actions->actTasksMediaReport, &QAction::trigger);
    connect(graph, &TframeProgressGraph::errorsClicked, m_actions->actTasksErrorReport, &QAction::trigger);

    auto* pages = new TframeProjectPages;
    m_panels->SetView(TPanel::Pages, pages);
    if (m_projectsView)
        connect(m_projectsView, &TFormTasks::projectSelected, pages, &TframeProjectPages::FillForProject);
    connect(m_bridge.get(), &TEngineBridge::queueItemsChanged, pages, &TframeProjectPages::AddQueueItems);
    connect(pages, &TframeProjectPages::openPage, this,
        [this](const QString& localFile) { m_browser->Navigate(QUrl::fromLocalFile(localFile).toString()); });
}

} // namespace ks
