/*
 * Records start-up and event-loop figures into a file named by the environment. FromEnvironment
 * builds the probe only when KESTROW_PROBE_FILE is set. The constructor takes the process's age
 * from /proc as a base, so each stored time counts from launch rather than from the probe. A
 * precise 10 ms timer beats through Tick, which keeps the worst lateness and a count of beats more
 * than 100 ms late; a run start resets both, so they then cover that run. Write rewrites the whole
 * file at the window's first paint, at the end of a run and in the destructor.
 */
#include "ui/app/responsiveness_probe.h"

#include "ui/bridge/engine_bridge.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTextStream>
#include <QWidget>

#include <time.h>
#include <unistd.h>

namespace ks {

namespace {

// How long this process has been running, from its start time in /proc.
qint64 ProcessAgeMs()
{
    // Any failure to read or parse the stat line gives 0, so the figures then count from the
    // probe's start instead of the launch.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold blanks) start at
    // the last ")"; the start time is the 22nd field, the 20th after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Index 19 needs at least 20 entries; a shorter line gives 0.
    if (fields.size() < 20)
        return 0;
    // The start time is in clock ticks since boot, and dividing by the tick rate gives seconds;
    // for example, 500 ticks at 100 per second is 5 s.
    const double startSeconds = fields.at(19).toDouble() / static_cast<double>(::sysconf(_SC_CLK_TCK));
    timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return static_cast<qint64>((nowSeconds - startSeconds) * 1000.0);
}

} // namespace

std::unique_ptr<TResponsivenessProbe> TResponsivenessProbe::FromEnvironment(QWidget& window, TEngineBridge& bridge)
{
    const QString file = qEnvironmentVariable("KESTROW_PROBE_FILE");
    if (file.isEmpty())
        return nullptr;
    const bool quitAfterRun = qEnvironmentVariableIsSet("KESTROW_PROBE_QUIT_AFTER_RUN");
    return std::unique_ptr<TResponsivenessProbe>(new TResponsivenessProbe(file, window, bridge, quitAfterRun));
}

TResponsivenessProbe::TResponsivenessProbe(QString file, QWidget& window, TEngineBridge& bridge, bool quitAfterRun)
    : m_file(std::move(file))
    , m_window(window)
    , m_launchMs(ProcessAgeMs())
{
    // The clock starts just after the launch age was taken, so m_launchMs plus elapsed is time
    // since launch.
    m_clock.start();
    window.installEventFilter(this);
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &TResponsivenessProbe::Tick);
    m_ticker.start();
    // What a crawl costs the window is measured from its start.
    connect(&bridge, &TEngineBridge::runStarted, this, [this] {
        m_runStartedMs = m_launchMs + m_clock.elapsed();
        m_maxDelayMs = 0;
        m_delaysOver100ms = 0;
    });
    connect(&bridge, &TEngineBridge::runFinished, this, [this, quitAfterRun] {
        m_runFinishedMs = m_launchMs + m_clock.elapsed();
        Write();
        if (quitAfterRun)
            QApplication::quit();
    });
}

TResponsivenessProbe::~TResponsivenessProbe()
{
    Write();
}

bool TResponsivenessProbe::eventFilter(QObject* watched, QEvent* event)
{
    // m_firstPaintMs stays -1 until the first paint, so only that paint is recorded; later paints
    // pass through untouched.
    if (watched == &m_window && event->type() == QEvent::Paint && m_firstPaintMs < 0) {
        m_firstPaintMs = m_launchMs + m_clock.elapsed();
        Write(); // at once: a program stopped from outside still told it
    }
    return QObject::eventFilter(watched, event);
}

void TResponsivenessProbe::Tick()
{
    const qint64 now = m_clock.elapsed();
    // m_lastTick is 0 before the first beat, so that beat only sets the base.
    if (m_lastTick > 0) {
        // Lateness beyond the nominal interval; for example, beats at 10 and 47 ms give 47 - 10 -
        // 10 = 27 ms.
        const qint64 delay = now - m_lastTick - kTickMs;
        m_maxDelayMs = std::max(m_maxDelayMs, delay);
        if (delay > 100)
            ++m_delaysOver100ms;
    }
    m_lastTick = now;
}

void TResponsivenessProbe::Write() const
{
    QFile file(m_file);
    // A file that cannot be opened leaves the figures unwritten, without notice.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "first_paint_ms " << m_firstPaintMs << '\n';
    out << "max_event_loop_delay_ms " << m_maxDelayMs << '\n';
    out << "event_loop_delays_over_100ms " << m_delaysOver100ms << '\n';
    // Run times appear only once set; -1 means no run began or ended.
    if (m_runStartedMs >= 0)
        out << "run_started_ms " << m_runStartedMs << '\n';
    if (m_runFinishedMs >= 0)
        out << "run_finished_ms " << m_runFinishedMs << '\n';
}

} // namespace ks
