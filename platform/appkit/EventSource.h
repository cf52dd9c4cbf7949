#pragma once

#include "platform/appkit/ToolEvent.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

// Where a tool's modal mouse loop pulls its events from after a mouse-down. next() waits for
// the next queued event of a mask until a deadline, dequeues it and makes it the current
// event; events of other kinds stay queued. Two implementations: QtEventSource (the program)
// and ScriptedEventSource (tests, against a fake clock).
class EventSource {
public:
    static constexpr double Forever = std::numeric_limits<double>::infinity();

    virtual ~EventSource() = default;

    // Waits for an event matching the mask until the deadline (seconds on now()'s clock;
    // Forever waits without limit). Without one in time the answer is empty.
    virtual std::optional<ToolEvent> next(EventMask mask, double deadline) = 0;
    // The deadline `timeout` seconds from now; a time-out of 0 or less waits for ever.
    double deadlineAfter(double timeout) const { return timeout > 0 ? now() + timeout : Forever; }

    // Removes the queued events of the mask that arrived before the given event (all of them
    // without one).
    virtual void discard(EventMask mask, const ToolEvent* before = nullptr) = 0;

    // The event last taken by next() or being dispatched; none before the first.
    virtual const ToolEvent* currentEvent() const = 0;

    // Bit 0 left, bit 1 right, bit 2 and up the other buttons, as held at this moment.
    virtual quint32 pressedMouseButtons() const = 0;
    // The mouse on the screen.
    virtual QPointF mouseLocation() const = 0;

    // Periodic events, the first after `delay` and then every `period` seconds; at most one
    // waits in the queue at a time. Stopping removes a queued one.
    virtual void startPeriodicEvents(double delay, double period) = 0;
    virtual void stopPeriodicEvents() = 0;
    virtual bool periodicEventsRunning() const = 0;

    virtual double now() const = 0;

    // Local monitors see the events of their mask as they are dispatched outside a modal loop
    // (a view that follows the modifier keys without having the keyboard); they cannot stop
    // them. Answers a token for removeLocalMonitor().
    using Monitor = std::function<void(const ToolEvent&)>;
    int addLocalMonitor(EventMask mask, Monitor monitor);
    void removeLocalMonitor(int token);

protected:
    void runLocalMonitors(const ToolEvent& event);

private:
    struct LocalMonitor {
        int token;
        EventMask mask;
        Monitor monitor;
    };
    std::vector<LocalMonitor> m_monitors;
    int m_nextMonitor = 1;
};

// Whether a modal event loop is running: work scheduled for the ordinary run loop (delayed
// calls) waits while it is, and may run again once the last loop has ended.
class EventTracking {
public:
    static bool isActive() { return depth() > 0; }
    static int depth();
    // Called whenever the last running loop has ended.
    static int addEndObserver(std::function<void()> observer);
    static void removeEndObserver(int token);

    // Marks one running loop for the time of its scope.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};
