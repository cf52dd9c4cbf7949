/*
 * Tests how ActionDispatcher finds the responder for an action, validates menu and toolbar items,
 * and turns key events into actions. The fixture builds a small responder chain, from a view
 * through its container to the window, with an application responder behind it. Each TestResponder
 * writes the actions it answers to one shared log, so a test sees who acted and in what order.
 * Validation answers are set per responder, and a recording beeper stands in for the real one.
 */
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolbarItem.h"
#include "platform/appkit/WindowTracker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A responder that logs the actions it answers, with configurable validation.
class TestResponder : public Responder {
public:
    // The log is borrowed, not owned, and has to outlive the responder.
    TestResponder(QString name, QStringList actions, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
        for (const QString& action : actions)
            addActionForTest(action);
    }

    void addActionForTest(const QString& action)
    {
        // Writes "name action", and the sender's value after it when there is one, as in
        // "controller insertText: a". The handler captures this, so it must not run after the
        // responder is gone.
        addAction(action, [this, action](const ActionSender& sender) {
            QString entry = m_name + QLatin1Char(' ') + action;
            if (sender.value().isValid())
                entry += QLatin1Char(' ') + sender.value().toString();
            m_log->append(entry);
        });
    }
    void addActionForTest(const QString& action, ActionHandler handler)
    {
        addAction(action, std::move(handler));
    }

    // An empty optional means "no answer" and lets the dispatcher go on to its next rule; false is
    // an answer and disables the item.
    std::optional<bool> menuAnswer;
    std::optional<bool> toolbarAnswer;
    std::optional<bool> interfaceAnswer;

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override
    {
        // Changes the item only when a menu answer is set and the action is the grid's. The menu
        // test uses this to see that validation hands over the real item, whose state the
        // responder may change.
        if (menuAnswer && item.action() == QLatin1String("showHideGridLines:"))
            item.setState(ControlState::On);
        return menuAnswer;
    }
    std::optional<bool> validateToolbarItem(UserInterfaceItem&) override { return toolbarAnswer; }
    std::optional<bool> validateUserInterfaceItem(UserInterfaceItem&) override
    {
        return interfaceAnswer;
    }

private:
    QString m_name;
    QStringList* m_log;
};

class ActionDispatcherTest : public ::testing::Test {
protected:
    // The widgets' nesting gives the chain its order: view, container, window. The window is never
    // shown, so the view gets no real keyboard focus, but setFocus() still records it as the
    // window's focus widget.
    ActionDispatcherTest()
    {
        window.setGeometry(0, 0, 300, 200);
        container = new QWidget(&window);
        view = new QWidget(container);
        view->setFocusPolicy(Qt::StrongFocus);
        viewResponder.setResponderWidget(view);
        controllerResponder.setResponderWidget(container);
        windowResponder.setResponderWidget(&window);
        tracker.addWindow(&window, WindowTracker::documentWindow());
        tracker.makeKeyWindow(&window);
        view->setFocus();
        dispatcher.addApplicationResponder(&application);
    }

    // The order of these members matters, since they are destroyed in reverse. The responders go
    // before the log and the window, the dispatcher before the tracker it points to, and the
    // tracker before the center.
    QStringList log;
    PlatformNotificationCenter center;
    WindowTracker tracker {&center};
    ActionDispatcher dispatcher {&tracker};
    RecordingBeeper beeper;
    // Declared after the beeper so that it ends first, while the beeper it was given still exists.
    ScopedService<Beeper> beeperGuard {&AppKitServices::setBeeper, &beeper};
    QWidget window;
    // Container and view are children of the window, which deletes them.
    QWidget* container = nullptr;
    QWidget* view = nullptr;
    TestResponder viewResponder {"view", {"copy:", "moveUp:"}, &log};
    TestResponder controllerResponder {
        "controller", {"zoomIn:", "copy:", "cancelOperation:", "insertText:"}, &log};
    TestResponder windowResponder {"window", {"performClose:"}, &log};
    TestResponder application {"application", {"newDocument:", "zoomIn:"}, &log};
};

