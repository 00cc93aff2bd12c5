// ui/app/single_instance.h — one program per user: the first instance
// listens on a local socket; a later one hands it its parameters and its
// working folder and ends, and the first raises its window and acts on them.
//
//   TSingleInstance instance(TSingleInstance::DefaultName());
//   if (instance.Start(arguments, QDir::currentPath()) == TInstanceRole::HandedOver)
//       return 0;                         // the first instance took them
//   connect(&instance, &TSingleInstance::received, window, &Window::open);
//
// The socket lives in the user's runtime folder and is made accessible to
// its owner only, so no other user can send commands.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

namespace ks {

enum class TInstanceRole {
    First, // this instance runs the program (listening for later ones where it can)
    HandedOver, // the running instance took the parameters
    Unreachable, // an instance holds the lock but did not answer
};

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(QString name, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // "<runtime folder>/kestrow-instance", or "kestrow-<user id>" without one.
    static QString DefaultName();

    // First also when the lock or the socket cannot be made at all (no
    // runtime folder, say): the program then runs without hand-over rather
    // than not at all.
    TInstanceRole Start(const QStringList& parameters, const QString& workingFolder);

signals:
    void received(const QStringList& parameters, const QString& workingFolder);

private:
    bool HandOver(const QStringList& parameters, const QString& workingFolder);
    void ReadConnection();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace ks
