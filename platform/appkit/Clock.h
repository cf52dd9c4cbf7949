#pragma once

#include <QElapsedTimer>

// The time the window side reads: seconds on a monotonic clock. Event sources, click counting
// and delayed calls take a clock so that tests run against a fake one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// Seconds since the clock was made, from the system's monotonic clock.
class SystemClock final : public Clock {
public:
    SystemClock();
    double now() const override;

private:
    QElapsedTimer m_timer;
};

// A clock that moves only when told to.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 0)
        : m_now(start)
    {
    }
    double now() const override { return m_now; }
    void advance(double seconds);
    // Moves to a later time; an earlier one leaves the clock where it is.
    void advanceTo(double time);

private:
    double m_now;
};
