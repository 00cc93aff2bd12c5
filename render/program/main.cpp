// kestrow-render: the off-screen browser engine the crawl renders pages
// with. Started by the crawl (render/client/), it speaks the protocol of
// render/protocol/render_protocol.h on its standard input and output and
// ends when its input ends. It needs no display: unless told otherwise it
// draws on Qt's offscreen platform.
//
//   kestrow-render [--pages-at-once N]
#include "render/program/render_server.h"

#include <QGuiApplication>
#include <QStringList>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <unistd.h>

namespace {

constexpr int kDefaultPagesAtOnce = 4;

int PagesAtOnce(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--pages-at-once"));
    bool isNumber = false;
    const int pages = at >= 0 ? arguments.value(at + 1).toInt(&isNumber) : 0;
    return isNumber && pages > 0 ? pages : kDefaultPagesAtOnce;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages here are never on a screen, so the browser engine would treat
    // them as hidden ones: timers slowed to once a second and less. Scripts
    // run as they would in a window someone looks at.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --disable-background-timer-throttling --disable-renderer-backgrounding"
             " --disable-backgrounding-occluded-windows";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // The answers get a descriptor of their own: the browser engine and Qt
    // may write to standard output, which goes to standard error instead.
    const int answers = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    ks::render::TRenderServer server(STDIN_FILENO, answers, PagesAtOnce(app.arguments()));
    return app.exec();
}
