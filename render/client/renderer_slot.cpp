/*
 * One thread owns at most one renderer process and the map of its pages in flight, keyed by job
 * id. Each turn checks the process's health, ends it gently once its share is served, takes jobs
 * while there is room, starts the process on demand, sends frames and finishes the jobs whose
 * answers arrive. Crashes, garbled output and overdue pages go through DropProcess, which kills
 * the process and requeues or fails what it held.
 */
#include "render/client/renderer_slot.h"

#include <QProcess>

namespace ks::render {

namespace {

constexpr int kStartMs = 30000;
constexpr int kReadWaitMs = 50;
constexpr int kIdleWaitMs = 200;
constexpr int kEndMs = 5000;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

TRenderedPage PageOf(TRenderAnswer answer)
{
    TRenderedPage page;
    page.rendered = answer.ok;
    page.settled = answer.settled;
    page.failure = Utf8(answer.failure);
    page.document = Utf8(answer.document);
    page.resources.reserve(size_t(answer.resources.size()));
    for (const QString& resource : answer.resources)
        page.resources.push_back(Utf8(resource));
    return page;
}

TRenderedPage Failed(const QString& reason)
{
    return NotRendered(Utf8(reason));
}

} // namespace

TRendererSlot::TRendererSlot(TRendererPool& pool)
    : m_pool(pool)
{
}

TRendererSlot::~TRendererSlot()
{
    // Blocks until run returns, which needs the pool's m_stopping set, as the pool's destructor
    // does before clearing its slots.
    wait();
}

void TRendererSlot::run()
{
    while (!m_pool.Stopping()) {
        // Health comes first, so a dead or overdue process is dropped before more pages are sent
        // to it.
        CheckHealth();
        // A renderer that has served its share takes no more pages, ends
        // once those it holds are answered, and is started afresh.
        if (m_process && m_inFlight.empty() && m_pagesServed >= m_pool.Options().pagesBeforeRecycle)
            EndProcessGently();
        if (HasRoom()) {
            // With pages under way, a look for more must not hold up their answers.
            if (std::shared_ptr<TRendererPool::TJob> job = m_pool.TakeJob(m_inFlight.empty() ? kIdleWaitMs : 0)) {
                // On a failed start EnsureProcess has already finished the job with the reason, so
                // it is not sent. The continue keeps taking jobs while there is room before
                // reading.
                if (EnsureProcess(job))
                    Send(std::move(job));
                continue;
            }
        }
        if (m_process && !m_inFlight.empty()) {
            // The read wait is capped, so the loop soon returns to health checks and new jobs.
            m_process->waitForReadyRead(kReadWaitMs);
            ReadAnswers();
        }
    }
    for (auto& [id, flight] : m_inFlight)
        m_pool.Finish(flight.job, Failed(QStringLiteral("the renderers are shutting down")));
    m_inFlight.clear();
    EndProcessGently();
}

bool TRendererSlot::HasRoom() const
{
    const TRendererOptions& options = m_pool.Options();
    const int pages = static_cast<int>(m_inFlight.size());
    // Pages in flight count toward the recycle share. With pagesBeforeRecycle 200 and 198 served,
    // one page in flight leaves room (199 < 200) and two do not.
    return pages < options.pagesAtOnce && m_pagesServed + pages < options.pagesBeforeRecycle;
}

bool TRendererSlot::EnsureProcess(const std::shared_ptr<TRendererPool::TJob>& first)
{
    if (m_process && m_process->state() == QProcess::Running)
        return true;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_pool.Options().program);
    m_process->setArguments({ QStringLiteral("--pages-at-once"), QString::number(m_pool.Options().pagesAtOnce) });
    // What the browser engine says for itself is of no use to a crawl,
    // unless someone looks into a renderer's trouble.
    if (qEnvironmentVariableIsSet("KESTROW_RENDER_LOG"))
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    m_reader = TFrameReader();
    m_pagesServed = 0;
    // With an empty program, waitForStarted is never called and the reason reads "not found".
    // Either failure finishes only this first job, and the next job tries a fresh process.
    if (m_pool.Options().program.isEmpty() || !m_process->waitForStarted(kStartMs)) {
        const QString reason
            = QStringLiteral("the renderer program could not be started (%1)")
                  .arg(m_pool.Options().program.isEmpty() ? QStringLiteral("not found") : m_process->errorString());
        m_process.reset();
        m_pool.Finish(first, Failed(reason));
        return false;
    }
    m_processId = m_process->processId();
    return true;
}

