/*
 * Reads elapsed seconds from a Qt timer, or moves a fake time forward only.
 */
#include "platform/appkit/Clock.h"

SystemClock::SystemClock()
{
    m_timer.start();
}

double SystemClock::now() const
{
    return double(m_timer.nsecsElapsed()) / 1e9;
}

void FakeClock::advance(double seconds)
{
    if (seconds > 0)
        m_now += seconds;
}

void FakeClock::advanceTo(double time)
{
    if (time > m_now)
        m_now = time;
}
