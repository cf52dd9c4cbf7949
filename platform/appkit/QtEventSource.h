#pragma once

#include "platform/appkit/ClickCounter.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/EventSource.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QEventLoop;

// The event source of the program. An application event filter converts every mouse and key
// event into a ToolEvent: outside a loop it only records it as the current event (with our own
// click count); while next() waits, it takes the events from the widgets into a queue, and a
// nested QEventLoop runs until a matching event is queued or the deadline passes. Events the
// loop left in the queue are delivered to their widgets once the last loop has ended.
//
// Qt delivers a double-click as press, release, double-click, release: the double-click event
// is the second press, converted to a mouse-down whose click count is at least 2. A widget
// takes it as a press (QWidget's default), with its count in currentEvent().
class QtEventSource final : public QObject, public EventSource {
    Q_OBJECT

public:
    // Without a clock the source keeps a system clock of its own.
    explicit QtEventSource(const Clock* clock = nullptr, QObject* parent = nullptr);
    ~QtEventSource() override;

    std::optional<ToolEvent> next(EventMask mask, double deadline) override;
    void discard(EventMask mask, const ToolEvent* before = nullptr) override;
    const ToolEvent* currentEvent() const override { return m_hasCurrent ? &m_current : nullptr; }
    quint32 pressedMouseButtons() const override { return m_buttons; }
    QPointF mouseLocation() const override;
    void startPeriodicEvents(double delay, double period) override;
    void stopPeriodicEvents() override;
    bool periodicEventsRunning() const override { return m_periodicTimer.isActive(); }
    double now() const override { return m_clock->now(); }

    ClickCounter& clickCounter() { return m_clicks; }
    int queuedCount() const { return int(m_queue.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Queued {
        ToolEvent event;
        std::unique_ptr<QEvent> original;
        QPointer<QObject> receiver;
    };
    // What identifies one delivery of an input event, to tell a new event from the copies
    // Qt hands to the parents of a widget that ignored it.
    struct Delivery {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPoint globalPosition;
        int keyOrButtons = 0;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> receiver;
    };

    std::optional<ToolEvent> convert(QWidget* receiver, QEvent* event);
    bool isPropagatedCopy(QWidget* receiver, QEvent* event);
    std::optional<ToolEvent> take(EventMask mask);
    void enqueue(ToolEvent event, QWidget* receiver, QEvent* original);
    void periodicTick();
    void deliverLeftovers();

    std::unique_ptr<SystemClock> m_ownClock;
    const Clock* m_clock;
    std::deque<Queued> m_queue;
    ToolEvent m_current;
    bool m_hasCurrent = false;
    ClickCounter m_clicks;
    quint32 m_buttons = 0;
    QPointF m_lastMouse;
    bool m_sawMouse = false;
    quint64 m_sequence = 0;
    int m_depth = 0;
    EventMask m_waitMask = 0;
    QEventLoop* m_loop = nullptr;
    QTimer m_periodicTimer;
    int m_periodicMs = 0;
    Delivery m_lastDelivery;
    QHash<const QEvent*, ToolEvent> m_redelivering;
    int m_trackingObserver = 0;
};
