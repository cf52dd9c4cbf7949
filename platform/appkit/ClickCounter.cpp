/*
 * Decides from button, time and place whether a press extends the previous run of clicks.
 */
#include "platform/appkit/ClickCounter.h"

#include <algorithm>
#include <cmath>

ClickCounter::ClickCounter(double interval, double maxDistance)
    : m_interval(interval)
    , m_maxDistance(maxDistance)
{
}

int ClickCounter::press(int buttonNumber, QPointF screenLocation, double time, int least)
{
    const QPointF delta = screenLocation - m_location;
    // Measured from the previous press, not the first: presses at 0, 0.3 and 0.6 s count 1, 2, 3
    // at the default interval.
    const bool continues = m_count > 0 && buttonNumber == m_button && time >= m_time
        && time - m_time <= m_interval && std::hypot(delta.x(), delta.y()) <= m_maxDistance;
    m_count = std::max(continues ? m_count + 1 : 1, least);
    m_button = buttonNumber;
    m_location = screenLocation;
    m_time = time;
    return m_count;
}

void ClickCounter::reset()
{
    m_count = 0;
    m_button = -1;
}
