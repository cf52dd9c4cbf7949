/*
 * Exercises the whole library panel as a window: opening, closing, minimising, its stored frame,
 * its placement on the screen, and the controls that feed the browser. Each test opens the panel
 * on one custom library of three items and watches the visibility notification through an observer
 * set up by the fixture. Closing posts that notification from the event loop, while minimising
 * posts it at once, so tests on closing have to process events before they count.
 */
#include "tests/ui/library/LibraryPanelFixtures.h"

#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/ScreenProvider.h"
#include "ui/library/QLPLibraryPanelBrowser.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <QCoreApplication>
#include <QListView>
#include <QScreen>
#include <QTest>

namespace {

// Besides the panel, the fixture keeps how many visibility notifications came in and whether the
// window was still visible at the last one.
class QLPLibraryPanelControllerTest : public LibraryPanelTest {
protected:
    void SetUp() override
    {
        LibraryPanelTest::SetUp();
        mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"),
            {QStringLiteral("Chair"), QStringLiteral("Table"), QStringLiteral("Arm chair")});
        makeManager().addCustomLibraries({QUrl::fromLocalFile(mine)});
        AppKitServices::notificationCenter().addObserver(this,
            QString::fromLatin1(QLPLibraryPanelController::kVisibilityDidChange), nullptr,
            [this](const PlatformNotification& n) {
                ++posts;
                // The panel pointer is still null while the controller is being constructed and
                // belongs to another controller's notification when the objects differ; in both
                // cases the result is false.
                visibleWhenPosted = panel && n.object == panel.get() && panel->isWindowVisible();
            });
        // Made after the observer is in place, so a notification posted during construction would
        // be counted too.
        panel = std::make_unique<QLPLibraryPanelController>(manager.get());
    }
    void TearDown() override
    {
        // The callback captures the fixture and reads `panel`, so it is removed before the panel
        // is destroyed.
        AppKitServices::notificationCenter().removeObserver(this);
        panel.reset();
        LibraryPanelTest::TearDown();
    }
    // Shows the window, marks the panel as opened and selects the library, which gives the browser
    // its three items.
    void open()
    {
        panel->showWindow();
        panel->setIsOpened(true);
        panel->navigator()->applySelection(QLLibraryPackage::Entry(library(mine)));
    }

    QString mine;
    std::unique_ptr<QLPLibraryPanelController> panel;
    int posts = 0;
    // Starts as true so that a test expecting false fails when no notification arrives at all.
    bool visibleWhenPosted = true;
};

TEST_F(QLPLibraryPanelControllerTest, ClosingPostsOnceAfterTheWindowHasGone)
{
    open();
    EXPECT_TRUE(panel->window()->windowFlags() & Qt::Tool);
    EXPECT_TRUE(panel->window()->windowFlags() & Qt::WindowStaysOnTopHint);
    panel->close();
    EXPECT_FALSE(panel->isOpened());
    // The panel already counts as closed, but the notification is still queued. The zero also
    // shows that opening posted nothing.
    EXPECT_EQ(posts, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(visibleWhenPosted);
    // A second round of events proves that the notification is not repeated.
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 1);
}

TEST_F(QLPLibraryPanelControllerTest, MinimisingAndRestoringPostAtOnceAndKeepThePanelOpen)
{
    open();
    panel->window()->setWindowState(Qt::WindowMinimized);
    // Checked without processing events: here the notification comes out of the state change
    // itself.
    EXPECT_EQ(posts, 1);
    panel->window()->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(panel->isOpened());
}

TEST_F(QLPLibraryPanelControllerTest, FrameAndDividerComeBackAndTheSidebarNeverCollapses)
{
    open();
    QSplitter* split = panel->splitView();
    ASSERT_NE(split, nullptr);
    EXPECT_FALSE(split->isCollapsible(0));
    QLLibrarySidebarSplitViewItem item = panel->sidebarItem();
    // The request to make the sidebar collapsible is ignored, so a caller cannot switch the rule
    // off.
    item.setCanCollapse(true);
    EXPECT_FALSE(item.canCollapse());
    // Asks for a sidebar of width 0; the splitter must keep some width for it.
    split->setSizes({0, 640});
    EXPECT_GT(split->sizes().front(), 0);

    panel->window()->resize(700, 450);
    split->setSizes({230, 470});
    // The sizes are read back instead of reusing 230 and 470, because the splitter may adjust them
    // to make room for its handle.
    const QList<int> sizes = split->sizes();
    panel->close();
    QCoreApplication::processEvents();

    // A second controller shares no window with the first, so the frame and divider it shows must
    // come from what the first one stored.
    QLPLibraryPanelController again(manager.get());
    again.showWindow();
    EXPECT_EQ(again.window()->size(), QSize(700, 450));
    EXPECT_EQ(again.splitView()->sizes(), sizes);
    again.close();
    QCoreApplication::processEvents();
}

