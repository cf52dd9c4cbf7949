/*
 * Exercises the panels beside a document: when they subscribe to model notifications, how a
 * container swaps them by segue identifier, and how section heights are set and animated. The
 * fixture opens a window and registers factories that build probe panels; containers ask for an
 * identifier, present the panel made for it and pass on the window's context. Notifications are
 * posted by hand with the active layer as sender, so each test controls exactly what is heard.
 * Dismissed panels are deleted later, not at once, so tests run the deferred deletions explicitly
 * before expecting a panel to be gone.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLPanelContainerViewController.h"
#include "app/view/QLTool.h"
#include "app/view/QLToolsPropertiesContainerViewController.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QCheckBox>
#include <QPropertyAnimation>

using namespace view_test;

namespace {

// The temporary Latin-1 bytes live until the end of the full expression, so the pointer is valid
// for the whole delivery. The sender matters as well: observers here subscribe for a particular
// layer.
void Post(const QString& name, void* sender)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(
        name.toLatin1().constData(), sender, nullptr);
}

// Delivers only the pending deleteLater requests, for all objects, so a test can check a panel
// both before and after its deletion without running other queued events.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts its subscriptions and hears the active layer's selection while subscribed.
class ProbePanel : public QLModelNotificationsObservingViewController {
public:
    ProbePanel() { setView(new QWidget()); }
    void subscribeToNotifications() override
    {
        QLModelNotificationsObservingViewController::subscribeToNotifications();
        ++fSubscribed;
        CDocument* doc = document();
        notificationsObserver().subscribeToNotification(
            QLNotifications::layerSelectionDidChangeNotificationName(),
            doc ? doc->GetActiveLayer() : nullptr);
    }
    void unsubscribeFromNotifications() override
    {
        QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
        ++fUnsubscribed;
        notificationsObserver().unsubscribe();
    }
    void processNotification(const QString& name, void*, const QVariantMap*) override
    {
        fHeard << name;
        if (fOnNotification)
            fOnNotification();
        // Added after the callback, so a test can tell that the handler ran to its end even when
        // the callback dismissed this very panel.
        fHeard << QStringLiteral("after");
    }
    int fSubscribed = 0;
    int fUnsubscribed = 0;
    QStringList fHeard;
    std::function<void()> fOnNotification;
};

class RecordingDelegate : public QLPanelContainerDelegate {
public:
    void setTopToolOptionsVisible(ViewController* presented) override { fTold << presented; }
    QList<ViewController*> fTold;
};

// Re-decides by asking for whatever identifier the test sets.
class ChoosingContainer : public QLPanelContainerViewController {
public:
    using QLPanelContainerViewController::QLPanelContainerViewController;
    void updateContainerIfNeeded() override
    {
        ++fUpdates;
        showPanelWithSegueIdentifier(fChoice);
    }
    // Empty by default, so an update asks for no panel, and tests that only count updates need no
    // factory.
    std::optional<QString> fChoice;
    int fUpdates = 0;
};

class PanelFrameworkTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fContext = fController->globalContextDataSource();
        fEngine = Document()->cDocument()->document();
    }
    // Counts the panels made for each identifier and keeps guarded pointers to them. A QPointer
    // turns null when its object is deleted, which lets tests see the moment a dismissed panel
    // really goes.
    void RegisterProbe(const QString& id)
    {
        fRegistry.registerFactory(id, [this, id] {
            ++fMade[id];
            auto* probe = new ProbePanel();
            fProbes << probe;
            return probe;
        });
    }
    // A container shown in the document window, so that presented panels are on screen.
    std::unique_ptr<ChoosingContainer> ShownContainer()
    {
        // The host is a child of the window's view and is shown explicitly, since a child added to
        // a window already on screen stays hidden until then. Panels inside it would not become
        // visible, and so would not subscribe.
        auto* host = new QWidget(fController->view());
        host->show();
        return std::make_unique<ChoosingContainer>(host);
    }

    QLPDocumentViewController* fController = nullptr;
    QLPDocumentGlobalContextDataSource* fContext = nullptr;
    CDocument* fEngine = nullptr;
    QHash<QString, int> fMade;
    QList<QPointer<ProbePanel>> fProbes;
};

} // namespace

TEST_F(PanelFrameworkTest, ObservingPanelSubscribesOnlyWithAContextWhileShown)
{
    ProbePanel panel;
    // A context before the view is shown: nothing until it appears, then once.
    panel.setGlobalContextDataSource(fContext);
    EXPECT_EQ(panel.fSubscribed, 0);
    EXPECT_EQ(panel.document(), fEngine);
    panel.view()->setParent(fController->view());
    // Showing the view is the trigger: with the context already set, this is the first moment when
    // both conditions for subscribing hold.
    panel.view()->show();
    EXPECT_EQ(panel.fSubscribed, 1);
    EXPECT_TRUE(panel.isSubscribed());
    Post(QLNotifications::layerSelectionDidChangeNotificationName(), fEngine->GetActiveLayer());
    // Exactly one delivery shows that setting the context and showing the view did not each add a
    // subscription.
    EXPECT_EQ(panel.fHeard.count(QLNotifications::layerSelectionDidChangeNotificationName()), 1);

    // The same context again neither unsubscribes nor subscribes.
    panel.setGlobalContextDataSource(fContext);
    EXPECT_EQ(panel.fSubscribed, 1);
    EXPECT_EQ(panel.fUnsubscribed, 0);

    // Hidden: no longer heard; shown again: heard again.
    panel.view()->hide();
    EXPECT_EQ(panel.fUnsubscribed, 1);
    panel.fHeard.clear();
    Post(QLNotifications::layerSelectionDidChangeNotificationName(), fEngine->GetActiveLayer());
    EXPECT_TRUE(panel.fHeard.isEmpty());
    panel.view()->show();
    EXPECT_EQ(panel.fSubscribed, 2);

    // Clearing the context while shown unsubscribes and does not subscribe again.
    panel.setGlobalContextDataSource(nullptr);
    EXPECT_EQ(panel.fUnsubscribed, 2);
    EXPECT_FALSE(panel.isSubscribed());
    EXPECT_EQ(panel.document(), nullptr);
    // Hiding and showing again without a context leaves the count at 2: being visible is not
    // enough by itself.
    panel.view()->hide();
    panel.view()->show();
    EXPECT_EQ(panel.fSubscribed, 2);
    // Takes the view back out of the window before the panel goes out of scope, so the window no
    // longer counts it among its children.
    panel.view()->setParent(nullptr);
}

TEST_F(PanelFrameworkTest, ContainerPerformsEachSegueOnceAndTellsItsDelegate)
{
    RegisterProbe(QStringLiteral("first"));
    RegisterProbe(QStringLiteral("second"));
    auto container = ShownContainer();
    RecordingDelegate delegate;
    container->setDelegate(&delegate);
    container->setGlobalContextDataSource(fContext);

    // None while nothing is shown: nothing happens.
    container->showPanelWithSegueIdentifier(std::nullopt);
    EXPECT_TRUE(delegate.fTold.isEmpty());

    container->showPanelWithSegueIdentifier(QStringLiteral("first"));
    container->showPanelWithSegueIdentifier(QStringLiteral("first"));
    // The second request for the identifier already presented is ignored: one panel is made and
    // the delegate is told once.
    EXPECT_EQ(fMade.value("first"), 1);
    ASSERT_EQ(fProbes.size(), 1);
    QPointer<ProbePanel> first = fProbes[0];
    EXPECT_EQ(container->presentedViewController(), first.data());
    EXPECT_EQ(first->globalContextDataSource(), fContext);
    EXPECT_EQ(first->view()->parentWidget(), container->view());
    EXPECT_EQ(first->fSubscribed, 1);
    ASSERT_EQ(delegate.fTold.size(), 1);
    EXPECT_EQ(delegate.fTold[0], first.data());

    // Another identifier dismisses the shown panel: it stops observing at once and goes later.
    container->showPanelWithSegueIdentifier(QStringLiteral("second"));
    // The dismissed panel still exists here, unsubscribed and no longer a child of the container.
    // Only the deferred deletion below makes the pointer null.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isSubscribed());
    EXPECT_FALSE(container->childViewControllers().contains(first.data()));
    RunDeferredDeletes();
    EXPECT_FALSE(first);

    // None after an identifier: emptied, delegate told.
    container->showPanelWithSegueIdentifier(std::nullopt);
    EXPECT_EQ(container->presentedViewController(), nullptr);
    EXPECT_EQ(delegate.fTold.last(), nullptr);
    EXPECT_EQ(container->lastPresentedSegueId(), std::nullopt);

    // An identifier nothing is registered under shows nothing, and is not tried twice.
    const int told = delegate.fTold.size();
    container->showPanelWithSegueIdentifier(QStringLiteral("missing"));
    container->showPanelWithSegueIdentifier(QStringLiteral("missing"));
    EXPECT_EQ(container->presentedViewController(), nullptr);
    EXPECT_EQ(delegate.fTold.size(), told + 1);
    EXPECT_EQ(delegate.fTold.last(), nullptr);
}

TEST_F(PanelFrameworkTest, PanelDismissedWhileHearingANotificationOutlivesTheCall)
{
    RegisterProbe(QStringLiteral("first"));
    RegisterProbe(QStringLiteral("second"));
    auto container = ShownContainer();
    container->setGlobalContextDataSource(fContext);
    container->showPanelWithSegueIdentifier(QStringLiteral("first"));
    QPointer<ProbePanel> first = fProbes[0];
    ChoosingContainer* c = container.get();
    // The container and the panel both hear the selection; whichever hears it first, the
    // panel is dismissed in the middle of the delivery.
    c->fChoice = QStringLiteral("second");
    // The panel asks for its own replacement from inside its notification handler. Were it deleted
    // at once, the handler would return into a destroyed object.
    first->fOnNotification = [c] { c->showPanelWithSegueIdentifier(QStringLiteral("second")); };

    Post(QLNotifications::layerSelectionDidChangeNotificationName(), fEngine->GetActiveLayer());
    ASSERT_TRUE(first);
    // If the container hears the selection first, it dismisses the panel before the panel's turn
    // and nothing may be recorded. If the panel did hear it, its last entry has to be the one
    // added after the callback.
    if (!first->fHeard.isEmpty()) {
        EXPECT_EQ(first->fHeard.last(), QStringLiteral("after"));
    }
    EXPECT_EQ(c->lastPresentedSegueId(), QStringLiteral("second"));
    RunDeferredDeletes();
    EXPECT_FALSE(first);
}

TEST_F(PanelFrameworkTest, ContainerFollowsOnlyTheCurrentActiveLayer)
{
    auto container = ShownContainer();
    container->setGlobalContextDataSource(fContext);
    Layer* old = fEngine->GetActiveLayer();
    ASSERT_TRUE(old);
    const QString count = QLNotifications::shapesCountDidChangeNotificationName();
    const QString selection = QLNotifications::layerSelectionDidChangeNotificationName();

    Post(count, old);
    Post(selection, old);
    // One update for each of the two notifications, the shape count and the selection.
    EXPECT_EQ(container->fUpdates, 2);

    Layer* added = fEngine->AddNewLayer("Second", false);
    container->fUpdates = 0;
    fEngine->SetActiveLayer(added);
    ASSERT_EQ(fEngine->GetActiveLayer(), added);
    // Only a lower bound is checked, since changing the active layer may lead to more than one
    // update. The counter is reset afterwards so the exact checks below are not affected.
    EXPECT_GE(container->fUpdates, 1);

    container->fUpdates = 0;
    Post(count, old);
    Post(selection, old);
    // The container has to drop its subscription to the old layer when the active one changes;
    // keeping it would show up here as 2 instead of 0.
    EXPECT_EQ(container->fUpdates, 0);
    Post(count, added);
    Post(selection, added);
    EXPECT_EQ(container->fUpdates, 2);

    // Without a context nothing is heard.
    container->setGlobalContextDataSource(nullptr);
    container->fUpdates = 0;
    Post(count, added);
    EXPECT_EQ(container->fUpdates, 0);
}

TEST_F(PanelFrameworkTest, ToolOptionsFollowTheTool)
{
    int made = 0;
    fRegistry.registerFactory(QStringLiteral("starTool"), [&made] {
        ++made;
        auto* panel = new ViewController();
        panel->setView(new QWidget());
        return panel;
    });
    QLToolsPropertiesContainerViewController* bar = fController->toolOptionsContainer();
    ASSERT_TRUE(bar);
    // Makes a tool with the given id current and then posts the tool change itself, with the tool
    // as sender. Here id 46 leads to the "starTool" panel, while 34 has no options panel.
    const auto changeTool = [this](int64_t id) {
        auto tool = std::make_shared<QLTool>(fController->documentView(), fController->frame());
        tool->setToolId(id);
        fController->documentView()->setCurrentTool(tool);
        AppKitServices::notificationCenter().post(
            QStringLiteral("DocumentToolDidChange"), tool.get());
    };
    changeTool(46);
    changeTool(46);
    // Each call creates a new tool object, but the identifier is the same, so the panel is kept
    // and not rebuilt.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bar->lastPresentedSegueId(), QStringLiteral("starTool"));
    ASSERT_TRUE(bar->presentedViewController());
    EXPECT_TRUE(fController->topToolOptionsView()->isVisible());

    changeTool(34);
    EXPECT_EQ(bar->presentedViewController(), nullptr);
    EXPECT_EQ(bar->lastPresentedSegueId(), std::nullopt);
    // The options bar is hidden only once pending events have run, unlike the panel, which is gone
    // straight after the tool change.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fController->topToolOptionsView()->isVisible());
}

namespace {

// Gives each case its own expanded height, so a section can report a usable value or the negative
// one that means there is no height to set.
class Section : public QLExpandableViewController {
public:
    explicit Section(double expanded)
        : fExpanded(expanded)
    {
    }
    double expandedValue() const override { return fExpanded; }
    double fExpanded;
};

} // namespace

TEST(ExpandableSectionTest, ToggleSetsTheHeightByTheSendersState)
{
    struct Case {
        double expanded;
        bool on;
        double expected;
    };
    // The constraint starts at 40. A section of 120 goes to 120 when the sender is checked and to
    // the collapsed height when it is not. An expanded value of -1 leaves the 40 alone in both
    // states, so such a section does not collapse either.
    const Case cases[] = {
        {120, true, 120},
        {120, false, QLExpandableViewController::kCollapsedHeight},
        {-1, true, 40},
        {-1, false, 40},
    };
    // The animation scale is global, so the guard reads it when constructed and puts it back on
    // every way out, including the early return of a failed assertion. It has to exist before the
    // first setScale call.
    struct ScaleGuard {
        double scale = AnimationTiming::scale();
        ~ScaleGuard() { AnimationTiming::setScale(scale); }
    } guard;
    // At scale 0 the new height applies immediately, so the constant and the widget's height can
    // be checked right after the toggle.
    AnimationTiming::setScale(0);
    for (const Case& c : cases) {
        QWidget content;
        LayoutConstraint constraint(&content, 40);
        Section section(c.expanded);
        section.setExpandContentConstraint(&constraint);
        QCheckBox sender;
        sender.setChecked(c.on);
        section.toggleContentHeight(&sender);
        EXPECT_EQ(constraint.constant(), c.expected) << c.expanded << " " << c.on;
        EXPECT_EQ(content.height(), qRound(c.expected));
    }
    // No constraint: nothing to change.
    Section section(120);
    QCheckBox sender;
    // There is no expectation here: the call returning normally without a constraint is the whole
    // check.
    section.toggleContentHeight(&sender);

    // On screen the height eases over a quarter of a second.
    AnimationTiming::setScale(1);
    QWidget content;
    LayoutConstraint constraint(&content, 40);
    QLExpandableViewController::animateHeightConstraint(&constraint, 120);
    // The running animation is a child of the constraint, which is how the test reaches it. Only
    // its settings are checked, as no event loop runs to advance it.
    auto* animation = constraint.findChild<QPropertyAnimation*>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->duration(), 250);
    EXPECT_EQ(animation->propertyName(), QByteArray("constant"));
    EXPECT_EQ(animation->endValue().toDouble(), 120);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::InOutQuad);
    // Stopped before the constraint and its widget, both local, go out of scope.
    animation->stop();
}

// An active constraint of 0 caps the item's height at 0 in spite of its own minimum of 3.
// Deactivating it brings that minimum back and lifts the cap to QWIDGETSIZE_MAX, Qt's value for no
// limit. A constant changed while inactive takes hold on the next activation, giving a maximum of
// 1.
TEST(LayoutConstraintTest, InactiveReleasesTheHeight)
{
    QWidget item;
    item.setMinimumHeight(3);
    LayoutConstraint constraint(&item, 0);
    EXPECT_EQ(item.maximumHeight(), 0);
    constraint.setActive(false);
    EXPECT_EQ(item.minimumHeight(), 3);
    EXPECT_EQ(item.maximumHeight(), QWIDGETSIZE_MAX);
    constraint.setConstant(1);
    constraint.setActive(true);
    EXPECT_EQ(item.maximumHeight(), 1);
}
