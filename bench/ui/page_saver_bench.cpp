// The page saver at work, as a user feels it: 20 pages of a generated site
// (each with a style sheet and its import, a script, pictures, a srcset and
// a lazy picture, one picture shared by all) saved into a new page-saver
// project through the dialog with its six thumbnails, while a timer on the
// window's thread records the longest time the event loop was kept from
// running. Then a series of 100,000 addresses added to the save list, and
// the process's peak memory. Needs a display (run under xvfb-run); the
// site is served by python3's http.server on 127.0.0.1.
//
//   xvfb-run -a build-bench/bench/page_saver_bench
//       pages 20
//       thumbnails 6
//       save_wall_ms 4210
//       max_event_loop_delay_ms 38
//       event_loop_delays_over_100ms 0
//       series_100000_ms 310
//       peak_rss_kb 412000

#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "ui/page_saver/page_saver_dialog.h"
#include "ui/page_saver/thumbnail_strip.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_list_form.h"
#include "ui/save_list/url_series.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace ks;

// Builds a 20-page test site on disk, serves it with python3's http.server, and drives the
// page-saver dialog through a full save while a 10 ms timer measures how long the event loop
// stalls. It then adds a generated series of 100,000 addresses to the save list and times that.
// The server must answer before the dialog starts, and the dialog is destroyed before the memory
// reading that follows the save. `TTimedApplication` can report slow individual events, which
// helps explain stalls seen by the timer.
constexpr int kPages = 20;
// The same port is used to start the server, to probe it in `WaitForServer` and to build every
// page address, so all three must agree.
constexpr int kPort = 18099;

// Parent folders are created first because `ofstream` does not create directories.
void Write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each page has six pictures of its own, a script and its HTML file, so 20 pages give 160 files,
// plus three shared ones. Every page links `shared.png` directly and again through `main.css`,
// which imports `base.css`.
void MakeSite(const std::string& root)
{
    const std::string picture(20000, 'p');
    Write(root + "/img/shared.png", picture);
    Write(root + "/css/base.css", "h1 { color: navy }");
    Write(root + "/css/main.css", "@import url(base.css); body { background: url(../img/shared.png) }");
    for (int page = 1; page <= kPages; ++page) {
        const std::string n = std::to_string(page);
        for (const char* kind : { "a", "b", "c", "small", "big", "lazy" })
            Write(root + "/img/" + kind + n + ".png", picture);
        Write(root + "/js/app" + n + ".js", "var page = " + n + ";");
        Write(root + "/p" + n + ".htm",
            "<html><head><title>Page " + n + "</title><link rel=stylesheet href=css/main.css><script src=js/app" + n
                + ".js></script></head><body><h1>Page " + n + "</h1><img src=img/shared.png><img src=img/a" + n
                + ".png><img src=img/b" + n + ".png><img src=img/c" + n + ".png srcset=\"img/small" + n
                + ".png 1x, img/big" + n + ".png 2x\"><img data-src=img/lazy" + n + ".png></body></html>");
    }
}

// Reads `VmHWM`, the process's peak resident size in kB. `atol` skips the spaces after the label
// and stops at " kB". Returns 0 if the line is missing.
long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Makes up to 100 attempts of at most 100 ms to connect and 50 ms to pause, so it gives up after
// roughly 15 s. The pause pumps events rather than sleeping, so the `QProcess` keeps being
// serviced.
bool WaitForServer()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), kPort);
        if (socket.waitForConnected(100))
            return true;
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 50)
            QCoreApplication::processEvents();
    }
    return false;
}

// Names what held the window's thread for long, when asked to.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // The event type is saved before dispatch so the report does not read the event after the
    // handler has run. Only events taking over 40 ms are printed.
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!m_verbose)
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const int type = event->type();
        const bool handled = QApplication::notify(receiver, event);
        if (timer.elapsed() > 40)
            std::cerr << "event " << type << " to " << receiver->metaObject()->className() << " took "
                      << timer.elapsed() << " ms\n";
        return handled;
    }

