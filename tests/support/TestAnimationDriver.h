// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_TESTANIMATIONDRIVER_H
#define NUVALET_TESTANIMATIONDRIVER_H

#include <QAnimationDriver>

#include <functional>

/**
 * Drives every Qt animation from a clock the test moves, in 16 ms ticks like the real
 * animation timer, so that a 1000 ms slide runs in a millisecond and deterministically.
 * Installed on construction, uninstalled on destruction.
 */
class TestAnimationDriver : public QAnimationDriver
{
public:
    enum class Events
    {
        /** Step() runs the event loop: timers may fire and window-system events arrive. */
        Processed,
        /**
         * Step() only delivers posted events (queued calls, deferred deletes): no QTimer
         * fires while the clock moves, so the test alone decides when real time passes.
         */
        PostedOnly,
    };

    explicit TestAnimationDriver(Events events = Events::Processed);
    ~TestAnimationDriver() override;

    /** Moves the clock by @p ms in ticks of at most @p tick ms, stepping animations at each. */
    void Step(int ms, int tick = 16);

    /**
     * Steps the animations by 100 ms at a time, letting real time pass between the steps so
     * that countdowns fire, until @p done or @p timeout ms of real time; whether it got done.
     */
    bool StepUntil(const std::function<bool()>& done, int timeout = 5000);

    /** Runs the event loop once and deletes objects whose deleteLater() is due. */
    static void FlushPostedEvents();

    /** Delivers posted events, deferred deletes included, without running the event loop. */
    static void DeliverPostedEvents();

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    void Deliver() const;

    const Events events;
    qint64 clock = 0;
};

#endif // NUVALET_TESTANIMATIONDRIVER_H
