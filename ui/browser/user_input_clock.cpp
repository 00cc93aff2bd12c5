/*
 * An application-wide event filter records the time of the last mouse press or release, key press
 * or touch start. UserActedJustNow reports whether that moment lies within two seconds.
 * WatchUserInput installs a single filter object, which is found again by its object name among
 * the application's direct children.
 */
#include "ui/browser/user_input_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace ks {

namespace {

// Long enough for a click to become a navigation on a busy machine.
constexpr qint64 kJustNowMs = 2000;

class TUserInputClock : public QObject {
public:
    using QObject::QObject;

    // This is false before any input and once 2000 ms have passed. For example, a press 1500 ms
    // ago counts, while one 2500 ms ago does not.
    bool ActedJustNow() const { return m_lastInput.isValid() && m_lastInput.elapsed() <= kJustNowMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            m_lastInput.start();
            break;
        default:
            break;
        }
        // The base filter does not consume events, so every event still reaches its target.
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_lastInput;
};

TUserInputClock* Clock()
{
    return QCoreApplication::instance()->findChild<TUserInputClock*>(
        QStringLiteral("userInputClock"), Qt::FindDirectChildrenOnly);
}

} // namespace

void WatchUserInput()
{
    if (Clock())
        return;
    auto* clock = new TUserInputClock(QCoreApplication::instance());
    clock->setObjectName(QStringLiteral("userInputClock"));
    QCoreApplication::instance()->installEventFilter(clock);
}

bool UserActedJustNow()
{
    const TUserInputClock* clock = Clock();
    return clock && clock->ActedJustNow();
}

} // namespace ks