TEST_F(ActionDispatcherTest, TheFirstResponderOfTheChainThatAnswersTakesTheAction)
{
    EXPECT_EQ(ActionDispatcher::firstResponder(&window), &viewResponder);
    EXPECT_EQ(viewResponder.nextResponder(), &controllerResponder);
    // The controller answers "copy:" as well, but the view comes earlier in the chain. In the same
    // way the controller takes "zoomIn:" before the application.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("copy:")), &viewResponder);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("zoomIn:")), &controllerResponder);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("performClose:")), &windowResponder);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("newDocument:")), &application);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("nothing:")), nullptr);
    // An explicit target takes the action only when it answers it.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("zoomIn:"), &application), &application);
    // The view would answer "copy:", but an explicit target is not replaced by a search of the
    // chain.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("copy:"), &application), nullptr);

    EXPECT_TRUE(dispatcher.sendAction(QStringLiteral("zoomIn:"), nullptr, ActionSender()));
    EXPECT_FALSE(dispatcher.sendAction(QStringLiteral("nothing:"), nullptr, ActionSender()));
    // One entry for two sends: the action nobody answers returned false and called no handler.
    EXPECT_EQ(log, (QStringList {"controller zoomIn:"}));
}

TEST_F(ActionDispatcherTest, APaletteKeyWindowStillReachesTheMainWindowsChain)
{
    QWidget palette;
    TestResponder paletteResponder {"palette", {"changeColor:"}, &log};
    paletteResponder.setResponderWidget(&palette);
    tracker.addWindow(&palette, WindowTracker::palette());
    tracker.makeKeyWindow(&palette);
    // The palette became the key window without becoming the main one, so there are now two chains
    // to search.
    ASSERT_EQ(tracker.mainWindow(), &window);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("changeColor:")), &paletteResponder);
    // The palette does not answer "copy:", so the search goes on to the main window's chain and
    // starts at its view.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("copy:")), &viewResponder);
}

TEST_F(ActionDispatcherTest, ASplicedToolFollowsTheViewAndLeavesTheChainAsItWas)
{
    TestResponder toolA {"toolA", {"cancelOperation:", "keyDown:"}, &log};
    TestResponder toolB {"toolB", {"cancelOperation:"}, &log};
    // Setting a tool: it becomes the view's next responder, and what followed the view follows it.
    const auto setTool = [&](Responder* oldTool, Responder* newTool) {
        if (newTool) {
            // Has to be read before the view's link changes. Read afterwards, with no old tool, it
            // would be the new tool itself, and the chain would turn into a loop.
            Responder* next = oldTool ? oldTool->nextResponder() : viewResponder.nextResponder();
            viewResponder.setNextResponder(newTool);
            newTool->setNextResponder(next);
        } else if (oldTool) {
            viewResponder.setNextResponder(oldTool->nextResponder());
        }
    };
    setTool(nullptr, &toolA);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("cancelOperation:")), &toolA);
    // The tool does not answer "zoomIn:", so the search passes through it to the controller
    // behind.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("zoomIn:")), &controllerResponder);
    setTool(&toolA, &toolB);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("cancelOperation:")), &toolB);
    // Only toolA answers "keyDown:", so finding nobody proves that it has left the chain and toolB
    // has taken its place.
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("keyDown:")), nullptr);
    setTool(&toolB, nullptr);
    EXPECT_EQ(viewResponder.nextResponder(), &controllerResponder);
    EXPECT_EQ(dispatcher.targetForAction(QStringLiteral("cancelOperation:")), &controllerResponder);

    // A destroyed responder drops out of the chain.
    {
        TestResponder shortLived {"shortLived", {}, &log};
        viewResponder.setNextResponder(&shortLived);
        shortLived.setNextResponder(&controllerResponder);
    }
    // The link becomes null and is not joined to the controller, although the destroyed responder
    // pointed there. Whoever removes a responder from the middle has to reconnect the chain first,
    // as setTool does.
    EXPECT_EQ(viewResponder.nextResponder(), nullptr);
}

