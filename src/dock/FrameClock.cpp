/*
 * Advances Qt's animations from one precise 16 ms timer and emits ticked after each step, so a
 * frame is drawn in the same wake-up.
 */
#include "dock/FrameClock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

FrameClock* FrameClock::instance()
{
    // The QPointer turns null if the clock is destroyed, so a later call makes and installs a new
    // one.
    static QPointer<FrameClock> clock;
    if (!clock) {
        clock = new FrameClock(QCoreApplication::instance());
        clock->install();
    }
    return clock;
}

void FrameClock::advance()
{
    QAnimationDriver::advance();
    emit ticked();
}

void FrameClock::start()
{
    QAnimationDriver::start();
    timer_.start(kFrameMs, Qt::PreciseTimer, this);
}

void FrameClock::stop()
{
    timer_.stop();
    QAnimationDriver::stop();
}

void FrameClock::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == timer_.timerId())
        advance();
    else
        QAnimationDriver::timerEvent(e);
}
