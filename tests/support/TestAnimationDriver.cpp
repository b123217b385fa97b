#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

TestAnimationDriver::TestAnimationDriver()
{
    install();
}

TestAnimationDriver::~TestAnimationDriver()
{
    uninstall();
}

void TestAnimationDriver::Step(int ms)
{
    // New animations register with Qt's animation timer through a queued call, and an
    // idle driver starts through a second one.
    QCoreApplication::processEvents();
    for (int i = 0; i < 3 && !isRunning(); ++i)
        QCoreApplication::processEvents();
    // Advancing a stopped driver would make Qt restart it against a stale time base, and
    // the next animation would start late: once nothing animates, time just passes.
    while (ms > 0 && isRunning()) {
        const int tick = std::min(ms, 16);
        clock += tick;
        ms -= tick;
        advance();
    }
    FlushPostedEvents();
}

void TestAnimationDriver::FlushPostedEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 TestAnimationDriver::elapsed() const
{
    return clock;
}

// Qt restarts its animation clock whenever the driver starts; ours must follow.
void TestAnimationDriver::start()
{
    clock = 0;
    QAnimationDriver::start();
}
