/*
 * Checks delayed calls that are identified by target, selector and object. Most of the tests drive
 * them with a fake clock that moves only on advance, so due times can be compared exactly and
 * nothing waits. The last one runs the Qt version on the real event loop, where a call that falls
 * due during a modal loop has to wait for its end.
 */
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/QtDelayedCalls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace {

const QString kSave = QStringLiteral("savePaletteFrame:");
const QString kDismiss = QStringLiteral("dismissPalettesWithDelay:");

TEST(DelayedCallsTest, CancelAndReissueCoalescesABurstIntoOneCallAfterTheLast)
{
    FakeClock clock;
    ManualDelayedCalls calls(clock);
    // These integers only lend their addresses as identities; their values are not used.
    int manager = 0;
    int window = 0;
    std::vector<double> saves;
    // A palette moved five times, 0.1 s apart: each move cancels the pending save.
    for (int i = 0; i < 5; ++i) {
        calls.cancelPreviousPerformRequests(&manager, kSave, &window);
        calls.perform(&manager, kSave, &window, 0.5, [&] { saves.push_back(clock.now()); });
        calls.advance(0.1);
    }
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(calls.pendingCount(), 1);
    calls.advance(1.0);
    ASSERT_EQ(saves.size(), 1u);
    // The moves happen at 0, 0.1, 0.2, 0.3 and 0.4, and each replaces a save that has waited only
    // 0.1 of its 0.5 seconds. The last request, made at 0.4, is therefore the one that runs, at
    // 0.9.
    EXPECT_NEAR(saves[0], 0.4 + 0.5, 1e-9);
}

TEST(DelayedCallsTest, CancellationMatchesTargetSelectorAndObject)
{
    FakeClock clock;
    ManualDelayedCalls calls(clock);
    int manager = 0;
    int windowA = 0;
    int windowB = 0;
    QStringList ran;
    calls.perform(&manager, kSave, &windowA, 0.5, [&] { ran << "saveA"; });
    calls.perform(&manager, kSave, &windowB, 0.5, [&] { ran << "saveB"; });
    calls.perform(&manager, kDismiss, nullptr, 0.1, [&] { ran << "dismiss"; });

    calls.cancelPreviousPerformRequests(&manager, kSave, &windowA);
    EXPECT_FALSE(calls.isPending(&manager, kSave, &windowA));
    EXPECT_TRUE(calls.isPending(&manager, kSave, &windowB));
    calls.advance(1);
    // Calls run in order of their due times: dismiss was asked for last but is due at 0.1, before
    // saveB at 0.5.
    EXPECT_EQ(ran, (QStringList {"dismiss", "saveB"}));

    ran.clear();
    calls.perform(&manager, kSave, &windowA, 0.5, [&] { ran << "saveA"; });
    calls.perform(&manager, kDismiss, nullptr, 0.1, [&] { ran << "dismiss"; });
    // Given only the target, this drops its requests under both selectors.
    calls.cancelPreviousPerformRequests(&manager);
    calls.advance(1);
    EXPECT_TRUE(ran.isEmpty());
}

TEST(DelayedCallsTest, ACallMayScheduleAnotherWithinTheSameAdvance)
{
    FakeClock clock;
    ManualDelayedCalls calls(clock);
    int target = 0;
    std::vector<double> times;
    calls.perform(&target, kDismiss, nullptr, 0.1, [&] {
        times.push_back(clock.now());
        // Timed from the moment the first call runs, 0.1, and not from the end of the advance, so
        // it is due at 0.2 and still falls within the 0.5.
        calls.perform(&target, kDismiss, nullptr, 0.1, [&] { times.push_back(clock.now()); });
    });
    calls.advance(0.5);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1], 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(clock.now(), 0.5);
}

TEST(DelayedCallsTest, DestroyingAQObjectTargetCancelsItsRequests)
{
    FakeClock clock;
    ManualDelayedCalls calls(clock);
    int ran = 0;
    auto target = std::make_unique<QObject>();
    calls.perform(target.get(), kDismiss, nullptr, 0.1, [&] { ++ran; });
    // No cancel is made here; the target's destruction alone must remove the request.
    target.reset();
    EXPECT_EQ(calls.pendingCount(), 0);
    calls.advance(1);
    EXPECT_EQ(ran, 0);
}

TEST(DelayedCallsTest, QtCallsRunOnTheMainLoopButWaitWhileAModalLoopRuns)
{
    QtDelayedCalls calls;
    int target = 0;
    int ran = 0;
    calls.perform(&target, kDismiss, nullptr, 0.01, [&] { ++ran; });
    {
        EventTracking::Scope tracking;
        QElapsedTimer timer;
        timer.start();
        // 60 ms is well past the 10 ms delay, so the call is overdue and held back, not merely
        // early.
        while (timer.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(ran, 0) << "ran during a modal loop";
    }
    QElapsedTimer timer;
    timer.start();
    // Ends as soon as the call has run; the two seconds only keep a failure from hanging the test.
    while (ran == 0 && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(calls.pendingCount(), 0);
}

} // namespace
