#pragma once

#include "platform/appkit/ModifierFlags.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

// Kinds of events a modal loop can ask for. The numbers are fixed: event masks are 1 << kind,
// and callers spell some masks as numbers (0x44 for left mouse-up and left mouse-dragged).
enum class EventType : quint8 {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    AppKitDefined = 13,
    SystemDefined = 14,
    ApplicationDefined = 15,
    Periodic = 16,
    CursorUpdate = 17,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
};

using EventMask = quint64;

constexpr EventMask eventMaskFor(EventType type)
{
    return EventMask(1) << unsigned(type);
}

namespace EventMasks {
inline constexpr EventMask LeftMouseDown = eventMaskFor(EventType::LeftMouseDown);
inline constexpr EventMask LeftMouseUp = eventMaskFor(EventType::LeftMouseUp);
inline constexpr EventMask RightMouseDown = eventMaskFor(EventType::RightMouseDown);
inline constexpr EventMask RightMouseUp = eventMaskFor(EventType::RightMouseUp);
inline constexpr EventMask MouseMoved = eventMaskFor(EventType::MouseMoved);
inline constexpr EventMask LeftMouseDragged = eventMaskFor(EventType::LeftMouseDragged);
inline constexpr EventMask RightMouseDragged = eventMaskFor(EventType::RightMouseDragged);
inline constexpr EventMask MouseEntered = eventMaskFor(EventType::MouseEntered);
inline constexpr EventMask MouseExited = eventMaskFor(EventType::MouseExited);
inline constexpr EventMask KeyDown = eventMaskFor(EventType::KeyDown);
inline constexpr EventMask KeyUp = eventMaskFor(EventType::KeyUp);
inline constexpr EventMask FlagsChanged = eventMaskFor(EventType::FlagsChanged);
inline constexpr EventMask AppKitDefined = eventMaskFor(EventType::AppKitDefined);
inline constexpr EventMask Periodic = eventMaskFor(EventType::Periodic);
inline constexpr EventMask ScrollWheel = eventMaskFor(EventType::ScrollWheel);
inline constexpr EventMask OtherMouseDown = eventMaskFor(EventType::OtherMouseDown);
inline constexpr EventMask OtherMouseUp = eventMaskFor(EventType::OtherMouseUp);
inline constexpr EventMask OtherMouseDragged = eventMaskFor(EventType::OtherMouseDragged);
inline constexpr EventMask Any = ~EventMask(0);
} // namespace EventMasks

// One input event as the tools see it: the kind, where it happened (in the coordinates of
// its top-level window, y down), the modifier bits, the key code and characters of key
// events, and the click count of mouse events. A value type; the window is held weakly.
class ToolEvent {
public:
    ToolEvent() = default;

    static ToolEvent mouse(EventType type, QPointF locationInWindow, quint64 modifierFlags = 0,
        int clickCount = 0, QWidget* window = nullptr);
    static ToolEvent key(EventType type, quint16 keyCode, const QString& characters,
        const QString& charactersIgnoringModifiers, quint64 modifierFlags = 0,
        bool isARepeat = false);
    static ToolEvent flagsChanged(quint64 modifierFlags, quint16 keyCode);
    static ToolEvent periodic();

    EventType type() const { return m_type; }
    void setType(EventType type) { m_type = type; }
    EventMask mask() const { return eventMaskFor(m_type); }
    bool matches(EventMask mask) const { return (mask & eventMaskFor(m_type)) != 0; }

    // Seconds on the clock of the event source that made the event.
    double timestamp() const { return m_timestamp; }
    void setTimestamp(double seconds) { m_timestamp = seconds; }

    QWidget* window() const { return m_window.data(); }
    void setWindow(QWidget* window) { m_window = window; }
    QPointF locationInWindow() const { return m_locationInWindow; }
    void setLocationInWindow(QPointF location) { m_locationInWindow = location; }
    // The location in a view of the event's window (or, for another window, through the
    // screen); the window location itself without a view or a window.
    QPointF locationInView(const QWidget* view) const;
    QPointF screenLocation() const { return m_screenLocation; }
    void setScreenLocation(QPointF location) { m_screenLocation = location; }

    quint64 modifierFlags() const { return m_modifierFlags; }
    void setModifierFlags(quint64 flags) { m_modifierFlags = flags; }
    bool hasShiftModifier() const { return m_modifierFlags & ModifierFlag::Shift; }
    bool hasControlModifier() const { return m_modifierFlags & ModifierFlag::Control; }
    bool hasOptionModifier() const { return m_modifierFlags & ModifierFlag::Option; }
    bool hasCommandModifier() const { return m_modifierFlags & ModifierFlag::Command; }

    quint16 keyCode() const { return m_keyCode; }
    void setKeyCode(quint16 code) { m_keyCode = code; }
    const QString& characters() const { return m_characters; }
    const QString& charactersIgnoringModifiers() const { return m_charactersIgnoringModifiers; }
    void setCharacters(const QString& characters, const QString& ignoringModifiers);
    bool isARepeat() const { return m_isARepeat; }

    int clickCount() const { return m_clickCount; }
    void setClickCount(int count) { m_clickCount = count; }
    // 0 left, 1 right, 2 and up the other buttons.
    int buttonNumber() const { return m_buttonNumber; }
    void setButtonNumber(int number) { m_buttonNumber = number; }
    QPointF scrollingDelta() const { return m_scrollingDelta; }
    void setScrollingDelta(QPointF delta) { m_scrollingDelta = delta; }

    bool isMouseDown() const;
    bool isMouseUp() const;
    bool isMouseEvent() const;
    bool isKeyEvent() const { return m_type == EventType::KeyDown || m_type == EventType::KeyUp; }
    // A click that asks for a context menu: a right-button press or release, or a left press
    // with Control held.
    bool isContextClick() const;

    // Order of arrival within one event source; later events have larger numbers.
    quint64 sequence() const { return m_sequence; }
    void setSequence(quint64 sequence) { m_sequence = sequence; }

private:
    EventType m_type = EventType::ApplicationDefined;
    double m_timestamp = 0;
    QPointer<QWidget> m_window;
    QPointF m_locationInWindow;
    QPointF m_screenLocation;
    quint64 m_modifierFlags = 0;
    quint16 m_keyCode = 0;
    QString m_characters;
    QString m_charactersIgnoringModifiers;
    bool m_isARepeat = false;
    int m_clickCount = 0;
    int m_buttonNumber = 0;
    QPointF m_scrollingDelta;
    quint64 m_sequence = 0;
};
