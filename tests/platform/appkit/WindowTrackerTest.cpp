/*
 * Checks which window the tracker calls key and which main, and what it posts in what order, as
 * windows are made key, closed, covered or destroyed and the application goes inactive. The
 * fixture turns each observed notification into a short text in a shared log; a test drives the
 * tracker, compares the log or the tracker's answers, and clears the log before the next step.
 * Tests that call followQt() let Qt's own window events drive the tracker, the others call it
 * directly.
 */
#include "platform/appkit/WindowTracker.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class WindowTrackerTest : public ::testing::Test {
protected:
    WindowTrackerTest()
    {
        for (const QString& name : {WindowNotification::DidBecomeKey,
                 WindowNotification::DidResignKey, WindowNotification::DidBecomeMain,
                 WindowNotification::DidResignMain, WindowNotification::WillClose}) {
            center.addObserver(this, name, nullptr, [this](const PlatformNotification& n) {
                // Cuts the 12 letters of "Notification" off the end and six characters off the
                // front: a 30-character name leaves the 12 of "DidBecomeKey", and the window's
                // object name follows.
                log << n.name.chopped(int(QStringLiteral("Notification").size())).mid(6)
                        + QLatin1Char(' ') + nameOf(n.object);
            });
        }
        document.setObjectName(QStringLiteral("document"));
        other.setObjectName(QStringLiteral("other"));
        palette.setObjectName(QStringLiteral("palette"));
        document.setGeometry(0, 0, 400, 300);
        other.setGeometry(500, 0, 400, 300);
        palette.setGeometry(50, 50, 100, 100);
        tracker.addWindow(&document, WindowTracker::documentWindow());
        tracker.addWindow(&other, WindowTracker::documentWindow());
        tracker.addWindow(&palette, WindowTracker::palette());
    }

    QString nameOf(const void* object) const
    {
        // Only addresses are compared, so a pointer to none of the three fixture windows is never
        // dereferenced and comes out as "?".
        for (const QWidget* w : {&document, &other, &palette})
            if (static_cast<const void*>(w) == object)
                return w->objectName();
        return QStringLiteral("?");
    }

    // Members are destroyed in reverse order: the windows go while the tracker still exists, and
    // the tracker goes before the center whose address it was given.
    PlatformNotificationCenter center;
    WindowTracker tracker {&center};
    QWidget document;
    QWidget other;
    QWidget palette;
    QStringList log;
};

TEST_F(WindowTrackerTest, APaletteTakesTheKeyboardWhileTheDocumentStaysMain)
{
    tracker.makeKeyWindow(&document);
    EXPECT_EQ(log, (QStringList {"DidBecomeKey document", "DidBecomeMain document"}));
    log.clear();

    tracker.makeKeyWindow(&palette);
    EXPECT_EQ(tracker.keyWindow(), &palette);
    EXPECT_EQ(tracker.mainWindow(), &document);
    EXPECT_EQ(log, (QStringList {"DidResignKey document", "DidBecomeKey palette"}));
    log.clear();

    // Another document: both statuses move, every resignation before the new ones.
    tracker.makeKeyWindow(&other);
    EXPECT_EQ(tracker.mainWindow(), &other);
    EXPECT_EQ(log,
        (QStringList {"DidResignKey palette", "DidResignMain document", "DidBecomeKey other",
            "DidBecomeMain other"}));
    log.clear();

    // Making the key window key again changes nothing, so nothing may be posted.
    tracker.makeKeyWindow(&other);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WindowTrackerTest, DeactivationTakesKeyAndMainAwayAndActivationGivesThemBack)
{
    document.show();
    palette.show();
    tracker.makeKeyWindow(&document);
    tracker.makeKeyWindow(&palette);
    log.clear();

    tracker.setApplicationActive(false);
    EXPECT_EQ(tracker.keyWindow(), nullptr);
    EXPECT_EQ(tracker.mainWindow(), nullptr);
    EXPECT_EQ(log, (QStringList {"DidResignKey palette", "DidResignMain document"}));
    log.clear();

    // Main comes back before key here, the reverse of makeKeyWindow(), and each status returns to
    // the window that held it, so the keyboard goes to the palette and not to the document.
    tracker.setApplicationActive(true);
    EXPECT_EQ(tracker.keyWindow(), &palette);
    EXPECT_EQ(tracker.mainWindow(), &document);
    EXPECT_EQ(log, (QStringList {"DidBecomeMain document", "DidBecomeKey palette"}));
}

