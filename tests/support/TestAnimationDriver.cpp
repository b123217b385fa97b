// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <algorithm>

TestAnimationDriver::TestAnimationDriver(Events events)
    : events(events)
{
    install();
}

TestAnimationDriver::~TestAnimationDriver()
{
    uninstall();
}

void TestAnimationDriver::Step(int ms, int tick)
{
    // New animations register with Qt's animation timer through a queued call, and an
    // idle driver starts through a second one.
    Deliver();
    for (int i = 0; i < 3 && !isRunning(); ++i)
        Deliver();
    // Advancing a stopped driver would make Qt restart it against a stale time base, and
    // the next animation would start late: once nothing animates, time just passes.
    while (ms > 0 && isRunning()) {
        const int step = std::min(ms, tick);
        clock += step;
        ms -= step;
        advance();
    }
    if (events == Events::Processed)
        FlushPostedEvents();
    else
        DeliverPostedEvents();
}

bool TestAnimationDriver::StepUntil(const std::function<bool()>& done, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(timeout))
            return false;
        QTest::qWait(5);
        Step(100);
    }
    return true;
}

void TestAnimationDriver::FlushPostedEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAnimationDriver::DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are held back outside an event loop unless asked for by type.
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

void TestAnimationDriver::Deliver() const
{
    if (events == Events::Processed)
        QCoreApplication::processEvents();
    else
        QCoreApplication::sendPostedEvents();
}
