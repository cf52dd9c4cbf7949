/*
 * Finds the responder for an action, sends the action there and keeps the enabled state of menu
 * and toolbar items in step with what that responder answers. Sending and validating both go
 * through targetForAction(), so an item is judged by the same responder that would receive its
 * action. Menus are validated by their show signal, toolbars by one shared timer that runs only
 * while toolbars are attached. Key events take their own path in interpretKeyEvent(), which starts
 * from a given responder instead of the key window.
 */
#include "platform/appkit/ActionDispatcher.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/appkit/WindowTracker.h"

#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

// Bounds the walk, so a chain whose next responders form a loop ends after 256 visits instead of
// hanging.
constexpr int kMaxChainLength = 256;

bool walkChain(Responder* start, const std::function<bool(Responder*)>& visitor)
{
    int steps = 0;
    for (Responder* responder = start; responder && steps < kMaxChainLength;
         responder = responder->nextResponder(), ++steps) {
        if (visitor(responder))
            return true;
    }
    return false;
}

} // namespace

ActionDispatcher::ActionDispatcher(WindowTracker* tracker, QObject* parent)
    : QObject(parent)
    , m_tracker(tracker)
{
    m_toolbarTimer.setInterval(250);
    connect(&m_toolbarTimer, &QTimer::timeout, this, &ActionDispatcher::updateToolbars);
}

ActionDispatcher::~ActionDispatcher() = default;

WindowTracker* ActionDispatcher::tracker() const
{
    // The shared tracker is looked up on each call and not stored, so a later setWindowTracker()
    // takes effect at once.
    return m_tracker ? m_tracker : &AppKitServices::windowTracker();
}

void ActionDispatcher::addApplicationResponder(Responder* responder)
{
    if (responder)
        m_applicationResponders.push_back(responder->ref());
}

void ActionDispatcher::removeApplicationResponder(Responder* responder)
{
    // References whose responder no longer exists are dropped in the same pass.
    m_applicationResponders.erase(
        std::remove_if(m_applicationResponders.begin(), m_applicationResponders.end(),
            [responder](
                const Responder::Ref& ref) { return !ref.get() || ref.get() == responder; }),
        m_applicationResponders.end());
}

Responder* ActionDispatcher::firstResponder(const QWidget* window)
{
    if (!window)
        return nullptr;
    const QWidget* focus = window->focusWidget();
    // A focus widget without a responder of its own falls through to the window's responder.
    if (focus && focus->window() == window)
        if (Responder* responder = Responder::responderForWidget(focus))
            return responder;
    return Responder::responderForWidget(window);
}

// The visitor must not add or remove application responders, because the last loop iterates over
// that list directly.
bool ActionDispatcher::visitChain(const std::function<bool(Responder*)>& visitor) const
{
    const WindowTracker* windows = tracker();
    QWidget* key = windows->keyWindow();
    QWidget* main = windows->mainWindow();
    if (key && walkChain(firstResponder(key), visitor))
        return true;
    // When one window is both key and main, its chain is walked once only.
    if (main && main != key && walkChain(firstResponder(main), visitor))
        return true;
    // Application responders are asked one by one in the order they were added; their next
    // responders are not followed.
    for (const Responder::Ref& ref : m_applicationResponders) {
        if (Responder* responder = ref.get(); responder && visitor(responder))
            return true;
    }
    return false;
}

Responder* ActionDispatcher::targetForAction(const QString& action, Responder* target) const
{
    if (action.isEmpty())
        return nullptr;
    // An explicit target is final: if it does not answer the action, the chain is not searched in
    // its place.
    if (target)
        return target->respondsToAction(action) ? target : nullptr;
    Responder* found = nullptr;
    visitChain([&](Responder* responder) {
        if (!responder->respondsToAction(action))
            return false;
        found = responder;
        return true;
    });
    return found;
}

bool ActionDispatcher::sendAction(
    const QString& action, Responder* target, const ActionSender& sender)
{
    Responder* receiver = targetForAction(action, target);
    // The result is also false when a receiver was found but its performAction() answered false.
    return receiver && receiver->performAction(action, sender);
}

bool ActionDispatcher::sendItemAction(UserInterfaceItem& item)
{
    // Items of a closed menu are all left enabled, so a shortcut can trigger one that should not
    // act now; this check catches it.
    if (!isItemValid(item)) {
        AppKitServices::beeper().beep();
        return false;
    }
    return sendAction(item.action(), item.target(), ActionSender::fromItem(&item));
}