TEST_F(QLPLibraryPanelControllerTest, SearchSliderAndRenameReachTheBrowser)
{
    open();
    QLPLibraryPanelBrowser* browser = panel->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->itemsCache().size(), 3u);
    // Typing alone filters the list; no reload is asked for here. "CHA" matches "Arm chair" and
    // "Chair" but not "Table".
    QTest::keyClicks(panel->searchField(), QStringLiteral("CHA"));
    EXPECT_EQ(browser->searchCriteria(), QStringLiteral("CHA"));
    EXPECT_EQ(names(browser->itemsCache()), (QStringList {"Arm chair", "Chair"}));
    // A tile tells its whole name on hover, however small the tile shortens it.
    EXPECT_EQ(
        browser->model()->index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("Arm chair"));
    // Clearing from code must lift the filter just as typing does.
    panel->searchField()->clear();
    EXPECT_EQ(browser->itemsCache().size(), 3u);

    // The slider runs in hundredths, so 50 becomes a zoom of 0.5 and a cell of 110 + 75 by 90 +
    // 75.
    panel->zoomSlider()->setValue(50);
    EXPECT_FLOAT_EQ(browser->zoomFactor(), 0.5f);
    EXPECT_DOUBLE_EQ(
        UserDefaults::standardUserDefaults().doubleForKey(QLPLibraryPanelBrowser::sliderValueKey()),
        0.5);
    EXPECT_EQ(browser->collectionView()->gridSize(), QSize(185, 165));

    MenuItem rename(QStringLiteral("Rename"), QStringLiteral("onRename:"));
    MenuItem other(QStringLiteral("Other"), QStringLiteral("copy:"));
    // Renaming needs exactly one selected tile: none is refused here, one is accepted below, and
    // two are refused again.
    EXPECT_EQ(panel->validateMenuItem(rename), false);
    EXPECT_EQ(panel->validateMenuItem(other), true);
    QItemSelectionModel* selection = browser->collectionView()->selectionModel();
    selection->select(browser->model()->index(0), QItemSelectionModel::Select);
    EXPECT_EQ(panel->validateMenuItem(rename), true);
    selection->select(browser->model()->index(1), QItemSelectionModel::Select);
    EXPECT_EQ(panel->validateMenuItem(rename), false);
}

TEST_F(QLPLibraryPanelControllerTest, AHiddenPanelCatchesUpWhenShownAgain)
{
    open();
    QLPLibraryPanelBrowser* browser = panel->browser();
    panel->orderOut();
    library(mine)->insertItem(BrookLibraryItem::fromPasteboardPropertyList(
        PropertyList::toXml(QVariantMap {{QLLibrary::brookLibraryItemNameKey(), "Bench"},
            {QLLibrary::brookLibraryItemDataKey(), QByteArray("x")}}),
        PasteboardTypes::libraryItem()));
    // A hidden panel leaves its list as it was; the new item appears when showWindow() brings the
    // list up to date.
    EXPECT_EQ(browser->itemsCache().size(), 3u);
    panel->showWindow();
    EXPECT_EQ(browser->itemsCache().size(), 4u);
    EXPECT_EQ(browser->model()->rowCount(), 4);
}

// The panel shows inside the available area the screen provider tells: a frame hanging below
// its bottom edge moves up, one larger than the area shrinks to it.
TEST_F(QLPLibraryPanelControllerTest, ThePanelShowsInsideTheScreen)
{
    QWidget* window = panel->window();
    const QRect available = window->screen()->availableGeometry();
    // The first area is the real one, where the window hangs over the bottom edge. The second is
    // 500 by 380, smaller than the 640 by 420 window, so moving it is not enough and it has to
    // shrink.
    for (const QRect& area : {available,
             QRect(available.left() + 20, available.top() + 20, 500, 380)}) {
        FixedScreenProvider screens({}, {}, area);
        // Declared after `screens`, so the guard is destroyed first and the provider outlives it.
        ScopedService<ScreenProvider> screensGuard {&AppKitServices::setScreens, &screens};
        window->resize(640, 420);
        window->move(area.left() + 10, area.bottom() - 50);
        open();
        // The outer frame is compared, so the title bar and borders must fit as well as the
        // contents.
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << area.y() << "+" << area.height() << " " << window->frameGeometry().y() << "+"
            << window->frameGeometry().height() << " " << window->geometry().y();
        // Hidden again, so that the next pass goes through showing the window anew.
        panel->orderOut();
    }
}

} // namespace
