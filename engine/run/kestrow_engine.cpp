#include "engine/run/kestrow_engine.h"

#include "engine/app/app_context.h"
#include "engine/app/crawl_options.h"
#include "engine/core/durable_files.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_pool.h"
#include "engine/crawl/dispatcher.h"
#include "engine/crawl/parse_worker.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "engine/run/relink_ahead.h"

namespace ks {

TKSEngine::TKSEngine()
    : TKSEngine(TOptions {})
{
}

TKSEngine::TKSEngine(TOptions options)
    : m_options(options)
{
}

TKSEngine::~TKSEngine()
{
    Shutdown();
}

void TKSEngine::Start()
{
    if (Started())
        return;
    m_pool = std::make_unique<TConnectionPool>();
    m_ahead = std::make_unique<TRelinkAhead>();
    m_parser = std::make_unique<TThreadParse>();
    m_parser->ActiveProject = [] { return App().ActiveTask(); };
    m_parser->AfterSave = [](const TKSTask& task) { App().TrackActiveProject(task); };
    m_parser->Start(true);
    m_dispatcher = std::make_unique<TThreadDownload>(*m_pool);
    m_dispatcher->ActiveProject = [] { return App().ActiveTask(); };
    RefreshCrawlOptions();
    App().Settings().list.SetChangeHandler([this] { RefreshCrawlOptions(); });
    // The engine's own wiring between its threads (not a door out of the
    // engine: front ends hear of items through the observer). A saved page
    // is worth parsing at once; the parse worker would otherwise only find
    // it on its next turn.
    m_dispatcher->AfterItemDone = [this](const TKSQItem& item) {
        if (item.State == TItemState::Saved)
            m_parser->Wake();
        m_ahead->Settled(item);
        // The worker that finished is idle again: worth a dispatch cycle now.
        m_dispatcher->NotifyQueueChanged();
    };
    m_dispatcher->AfterBodyStored = [this](const std::string& localFile) {
        // A page may still be rewritten by the walk after the run: flushed
        // at the stop, once, with what the walk made of it.
        if (m_runFiles)
            m_runFiles->Add(localFile);
    };
    // Links a parse queued are work for idle workers now, not after the
    // dispatcher's next rest.
    m_parser->OnNewLinks = [this] { m_dispatcher->NotifyQueueChanged(); };
    m_parser->OnPageParsed
        = [this](const TKSQItem& page, std::vector<int> targetLines) { m_ahead->Offer(page, std::move(targetLines)); };
    m_dispatcher->Start(true);
    m_scheduler = std::make_unique<TThreadSchedule>(*this, m_options.scheduleStartDelayMs, m_options.scheduleTickMs);
    m_scheduler->SetStartsDueProjects(m_options.startDueProjects);
    m_scheduler->Start();
    m_pool->SetPoolSize(App().Connections());
}

void TKSEngine::Shutdown()
{
    if (HasApp())
        App().Settings().list.SetChangeHandler({});
    if (m_pool)
        m_pool->SetPoolSize(0);
    if (m_scheduler)
        m_scheduler->Shutdown();
    if (m_dispatcher)
        m_dispatcher->TerminateAndWait();
    // A transfer still running would complete into the dispatcher: stop it
    // while the dispatcher is there (a stopped transfer completes into
    // nothing), and let the pool drop its last workers.
    if (m_pool) {
        m_pool->StopAllWorkers();
        WaitPumping([this] { return m_pool->BusyWorkerCount() == 0; });
        m_pool->SetPoolSize(0);
    }
    if (m_parser)
        m_parser->Shutdown();
    m_ahead.reset();
    m_runFiles.reset();
    m_scheduler.reset();
    m_dispatcher.reset();
    m_parser.reset();
    m_pool.reset();
}

TRunThreads TKSEngine::Threads()
{
    return TRunThreads { *m_dispatcher, *m_parser, *m_scheduler, *m_pool, m_ahead.get(), m_runFiles.get() };
}

void TKSEngine::StartActiveProject()
{
    if (!Started() || m_stopping)
        return;
    RefreshCrawlOptions();
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    m_runFiles = std::make_unique<TDurableFiles>(task ? task->Destination : std::string());
    ks::StartActiveProject(Threads());
}

void TKSEngine::StopActiveProject(bool showSummary)
{
    if (!Started() || m_stopping)
        return;
    m_stopping = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset { m_stopping };
    ks::StopActiveProject(Threads(), showSummary);
    m_runFiles.reset();
}

bool TKSEngine::Run()
{
    return !m_stopping && RunCommand();
}

bool TKSEngine::Pause()
{
    return Started() && !m_stopping && PauseCommand(*this);
}

bool TKSEngine::Restart()
{
    return !m_stopping && RestartCommand();
}

bool TKSEngine::SmartRecovery()
{
    return Started() && !m_stopping && SmartRecoveryCommand(*this);
}

bool TKSEngine::SmartUpdate()
{
    return Started() && !m_stopping && SmartUpdateCommand(*this);
}

TRunCommandStates TKSEngine::CommandStates() const
{
    TRunCommandStates states = RunCommandStates(App().ActiveTask().get());
    if (m_stopping) {
        for (TCommandState* state : { &states.run, &states.pause, &states.restart, &states.smartRecovery,
                 &states.smartUpdate, &states.schedule })
            state->enabled = false;
    }
    return states;
}

void TKSEngine::RefreshCrawlOptions()
{
    if (!m_dispatcher || !m_parser)
        return;
    const TCrawlOptions options = CrawlOptionsOf(App());
    m_dispatcher->SetOptions(options);
    m_parser->SetOptions(options);
}

void TKSEngine::RefreshPoolSize()
{
    if (m_pool)
        m_pool->SetPoolSize(App().Connections());
}

} // namespace ks
