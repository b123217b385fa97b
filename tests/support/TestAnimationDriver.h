#ifndef NUVALET_TESTANIMATIONDRIVER_H
#define NUVALET_TESTANIMATIONDRIVER_H

#include <QAnimationDriver>

/**
 * Drives every Qt animation from a clock the test moves, in 16 ms ticks like the real
 * animation timer, so that a 1000 ms slide runs in a millisecond and deterministically.
 * Installed on construction, uninstalled on destruction.
 */
class TestAnimationDriver : public QAnimationDriver
{
public:
    TestAnimationDriver();
    ~TestAnimationDriver() override;

    /** Moves the clock by @p ms in ticks of at most 16 ms, stepping animations at each tick. */
    void Step(int ms);

    /**
     * Deletes stopped self-deleting animations (they go through deleteLater) and runs the
     * queued start of the driver.
     */
    static void FlushPostedEvents();

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    qint64 clock = 0;
};

#endif // NUVALET_TESTANIMATIONDRIVER_H
