#pragma once

#include "platform/appkit/ClickCounter.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/EventSource.h"

#include <deque>

// An event source that replays a script: each event arrives at a time on a fake clock, in the
// order posted. next() moves the clock to the arrival of the event it returns, or to the
// deadline when none comes before it; periodic events are made from the clock. When the
// script has nothing left that could match and the deadline is Forever, next() answers empty
// instead of waiting (a test never hangs).
class ScriptedEventSource final : public EventSource {
public:
    explicit ScriptedEventSource(FakeClock& clock);

    // Posts an event arriving at `time` (not before the previous event). Mouse-downs whose
    // click count is 0 are counted as the platform would; releases and drags then carry the
    // count of their press. Answers the event as queued.
    const ToolEvent& post(ToolEvent event, double time);
    // Posts an event arriving `delay` seconds after the previous one (or after now).
    const ToolEvent& postAfter(ToolEvent event, double delay = 0);

    std::optional<ToolEvent> next(EventMask mask, double deadline) override;
    void discard(EventMask mask, const ToolEvent* before = nullptr) override;
    const ToolEvent* currentEvent() const override { return m_hasCurrent ? &m_current : nullptr; }
    // Stands for an event being dispatched outside any loop: it becomes the current event and
    // the local monitors see it.
    void dispatch(const ToolEvent& event);

    quint32 pressedMouseButtons() const override;
    QPointF mouseLocation() const override;
    // The mouse location before any scripted mouse event has arrived.
    void setMouseLocation(QPointF screenLocation) { m_initialMouse = screenLocation; }

    void startPeriodicEvents(double delay, double period) override;
    void stopPeriodicEvents() override;
    bool periodicEventsRunning() const override { return m_periodicRunning; }

    double now() const override { return m_clock.now(); }

    // Events still queued, and the number of next() calls answered empty for want of script.
    int pendingCount() const { return int(m_queue.size()); }
    int exhaustedCount() const { return m_exhausted; }
    ClickCounter& clickCounter() { return m_clicks; }

private:
    struct Arrival {
        ToolEvent event;
        double time;
    };

    FakeClock& m_clock;
    std::deque<Arrival> m_queue;
    // Every posted mouse-button and mouse-moving event, for the button state and the mouse
    // location at a given time.
    std::vector<Arrival> m_mouseHistory;
    ClickCounter m_clicks;
    ToolEvent m_current;
    bool m_hasCurrent = false;
    double m_lastTime = 0;
    quint64 m_sequence = 0;
    QPointF m_initialMouse;
    bool m_periodicRunning = false;
    double m_nextPeriodic = 0;
    double m_period = 0;
    int m_exhausted = 0;
};
