#ifndef NUVALET_EVENTLESSANIMATIONDRIVER_H
#define NUVALET_EVENTLESSANIMATIONDRIVER_H

#include <QAnimationDriver>

/**
 * Drives every Qt animation from a clock the test moves, without ever running the event
 * loop: posted events (the queued starts of Qt's animation timers, deferred deletes) are
 * delivered, but no QTimer can fire and no window-system event arrives while the clock
 * moves. A test then decides alone when real time passes for the popups' countdowns.
 * Installed on construction, uninstalled on destruction.
 */
class EventlessAnimationDriver : public QAnimationDriver
{
public:
    EventlessAnimationDriver();
    ~EventlessAnimationDriver() override;

    /** Moves the clock by @p ms in ticks of at most @p tick ms, stepping animations at each. */
    void Step(int ms, int tick = 16);

    /** Delivers posted events, deferred deletes included, without running timers. */
    static void DeliverPostedEvents();

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    qint64 clock = 0;
};

#endif // NUVALET_EVENTLESSANIMATIONDRIVER_H
