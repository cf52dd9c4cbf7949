#pragma once

#include "platform/appkit/Clock.h"
#include "platform/appkit/DelayedCalls.h"

// Delayed calls against a fake clock: nothing runs until the test advances time.
class ManualDelayedCalls final : public DelayedCalls {
public:
    explicit ManualDelayedCalls(FakeClock& clock);

    // Moves the clock forward, running each call as its time comes (calls made meanwhile
    // included), in the order of their times.
    void advance(double seconds);
    // Runs the calls due at the present time.
    void runDue() { advance(0); }

protected:
    void schedule(quint64 id, double delay) override;
    void unschedule(quint64 id) override;

private:
    FakeClock& m_clock;
    std::map<quint64, double> m_due;
};
