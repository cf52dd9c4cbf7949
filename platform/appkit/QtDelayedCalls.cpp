/*
 * Runs each delayed request on a Qt timer of its own and reports it through fire(), with two
 * hashes leading from timer to request and back. A request that comes due while event tracking is
 * active waits in m_held; the end of tracking queues runHeld(), which fires the held ones in the
 * order they came due.
 */
#include "platform/appkit/QtDelayedCalls.h"

#include "platform/appkit/EventSource.h"

#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

QtDelayedCalls::QtDelayedCalls(QObject* parent)
    : QObject(parent)
{
    m_trackingObserver = EventTracking::addEndObserver([this] {
        if (!m_held.empty())
            QTimer::singleShot(0, this, &QtDelayedCalls::runHeld);
    });
}

QtDelayedCalls::~QtDelayedCalls()
{
    EventTracking::removeEndObserver(m_trackingObserver);
}

void QtDelayedCalls::schedule(quint64 id, double delay)
{
    // Rounded up so that the timer is not set shorter than the delay: 0.0101 s gives 11 ms. The
    // upper bound keeps the value within int.
    const int ms = int(std::clamp(std::ceil(delay * 1000.0), 0.0, 2.0e9));
    const int timer = startTimer(ms, Qt::PreciseTimer);
    m_timers.insert(timer, id);
    m_timerOf.insert(id, timer);
}

void QtDelayedCalls::unschedule(quint64 id)
{
    const auto found = m_timerOf.find(id);
    if (found != m_timerOf.end()) {
        killTimer(found.value());
        m_timers.remove(found.value());
        m_timerOf.erase(found);
    }
    m_held.erase(std::remove(m_held.begin(), m_held.end(), id), m_held.end());
}

void QtDelayedCalls::timerEvent(QTimerEvent* event)
{
    const auto found = m_timers.find(event->timerId());
    if (found == m_timers.end())
        return QObject::timerEvent(event);
    const quint64 id = found.value();
    // A QObject timer repeats until it is killed.
    killTimer(event->timerId());
    m_timers.erase(found);
    m_timerOf.remove(id);
    if (EventTracking::isActive()) {
        m_held.push_back(id);
        return;
    }
    fire(id);
}

void QtDelayedCalls::runHeld()
{
    if (EventTracking::isActive())
        return;
    std::vector<quint64> held;
    held.swap(m_held);
    for (quint64 id : held)
        fire(id);
}
