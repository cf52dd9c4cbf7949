/*
 * Turns Qt's mouse, wheel and key events into ToolEvents on their way to the widgets.
 * eventFilter() sorts out redelivered events and propagated copies, and convert() stamps the
 * others with a time and a sequence number. With m_depth at zero the result becomes the current
 * event, goes to the local monitors, and Qt carries on with its delivery. Above zero, enqueue()
 * keeps it with a clone of the Qt event, and next() takes it out by mask. Whatever stays queued is
 * posted back by deliverLeftovers(), and the filter finds its converted form again through
 * m_redelivering.
 */
#include "platform/appkit/QtEventSource.h"

#include "platform/appkit/KeyboardMap.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default: {
        // The extra buttons in order.
        const unsigned bits = unsigned(button);
        // The number is the position of the lowest set bit: the first extra button, 0x8, gives 3.
        // A value without bits ends at 31.
        int n = 0;
        while (n < 31 && !(bits & (1u << n)))
            ++n;
        return n;
    }
    }
}

EventType downType(int number)
{
    return number == 0 ? EventType::LeftMouseDown
        : number == 1  ? EventType::RightMouseDown
                       : EventType::OtherMouseDown;
}

EventType upType(int number)
{
    return number == 0 ? EventType::LeftMouseUp
        : number == 1  ? EventType::RightMouseUp
                       : EventType::OtherMouseUp;
}

// ShortcutOverride is listed because the filter must see it during a loop, although convert()
// makes no event from it.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