void TRendererSlot::Send(std::shared_ptr<TRendererPool::TJob> job)
{
    const TRendererOptions& options = m_pool.Options();
    TRenderAsk ask;
    ask.id = job->id;
    ask.address = QString::fromStdString(job->request.address);
    ask.cookieFile = QString::fromStdString(job->request.cookieFile);
    ask.settleMs = options.settleMs;
    ask.limitMs = options.limitMs;
    // With the default options the deadline lies 10000 + 5000 ms, that is 15 s, after sending.
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.limitMs + options.graceMs);
    const qint64 id = job->id;
    // Entered before the write, so an answer read on a later turn finds it.
    m_inFlight[id] = { std::move(job), deadline };
    m_process->write(EncodeFrame(AskToJson(ask)));
    m_process->waitForBytesWritten(kReadWaitMs);
}

void TRendererSlot::ReadAnswers()
{
    if (!m_process)
        return;
    m_reader.Append(m_process->readAllStandardOutput());
    while (std::optional<QJsonObject> frame = m_reader.Next()) {
        TRenderAnswer answer = AnswerFromJson(*frame);
        const auto found = m_inFlight.find(answer.id);
        if (found == m_inFlight.end())
            continue;
        std::shared_ptr<TRendererPool::TJob> job = std::move(found->second.job);
        m_inFlight.erase(found);
        ++m_pagesServed;
        m_pool.Finish(job, PageOf(std::move(answer)));
    }
    // Culprit 0 blames no single page, so every page held fails with this reason.
    if (m_reader.Broken())
        DropProcess(QStringLiteral("the renderer's answer was garbled"), 0);
}

void TRendererSlot::CheckHealth()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::Running) {
        ReadAnswers(); // what it said before it went still counts
        if (!m_process)
            return;
        const QString how = m_process->exitStatus() == QProcess::CrashExit
            ? QStringLiteral("the renderer crashed")
            : QStringLiteral("the renderer ended (exit code %1)").arg(m_process->exitCode());
        DropProcess(how, 0);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [id, flight] : m_inFlight) {
        if (flight.deadline < now) {
            // Integer seconds: (10000 + 5000) / 1000 gives 15.
            const int seconds = (m_pool.Options().limitMs + m_pool.Options().graceMs) / 1000;
            // Only the first overdue page is blamed; DropProcess empties the map, so the loop
            // stops here.
            DropProcess(QStringLiteral("the renderer did not answer within %1 s and was restarted").arg(seconds), id);
            return;
        }
    }
}

void TRendererSlot::DropProcess(const QString& reason, qint64 culprit)
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(kEndMs);
        m_process.reset();
    }
    m_processId = 0;
    // A fresh reader keeps leftover bytes of the killed process from mixing with the next
    // process's answers.
    m_reader = TFrameReader();
    // Pages that were only in the same process as the culprit get one more
    // chance; the culprit, and a page already given one, fail with the reason.
    std::map<qint64, TInFlight> held = std::exchange(m_inFlight, {});
    for (auto& [id, flight] : held) {
        // For example, with culprit 7 holding pages 7, 8 and an already retried 9: pages 7 and 9
        // fail, and 8 goes back to the pool.
        if (id != culprit && culprit != 0 && !flight.job->retried)
            m_pool.Requeue(std::move(flight.job));
        else
            m_pool.Finish(flight.job, Failed(reason));
    }
}

void TRendererSlot::EndProcessGently()
{
    if (!m_process)
        return;
    // Closing standard input lets the process see the end of its input; only if it has not ended
    // within kEndMs is it killed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(kEndMs)) {
        m_process->kill();
        m_process->waitForFinished(kEndMs);
    }
    m_process.reset();
    m_processId = 0;
    m_pagesServed = 0;
}

} // namespace ks::render
