#include "render/browser/page_render_job.h"

#include "render/browser/inert_document.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>

namespace ks::render {

namespace {

constexpr int kPollMs = 50;
// Without every answer seen, quiet this many settle times still counts as
// settled: a request that failed leaves no timing entry behind.
constexpr int kQuietWithoutAnswersFactor = 4;

// The page's own look at itself, in a world of its own: how many of its
// requests have been answered, and whether it has scripts at all.
constexpr char kLookScript[]
    = "[performance.getEntriesByType('resource').length, document.querySelector('script') !== null]";

// What a page requests that a stored copy may need: pictures, style sheets,
// fonts, media and the data its scripts fetched. Scripts are left out (a
// stored copy runs none), and so are frames (their pages are links).
bool IsKeptResource(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
    case QWebEngineUrlRequestInfo::ResourceTypeObject:
        return true;
    default:
        return false;
    }
}

bool IsWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

// Notes every request of one page: when the last one started, how many
// there were, and the addresses worth keeping, in the order first asked.
class TRequestRecorder : public QWebEngineUrlRequestInterceptor {
public:
    explicit TRequestRecorder(QElapsedTimer& clock)
        : m_clock(clock)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        QMutexLocker lock(&m_mutex);
        m_lastRequestMs = m_clock.elapsed();
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame || !IsWebAddress(url))
            return;
        ++m_requests;
        const QString address = url.toString(QUrl::RemoveFragment);
        if (IsKeptResource(info.resourceType()) && !m_seen.contains(address)) {
            m_seen.insert(address);
            m_kept.append(address);
        }
    }

    qint64 LastRequestMs() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastRequestMs;
    }
    int Requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    QStringList Kept() const
    {
        QMutexLocker lock(&m_mutex);
        return m_kept;
    }

private:
    QElapsedTimer& m_clock;
    mutable QMutex m_mutex;
    qint64 m_lastRequestMs = 0;
    int m_requests = 0;
    QSet<QString> m_seen;
    QStringList m_kept;
};

// A page that stays at its address: the first navigation of the main frame
// is the load asked for, any later one a script's attempt to go elsewhere.
class TRenderPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return true;
        return !std::exchange(m_started, true);
    }

    // A stored copy has no use for what a page says to its console.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    bool m_started = false;
};

TPageRenderJob::TPageRenderJob(QWebEngineProfile* profile, TRenderAsk ask, QObject* parent)
    : QObject(parent)
    , m_ask(std::move(ask))
    , m_recorder(std::make_unique<TRequestRecorder>(m_clock))
    , m_page(std::make_unique<TRenderPage>(profile))
{
    m_page->setUrlRequestInterceptor(m_recorder.get());
    m_page->setVisible(true);
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, &TPageRenderJob::OnLoadFinished);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TPageRenderJob::CheckSettled);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_loaded)
            Take(false);
        else
            Fail(QStringLiteral("the page did not load within %1 s").arg(m_ask.limitMs / 1000.0));
    });
}

TPageRenderJob::~TPageRenderJob()
{
    // The page goes before the recorder it calls.
    m_page.reset();
}

void TPageRenderJob::Start()
{
    m_clock.start();
    m_limit.start(m_ask.limitMs);
    m_poll.start();
    m_page->load(QUrl(m_ask.address));
}

void TPageRenderJob::OnLoadFinished(bool ok)
{
    if (m_done || m_loaded)
        return;
    if (!ok) {
        Fail(QStringLiteral("the page did not load"));
        return;
    }
    m_loaded = true;
    m_lastActivityMs = m_clock.elapsed();
    CheckSettled();
}

qint64 TPageRenderJob::QuietMs() const
{
    return m_clock.elapsed() - std::max(m_lastActivityMs, m_recorder->LastRequestMs());
}

void TPageRenderJob::CheckSettled()
{
    if (m_done || !m_loaded || m_looking)
        return;
    m_looking = true;
    QPointer<TPageRenderJob> self(this);
    m_page->runJavaScript(
        QString::fromLatin1(kLookScript), QWebEngineScript::ApplicationWorld, [self](const QVariant& look) {
            if (!self || self->m_done)
                return;
            self->m_looking = false;
            const QVariantList values = look.toList();
            const int answered = values.value(0).toInt();
            const bool scripted = values.value(1).toBool();
            if (answered != self->m_answered) {
                self->m_answered = answered;
                self->m_lastActivityMs = self->m_clock.elapsed();
            }
            const bool allAnswered = answered >= self->m_recorder->Requests();
            const qint64 quiet = self->QuietMs();
            if ((!scripted && allAnswered) || (allAnswered && quiet >= self->m_ask.settleMs)
                || quiet >= qint64(kQuietWithoutAnswersFactor) * self->m_ask.settleMs)
                self->Take(true);
        });
}

void TPageRenderJob::Take(bool settled)
{
    if (m_done)
        return;
    m_done = true;
    m_poll.stop();
    m_limit.stop();
    QPointer<TPageRenderJob> self(this);
    TakeInertDocument(*m_page, [self, settled](const QString& html) {
        if (!self)
            return;
        TRenderAnswer answer;
        answer.id = self->m_ask.id;
        answer.ok = true;
        answer.settled = settled;
        answer.document = html;
        answer.resources = self->m_recorder->Kept();
        emit self->Finished(answer);
    });
}

void TPageRenderJob::Fail(const QString& reason)
{
    if (m_done)
        return;
    m_done = true;
    m_poll.stop();
    m_limit.stop();
    TRenderAnswer answer;
    answer.id = m_ask.id;
    answer.failure = reason;
    emit Finished(answer);
}

} // namespace ks::render