QtEventSource::QtEventSource(const Clock* clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    // A clock passed in is only borrowed, so it must outlive the source.
    if (!m_clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_clock = m_ownClock.get();
    }
    if (const QStyleHints* hints = QGuiApplication::styleHints()) {
        m_clicks.setInterval(hints->mouseDoubleClickInterval() / 1000.0);
        m_clicks.setMaxDistance(std::max(hints->mouseDoubleClickDistance(), 1));
    }
    m_periodicTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_periodicTimer, &QTimer::timeout, this, &QtEventSource::periodicTick);
    // The zero timer puts the delivery off until control is back in the event loop, so it does not
    // run on the stack of the code that ended the tracking.
    m_trackingObserver = EventTracking::addEndObserver(
        [this] { QTimer::singleShot(0, this, &QtEventSource::deliverLeftovers); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QtEventSource::~QtEventSource()
{
    EventTracking::removeEndObserver(m_trackingObserver);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QPointF QtEventSource::mouseLocation() const
{
    // Until a mouse event has been converted there is no position of our own, so the system cursor
    // is asked.
    return m_sawMouse ? m_lastMouse : QPointF(QCursor::pos());
}

bool QtEventSource::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // An application filter also sees the events of window objects that are not widgets; handling
    // those too would count one click twice.
    if (!isInputEvent(type) || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    const bool tracking = m_depth > 0;

    if (auto found = m_redelivering.find(event); found != m_redelivering.end()) {
        // A leftover of a loop coming back to its widget: converted and counted already.
        m_current = found.value();
        m_hasCurrent = true;
        m_redelivering.erase(found);
        // Called for its side effect: it records this delivery, so that copies going on to the
        // parents are recognized.
        isPropagatedCopy(receiver, event);
        const ToolEvent dispatched = m_current;
        runLocalMonitors(dispatched);
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // No menu shortcut fires while a loop owns the keyboard.
        if (tracking) {
            // An accepted override makes Qt send the key as an ordinary key press, which then
            // lands in the queue.
            event->accept();
            return true;
        }
        return false;
    }
    // During a loop a copy is swallowed; otherwise the parent widget still gets it, but it is not
    // converted or counted again.
    if (isPropagatedCopy(receiver, event))
        return tracking;

    std::optional<ToolEvent> converted = convert(receiver, event);
    if (!converted)
        return false;
    if (tracking) {
        enqueue(std::move(*converted), receiver, event);
        return true;
    }
    m_current = std::move(*converted);
    m_hasCurrent = true;
    // A copy, since a monitor that calls next() replaces m_current.
    const ToolEvent dispatched = m_current;
    runLocalMonitors(dispatched);
    return false;
}

bool QtEventSource::isPropagatedCopy(QWidget* receiver, QEvent* event)
{
    Delivery delivery;
    delivery.type = event->type();
    delivery.receiver = receiver;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        delivery.timestamp = key->timestamp();
        delivery.keyOrButtons = key->key();
        delivery.modifiers = key->modifiers();
    } else if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        delivery.timestamp = wheel->timestamp();
        delivery.globalPosition = wheel->globalPosition().toPoint();
        delivery.keyOrButtons = int(wheel->buttons());
        delivery.modifiers = wheel->modifiers();
    } else {
        auto* mouse = static_cast<QMouseEvent*>(event);
        delivery.timestamp = mouse->timestamp();
        delivery.globalPosition = mouse->globalPosition().toPoint();
        delivery.keyOrButtons = int(mouse->button()) | (int(mouse->buttons()) << 8);
        delivery.modifiers = mouse->modifiers();
    }
    // A copy has the same data as the last delivery and goes to an ancestor of its receiver.
    // Positions are compared in global coordinates, as the local ones differ from widget to
    // widget. The record moves up with each delivery, so a grandparent is compared with the
    // parent.
    const Delivery& last = m_lastDelivery;
    const bool copy = last.receiver && last.type == delivery.type
        && last.timestamp == delivery.timestamp && last.globalPosition == delivery.globalPosition
        && last.keyOrButtons == delivery.keyOrButtons && last.modifiers == delivery.modifiers
        && receiver != last.receiver.data() && receiver->isAncestorOf(last.receiver.data());
    m_lastDelivery = delivery;
    return copy;
}

std::optional<ToolEvent> QtEventSource::convert(QWidget* receiver, QEvent* event)
{
    QWidget* window = receiver->window();
    const double time = now();
    ToolEvent converted;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF inWindow = receiver->mapTo(window, mouse->position());
        const QPointF screen = window->mapToGlobal(inWindow);
        const quint64 flags = modifierFlagsFromQt(mouse->modifiers());
        if (event->type() == QEvent::MouseMove) {
            // With several buttons held, left wins over right and right over the others; those all
            // report number 2.
            const Qt::MouseButtons buttons = mouse->buttons();
            EventType type = EventType::MouseMoved;
            int number = 0;
            if (buttons & Qt::LeftButton) {
                type = EventType::LeftMouseDragged;
            } else if (buttons & Qt::RightButton) {
                type = EventType::RightMouseDragged;
                number = 1;
            } else if (buttons) {
                type = EventType::OtherMouseDragged;
                number = 2;
            }
            // A drag carries the click count of the press that began it, a plain move carries 0.
            converted = ToolEvent::mouse(type, inWindow, flags,
                type == EventType::MouseMoved ? 0 : m_clicks.currentCount(), window);
            converted.setButtonNumber(number);
        } else {
            const int number = buttonNumber(mouse->button());
            // Bit n stands for button n: left is 1, right 2, middle 4. The cap keeps the shift
            // within 32 bits.
            const quint32 bit = quint32(1) << std::min(number, 31);
            if (event->type() != QEvent::MouseButtonRelease) {
                // Qt gives the second press of a double-click as the double-click event.
                const int least = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
                m_buttons |= bit;
                converted = ToolEvent::mouse(downType(number), inWindow, flags,
                    m_clicks.press(number, screen, time, least), window);
            } else {
                m_buttons &= ~bit;
                converted = ToolEvent::mouse(
                    upType(number), inWindow, flags, m_clicks.currentCount(), window);
            }
            converted.setButtonNumber(number);
        }
        converted.setScreenLocation(screen);
        m_lastMouse = screen;
        m_sawMouse = true;
        break;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF inWindow = receiver->mapTo(window, wheel->position());
        converted = ToolEvent::mouse(
            EventType::ScrollWheel, inWindow, modifierFlagsFromQt(wheel->modifiers()), 0, window);
        const QPoint pixels = wheel->pixelDelta();
        // Pixel deltas are used as they are when present; otherwise an angle delta of 120 becomes
        // 1.0, so the unit depends on the device.
        converted.setScrollingDelta(
            !pixels.isNull() ? QPointF(pixels) : QPointF(wheel->angleDelta()) / 120.0);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        converted = toolEventFromQtKeyEvent(*static_cast<QKeyEvent*>(event));
        converted.setWindow(window);
        // Key events have no position of their own and get the last known mouse location.
        const QPointF screen = mouseLocation();
        converted.setScreenLocation(screen);
        converted.setLocationInWindow(window->mapFromGlobal(screen));
        break;
    }
    default:
        return std::nullopt;
    }
    converted.setTimestamp(time);
    converted.setSequence(++m_sequence);
    return converted;
}

void QtEventSource::enqueue(ToolEvent event, QWidget* receiver, QEvent* original)
{
    // Tested before the event is moved into the queue entry.
    const bool wanted = event.matches(m_waitMask);
    Queued queued;
    queued.event = std::move(event);
    // Cloned because Qt's event does not outlive its delivery, while a leftover may be posted much
    // later.
    queued.original.reset(original ? original->clone() : nullptr);
    queued.receiver = receiver;
    m_queue.push_back(std::move(queued));
    // Only the innermost wait is woken; an event outside its mask stays queued.
    if (wanted && m_loop)
        m_loop->exit();
}

