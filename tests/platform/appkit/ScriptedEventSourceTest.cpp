/*
 * Runs ScriptedEventSource against a FakeClock, so that no wait costs real time. Events are posted
 * with the time at which they arrive; next() returns the first that fits its mask and moves the
 * clock on to its time, or to the deadline if none comes soon enough. Events that a mask skips
 * stay pending for a later call. Source and test share the clock, so a test can also advance it by
 * hand and then ask for the buttons and the mouse location of that moment.
 */
#include "platform/appkit/ScriptedEventSource.h"
#include "platform/appkit/KeyCodes.h"

#include <gtest/gtest.h>

namespace {

constexpr EventMask kDragMask
    = EventMasks::LeftMouseDragged | EventMasks::LeftMouseUp | EventMasks::Periodic;

ToolEvent mouse(EventType type, double x, double y, quint64 flags = 0)
{
    return ToolEvent::mouse(type, QPointF(x, y), flags);
}

class ScriptedEventSourceTest : public ::testing::Test {
protected:
    // Declared before the source, which is constructed with it and goes on using it. It starts at
    // 10.0, and the times given to post are absolute on this clock.
    FakeClock clock {10.0};
    ScriptedEventSource source {clock};
};

TEST_F(ScriptedEventSourceTest, ReturnsMatchingEventsInOrderAndKeepsTheOthersQueued)
{
    source.post(mouse(EventType::LeftMouseDown, 1, 1), 10.0);
    source.post(ToolEvent::key(EventType::KeyDown, KeyCode::E, "e", "e"), 10.1);
    source.post(mouse(EventType::LeftMouseDragged, 2, 2), 10.2);
    source.post(mouse(EventType::LeftMouseUp, 3, 3), 10.3);

    auto down = source.next(EventMasks::LeftMouseDown, EventSource::Forever);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type(), EventType::LeftMouseDown);
    EXPECT_EQ(down->clickCount(), 1);

    auto drag = source.next(kDragMask, EventSource::Forever);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->type(), EventType::LeftMouseDragged);
    // The clock passes over the skipped key-down at 10.1 and stops at the drag.
    EXPECT_DOUBLE_EQ(clock.now(), 10.2);
    // A drag carries the click count of the press it belongs to.
    EXPECT_EQ(drag->clickCount(), 1);
    EXPECT_EQ(source.currentEvent()->locationInWindow(), QPointF(2, 2));

    auto up = source.next(kDragMask, EventSource::Forever);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type(), EventType::LeftMouseUp);

    // The key-down was skipped by the masks and still waits.
    EXPECT_EQ(source.pendingCount(), 1);
    auto key = source.next(EventMasks::KeyDown, EventSource::Forever);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode(), KeyCode::E);
    EXPECT_EQ(source.pendingCount(), 0);
}

TEST_F(ScriptedEventSourceTest, DeadlineEndsTheWaitAndMovesTheClock)
{
    source.post(mouse(EventType::LeftMouseDragged, 5, 5), 10.5);

    // The deadline is 10.1 and the drag comes at 10.5, so the wait ends empty and the drag stays
    // pending.
    EXPECT_FALSE(source.next(kDragMask, source.deadlineAfter(0.1)));
    EXPECT_DOUBLE_EQ(clock.now(), 10.1);
    EXPECT_EQ(source.pendingCount(), 1);

    // Counted from 10.1, this deadline is 11.1 and takes in the drag at 10.5.
    auto drag = source.next(kDragMask, source.deadlineAfter(1.0));
    ASSERT_TRUE(drag);
    EXPECT_DOUBLE_EQ(clock.now(), 10.5);
}

TEST_F(ScriptedEventSourceTest, ExhaustedScriptAnswersEmptyInsteadOfWaiting)
{
    source.post(mouse(EventType::LeftMouseUp, 0, 0), 11);
    source.startPeriodicEvents(0.1, 0.1);
    ASSERT_TRUE(source.next(EventMasks::LeftMouseUp, EventSource::Forever));
    // Periodic events alone cannot end a wait for ever once the script is spent.
    EXPECT_FALSE(source.next(kDragMask, EventSource::Forever));
    // The first call found its event and does not count; only the second ran out of script.
    EXPECT_EQ(source.exhaustedCount(), 1);
}

