/*
 * Runs a LibraryPanelToggling against a tracker, notification center and controller registry owned
 * by the fixture, to check when the library panel may show, hide and return. Tests move key status
 * through the tracker or post application notifications on the center, then read the panel
 * window's visibility, its opened flag and the update timer and counter. The opened flag records
 * the user's choice and the window's visibility what is shown now, so the two may differ. Each
 * test toggles the library first, since the panel's window is reached through the controller.
 */
#include "shell/LibraryPanelToggling.h"

#include "app/view/QLPDocumentWindow.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

namespace {

class LibraryPanelTogglingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        // The registration call below takes no registry argument, so the fixture's registry has to
        // be the shared one by then.
        previousRegistry = ControllerRegistry::setShared(&registry);
        RegisterLibraryPanelController();
        LibraryPanelToggling::Services services;
        services.tracker = &tracker;
        services.center = &center;
        // Captures the fixture, so a test can change `launched` midway and the next query sees it.
        services.didFinishCriticalLaunching = [this] { return launched; };
        services.isFloatingPalette = [this](const QWidget* w) { return w == &palette; };
        toggling = std::make_unique<LibraryPanelToggling>(std::move(services));
        center.addObserver(this,
            QString::fromLatin1(QLPLibraryPanelController::kVisibilityDidChange), nullptr,
            [this](const PlatformNotification&) { ++visibilityPosts; });
        tracker.addWindow(&document, WindowTracker::documentWindow());
        tracker.addWindow(&dialog, WindowTracker::panel());
        tracker.addWindow(&palette, WindowTracker::palette());
        // Tracked as the same kind as the dialog, yet expected to leave the panel showable, so the
        // tracked kind alone cannot decide the answer.
        tracker.addWindow(&menu, WindowTracker::panel());
    }
    void TearDown() override
    {
        // Goes first, while the fixture's registry and defaults are still the shared ones.
        toggling.reset();
        ControllerRegistry::setShared(previousRegistry);
        UserDefaults::setStandardUserDefaults(nullptr);
    }

    // Dereferences the panel without a check, so call it after toggleLibrary().
    QWidget* panelWindow() const { return toggling->libraryPanel()->window(); }

    PlatformNotificationCenter center;
    // Keeps the center's address, so the center must be declared before it and outlive it.
    WindowTracker tracker {&center};
    ControllerRegistry registry;
    ControllerRegistry* previousRegistry = nullptr;
    bool launched = true;
    QLPDocumentWindow document;
    QWidget dialog;
    QWidget palette;
    QMenu menu;
    std::unique_ptr<LibraryPanelToggling> toggling;
    int visibilityPosts = 0;
};

TEST_F(LibraryPanelTogglingTest, ShowableBesideDocumentsItselfItsSheetsAndPalettes)
{
    toggling->toggleLibrary();
    ASSERT_NE(toggling->libraryPanel(), nullptr);
    struct Case {
        const char* what;
        QWidget* key;
        bool showable;
    };
    const Case cases[] = {
        {"no key window", nullptr, true},
        {"a document window", &document, true},
        {"the panel", panelWindow(), true},
        {"a palette", &palette, true},
        {"an open menu", &menu, true},
        {"another window", &dialog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key)
            tracker.makeKeyWindow(c.key);
        else
            tracker.resignKeyWindow();
        EXPECT_EQ(toggling->isLibraryPanelShowable(), c.showable);
        EXPECT_EQ(toggling->canToggleLibrary(), c.showable);
    }
    // A sheet on the panel keeps it showable but the command off.
    QDialog sheet(panelWindow());
    // The last case left the dialog key, where the panel was not showable; the true answer below
    // therefore comes from showing the sheet.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_TRUE(toggling->isLibraryPanelShowable());
    EXPECT_FALSE(toggling->canToggleLibrary());
    sheet.hide();
    launched = false;
    // With the sheet gone and a document key, the command would be on, as in the table; the launch
    // flag is the one reason left for it to be off.
    tracker.makeKeyWindow(&document);
    EXPECT_FALSE(toggling->canToggleLibrary());
}

TEST_F(LibraryPanelTogglingTest, ABurstOfKeyChangesGivesOneUpdateAfterTheDelay)
{
    toggling->toggleLibrary();
    EXPECT_TRUE(toggling->libraryPanel()->isOpened());
    EXPECT_EQ(visibilityPosts, 1);
    ASSERT_TRUE(panelWindow()->isVisible());
    // Ten key changes, ending on the dialog. No events are processed in between, so the timer
    // cannot fire and the count must still be 0 afterwards.
    for (int i = 0; i < 5; ++i) {
        tracker.makeKeyWindow(&document);
        tracker.makeKeyWindow(&dialog);
    }
    EXPECT_TRUE(toggling->updateTimer().isActive());
    EXPECT_EQ(toggling->updateTimer().interval(), 100);
    EXPECT_TRUE(toggling->updateTimer().isSingleShot());
    EXPECT_EQ(toggling->updateCount(), 0);
    // The dialog is key: the panel goes once the delay is over, and stays the user's choice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggling->updateCount() > 0; }, 20000));
    // Handles whatever is still pending, so that a second queued update would raise the count
    // above 1.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
    EXPECT_EQ(toggling->updateCount(), 1);
    EXPECT_FALSE(panelWindow()->isVisible());
    EXPECT_TRUE(toggling->libraryPanel()->isOpened());
    // The document window comes back: so does the panel.
    tracker.makeKeyWindow(&document);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggling->updateCount() > 1; }, 20000));
    EXPECT_TRUE(panelWindow()->isVisible());
}

TEST_F(LibraryPanelTogglingTest, DeactivationHidesTheOpenPanelAndActivationBringsItBack)
{
    toggling->toggleLibrary();
    tracker.setApplicationActive(false);
    // The active state is set before the post, so an observer that asks for it gets the new value.
    // The result is checked with no event loop run, so hiding must happen inside the post and not
    // wait for the timer.
    center.post(ApplicationNotification::DidResignActive);
    EXPECT_FALSE(panelWindow()->isVisible());
    EXPECT_TRUE(toggling->libraryPanel()->isOpened());
    tracker.setApplicationActive(true);
    center.post(ApplicationNotification::DidBecomeActive);
    EXPECT_TRUE(panelWindow()->isVisible());

    // Closed by the command, activation leaves it closed and key changes stop counting.
    toggling->toggleLibrary();
    EXPECT_FALSE(panelWindow()->isVisible());
    EXPECT_FALSE(toggling->libraryPanel()->isOpened());
    tracker.windowWillClose(panelWindow());
    center.post(ApplicationNotification::DidBecomeActive);
    EXPECT_FALSE(panelWindow()->isVisible());
    tracker.makeKeyWindow(&dialog);
    // In the burst test the same kind of key change left the timer running; with the panel closed
    // it must not start.
    EXPECT_FALSE(toggling->updateTimer().isActive());
}

} // namespace