// Takes the oldest match and leaves the others in order. The clone goes with the entry, so a taken
// event is not delivered to its widget later.
std::optional<ToolEvent> QtEventSource::take(EventMask mask)
{
    auto found = std::find_if(
        m_queue.begin(), m_queue.end(), [mask](const Queued& q) { return q.event.matches(mask); });
    if (found == m_queue.end())
        return std::nullopt;
    ToolEvent event = std::move(found->event);
    m_queue.erase(found);
    m_current = event;
    m_hasCurrent = true;
    return event;
}

std::optional<ToolEvent> QtEventSource::next(EventMask mask, double deadline)
{
    // Declared first and so destroyed last, after m_depth has been lowered again.
    EventTracking::Scope tracking;
    ++m_depth;
    std::optional<ToolEvent> event = take(mask);
    if (!event && deadline <= now()) {
        // A deadline already past still takes what has arrived.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        event = take(mask);
    } else if (!event) {
        QEventLoop loop;
        // A handler run by this loop may call next() itself, so the outer loop and mask are kept
        // and put back; otherwise enqueue() would use a pointer to a finished loop.
        QEventLoop* outerLoop = m_loop;
        const EventMask outerMask = m_waitMask;
        m_loop = &loop;
        m_waitMask = mask;
        QTimer timer;
        if (deadline != Forever) {
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
            // Rounded up so that the wait does not end short of the deadline: 16.4 ms left gives
            // 17.
            const double ms = std::ceil((deadline - now()) * 1000.0);
            timer.start(int(std::clamp(ms, 0.0, 2.0e9)));
            connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(); });
        }
        loop.exec();
        m_loop = outerLoop;
        m_waitMask = outerMask;
        // Finds nothing when the deadline ended the loop without a match.
        event = take(mask);
    }
    --m_depth;
    return event;
}

void QtEventSource::discard(EventMask mask, const ToolEvent* before)
{
    // Sequence numbers decide what is earlier: with `before` at 7, matches up to 6 go and 7 stays.
    // Without it the limit is the largest value. Discarded events are not redelivered to widgets
    // either.
    const quint64 limit = before ? before->sequence() : ~quint64(0);
    m_queue.erase(
        std::remove_if(m_queue.begin(), m_queue.end(),
            [&](const Queued& q) { return q.event.matches(mask) && q.event.sequence() < limit; }),
        m_queue.end());
}

void QtEventSource::startPeriodicEvents(double delay, double period)
{
    // At least 1 ms, as a zero interval would tick on every pass of the event loop.
    m_periodicMs = std::max(1, int(std::lround(period * 1000.0)));
    m_periodicTimer.start(std::max(0, int(std::lround(delay * 1000.0))));
}

void QtEventSource::stopPeriodicEvents()
{
    m_periodicTimer.stop();
    // Ticks already queued go too, so that next() returns none of them after the stop.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                      [](const Queued& q) { return q.event.type() == EventType::Periodic; }),
        m_queue.end());
}

void QtEventSource::periodicTick()
{
    // The timer starts with the delay as its interval; the first tick switches it to the period.
    if (m_periodicTimer.interval() != m_periodicMs)
        m_periodicTimer.setInterval(m_periodicMs);
    // At most one tick waits in the queue, so a slow consumer does not build up a backlog.
    const bool queued = std::any_of(m_queue.begin(), m_queue.end(),
        [](const Queued& q) { return q.event.type() == EventType::Periodic; });
    if (queued)
        return;
    ToolEvent event = ToolEvent::periodic();
    event.setScreenLocation(mouseLocation());
    event.setLocationInWindow(mouseLocation());
    event.setTimestamp(now());
    event.setSequence(++m_sequence);
    enqueue(std::move(event), nullptr, nullptr);
}

void QtEventSource::deliverLeftovers()
{
    // Tracking may have begun again since this call was queued; the events then stay for that
    // loop.
    if (m_depth > 0 || EventTracking::isActive())
        return;
    // The keys are bare addresses, which a later event could get again, so old entries are
    // dropped.
    m_redelivering.clear();
    std::deque<Queued> leftovers;
    leftovers.swap(m_queue);
    for (Queued& q : leftovers) {
        // Periodic events have no Qt original, and the receiver is null once its widget is
        // destroyed.
        if (!q.original || !q.receiver)
            continue;
        // postEvent() takes ownership, hence the release; the entry is made first so that the
        // filter can find the event by its address.
        QEvent* original = q.original.release();
        m_redelivering.insert(original, q.event);
        QCoreApplication::postEvent(q.receiver.data(), original);
    }
}
