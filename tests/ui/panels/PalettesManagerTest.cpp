/*
 * Runs the floating palettes manager beside a real document window and checks placement,
 * visibility, stored state and menu validation. Every palette is a 150 by 200 stub from the
 * registry, so frames can be worked out by hand. The manager is created after the window,
 * installed as the shared one and given the window's context; setPalettesDisplay then brings the
 * palettes up. Closed identifiers and frames pass through the user defaults, and delayed dismissal
 * runs on a manual clock that a test has to advance itself.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/panels/QLPPalettesManager.h"

using namespace view_test;

namespace {

class PalettesManagerTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const char* id :
            {"Drafting Tools", "Dimension Tools", "Properties", "Layers", "Swatches"}) {
            // Unlike a real palette the stub has a fixed size, which the placement sums below rely
            // on.
            fRegistry.registerFactory(QString::fromLatin1(id), [] {
                auto* controller = new ViewController();
                auto* view = new QWidget();
                view->setFixedSize(150, 200);
                controller->setView(view);
                return controller;
            });
        }
        fController = OpenWindow();
        fWindow = fController->view()->window();
        // A left edge at 200 leaves space for a 150-point palette and a 20-point gap on that side.
        fWindow->setGeometry(200, 100, 1200, 800);
        fManager = std::make_unique<QLPPalettesManager>();
        fPrevious = DocumentPalettesManager::setShared(fManager.get());
        fManager->setGlobalContext(fController->globalContextDataSource());
    }
    void TearDown() override
    {
        fManager.reset();
        DocumentPalettesManager::setShared(fPrevious);
        WindowFixture::TearDown();
    }
    QRect FrameOf(const char* id) const
    {
        // The lookup searches the list it is given, here the shown palettes, so a closed or hidden
        // one yields an empty rectangle.
        QLPPanel* panel
            = QLPPalettesManager::palette(QString::fromLatin1(id), fManager->palettes());
        return panel ? panel->geometry() : QRect();
    }
    QStringList Closed() const
    {
        QStringList list;
        for (const QVariant& v : UserDefaults::standardUserDefaults().arrayForKey(
                 QLPPalettesManager::kClosedPalettesKey))
            list << v.toString();
        // Sorted to make comparisons independent of the order in which palettes were closed.
        list.sort();
        return list;
    }

    // Declared before its guard: members are destroyed in reverse, so the guard ends first and the
    // service never outlives its use there.
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
    QLPDocumentViewController* fController = nullptr;
    QWidget* fWindow = nullptr;
    std::unique_ptr<QLPPalettesManager> fManager;
    DocumentPalettesManager* fPrevious = nullptr;
};

} // namespace

TEST_F(PalettesManagerTest, FirstRunStacksPalettesBesideTheDocumentWindow)
{
    fManager->setPalettesDisplay(true);
    ASSERT_EQ(fManager->palettes().size(), 5);
    const QRect doc = fWindow->frameGeometry();
    const QRect drafting = FrameOf("Drafting Tools");
    const QRect dimension = FrameOf("Dimension Tools");
    EXPECT_EQ(drafting.size(), QSize(150, 200));
    EXPECT_EQ(drafting.top(), 20);
    // QRect::bottom() is top + height - 1, hence the + 1. From top 20 and height 200 the next
    // palette starts at 20 + 200 + 20 = 240.
    EXPECT_EQ(dimension.top(), drafting.bottom() + 1 + 20);
    // Moved next to the window's left side, 20 points away.
    EXPECT_EQ(drafting.right() + 1, doc.left() - 20);
    EXPECT_EQ(dimension.x(), drafting.x());
    const QRect properties = FrameOf("Properties");
    const QRect swatches = FrameOf("Swatches");
    EXPECT_EQ(properties.left(), doc.x() + doc.width() + 20);
    // Swatches is third in the right column, below Properties and Layers, so its top is 20 + 2 *
    // 220 = 460.
    EXPECT_EQ(swatches.top(), 20 + 2 * (200 + 20));
    // Their frames are stored at once.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(
                  QLPPalettesManager::kFrameKeyPrefix + QStringLiteral("Drafting Tools")),
        QLPPalettesManager::stringFromRect(drafting));
    // The stored form is origin first, then size.
    EXPECT_EQ(QLPPalettesManager::rectFromString(QStringLiteral("{{30, 20}, {150, 200}}")),
        QRect(30, 20, 150, 200));
    // Text that does not parse gives a null rectangle instead of a partly filled one.
    EXPECT_EQ(QLPPalettesManager::rectFromString(QStringLiteral("junk")), QRect());
}

TEST_F(PalettesManagerTest, ClosedPalettesStayClosedAndHiddenOnesComeBackTogether)
{
    fManager->setPalettesDisplay(true);
    QLPPanel* layers = QLPPalettesManager::palette(QStringLiteral("Layers"), fManager->palettes());
    ASSERT_TRUE(layers);
    // Closing the panel itself, without going through the manager, must still reach both the
    // stored list and the manager's own list.
    layers->close();
    EXPECT_EQ(Closed(), QStringList {"Layers"});
    EXPECT_EQ(fManager->palettes().size(), 4);

    // A delay of 0 takes effect during the call; the manual clock is not advanced here.
    fManager->dismissPalettesWithDelay(0);
    EXPECT_TRUE(fManager->palettes().isEmpty());
    fManager->showPalettes();
    EXPECT_EQ(fManager->palettes().size(), 4);
    // Dismissal is temporary, but closing is remembered, so four palettes return and Layers does
    // not.
    EXPECT_EQ(QLPPalettesManager::palette(QStringLiteral("Layers"), fManager->palettes()), nullptr);

    fManager->hideAllPalettes();
    EXPECT_TRUE(fManager->palettes().isEmpty());
    EXPECT_EQ(fManager->hiddenPalettes().size(), 4);
    // A visibility update must not undo an explicit hide; the palettes wait in hiddenPalettes
    // until showPalettes empties that list.
    fManager->updatePalettesVisibility();
    EXPECT_TRUE(fManager->palettes().isEmpty());
    fManager->showPalettes();
    EXPECT_EQ(fManager->palettes().size(), 4);
    EXPECT_TRUE(fManager->hiddenPalettes().isEmpty());

    // Asking for colour editing brings the swatches back even when closed.
    fManager->closePaletteWithIdentifier(QStringLiteral("Swatches"));
    fManager->updateClosedPalettes(QStringLiteral("Swatches"), false);
    // The observer runs within post, so the result can be checked straight away. It both shows the
    // palette and takes its identifier off the closed list.
    AppKitServices::notificationCenter().post(QStringLiteral("EditColorNotification"));
    EXPECT_TRUE(QLPPalettesManager::palette(QStringLiteral("Swatches"), fManager->palettes()));
    EXPECT_FALSE(Closed().contains(QStringLiteral("Swatches")));
}

TEST_F(PalettesManagerTest, DelayedDismissalIsCancelledByTheNextMainWindow)
{
    fManager->setPalettesDisplay(true);
    fManager->dismissPalettesWithDelay(0.1);
    // This call withdraws the pending dismissal.
    fManager->updatePalettesVisibility();
    // Moves well past the 0.1 delay without real waiting, so a dismissal still pending would have
    // fired and left no palettes.
    fCalls.advance(1);
    EXPECT_EQ(fManager->palettes().size(), 5);
    // The same request with no update in between does fire, which shows that the first one was
    // really cancelled.
    fManager->dismissPalettesWithDelay(0.1);
    fCalls.advance(1);
    EXPECT_TRUE(fManager->palettes().isEmpty());
}

TEST_F(PalettesManagerTest, MenuItemsShowTheVisiblePalettes)
{
    fManager->setPalettesDisplay(true);
    MenuItem item(QStringLiteral("Layers"), QStringLiteral("onTogglePalette:"));
    item.setIdentifier(QStringLiteral("Layers"));
    EXPECT_TRUE(fManager->validateMenuItem(item));
    EXPECT_EQ(item.state(), ControlState::On);
    // Has no identifier, so it matches no palette and is both disabled and off.
    MenuItem none(QStringLiteral("?"), QStringLiteral("onTogglePalette:"));
    EXPECT_FALSE(fManager->validateMenuItem(none));
    EXPECT_EQ(none.state(), ControlState::Off);
    fManager->setPalettesDisplay(false);
    EXPECT_TRUE(fManager->palettes().isEmpty());
    // Being enabled depends on the identifier and not on visibility: with the palettes put away
    // the item stays usable and only its state turns off.
    EXPECT_TRUE(fManager->validateMenuItem(item));
    EXPECT_EQ(item.state(), ControlState::Off);
}

TEST_F(PalettesManagerTest, UnparsableStoredFrameCountsAsAbsent)
{
    // Must be stored before the palettes are first shown, since that is when the frame is looked
    // up.
    UserDefaults::standardUserDefaults().setObject(
        QStringLiteral("junk"), QLPPalettesManager::kFrameKeyPrefix + QStringLiteral("Swatches"));
    fManager->setPalettesDisplay(true);
    const QRect swatches = FrameOf("Swatches");
    EXPECT_EQ(swatches.size(), QSize(150, 200));
    // The palette lands in the column right of the window, as on a first run. QRect::right() is x
    // + width - 1, so the + 1 gives the true edge before the 20-point gap.
    EXPECT_EQ(swatches.left(), fWindow->frameGeometry().right() + 1 + 20);
}