TEST_F(ScriptedEventSourceTest, PeriodicEventsInterleaveAndOneWaitsAtATime)
{
    source.post(mouse(EventType::LeftMouseDown, 0, 0), 10.0);
    source.post(mouse(EventType::LeftMouseUp, 0, 0), 10.35);
    ASSERT_TRUE(source.next(EventMasks::LeftMouseDown, EventSource::Forever));

    // The clock stands at 10.0, so ticks fall due at 10.1, 10.2 and 10.3, ahead of the mouse-up at
    // 10.35; the one at 10.4 would come too late for the loop.
    source.startPeriodicEvents(0.1, 0.1);
    std::vector<EventType> types;
    std::vector<double> times;
    while (auto event = source.next(kDragMask, EventSource::Forever)) {
        types.push_back(event->type());
        times.push_back(event->timestamp());
        if (event->type() == EventType::LeftMouseUp)
            break;
    }
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], EventType::Periodic);
    EXPECT_EQ(types[2], EventType::Periodic);
    EXPECT_EQ(types[3], EventType::LeftMouseUp);
    // Adding 0.1 repeatedly is inexact in binary floating point, hence a tolerance.
    EXPECT_NEAR(times[0], 10.1, 1e-9);
    EXPECT_NEAR(times[1], 10.2, 1e-9);
    EXPECT_NEAR(times[2], 10.3, 1e-9);

    // A loop that took no periodic event for a while finds one, not a backlog.
    clock.advance(1.0);
    auto late = source.next(EventMasks::Periodic, source.deadlineAfter(0.05));
    ASSERT_TRUE(late);
    // The waiting tick is stamped with the time at which it is taken, not with the time it first
    // fell due.
    EXPECT_DOUBLE_EQ(late->timestamp(), clock.now());
    auto following = source.next(EventMasks::Periodic, source.deadlineAfter(1.0));
    ASSERT_TRUE(following);
    EXPECT_GT(following->timestamp(), late->timestamp());

    source.stopPeriodicEvents();
    EXPECT_FALSE(source.next(EventMasks::Periodic, source.deadlineAfter(1.0)));
}

TEST_F(ScriptedEventSourceTest, CountsClicksAndReportsButtonsAndMouseAtTheClock)
{
    source.post(mouse(EventType::LeftMouseDown, 4, 4), 10.0);
    source.post(mouse(EventType::LeftMouseUp, 4, 4), 10.05);
    source.post(mouse(EventType::LeftMouseDown, 5, 4), 10.2);
    source.post(mouse(EventType::LeftMouseUp, 5, 4), 10.25);
    source.post(mouse(EventType::LeftMouseDown, 5, 4), 10.4);
    source.post(mouse(EventType::LeftMouseDown, 60, 4), 11.0); // too far and too late
    source.post(mouse(EventType::RightMouseDown, 60, 4), 11.1); // another button

    std::vector<int> counts;
    // Mouse-ups do not fit this mask and stay queued. The loop ends because a spent script answers
    // empty even to a wait without a deadline.
    while (auto event
        = source.next(EventMasks::LeftMouseDown | EventMasks::RightMouseDown, EventSource::Forever))
        counts.push_back(event->clickCount());
    // The presses at 10.0, 10.2 and 10.4 lie within one unit of each other and count 1, 2, 3; the
    // last two each start again at 1.
    EXPECT_EQ(counts, (std::vector<int> {1, 2, 3, 1, 1}));

    // A second clock at 0 leaves both events in the future, so the state can be read before,
    // between and after them.
    FakeClock other(0);
    ScriptedEventSource buttons(other);
    buttons.setMouseLocation(QPointF(7, 7));
    buttons.post(mouse(EventType::LeftMouseDown, 1, 2), 1.0);
    buttons.post(mouse(EventType::LeftMouseUp, 3, 4), 2.0);
    EXPECT_EQ(buttons.pressedMouseButtons(), 0u);
    // The location set by hand holds until the first scripted mouse event arrives.
    EXPECT_EQ(buttons.mouseLocation(), QPointF(7, 7));
    other.advanceTo(1.5);
    // The press has happened even though no loop has taken it.
    EXPECT_EQ(buttons.pressedMouseButtons(), 1u);
    EXPECT_EQ(buttons.mouseLocation(), QPointF(1, 2));
    // An event due exactly now has arrived: at 2.0 the release already counts.
    other.advanceTo(2.0);
    EXPECT_EQ(buttons.pressedMouseButtons(), 0u);
}

TEST_F(ScriptedEventSourceTest, DiscardRemovesArrivedEventsBeforeTheGivenOne)
{
    source.post(ToolEvent::key(EventType::KeyDown, KeyCode::A, "a", "a"), 10.0);
    source.post(ToolEvent::key(EventType::KeyDown, KeyCode::B, "b", "b"), 10.0);
    // post returns the event it queued, which then serves to mark a place in the queue.
    const ToolEvent marker = source.post(mouse(EventType::LeftMouseUp, 0, 0), 10.0);
    source.post(ToolEvent::key(EventType::KeyDown, KeyCode::C, "c", "c"), 10.0);
    source.post(ToolEvent::key(EventType::KeyDown, KeyCode::D, "d", "d"), 12.0); // not yet arrived

    // All four of the first events share the time 10.0, so their order in the queue decides: A and
    // B go, C stays behind the marker.
    source.discard(EventMasks::KeyDown, &marker);
    auto first = source.next(EventMasks::KeyDown, EventSource::Forever);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->keyCode(), KeyCode::C);

    // Without a marker this covers what has arrived by the clock, which still reads 10.0, so D,
    // due at 12.0, is left.
    source.discard(EventMasks::KeyDown);
    EXPECT_EQ(source.pendingCount(), 2); // the mouse-up and the key still to come
}

} // namespace
