/*
 * Runs the renderer program's side of the protocol on a Qt event loop. A socket notifier calls
 * ReadInput when the input descriptor has bytes. ReadInput feeds them to a TFrameReader and queues
 * each decoded ask. StartWaiting turns queued asks into TPageRenderJob objects while fewer than
 * m_pagesAtOnce are running, all sharing one profile into which cookie files are loaded once by
 * name. Each job's Finished handler frees its place, writes the answer as one frame through
 * WriteAll and starts the next waiting ask. The program quits once input has ended and no job is
 * running, and exits with code 1 or 2 when output fails or a frame is broken.
 */
#include "render/program/render_server.h"

#include "render/browser/netscape_cookies.h"
#include "render/browser/page_render_job.h"

#include <QCoreApplication>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <cerrno>
#include <unistd.h>

namespace ks::render {

namespace {

// Bytes read per wake-up into a stack buffer in ReadInput; bytes beyond this stay in the
// descriptor for the notifier's next activation.
constexpr int kReadChunk = 64 * 1024;

// Loops because write may take only part of the bytes: for example, a 100000-byte frame may go out
// as 65536 and then 34464. An interrupted call is retried, and a failed or zero-byte write ends
// the event loop with code 1.
void WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The crawl has gone: nothing is left to render for.
            QCoreApplication::exit(1);
            return;
        }
        written += n;
    }
}

} // namespace

// A pagesAtOnce of 0 or below is raised to 1, so at least one page can render. The profile is a
// child of the server and goes with it.
TRenderServer::TRenderServer(int inputFd, int outputFd, int pagesAtOnce, QObject* parent)
    : QObject(parent)
    , m_inputFd(inputFd)
    , m_outputFd(outputFd)
    , m_pagesAtOnce(std::max(pagesAtOnce, 1))
    , m_input(inputFd, QSocketNotifier::Read)
    , m_profile(new QWebEngineProfile(this)) // no storage name: off the record, nothing on disk
{
    // Turns off what a crawl render has no use for: page icons, pages opening windows, plugins,
    // local content reaching remote or file addresses, and media starting without a gesture.
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    connect(&m_input, &QSocketNotifier::activated, this, &TRenderServer::ReadInput);
}

// One read per activation. A read of zero, or a failure other than EINTR, counts as end of input.
void TRenderServer::ReadInput()
{
    char buffer[kReadChunk];
    const ssize_t n = ::read(m_inputFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return;
    if (n <= 0) {
        // Disabling the notifier stops wake-ups on a finished descriptor. If pages are still
        // rendering, the StartWaiting run by the last Finished handler does the quitting instead.
        m_input.setEnabled(false);
        m_inputEnded = true;
        if (m_running == 0)
            QCoreApplication::quit();
        return;
    }
    m_reader.Append(QByteArray(buffer, n));
    // Drains every whole frame now buffered; a frame cut in two stays in the reader until a later
    // read completes it.
    while (std::optional<QJsonObject> frame = m_reader.Next())
        m_waiting.push_back(AskFromJson(*frame));
    if (m_reader.Broken()) {
        // Nothing after a broken frame can be trusted to be a frame.
        QCoreApplication::exit(2);
        return;
    }
    StartWaiting();
}

// Called after new asks arrive and after each job finishes, so the running count climbs back to
// m_pagesAtOnce while asks wait. For example, with 4 at once and 6 queued, 4 start, and each
// finish starts one more until the queue is empty.
void TRenderServer::StartWaiting()
{
    while (m_running < m_pagesAtOnce && !m_waiting.empty()) {
        TRenderAsk ask = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!ask.cookieFile.isEmpty())
            LoadCookies(ask.cookieFile);
        auto* job = new TPageRenderJob(m_profile, std::move(ask), this);
        connect(job, &TPageRenderJob::Finished, this, [this, job](const TRenderAnswer& answer) {
            // Deleted later rather than now, because the job is still emitting the signal this
            // handler runs in.
            job->deleteLater();
            --m_running;
            Answer(answer);
            StartWaiting();
        });
        // Counted before Start, so the count stays right even if Finished came from within Start.
        ++m_running;
        job->Start();
    }
    // Reached from ReadInput and from every Finished handler, so whichever comes last, end of
    // input or the last answer, quits.
    if (m_inputEnded && m_running == 0)
        QCoreApplication::quit();
}

void TRenderServer::LoadCookies(const QString& file)
{
    // Keyed by file name: a later ask naming the same file does not reread it.
    if (m_cookieFiles.contains(file))
        return;
    m_cookieFiles.insert(file);
    for (const QNetworkCookie& cookie : ReadNetscapeCookies(file))
        m_profile->cookieStore()->setCookie(cookie);
}

void TRenderServer::Answer(const TRenderAnswer& answer)
{
    WriteAll(m_outputFd, EncodeFrame(AnswerToJson(answer)));
}

} // namespace ks::render
