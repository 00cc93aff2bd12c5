#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <atomic>
#include <cstdlib>

namespace ks {

namespace {

const QString kService = QStringLiteral("Kestrow 7");
const QString kProbeKey = QStringLiteral("kestrow-keychain-probe");
// Long enough for a live secret service (a few milliseconds, or one unlock
// prompt already open), short enough that a missing one costs little.
constexpr int kTimeoutMs = 2500;

enum class Probe { Unknown, Probing, Available, Missing };

// Touched only from the application thread; atomic so that a reset from a
// test's other thread is still well defined.
std::atomic<Probe> g_probe { Probe::Unknown };

bool OnApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

bool DisabledByEnvironment()
{
    const char* value = std::getenv("KESTROW_NO_KEYCHAIN");
    return value && *value;
}

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts job (which deletes itself when it ends) and waits for it at most
// kTimeoutMs. A job that outlives the wait is abandoned: the connection dies
// with the local loop, so its late end touches nothing of ours.
JobOutcome RunJob(QKeychain::Job* job)
{
    JobOutcome outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!outcome.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

bool ProbeKeychain()
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(kProbeKey);
    const JobOutcome outcome = RunJob(job);
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

// The keychain may be used from here and now.
bool Usable()
{
    if (!OnApplicationThread() || DisabledByEnvironment())
        return false;
    // The probe's event loop may run code that asks again: it gets "no
    // store" (Probing) instead of a second, nested probe.
    if (g_probe.load() == Probe::Unknown) {
        g_probe.store(Probe::Probing);
        g_probe.store(ProbeKeychain() ? Probe::Available : Probe::Missing);
    }
    return g_probe.load() == Probe::Available;
}

// A keychain that stops answering is treated as gone for the rest of the run,
// so one stuck job never delays every later call.
void NoteTimeout(const JobOutcome& outcome)
{
    if (!outcome.finished)
        g_probe.store(Probe::Missing);
}

} // namespace

bool SecretStoreAvailable()
{
    return Usable();
}

std::optional<std::string> ReadSecret(const std::string& key)
{
    if (!Usable())
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    const JobOutcome outcome = RunJob(job);
    NoteTimeout(outcome);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return std::nullopt;
    return outcome.text.toStdString();
}

bool WriteSecret(const std::string& key, const std::string& secret)
{
    if (!Usable())
        return false;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(secret));
    const JobOutcome outcome = RunJob(job);
    NoteTimeout(outcome);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

bool DeleteSecret(const std::string& key)
{
    if (!Usable())
        return false;
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    const JobOutcome outcome = RunJob(job);
    NoteTimeout(outcome);
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

void ResetSecretStoreForTesting()
{
    g_probe.store(Probe::Unknown);
}

} // namespace ks
