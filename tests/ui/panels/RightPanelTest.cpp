/*
 * Tests the right side of the document window: its tabs, the properties panel with its stacked
 * sections, and the container that chooses the position and size panel. Panels are made through a
 * registry of factories, so the tests register fake sections and count what gets built. A section
 * reports whether it has options to its data source, the container, which passes the report on to
 * the properties panel, and that panel opens or collapses the section's space. Factories that
 * should take part when a window opens must be registered before OpenWindow().
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPTabHolderViewController.h"
#include "ui/panels/QLPropertiesPanelViewController.h"
#include "ui/panels/QLResizePanelContainerViewController.h"
#include "ui/panels/QLToolOptionsPanelBackgroundView.h"

#include <QAbstractButton>
#include <QMouseEvent>

using namespace view_test;

namespace {

// Stands in for a section panel: reports whatever the test sets when it appears.
class FakeSection : public QLModelNotificationsObservingViewController,
                    public QLPPropertiesDataSourceHolder {
public:
    // The view is an empty widget, enough for a container to embed.
    FakeSection() { setView(new QWidget()); }
    QLPPropertiesDataSource* propertiesDataSource() const override { return fDataSource; }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        fDataSource = dataSource;
    }
    // Plays the part of a real section announcing that it has options or has none. Without a data
    // source the report goes nowhere.
    void Report(bool value)
    {
        if (fDataSource)
            fDataSource->controllerHasActiveOptionsWithController(this, value);
    }
    QLPPropertiesDataSource* fDataSource = nullptr;
};

// Writes its name to a shared log when told to prepare for closing, so the log shows who was
// reached and in what order. The log belongs to the test and must outlive the calls.
class Closing : public ViewController, public QLPPreparingToCloseController {
public:
    Closing(QStringList* log, QString name)
        : fLog(log)
        , fName(std::move(name))
    {
    }
    void prepareToClose() override { *fLog << fName; }
    QStringList* fLog;
    QString fName;
};

// Registers the panels but opens no window, so a test can still change the registry before the
// panels are built.
class RightPanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        RegisterRightPanel();
        RegisterPropertiesPanel();
        // The default position and size panel is replaced by a fake that counts how often it is
        // made and stays reachable through fSections.
        fRegistry.registerFactory(QLResizePanelContainerViewController::kDefaultResizeSegue, [this] {
            ++fMade[QLResizePanelContainerViewController::kDefaultResizeSegue];
            auto* section = new FakeSection();
            fSections << section;
            return section;
        });
    }
    void TearDown() override
    {
        // The image test is static and would stay set for later tests, so it is cleared here even
        // if a check ended the test early.
        QLResizePanelContainerViewController::setImageResizeTest(nullptr);
        WindowFixture::TearDown();
    }
    QLPTabHolderViewController* RightPanel(QLPDocumentViewController* c)
    {
        // The cast gives null when the window has a different controller there, which the tests
        // check before going on.
        return dynamic_cast<QLPTabHolderViewController*>(c->rightPanelViewController());
    }
    QLPropertiesPanelViewController* Properties(QLPTabHolderViewController* holder)
    {
        return dynamic_cast<QLPropertiesPanelViewController*>(
            holder->tabController()->tabViewItemController(QLPTabHolderViewController::kPropertiesTab));
    }

    QHash<QString, int> fMade;
    // QPointer turns null when its section is deleted, so a test can see that a replaced section
    // is really gone.
    QList<QPointer<FakeSection>> fSections;
};

} // namespace

TEST_F(RightPanelTest, TabsHoldThePalettesAndSwatchesComeForwardForThisDocumentOnly)
{
    QLPDocumentViewController* c = OpenWindow();
    QLPTabHolderViewController* holder = RightPanel(c);
    ASSERT_TRUE(holder);
    // Holder and window must share one context, since the holder uses it to recognise its own
    // document's notifications.
    EXPECT_EQ(holder->globalContextDataSource(), c->globalContextDataSource());
    QLPTabViewController* tabs = holder->tabController();
    ASSERT_EQ(tabs->tabViewItemCount(), 3);
    EXPECT_TRUE(Properties(holder));
    // Neither layers nor swatches are registered here: empty pages.
    EXPECT_EQ(tabs->tabViewItemController(1), nullptr);
    EXPECT_EQ(tabs->tabViewItemController(2), nullptr);
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 0);
    EXPECT_EQ(holder->selectedTabIdentifier(), QStringLiteral("Properties"));

    // A click on the second segment shows the layers tab.
    holder->segmentedView()->buttons().at(1)->click();
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 1);
    EXPECT_EQ(holder->selectedTabIdentifier(), QStringLiteral("Layers"));

    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // Any address that is not this document will do as the sender. The tab must stay at 1, or a
    // colour edit in another window would switch this one.
    int other = 0;
    center.post(QStringLiteral("EditColorNotification"), &other);
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 1);
    center.post(QStringLiteral("EditColorNotification"), Document());
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 2);
    // The segments have to follow a switch made by a notification, not only one made by a click.
    EXPECT_EQ(holder->segmentedView()->selectedIndex(), 2);

    holder->selectFirstTab();
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 0);
    // Without a context the document's notification no longer switches.
    holder->setGlobalContextDataSource(nullptr);
    // The first tab is in front at this point, so an unwanted switch would show as index 2.
    center.post(QStringLiteral("EditColorNotification"), Document());
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), 0);
}

TEST_F(RightPanelTest, SectionsAreMadeOnlyWhenRegisteredAndNeverTheRemovedOnes)
{
    // Collects the identifiers in the order in which the factories run.
    QStringList made;
    for (const char* id : {"QLDimensionsPanelSegueIdentifier", "QLNamePanelSegueIdentifier",
             "QLObjectInfoPanelSegueIdentifier", "QLPenStylePanelSegueIdentifier",
             "QLTextPanelSegueIdentifier"}) {
        const QString identifier = QString::fromLatin1(id);
        // The identifier is captured by value because the factory runs later, after this pass of
        // the loop has ended.
        fRegistry.registerFactory(identifier, [&made, identifier] {
            made << identifier;
            auto* section = new FakeSection();
            return section;
        });
    }
    // Constructing the panel is enough to run the factories. All five identifiers are registered,
    // yet only the text section may be made.
    QLPropertiesPanelViewController panel;
    EXPECT_EQ(made, QStringList {"QLTextPanelSegueIdentifier"});
    // A registered factory does not bring back a section the panel leaves out, and a section it
    // accepts still needs a factory.
    EXPECT_FALSE(panel.shouldPerformSegueWithIdentifier(QStringLiteral("QLNamePanelSegueIdentifier")));
    EXPECT_FALSE(panel.shouldPerformSegueWithIdentifier(QStringLiteral("unregistered")));
    EXPECT_TRUE(panel.shouldPerformSegueWithIdentifier(QStringLiteral("QLTextPanelSegueIdentifier")));
    // The made section reports to the panel.
    auto* text = panel.findChild<FakeSection*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->propertiesDataSource(), &panel);
    // A section that is left out gets no container view either, so it takes no room in the stack.
    EXPECT_EQ(panel.view()->findChild<QWidget*>(QStringLiteral("namePanelContainerView")), nullptr);
}

TEST_F(RightPanelTest, PositionAndSizeSectionShowsWhenItsPanelHasOptions)
{
    QLPDocumentViewController* c = OpenWindow();
    QLPropertiesPanelViewController* panel = Properties(RightPanel(c));
    ASSERT_TRUE(panel);
    QLResizePanelContainerViewController* container = panel->resizePanelContainer();
    EXPECT_EQ(container->propertiesDataSource(), panel);
    // Opening the window made the section once, with no selection and no click needed.
    ASSERT_EQ(fMade.value("defaultResize"), 1);
    ASSERT_EQ(fSections.size(), 1);
    QPointer<FakeSection> section = fSections[0];
    EXPECT_EQ(container->presentedViewController(), section.data());
    EXPECT_EQ(section->globalContextDataSource(), c->globalContextDataSource());
    EXPECT_TRUE(section->isSubscribed());
    // The section reports to its container and the container to the panel, and the reports below
    // rely on both links.
    EXPECT_EQ(section->propertiesDataSource(), container);

    LayoutConstraint* height = panel->resizePanelHeightConstraint();
    LayoutConstraint* separator = panel->resizePanelSeparatorHeightConstraint();
    // An active height constraint keeps the section collapsed to 0. It is active from the start
    // because nothing has been reported yet.
    EXPECT_TRUE(height->isActive());
    EXPECT_EQ(container->view()->parentWidget()->height(), 0);

    // Having options releases the height constraint, so the section takes its natural height, and
    // the separator grows to one unit and becomes visible. Reporting false reverses all of this.
    section->Report(true);
    EXPECT_FALSE(height->isActive());
    EXPECT_EQ(separator->constant(), 1);
    EXPECT_TRUE(separator->firstItem()->isVisible());
    section->Report(false);
    EXPECT_TRUE(height->isActive());
    EXPECT_EQ(separator->constant(), 0);
    EXPECT_FALSE(separator->firstItem()->isVisible());

    // A controller of a class the panel does not stack changes nothing.
    section->Report(true);
    // A false report from the real section would collapse it. The same report from an unknown
    // controller must leave it open, and the sections that never reported stay collapsed.
    ViewController stranger;
    panel->controllerHasActiveOptionsWithController(&stranger, false);
    EXPECT_FALSE(height->isActive());
    EXPECT_TRUE(panel->alignmentHeightConstraint()->isActive());
    EXPECT_TRUE(panel->textOptionsHeightConstraint()->isActive());

    // Once the image panel can take the selection, the next selection change switches to it.
    fRegistry.registerFactory(QLResizePanelContainerViewController::kImageResizeSegue, [this] {
        ++fMade[QLResizePanelContainerViewController::kImageResizeSegue];
        return new FakeSection();
    });
    // Hands back the layer it was given, so a non-null layer counts as fit for the image panel.
    // The factory and this test are both set before the selection change that makes the container
    // choose again.
    QLResizePanelContainerViewController::setImageResizeTest([](Layer* layer) { return layer; });
    Layer* layer = Document()->cDocument()->document()->GetActiveLayer();
    // Posts the selection change directly through the engine's notification center, with the
    // active layer as its sender, so no shape has to be selected.
    CQLPNotificationCenter::GetInstance()->PostNotification(
        QLNotifications::layerSelectionDidChangeNotificationName().toLatin1().constData(), layer,
        nullptr);
    EXPECT_EQ(fMade.value("imageResize"), 1);
    EXPECT_EQ(container->lastPresentedSegueId(), QStringLiteral("imageResize"));
    // Objects released with deleteLater() go away only when deferred deletes are processed, which
    // the test has to ask for itself. After that the pointer to the old section must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(section);
}

TEST_F(RightPanelTest, ContainerWithoutAPositionPanelShowsNothing)
{
    // This has to happen before the window opens, because opening it is what asks for the default
    // panel.
    fRegistry.unregisterFactory(QLResizePanelContainerViewController::kDefaultResizeSegue);
    QLPDocumentViewController* c = OpenWindow();
    QLPropertiesPanelViewController* panel = Properties(RightPanel(c));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->resizePanelContainer()->presentedViewController(), nullptr);
    // The container remembers which panel it asked for even though none could be made. With
    // nothing presented, the section stays collapsed.
    EXPECT_EQ(panel->resizePanelContainer()->lastPresentedSegueId(), QStringLiteral("defaultResize"));
    EXPECT_TRUE(panel->resizePanelHeightConstraint()->isActive());
}

TEST_F(RightPanelTest, PrepareToCloseReachesEveryDescendantDepthFirst)
{
    // Declared before the panel, so the log is still there while the controllers below the panel
    // exist.
    QStringList log;
    QLPropertiesPanelViewController panel;
    auto* outer = new Closing(&log, QStringLiteral("outer"));
    auto* plain = new ViewController();
    auto* inner = new Closing(&log, QStringLiteral("inner"));
    auto* deeper = new Closing(&log, QStringLiteral("deeper"));
    // The tree has two branches: outer with inner below it, and plain with deeper below it.
    panel.addChildViewController(outer);
    outer->addChildViewController(inner);
    panel.addChildViewController(plain);
    plain->addChildViewController(deeper);
    panel.prepareToClose();
    // The plain controller has no prepareToClose() and logs nothing, but the walk must still go
    // through it to reach deeper. Parents come before their children.
    EXPECT_EQ(log, (QStringList {"outer", "inner", "deeper"}));
}

TEST(ToolOptionsBackgroundTest, AClickOnTheEmptyBackgroundGoesNowhere)
{
    // Counts the presses that arrive at the widget behind the background.
    class Parent : public QWidget {
    public:
        int fPresses = 0;

    protected:
        void mousePressEvent(QMouseEvent*) override { ++fPresses; }
    };
    Parent parent;
    // The background is a child of the parent widget, which deletes it, so there is no delete
    // here.
    auto* background = new QLToolOptionsPanelBackgroundView(&parent);
    background->resize(100, 30);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Qt passes a mouse press that a widget ignores on to its parent, and a plain QWidget ignores
    // presses. A count of 0 therefore shows that the background took the press itself.
    QCoreApplication::sendEvent(background, &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(parent.fPresses, 0);
}
