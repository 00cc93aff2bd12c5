// ui/app/responsiveness_probe.h — measures what a user feels of the desktop
// program: how long after launch the main window first paints, and how long
// the event loop is ever kept from running while a run goes on (or since the
// start when none ran).
//
// Off unless the environment names a file for the figures; bench/ui reads it:
//
//   KESTROW_PROBE_FILE=/tmp/figures.txt kestrow site.kprj /RUN_NOW
//       first_paint_ms 412
//       max_event_loop_delay_ms 37
//       event_loop_delays_over_100ms 0
//       run_started_ms 5020             (when a run began and ended; the program
//       run_finished_ms 6210             then quits if KESTROW_PROBE_QUIT_AFTER_RUN
//                                        is set)
// The file is written at the first paint, at the end of a run and at exit.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace ks {

class TEngineBridge;

class TResponsivenessProbe : public QObject {
    Q_OBJECT
public:
    // Null when the environment asks for no figures.
    static std::unique_ptr<TResponsivenessProbe> FromEnvironment(QWidget& window, TEngineBridge& bridge);
    ~TResponsivenessProbe() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TResponsivenessProbe(QString file, QWidget& window, TEngineBridge& bridge, bool quitAfterRun);
    void Tick();
    void Write() const;

    // The heartbeat: a late tick is time the event loop could not run.
    static constexpr int kTickMs = 10;

    const QString m_file;
    QWidget& m_window;
    QElapsedTimer m_clock; // since the probe began
    qint64 m_launchMs = 0; // the process's age when the probe began
    qint64 m_firstPaintMs = -1;
    qint64 m_runStartedMs = -1;
    qint64 m_runFinishedMs = -1;
    qint64 m_lastTick = 0;
    qint64 m_maxDelayMs = 0;
    int m_delaysOver100ms = 0;
    QTimer m_ticker;
};

} // namespace ks
