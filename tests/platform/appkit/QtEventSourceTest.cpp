/*
 * Drives QtEventSource with real Qt events for a shown window and its child. Posted events are
 * taken by next(), which returns the first that fits the mask as a ToolEvent and keeps it from the
 * widgets. Events sent outside such a loop reach the widgets as usual and become the current
 * event. Across both paths the source keeps the click count, the pressed buttons and a queue of
 * events that a loop passed over, which go back to their widgets once ordinary event processing
 * resumes.
 */
#include "platform/appkit/QtEventSource.h"
#include "platform/appkit/KeyCodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A widget that notes the events that reach it.
class RecordingWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Types in order of arrival; an empty list shows that a loop kept the events from the widget.
    std::vector<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        received.push_back(event->type());
        event->ignore(); // let the parent see it too
    }
    // Left accepted, unlike the presses above, so the parent gets no copy of a key event.
    void keyPressEvent(QKeyEvent* event) override { received.push_back(event->type()); }
};

QMouseEvent* mouseEvent(QEvent::Type type, QPointF local, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The local position doubles as the global one, so the global one is no real screen position.
    // The event is on the heap because postEvent takes ownership; a caller that uses sendEvent has
    // to free it itself.
    return new QMouseEvent(type, local, local, button, buttons, modifiers);
}

class QtEventSourceTest : public ::testing::Test {
protected:
    QtEventSourceTest()
    {
        window.setGeometry(100, 100, 300, 200);
        child = new RecordingWidget(&window);
        child->setGeometry(20, 30, 100, 100);
        window.show();
    }

    RecordingWidget window;
    RecordingWidget* child = nullptr;
    // Declared last, so it is destroyed first, while the window and the child that the window owns
    // still exist.
    QtEventSource source;
};

TEST_F(QtEventSourceTest, NextReturnsSyntheticMouseEventsInOrder)
{
    QCoreApplication::postEvent(
        child, mouseEvent(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton));
    // A move names no button of its own; the left button among those held is what makes it a drag.
    QCoreApplication::postEvent(child,
        mouseEvent(QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::LeftButton,
            Qt::ShiftModifier | Qt::ControlModifier));
    QCoreApplication::postEvent(
        child, mouseEvent(QEvent::MouseButtonRelease, {9, 10}, Qt::LeftButton, Qt::NoButton));

    const EventMask mask
        = EventMasks::LeftMouseDown | EventMasks::LeftMouseDragged | EventMasks::LeftMouseUp;
    std::vector<ToolEvent> events;
    for (int i = 0; i < 3; ++i) {
        auto event = source.next(mask, source.deadlineAfter(2.0));
        ASSERT_TRUE(event) << i;
        events.push_back(*event);
    }
    EXPECT_EQ(events[0].type(), EventType::LeftMouseDown);
    EXPECT_EQ(events[1].type(), EventType::LeftMouseDragged);
    EXPECT_EQ(events[2].type(), EventType::LeftMouseUp);
    // Locations are in the window: the child sits at (20, 30).
    EXPECT_EQ(events[0].locationInWindow(), QPointF(25, 36));
    // The child's offset is added for the window and taken off again for the view: (5, 6) + (20,
    // 30) = (25, 36), and back to (5, 6).
    EXPECT_EQ(events[0].locationInView(child), QPointF(5, 6));
    EXPECT_EQ(events[0].window(), &window);
    // Qt's ControlModifier comes out as Command.
    EXPECT_EQ(events[1].modifierFlags(), ModifierFlag::Shift | ModifierFlag::Command);
    EXPECT_EQ(events[2].clickCount(), 1);
    // The loop took the events: the widgets saw none of them.
    EXPECT_TRUE(child->received.empty());
    EXPECT_TRUE(window.received.empty());
    // The source tracks buttons from the events a loop takes as well: the press set the bit and
    // the release cleared it.
    EXPECT_EQ(source.pressedMouseButtons(), 0u);
}

TEST_F(QtEventSourceTest, DeadlinePassesWithoutAnEvent)
{
    const double start = source.now();
    EXPECT_FALSE(source.next(EventMasks::LeftMouseUp, source.deadlineAfter(0.05)));
    // 0.045 instead of 0.05 leaves room for a timer that fires slightly early.
    EXPECT_GE(source.now() - start, 0.045);

    // A deadline already past still takes an event that has arrived.
    QCoreApplication::postEvent(
        child, mouseEvent(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton));
    EXPECT_TRUE(source.next(EventMasks::LeftMouseUp, source.now()));
}