TEST_F(ActionDispatcherTest, MenuValidationAsksTheTargetAndDisablesAnUnansweredItem)
{
    QMenu menu;
    auto* copy = new MenuItem(QStringLiteral("Copy"), QStringLiteral("copy:"), &menu);
    auto* grid
        = new MenuItem(QStringLiteral("Show Grid"), QStringLiteral("showHideGridLines:"), &menu);
    auto* orphan = new MenuItem(QStringLiteral("Orphan"), QStringLiteral("nothing:"), &menu);
    menu.addAction(copy);
    menu.addAction(grid);
    menu.addAction(orphan);
    // Now "copy:" belongs to the view and "showHideGridLines:" to the controller, while "nothing:"
    // still has no target.
    controllerResponder.addActionForTest(QStringLiteral("showHideGridLines:"));

    // The two targets answer differently, so a dispatcher that asked one responder for the whole
    // menu would fail below.
    viewResponder.menuAnswer = false;
    controllerResponder.menuAnswer = true;
    dispatcher.validateMenu(&menu);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(grid->state(), ControlState::On);
    // The On state set during validation also reaches the check mark of the underlying QAction.
    EXPECT_TRUE(grid->isChecked());
    EXPECT_FALSE(orphan->isEnabled());

    // Without a menu answer the user-interface validation decides, and without either the item is
    // enabled.
    viewResponder.menuAnswer.reset();
    // The order for menu items is menu answer, then interface answer, then enabled by default.
    viewResponder.interfaceAnswer = false;
    EXPECT_FALSE(dispatcher.validate(*copy));
    viewResponder.interfaceAnswer.reset();
    EXPECT_TRUE(dispatcher.validate(*copy));
}

TEST_F(ActionDispatcherTest, ToolbarValidationPrefersTheUserInterfaceAnswer)
{
    ToolbarItem lock(QStringLiteral("lock"), QStringLiteral("Lock"), QStringLiteral("copy:"));
    // The two answers disagree on purpose. For toolbar items the interface answer comes first and
    // the toolbar's own is used only without it.
    viewResponder.interfaceAnswer = false;
    viewResponder.toolbarAnswer = true;
    EXPECT_FALSE(dispatcher.validate(lock));
    viewResponder.interfaceAnswer.reset();
    EXPECT_TRUE(dispatcher.validate(lock));
    viewResponder.toolbarAnswer = false;
    EXPECT_FALSE(dispatcher.validate(lock));

    // An action that nobody answers disables the item, but an item with no action at all, like the
    // next one, stays enabled.
    ToolbarItem nobody(QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("nothing:"));
    EXPECT_FALSE(dispatcher.validate(nobody));
    ToolbarItem plain(QStringLiteral("y"), QStringLiteral("Y"), QString());
    EXPECT_TRUE(dispatcher.validate(plain));

    QToolBar toolbar;
    toolbar.addAction(&lock);
    viewResponder.toolbarAnswer = true;
    dispatcher.validateToolbar(&toolbar);
    EXPECT_TRUE(lock.isEnabled());
}

TEST_F(ActionDispatcherTest, AttachedToolbarsFollowThePeriodicUpdateButNotDuringADrag)
{
    QToolBar toolbar;
    ToolbarItem lock(QStringLiteral("lock"), QStringLiteral("Lock"), QStringLiteral("copy:"));
    toolbar.addAction(&lock);
    toolbar.show();
    // Set well below the 40 ms waits further down, so that each of them spans several updates.
    dispatcher.setToolbarUpdateInterval(5);
    dispatcher.attachToolbar(&toolbar);
    EXPECT_TRUE(lock.isEnabled());
    // Timers fire only while events are processed, so the wait has to run the event loop; a plain
    // sleep would let no update happen.
    const auto spin = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    viewResponder.toolbarAnswer = false;
    {
        // While this scope lives the updates are held back, and the item stays enabled although
        // its target now answers false. The scope ends with the block, and the next wait applies
        // the answer.
        EventTracking::Scope tracking;
        spin(40);
        EXPECT_TRUE(lock.isEnabled());
    }
    spin(40);
    EXPECT_FALSE(lock.isEnabled());
}

