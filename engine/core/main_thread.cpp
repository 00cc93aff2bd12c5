#include "engine/core/main_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <thread>

namespace ks {

namespace {

QCoreApplication* Application()
{
    return QCoreApplication::instance();
}

} // namespace

bool IsMainThread()
{
    QCoreApplication* app = Application();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(Application(), fn, Qt::BlockingQueuedConnection);
}

void PostToMainThread(std::function<void()> fn)
{
    QCoreApplication* app = Application();
    if (app == nullptr) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void ProcessPendingEvents()
{
    if (Application() != nullptr && IsMainThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void WaitPumping(const std::function<bool()>& done)
{
    while (!done()) {
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void WaitPumpingFor(int ms)
{
    QDeadlineTimer deadline(ms);
    WaitPumping([&] { return deadline.hasExpired(); });
}

} // namespace ks
