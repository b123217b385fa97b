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
    // Qt starts the driver through queued calls (two when no other animation runs).
    for (int i = 0; i < 4 && !isRunning(); ++i)
        QCoreApplication::processEvents();
    while (ms > 0) {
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