private:
    // The environment variable is read once, when the application object is built.
    const bool m_verbose = std::getenv("KESTROW_BENCH_SHOW_REQUESTS") != nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt WebEngine requires these flags and the shared-OpenGL attribute before the application
    // object exists.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // `HOME` and the config folder point into a temporary folder before any settings are read, so
    // the user's real profile is never touched.
    QTemporaryDir home;
    const std::string base = home.path().toStdString();
    std::filesystem::create_directories(base + "/home/Documents");
    ::setenv("HOME", (base + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("KESTROW_NO_KEYCHAIN", "1", 1);
    // A data folder already set by the caller is kept.
    if (!std::getenv("KESTROW_DATA_DIR"))
        ::setenv("KESTROW_DATA_DIR", KESTROW_DATA_DIR_FOR_BENCH, 1);
    TTimedApplication application(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(base + "/config"));
    TKSApp app;
    (void)LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_BENCH) + "/parser.ini");

    const std::string site = base + "/site";
    MakeSite(site);
    QProcess server;
    if (std::getenv("KESTROW_BENCH_SHOW_REQUESTS"))
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("python3"),
        { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(kPort), QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), QString::fromStdString(site) });
    if (!WaitForServer()) {
        std::cerr << "the site did not start\n";
        return 1;
    }

    TPageSaverRequest request;
    for (int page = 1; page <= kPages; ++page)
        request.addresses.push_back(QStringLiteral("http://127.0.0.1:%1/p%2.htm").arg(kPort).arg(page));
    request.title = QStringLiteral("Bench");
    request.insertPageInfo = true;
    request.nameAndVersion = QStringLiteral("Kestrow 7.0.0.1");

    // The event loop's delays, seen from a timer that should run every 10 ms.
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    qint64 maxDelay = 0;
    int over100 = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The delay is the time since the last tick minus the 10 ms interval. For example, a tick
        // 48 ms after the previous one records 38. Early ticks give negative values, which the
        // maximum (starting at 0) ignores.
        const qint64 delay = sinceTick.restart() - 10;
        maxDelay = std::max(maxDelay, delay);
        over100 += delay > 100 ? 1 : 0;
        if (delay > 50 && std::getenv("KESTROW_BENCH_SHOW_REQUESTS"))
            std::cerr << "delay " << delay << " ms at " << wall.elapsed() << " ms\n";
    });

    int result = 0;
    {
        // The dialog lives in its own scope so it is destroyed before the memory and time figures
        // below are printed.
        TdlgPageSaverProject dialog(request, nullptr);
        bool done = false;
        QObject::connect(&dialog, &QDialog::finished, [&](int code) {
            result = code;
            done = true;
        });
        dialog.show();
        wall.start();
        sinceTick.start();
        ticker.start();
        dialog.actSave->trigger();
        // Events are pumped, waiting at most 50 ms per round, until `finished` sets `done`.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        // These counts are read while the dialog still exists.
        std::cout << "pages " << dialog.SavedAddresses().size() << "\n";
        std::cout << "failed " << dialog.FailedAddresses().size() << "\n";
    }
    // This prints a constant, not a count of thumbnails actually shown.
    std::cout << "thumbnails " << TThumbnailStrip::kMaxThumbs << "\n";
    std::cout << "save_result " << (result == QDialog::Accepted ? "ok" : "cancelled") << "\n";
    // This figure includes the dialog's destruction at the end of the scope above.
    std::cout << "save_wall_ms " << wall.elapsed() << "\n";
    std::cout << "max_event_loop_delay_ms " << maxDelay << "\n";
    std::cout << "event_loop_delays_over_100ms " << over100 << "\n";
    std::cout << "peak_rss_kb_after_save " << PeakRssKb() << "\n";

    TformURLList list;
    list.show();
    // The list's first layout is done before the timer starts, so only the series itself is
    // measured.
    QCoreApplication::processEvents();
    QElapsedTimer series;
    series.start();
    list.AddSeries(
        SeriesAddresses(QStringLiteral("http://host/item%x%.htm"), QStringLiteral("1"), QStringLiteral("100000"), 0));
    // Pending view updates are processed so the time includes the list catching up with the new
    // rows.
    QCoreApplication::processEvents();
    std::cout << "series_100000_rows " << list.Model().Count() << "\n";
    std::cout << "series_100000_ms " << series.elapsed() << "\n";
    std::cout << "peak_rss_kb " << PeakRssKb() << "\n";
    server.terminate();
    server.waitForFinished();
    return 0;
}
