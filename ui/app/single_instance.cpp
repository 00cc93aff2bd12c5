/*
 * Decides at start-up whether this process is the first instance for a name or hands its
 * parameters to the one already running. Start takes a lock file. The lock holder opens a local
 * server on the name and reads each connection in ReadConnection, emitting received with the
 * parameters and working folder it decodes. A process that finds the lock held connects through
 * HandOver and writes the same two values with QDataStream, so the writing and reading order must
 * stay alike.
 */
#include "ui/app/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace ks {

namespace {

constexpr int kWaitMs = 2000;

// An absolute name, the runtime-folder form, gets its lock beside it; a bare one goes to the
// temporary folder, so kestrow-1000 becomes <temp>/kestrow-1000.lock.
QString LockPath(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return name + QStringLiteral(".lock");
    return QDir::tempPath() + QStringLiteral("/") + name + QStringLiteral(".lock");
}

} // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

TSingleInstance::~TSingleInstance() = default;

// In the user's own runtime folder when there is one (only its owner can
// enter it); else a name that carries the user's id in the temporary folder.
QString TSingleInstance::DefaultName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/kestrow-instance");
    return QStringLiteral("kestrow-%1").arg(getuid());
}

TInstanceRole TSingleInstance::Start(const QStringList& parameters, const QString& workingFolder)
{
    m_lock = std::make_unique<QLockFile>(LockPath(m_name));
    // Zero turns off staleness by age, so a long-running instance's lock is never taken over for
    // being old.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100)) {
        // Only LockFailedError means another holder; any other error falls through to running
        // alone.
        if (m_lock->error() != QLockFile::LockFailedError) {
            qWarning("Kestrow: cannot make the lock %s; running without hand-over", qPrintable(LockPath(m_name)));
            return TInstanceRole::First;
        }
        // Another instance holds the lock: it listens, or is about to.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (HandOver(parameters, workingFolder))
                return TInstanceRole::HandedOver;
            QThread::msleep(kWaitMs / 40);
        }
        return TInstanceRole::Unreachable;
    }
    QLocalServer::removeServer(m_name); // left by an instance that crashed
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::ReadConnection);
    // A failed listen still returns First: this instance runs, only without hand-over.
    if (!m_server->listen(m_name))
        qWarning("Kestrow: cannot listen on %s (%s); later starts cannot hand over", qPrintable(m_name),
            qPrintable(m_server->errorString()));
    return TInstanceRole::First;
}

bool TSingleInstance::HandOver(const QStringList& parameters, const QString& workingFolder)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // Connecting is the only step whose failure returns false and lets Start retry; after it the
    // function returns true.
    if (!socket.waitForConnected(kWaitMs / 20))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << parameters << workingFolder;
    socket.write(message);
    socket.flush();
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

void TSingleInstance::ReadConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself once the peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The message is decoded only after the sender closed its side, so the whole stream is
        // read at once; a malformed one fails the stream status and emits nothing.
        connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket] {
            QDataStream in(socket->readAll());
            QStringList parameters;
            QString workingFolder;
            in >> parameters >> workingFolder;
            if (in.status() == QDataStream::Ok)
                emit received(parameters, workingFolder);
        });
    }
}

} // namespace ks
