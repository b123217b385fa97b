#include "EventlessAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

EventlessAnimationDriver::EventlessAnimationDriver()
{
    install();
}

EventlessAnimationDriver::~EventlessAnimationDriver()
{
    uninstall();
}

void EventlessAnimationDriver::Step(int ms, int tick)
{
    // Qt registers a started animation, and then starts an idle driver, through two queued
    // calls in turn: both must have run before the clock moves, or the first ticks are lost.
    DeliverPostedEvents();
    DeliverPostedEvents();
    // A stopped driver has nothing to drive, and advancing it would restart Qt's animation
    // timer without its time base: the next animation would then leap to its end.
    while (ms > 0 && isRunning()) {
        const int step = std::min(ms, tick);
        clock += step;
        ms -= step;
        advance();
    }
    DeliverPostedEvents();
}

void EventlessAnimationDriver::DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are held back outside an event loop unless asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 EventlessAnimationDriver::elapsed() const
{
    return clock;
}

// Qt restarts its animation clock whenever the driver starts; ours must follow.
void EventlessAnimationDriver::start()
{
    clock = 0;
    QAnimationDriver::start();
}
