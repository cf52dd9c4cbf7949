/*
 * Builds events through factories that fill in the fields of their kind and leave the rest at
 * their defaults, and answers questions about a finished event. Window and screen locations are
 * stored side by side when a mouse event is made; the setters change one without recomputing the
 * other.
 */
#include "platform/appkit/ToolEvent.h"

ToolEvent ToolEvent::mouse(EventType type, QPointF locationInWindow, quint64 modifierFlags,
    int clickCount, QWidget* window)
{
    ToolEvent event;
    event.m_type = type;
    event.m_locationInWindow = locationInWindow;
    event.m_screenLocation
        = window ? QPointF(window->mapToGlobal(locationInWindow)) : locationInWindow;
    event.m_modifierFlags = modifierFlags;
    event.m_clickCount = clickCount;
    event.m_window = window;
    // Left-button events and mouse moves keep button number 0. The Other kinds start at 2, and a
    // higher button needs setButtonNumber().
    switch (type) {
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged:
        event.m_buttonNumber = 1;
        break;
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
        event.m_buttonNumber = 2;
        break;
    default:
        break;
    }
    return event;
}

ToolEvent ToolEvent::key(EventType type, quint16 keyCode, const QString& characters,
    const QString& charactersIgnoringModifiers, quint64 modifierFlags, bool isARepeat)
{
    ToolEvent event;
    event.m_type = type;
    event.m_keyCode = keyCode;
    event.m_characters = characters;
    event.m_charactersIgnoringModifiers = charactersIgnoringModifiers;
    event.m_modifierFlags = modifierFlags;
    event.m_isARepeat = isARepeat;
    return event;
}

ToolEvent ToolEvent::flagsChanged(quint64 modifierFlags, quint16 keyCode)
{
    ToolEvent event;
    event.m_type = EventType::FlagsChanged;
    event.m_modifierFlags = modifierFlags;
    event.m_keyCode = keyCode;
    return event;
}

ToolEvent ToolEvent::periodic()
{
    ToolEvent event;
    event.m_type = EventType::Periodic;
    return event;
}

QPointF ToolEvent::locationInView(const QWidget* view) const
{
    // The weak pointer reads null once the window is destroyed, and the window location is then
    // returned unchanged.
    const QWidget* window = m_window.data();
    if (!view || !window)
        return m_locationInWindow;
    if (view == window)
        return m_locationInWindow;
    // With a view placed at (10, 20) in the window, a window location of (15, 25) becomes (5, 5).
    if (window->isAncestorOf(view))
        return view->mapFrom(window, m_locationInWindow);
    // This uses the screen location as stored, so moving the event's window afterwards does not
    // change the result.
    return view->mapFromGlobal(m_screenLocation);
}

void ToolEvent::setCharacters(const QString& characters, const QString& ignoringModifiers)
{
    m_characters = characters;
    m_charactersIgnoringModifiers = ignoringModifiers;
}

bool ToolEvent::isMouseDown() const
{
    return m_type == EventType::LeftMouseDown || m_type == EventType::RightMouseDown
        || m_type == EventType::OtherMouseDown;
}

bool ToolEvent::isMouseUp() const
{
    return m_type == EventType::LeftMouseUp || m_type == EventType::RightMouseUp
        || m_type == EventType::OtherMouseUp;
}

bool ToolEvent::isMouseEvent() const
{
    switch (m_type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::MouseEntered:
    case EventType::MouseExited:
    case EventType::ScrollWheel:
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
        return true;
    // Cursor updates and periodic events end up here and do not count as mouse events.
    default:
        return false;
    }
}

bool ToolEvent::isContextClick() const
{
    if (m_type == EventType::RightMouseDown || m_type == EventType::RightMouseUp)
        return true;
    // With Control only the press counts: the matching left release answers false, unlike a right
    // release.
    return m_type == EventType::LeftMouseDown && hasControlModifier();
}
