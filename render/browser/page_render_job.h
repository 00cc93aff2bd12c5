// render/browser/page_render_job.h — TPageRenderJob: one page loaded in an
// off-screen browser page from its real address, its scripts left to run
// until the page settles, then taken as an inert document
// (inert_document.h) with the addresses of what the page requested
// meanwhile.
//
// Settled: the page has loaded and the network has been quiet for settleMs
// (no request started and no answer finished), or, for a page without
// scripts whose requests have all been answered, at once. A page that does
// not settle is taken as it is when limitMs has passed (answer.settled
// false). The page may not leave its address: a script that navigates the
// main frame elsewhere is refused, so the document stored is the one of the
// address asked for.
//
//   auto* job = new TPageRenderJob(profile, ask);
//   QObject::connect(job, &TPageRenderJob::Finished, [](const TRenderAnswer& a) { ... });
//   job->Start();    // Finished comes once; the job may be deleted after it
#pragma once

#include "render/protocol/render_protocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QWebEngineProfile;

namespace ks::render {

class TRequestRecorder;
class TRenderPage;

class TPageRenderJob : public QObject {
    Q_OBJECT
public:
    TPageRenderJob(QWebEngineProfile* profile, TRenderAsk ask, QObject* parent = nullptr);
    ~TPageRenderJob() override;

    void Start();

signals:
    void Finished(const ks::render::TRenderAnswer& answer);

private:
    void OnLoadFinished(bool ok);
    void CheckSettled();
    void Take(bool settled);
    void Fail(const QString& reason);
    qint64 QuietMs() const;

    TRenderAsk m_ask;
    std::unique_ptr<TRequestRecorder> m_recorder;
    std::unique_ptr<TRenderPage> m_page;
    QTimer m_poll;
    QTimer m_limit;
    QElapsedTimer m_clock;
    qint64 m_lastActivityMs = 0;
    int m_answered = -1; // resource timing entries seen; -1 before the first look
    bool m_loaded = false;
    bool m_looking = false; // a look into the page is under way
    bool m_done = false;
};

} // namespace ks::render