TEST_F(QtEventSourceTest, PeriodicEventsComeFromATimer)
{
    source.startPeriodicEvents(0.01, 0.01);
    auto first = source.next(EventMasks::Periodic, source.deadlineAfter(2.0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type(), EventType::Periodic);
    auto second = source.next(EventMasks::Periodic, source.deadlineAfter(2.0));
    ASSERT_TRUE(second);
    // Sequence numbers grow from event to event, so a greater one shows that this is a new tick
    // and not the first one again.
    EXPECT_GT(second->sequence(), first->sequence());
    source.stopPeriodicEvents();
    EXPECT_FALSE(source.periodicEventsRunning());
    // Stopping must leave no tick waiting either, or this call would return it at once.
    EXPECT_FALSE(source.next(EventMasks::Periodic, source.deadlineAfter(0.05)));
}

TEST_F(QtEventSourceTest, OutsideALoopEventsReachWidgetsAndBecomeCurrentCountedOnce)
{
    // The child ignores presses, so Qt hands a copy to the window as well: one click still.
    std::unique_ptr<QMouseEvent> press(
        mouseEvent(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton));
    std::unique_ptr<QMouseEvent> release(
        mouseEvent(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton));
    // sendEvent delivers before it returns and leaves the event with the caller, hence the
    // unique_ptr.
    QCoreApplication::sendEvent(child, press.get());
    EXPECT_EQ(child->received.size(), 1u);
    EXPECT_EQ(window.received.size(), 1u);
    ASSERT_TRUE(source.currentEvent());
    // Both widgets have handled the same press by now; were each delivery counted, this would be
    // 2.
    EXPECT_EQ(source.currentEvent()->clickCount(), 1);
    // The lowest bit stands for the left button.
    EXPECT_EQ(source.pressedMouseButtons(), 1u);
    QCoreApplication::sendEvent(child, release.get());

    std::unique_ptr<QMouseEvent> again(
        mouseEvent(QEvent::MouseButtonPress, {6, 5}, Qt::LeftButton, Qt::LeftButton));
    QCoreApplication::sendEvent(child, again.get());
    // One pixel from the first press and soon after it, so the series goes on to 2.
    EXPECT_EQ(source.currentEvent()->clickCount(), 2);

    // A right click counts as a context click.
    std::unique_ptr<QMouseEvent> right(
        mouseEvent(QEvent::MouseButtonPress, {6, 5}, Qt::RightButton, Qt::RightButton));
    QCoreApplication::sendEvent(child, right.get());
    EXPECT_EQ(source.currentEvent()->type(), EventType::RightMouseDown);
    EXPECT_TRUE(source.currentEvent()->isContextClick());
    // Another button starts its own count, even at the very place of the last left press.
    EXPECT_EQ(source.currentEvent()->clickCount(), 1);
}

// Qt gives a double-click as press, release, double-click, release: the double-click event is
// the second press, a mouse-down of count 2, in a loop and outside one.
TEST_F(QtEventSourceTest, DoubleClickEventIsTheSecondMouseDown)
{
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    // Rising timestamps keep the two releases, which are alike in everything else, distinct
    // events.
    ulong stamp = 1000;
    const auto make = [&](QEvent::Type type) {
        QMouseEvent* event = mouseEvent(type, {5, 5}, Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
        event->setTimestamp(stamp++);
        return event;
    };

    for (QEvent::Type type : sequence)
        QCoreApplication::postEvent(child, make(type));
    const EventMask mask = EventMasks::LeftMouseDown | EventMasks::LeftMouseUp;
    std::vector<std::pair<EventType, int>> seen;
    for (int i = 0; i < 4; ++i) {
        auto event = source.next(mask, source.deadlineAfter(2.0));
        ASSERT_TRUE(event) << i;
        seen.emplace_back(event->type(), event->clickCount());
    }
    // A release carries the count of the press before it: 1 after the plain press, 2 after the
    // double-click.
    const std::vector<std::pair<EventType, int>> expected {{EventType::LeftMouseDown, 1},
        {EventType::LeftMouseUp, 1}, {EventType::LeftMouseDown, 2}, {EventType::LeftMouseUp, 2}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(source.pressedMouseButtons(), 0u);
    EXPECT_TRUE(child->received.empty());

    // Outside a loop it reaches the widget as a press and is the current event. The window
    // system's word counts even where our own count would have started again.
    source.clickCounter().reset();
    std::unique_ptr<QMouseEvent> dbl(make(QEvent::MouseButtonDblClick));
    QCoreApplication::sendEvent(child, dbl.get());
    // The widget sees Qt's own event type; only the ToolEvent calls it a mouse-down. QWidget's
    // default double-click handler passes the event to mousePressEvent, which is how it gets into
    // this list.
    EXPECT_EQ(child->received, (std::vector<QEvent::Type> {QEvent::MouseButtonDblClick}));
    ASSERT_TRUE(source.currentEvent());
    EXPECT_EQ(source.currentEvent()->type(), EventType::LeftMouseDown);
    EXPECT_EQ(source.currentEvent()->clickCount(), 2);
    EXPECT_EQ(source.pressedMouseButtons(), 1u);
}

TEST_F(QtEventSourceTest, EventsALoopLeftGoBackToTheirWidgets)
{
    child->setFocus();
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(
        child, mouseEvent(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton));
    auto up = source.next(EventMasks::LeftMouseUp, source.deadlineAfter(2.0));
    ASSERT_TRUE(up);
    EXPECT_TRUE(child->received.empty());
    // The key press was posted first but does not fit the mask, so the source put it aside:
    // neither lost nor delivered while the loop ran.
    EXPECT_EQ(source.queuedCount(), 1);

    // Back in the ordinary event loop the key press reaches the child after all.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(child->received, (std::vector<QEvent::Type> {QEvent::KeyPress}));
    EXPECT_EQ(source.queuedCount(), 0);
    ASSERT_TRUE(source.currentEvent());
    // On its way back to the child the key press is dispatched like an ordinary event, and so
    // replaces the mouse-up as the current one.
    EXPECT_EQ(source.currentEvent()->keyCode(), KeyCode::A);
}

TEST_F(QtEventSourceTest, DiscardedKeyDownsAreNotDeliveredLater)
{
    child->setFocus();
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(
        child, mouseEvent(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton));
    auto up = source.next(EventMasks::LeftMouseUp, source.deadlineAfter(2.0));
    ASSERT_TRUE(up);
    // Drops the key-downs that came before the mouse-up. The key press was posted ahead of it, so
    // it is gone from the queue and the event processing below has nothing to hand back.
    source.discard(EventMasks::KeyDown, &*up);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->received.empty());
}

TEST_F(QtEventSourceTest, ModifierKeysBecomeFlagsChangedEvents)
{
    // Both events carry the modifiers as they were before the key changed: none for the press, Alt
    // for the release. The source has to work out the state after the change, which is Option for
    // the press and 0 for the release.
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier));
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier));
    auto pressed = source.next(EventMasks::FlagsChanged, source.deadlineAfter(2.0));
    auto released = source.next(EventMasks::FlagsChanged, source.deadlineAfter(2.0));
    ASSERT_TRUE(pressed && released);
    EXPECT_EQ(pressed->modifierFlags(), ModifierFlag::Option);
    EXPECT_TRUE(pressed->hasOptionModifier());
    EXPECT_EQ(pressed->keyCode(), KeyCode::Option);
    EXPECT_EQ(released->modifierFlags(), 0u);
}

TEST_F(QtEventSourceTest, LocalMonitorsSeeDispatchedEventsOnly)
{
    std::vector<quint64> seen;
    const int token = source.addLocalMonitor(EventMasks::FlagsChanged,
        [&](const ToolEvent& event) { seen.push_back(event.modifierFlags()); });
    // On the stack, since sendEvent takes no ownership; the same event can be sent again further
    // down.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &shift);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(child, &letter);
    // The letter is a key-down and falls outside the monitor's mask, so only the Shift press is
    // noted.
    EXPECT_EQ(seen, (std::vector<quint64> {ModifierFlag::Shift}));

    // Events a loop takes are not dispatched.
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier));
    ASSERT_TRUE(source.next(EventMasks::FlagsChanged, source.deadlineAfter(2.0)));
    EXPECT_EQ(seen.size(), 1u);

    source.removeLocalMonitor(token);
    // The monitor noted this very event before, so a size that stays at 1 shows that the token
    // ended it.
    QCoreApplication::sendEvent(child, &shift);
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