TEST_F(ActionDispatcherTest, ATriggeredItemSendsWithItselfAsSenderUnlessItIsDisabled)
{
    MenuItem zoom(QStringLiteral("Zoom In"), QStringLiteral("zoomIn:"));
    zoom.setDispatcher(&dispatcher);
    zoom.setTag(7);
    const UserInterfaceItem* seen = nullptr;
    TestResponder taker {"taker", {}, &log};
    taker.addActionForTest(
        QStringLiteral("zoomIn:"), [&](const ActionSender& sender) { seen = sender.item(); });
    // The taker is not part of the chain. It gets the action only as the item's explicit target,
    // ahead of the controller, which answers "zoomIn:" too.
    zoom.setTarget(&taker);
    zoom.trigger();
    // The sender carries the address of the very item that was triggered, not of a copy.
    EXPECT_EQ(seen, &zoom);
    EXPECT_EQ(beeper.count(), 0);

    // Triggering validates again: the item was enabled a moment ago, but the target's new answer
    // stops the action and gives one beep instead.
    taker.menuAnswer = false;
    // Cleared so that the pointer left by the first trigger cannot be mistaken for a second call.
    seen = nullptr;
    zoom.trigger();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(beeper.count(), 1);
}

TEST_F(ActionDispatcherTest, AttachedMenusValidateWhenTheyShowAndStayEnabledWhileClosed)
{
    QMenu menu;
    auto* copy = new MenuItem(QStringLiteral("Copy"), QStringLiteral("copy:"), &menu);
    menu.addAction(copy);
    dispatcher.attachMenu(&menu);
    viewResponder.menuAnswer = false;
    // The signals are emitted by hand, so the test needs no open menu on the screen.
    emit menu.aboutToShow();
    EXPECT_FALSE(copy->isEnabled());
    emit menu.aboutToHide();
    // Enabled again although the target still answers false. A disabled QAction does not react to
    // its shortcut, so an item left disabled would stay deaf to it until the menu was next opened.
    EXPECT_TRUE(copy->isEnabled());
}

TEST_F(ActionDispatcherTest, KeyBindingsTravelTheChainFromTheView)
{
    const ToolEvent escape = ToolEvent::key(
        EventType::KeyDown, KeyCode::Escape, QStringLiteral("\x1b"), QStringLiteral("\x1b"));
    const ToolEvent letter
        = ToolEvent::key(EventType::KeyDown, KeyCode::A, QStringLiteral("a"), QStringLiteral("a"));
    // The arrow key carries a private-use character as its text. It has to become "moveUp:" and
    // not be inserted like the letter above.
    const ToolEvent up = ToolEvent::key(
        EventType::KeyDown, KeyCode::UpArrow, QString(QChar(0xF700)), QString(QChar(0xF700)));
    const ToolEvent commandA = ToolEvent::key(EventType::KeyDown, KeyCode::A, QStringLiteral("a"),
        QStringLiteral("a"), ModifierFlag::Command);
    EXPECT_TRUE(dispatcher.interpretKeyEvent(escape, &viewResponder));
    EXPECT_TRUE(dispatcher.interpretKeyEvent(letter, &viewResponder));
    EXPECT_TRUE(dispatcher.interpretKeyEvent(up, &viewResponder));
    // With Command held the same letter is no text to insert. The call returns false and adds
    // nothing to the log.
    EXPECT_FALSE(dispatcher.interpretKeyEvent(commandA, &viewResponder));
    // The view answers only "moveUp:" of these three, so the other two travel on to the
    // controller. The letter itself arrives as the sender's value.
    EXPECT_EQ(log,
        (QStringList {"controller cancelOperation:", "controller insertText: a", "view moveUp:"}));
}

} // namespace
