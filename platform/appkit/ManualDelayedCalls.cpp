/*
 * Keeps one due time per id and fires each request with the fake clock standing at exactly that
 * time.
 */
#include "platform/appkit/ManualDelayedCalls.h"

ManualDelayedCalls::ManualDelayedCalls(FakeClock& clock)
    : m_clock(clock)
{
}

void ManualDelayedCalls::schedule(quint64 id, double delay)
{
    m_due[id] = m_clock.now() + delay;
}

void ManualDelayedCalls::unschedule(quint64 id)
{
    m_due.erase(id);
}

void ManualDelayedCalls::advance(double seconds)
{
    const double end = m_clock.now() + (seconds > 0 ? seconds : 0);
    for (;;) {
        // The earliest due request; among equal times the one asked for first.
        auto earliest = m_due.end();
        for (auto it = m_due.begin(); it != m_due.end(); ++it)
            if (earliest == m_due.end() || it->second < earliest->second)
                earliest = it;
        if (earliest == m_due.end() || earliest->second > end)
            break;
        // The entry goes before its call runs, so a call may schedule the same id again; the next
        // turn searches the changed map afresh.
        const quint64 id = earliest->first;
        m_clock.advanceTo(earliest->second);
        m_due.erase(earliest);
        fire(id);
    }
    m_clock.advanceTo(end);
}
