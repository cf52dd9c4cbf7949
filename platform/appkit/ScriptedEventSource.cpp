/*
 * Plays a scripted queue of events against a fake clock, so waiting moves the clock instead of
 * taking real time. post stamps events and queues them; next takes out the first that matches, or
 * makes a periodic one, and advances the clock to its time. Mouse events are also kept in a
 * history, from which button state and pointer location are worked out for the current clock time.
 */
#include "platform/appkit/ScriptedEventSource.h"

#include <algorithm>

namespace {

bool movesMouse(const ToolEvent& event)
{
    switch (event.type()) {
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged:
        return true;
    default:
        return event.isMouseDown() || event.isMouseUp();
    }
}

} // namespace

ScriptedEventSource::ScriptedEventSource(FakeClock& clock)
    : m_clock(clock)
    , m_lastTime(clock.now())
{
}

const ToolEvent& ScriptedEventSource::post(ToolEvent event, double time)
{
    // Times never run backwards, so the queue and the history stay sorted; the loops below that
    // break at the first later entry rely on this.
    time = std::max(time, m_lastTime);
    m_lastTime = time;
    event.setTimestamp(time);
    event.setSequence(++m_sequence);
    if (event.isMouseDown()) {
        // A count of 0 means the script gave none, and m_clicks supplies it.
        if (event.clickCount() == 0)
            event.setClickCount(m_clicks.press(event.buttonNumber(), event.screenLocation(), time));
    } else if (movesMouse(event) && event.clickCount() == 0) {
        event.setClickCount(m_clicks.currentCount());
    }
    // Copied before the move below empties the event, and kept after next has taken it from the
    // queue.
    if (movesMouse(event))
        m_mouseHistory.push_back({event, time});
    m_queue.push_back({std::move(event), time});
    return m_queue.back().event;
}

const ToolEvent& ScriptedEventSource::postAfter(ToolEvent event, double delay)
{
    // With the last event at 2.0, the clock at 1.5 and a delay of 0.5, this posts at 2.5.
    return post(std::move(event), std::max(m_lastTime, now()) + std::max(delay, 0.0));
}

std::optional<ToolEvent> ScriptedEventSource::next(EventMask mask, double deadline)
{
    EventTracking::Scope tracking;
    const double current = now();
    auto found = std::find_if(m_queue.begin(), m_queue.end(),
        [mask](const Arrival& arrival) { return arrival.event.matches(mask); });
    if (found == m_queue.end() && deadline == Forever) {
        // Nothing in the script can end this wait.
        ++m_exhausted;
        return std::nullopt;
    }
    const double eventTime = found == m_queue.end() ? Forever : std::max(found->time, current);
    const bool periodicWanted = m_periodicRunning && (mask & EventMasks::Periodic);
    const double periodicTime = periodicWanted ? std::max(m_nextPeriodic, current) : Forever;
    // On a tie the queued event goes first.
    const bool takePeriodic = periodicTime < eventTime;
    const double time = takePeriodic ? periodicTime : eventTime;
    if (time > deadline || time == Forever) {
        m_clock.advanceTo(deadline);
        return std::nullopt;
    }
    m_clock.advanceTo(time);
    ToolEvent event;
    if (takePeriodic) {
        event = ToolEvent::periodic();
        event.setScreenLocation(mouseLocation());
        event.setLocationInWindow(mouseLocation());
        event.setTimestamp(time);
        event.setSequence(++m_sequence);
        // Overdue ticks fold into one: due at 1.0 with period 0.5 and taken at 2.2, the next falls
        // at 2.5.
        while (m_nextPeriodic <= time)
            m_nextPeriodic += m_period;
    } else {
        event = std::move(found->event);
        m_queue.erase(found);
    }
    m_current = event;
    m_hasCurrent = true;
    return event;
}

void ScriptedEventSource::discard(EventMask mask, const ToolEvent* before)
{
    const double current = now();
    const quint64 limit = before ? before->sequence() : ~quint64(0);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                      [&](const Arrival& arrival) {
                          // Events scheduled for later stay, and so does the one passed as before.
                          return arrival.time <= current && arrival.event.matches(mask)
                              && arrival.event.sequence() < limit;
                      }),
        m_queue.end());
}

void ScriptedEventSource::dispatch(const ToolEvent& event)
{
    m_current = event;
    m_hasCurrent = true;
    runLocalMonitors(event);
}

quint32 ScriptedEventSource::pressedMouseButtons() const
{
    const double current = now();
    quint32 buttons = 0;
    for (const Arrival& arrival : m_mouseHistory) {
        if (arrival.time > current)
            break;
        // Buttons from 31 up share the top bit, as a 32-bit shift by 32 or more is undefined.
        const quint32 bit = quint32(1) << std::min(arrival.event.buttonNumber(), 31);
        if (arrival.event.isMouseDown())
            buttons |= bit;
        else if (arrival.event.isMouseUp())
            buttons &= ~bit;
    }
    return buttons;
}

QPointF ScriptedEventSource::mouseLocation() const
{
    const double current = now();
    QPointF location = m_initialMouse;
    for (const Arrival& arrival : m_mouseHistory) {
        if (arrival.time > current)
            break;
        location = arrival.event.screenLocation();
    }
    return location;
}

void ScriptedEventSource::startPeriodicEvents(double delay, double period)
{
    m_periodicRunning = true;
    // The floor keeps the catch-up loop in next from running forever.
    m_period = std::max(period, 0.001);
    m_nextPeriodic = now() + std::max(delay, 0.0);
}

void ScriptedEventSource::stopPeriodicEvents()
{
    m_periodicRunning = false;
}