// An empty optional from a validator means it has no opinion, and the next one is asked; if none
// has one, having a receiver is enough. The order depends on the kind: a menu item asks
// validateMenuItem() before the general validator, a toolbar item asks the general one before
// validateToolbarItem().
bool ActionDispatcher::isItemValid(UserInterfaceItem& item)
{
    const QString action = item.action();
    Responder* target = targetForAction(action, item.target());
    switch (item.itemKind()) {
    case UserInterfaceItem::Kind::MenuItem:
        // Unlike the other kinds, a menu item without an action counts as valid whatever its
        // present state, so validate() enables it.
        if (action.isEmpty())
            return true;
        if (!target)
            return false;
        if (std::optional<bool> answer = target->validateMenuItem(item))
            return *answer;
        if (std::optional<bool> answer = target->validateUserInterfaceItem(item))
            return *answer;
        return true;
    case UserInterfaceItem::Kind::ToolbarItem:
        // Without an action or a receiver: an item without action stays as it is, one whose
        // action nobody answers is disabled.
        if (action.isEmpty())
            return item.isEnabled();
        if (!target)
            return false;
        if (std::optional<bool> answer = target->validateUserInterfaceItem(item))
            return *answer;
        if (std::optional<bool> answer = target->validateToolbarItem(item))
            return *answer;
        return true;
    case UserInterfaceItem::Kind::Control:
        if (action.isEmpty())
            return item.isEnabled();
        if (!target)
            return false;
        if (std::optional<bool> answer = target->validateUserInterfaceItem(item))
            return *answer;
        return true;
    }
    return true;
}

bool ActionDispatcher::validate(UserInterfaceItem& item)
{
    const bool valid = isItemValid(item);
    item.setEnabled(valid);
    return valid;
}

void ActionDispatcher::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        // Plain QActions, which are not UserInterfaceItems, are left as they are.
        if (auto* item = dynamic_cast<UserInterfaceItem*>(action))
            validate(*item);
    }
}

void ActionDispatcher::validateToolbar(QToolBar* toolbar)
{
    if (!toolbar)
        return;
    for (QAction* action : toolbar->actions()) {
        if (auto* item = dynamic_cast<UserInterfaceItem*>(action))
            validate(*item);
    }
}

void ActionDispatcher::attachMenu(QMenu* menu)
{
    // The property marks a menu as connected. Submenus are attached again each time their parent
    // shows, and without the mark every showing would add another pair of connections.
    if (!menu || menu->property("quillonValidated").toBool())
        return;
    menu->setProperty("quillonValidated", true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        validateMenu(menu);
        // Submenus are attached as their parent opens, one level at a time, so one added after the
        // first attachMenu() is still picked up.
        for (QAction* action : menu->actions())
            if (QMenu* submenu = action->menu())
                attachMenu(submenu);
    });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        // Closed menus keep their items enabled so that shortcuts reach them; a triggered
        // item is validated before it sends.
        for (QAction* action : menu->actions()) {
            // Items without an action keep their state, since nothing would validate them before
            // use.
            if (auto* item = dynamic_cast<UserInterfaceItem*>(action);
                item && !item->action().isEmpty())
                item->setEnabled(true);
        }
    });
}

void ActionDispatcher::attachToolbar(QToolBar* toolbar)
{
    if (!toolbar || m_toolbars.contains(toolbar))
        return;
    m_toolbars.append(toolbar);
    // Validated at once, so the items are right before the first timer tick.
    validateToolbar(toolbar);
    if (!m_toolbarTimer.isActive())
        m_toolbarTimer.start();
}

void ActionDispatcher::setToolbarUpdateInterval(int milliseconds)
{
    // At least 1 ms: a zero interval would make the timer fire on every pass of the event loop.
    m_toolbarTimer.setInterval(std::max(milliseconds, 1));
}

void ActionDispatcher::updateToolbars()
{
    // Toolbars are held by QPointer, so deleted ones turn null and are removed here. When the last
    // is gone the timer stops, and attachToolbar() starts it again.
    m_toolbars.removeIf([](const QPointer<QToolBar>& toolbar) { return toolbar.isNull(); });
    if (m_toolbars.isEmpty()) {
        m_toolbarTimer.stop();
        return;
    }
    // Not in the middle of a tool's drag: the next update comes after it.
    if (EventTracking::isActive())
        return;
    // Hidden toolbars are skipped but stay in the list, so they are updated again once shown.
    for (const QPointer<QToolBar>& toolbar : std::as_const(m_toolbars))
        if (toolbar->isVisible())
            validateToolbar(toolbar.data());
}

bool ActionDispatcher::interpretKeyEvent(const ToolEvent& keyDown, Responder* from)
{
    // A key binding wins over text: only a key without a selector is sent as "insertText:", and
    // one that yields no text either is left unhandled.
    QString selector = keyBindingSelector(keyDown);
    ActionSender sender;
    if (selector.isEmpty()) {
        const QString text = insertedText(keyDown);
        if (text.isEmpty())
            return false;
        selector = QStringLiteral("insertText:");
        sender = ActionSender::fromValue(text);
    }
    if (from && from->tryToPerform(selector, sender))
        return true;
    for (const Responder::Ref& ref : m_applicationResponders) {
        Responder* responder = ref.get();
        // The first application responder that answers the selector settles the result; if its
        // performAction() fails, the later ones are not tried.
        if (responder && responder->respondsToAction(selector))
            return responder->performAction(selector, sender);
    }
    return false;
}
