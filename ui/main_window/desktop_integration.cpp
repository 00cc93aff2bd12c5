#include "ui/main_window/desktop_integration.h"

#include "engine/app/app_context.h"
#include "engine/core/version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace ks {

namespace {

// Written whole or not at all, its folder made when missing.
bool WriteReplacing(const QString& to, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.write(bytes);
    return target.commit();
}

bool CopyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && WriteReplacing(to, source.readAll());
}

// The delivered launcher, with the command of this very program.
bool WriteLauncher(const TDesktopFiles& files, const QString& to)
{
    QFile source(files.dataFolder + QStringLiteral("desktop/kestrow.desktop"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(source.readAll());
    QString program = files.program;
    program.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
    text.replace(QStringLiteral("\nExec=kestrow "), QStringLiteral("\nExec=\"") + program + QStringLiteral("\" "));
    return WriteReplacing(to, text.toUtf8());
}

// The desktop's caches learn of the new files; a desktop without the tools
// finds them on its own later. The tools run on their own: a slow cache
// update must not hold up the window's start.
void RefreshCaches(const QString& dataHome)
{
    const struct {
        const char* tool;
        QString folder;
    } caches[] = {
        { "update-mime-database", dataHome + QStringLiteral("/mime") },
        { "update-desktop-database", dataHome + QStringLiteral("/applications") },
    };
    for (const auto& cache : caches) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(cache.tool));
        if (tool.isEmpty())
            continue;
        QProcess::startDetached(tool, { cache.folder });
    }
}

} // namespace

QString XdgDataHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_HOME");
    return fromEnvironment.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : fromEnvironment;
}

bool RegisterFileTypes(TKSApp& app, const TDesktopFiles& files)
{
    const std::string version = ProductVersion();
    if (app.Version() == version)
        return false;
    const QString desktop = files.dataFolder + QStringLiteral("desktop/");
    const QString home = files.dataHome;
    const bool written = WriteLauncher(files, home + QStringLiteral("/applications/kestrow.desktop"))
        && CopyReplacing(
            desktop + QStringLiteral("kestrow-mime.xml"), home + QStringLiteral("/mime/packages/kestrow.xml"))
        && CopyReplacing(desktop + QStringLiteral("icons/hicolor/scalable/apps/kestrow.svg"),
            home + QStringLiteral("/icons/hicolor/scalable/apps/kestrow.svg"))
        && CopyReplacing(desktop + QStringLiteral("icons/hicolor/32x32/apps/kestrow.png"),
            home + QStringLiteral("/icons/hicolor/32x32/apps/kestrow.png"));
    if (!written)
        return false; // tried again at the next start
    RefreshCaches(home);
    app.SetVersion(version);
    return true;
}

} // namespace ks