TEST_F(WindowTrackerTest, ClosingTheMainWindowPostsWillCloseAndResigns)
{
    tracker.makeKeyWindow(&document);
    log.clear();
    // WillClose has to come ahead of both resignations. No other tracked window is made main in
    // the closed one's place.
    tracker.windowWillClose(&document);
    EXPECT_EQ(log,
        (QStringList {"WillClose document", "DidResignKey document", "DidResignMain document"}));
    EXPECT_EQ(tracker.mainWindow(), nullptr);
}

TEST_F(WindowTrackerTest, FollowingQtAClosedWindowPostsWillClose)
{
    tracker.followQt();
    document.show();
    tracker.makeKeyWindow(&document);
    // Cleared only now, so that whatever showing the window and making it key posted stays out of
    // the comparison.
    log.clear();
    document.close();
    EXPECT_EQ(log,
        (QStringList {"WillClose document", "DidResignKey document", "DidResignMain document"}));
}

// A window that never accepts the keyboard leaves the key window alone, even where the
// platform hands it Qt's focus on showing it (the offscreen one does).
TEST_F(WindowTrackerTest, FollowingQtAWindowThatRefusesFocusNeverBecomesKey)
{
    tracker.followQt();
    document.show();
    document.activateWindow();
    QCoreApplication::processEvents();
    // Makes the document key whether or not the platform activated it, so the test starts from the
    // same state everywhere.
    tracker.makeKeyWindow(&document);
    log.clear();
    QWidget readout(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    readout.setAttribute(Qt::WA_ShowWithoutActivating);
    readout.show();
    // The window handle exists only once show() has created the native window. The events are then
    // processed so that a focus change still in the queue reaches the tracker before the checks.
    readout.windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    EXPECT_EQ(tracker.keyWindow(), &document);
    EXPECT_FALSE(tracker.isTracked(&readout));
    EXPECT_TRUE(log.isEmpty()) << log.join(QStringLiteral(", ")).toStdString();
    // The log goes before the windows that would still post to it.
    center.removeObserver(this);
}

TEST_F(WindowTrackerTest, MouseOverAnotherWindowWalksFromFrontToBack)
{
    document.show();
    other.show();
    palette.show();
    // The later call brings its window further forward, which leaves the document in front of
    // "other". Without window frames the three points are (99, 99), inside both palette and
    // document; (394, 294), in the document but past the palette's edge at 149; and (699, 149), in
    // "other" alone.
    tracker.makeKeyWindow(&other);
    tracker.makeKeyWindow(&document);
    const QPointF insidePalette = palette.frameGeometry().center();
    const QPointF onlyDocument = document.frameGeometry().bottomRight() - QPointF(5, 5);
    const QPointF insideOther = other.frameGeometry().center();

    // The floating palette lies in front of every ordinary window.
    EXPECT_EQ(tracker.orderedWindows().first(), &palette);
    EXPECT_TRUE(tracker.isMouseOverOtherWindow(&document, insidePalette));
    EXPECT_FALSE(tracker.isMouseOverOtherWindow(&document, onlyDocument));
    EXPECT_FALSE(tracker.isMouseOverOtherWindow(&palette, insidePalette));
    // "other" is behind the document: it does not cover it, but the document covers nothing of it.
    EXPECT_FALSE(tracker.isMouseOverOtherWindow(&document, insideOther));
    EXPECT_FALSE(tracker.isMouseOverOtherWindow(&other, insideOther));
    // A hidden window covers nothing, so the same point now belongs to the document.
    palette.hide();
    EXPECT_FALSE(tracker.isMouseOverOtherWindow(&document, insidePalette));
}

TEST_F(WindowTrackerTest, ADestroyedWindowLeavesWithoutNotifications)
{
    auto* transient = new QWidget;
    tracker.makeKeyWindow(transient); // not tracked yet: taken as a window that cannot become main
    EXPECT_EQ(tracker.keyWindow(), transient);
    EXPECT_EQ(tracker.mainWindow(), nullptr);
    log.clear();
    // Nobody tells the tracker about this, so it has to drop the pointer by itself. A notification
    // about this window would show up in the log as "?".
    delete transient;
    EXPECT_EQ(tracker.keyWindow(), nullptr);
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
