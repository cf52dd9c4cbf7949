#pragma once

#include "platform/appkit/ActionSender.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolEvent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QMenu;
class QToolBar;
class UserInterfaceItem;
class WindowTracker;

// Sends action messages along the responder chain and validates the items that send them.
// The chain starts at the key window's first responder (the responder of its focus widget,
// else of the window), follows the next responders, then does the same from the main window
// when that is another window, and ends with the application responders (the application,
// its delegate, the document controller). A tool spliced in after the drawing view is simply
// the view's next responder.
//
// Menus are validated when they are about to show; while closed their items stay enabled so
// that shortcuts reach them, and a triggered item is validated again before it sends (a
// disabled one beeps instead). Toolbars are validated on a periodic update.
class ActionDispatcher : public QObject {
    Q_OBJECT

public:
    // Without a tracker the dispatcher asks the shared one each time.
    explicit ActionDispatcher(WindowTracker* tracker = nullptr, QObject* parent = nullptr);
    ~ActionDispatcher() override;

    void setWindowTracker(WindowTracker* tracker) { m_tracker = tracker; }

    void addApplicationResponder(Responder* responder);
    void removeApplicationResponder(Responder* responder);

    // The responder that first receives the window's keys and actions.
    static Responder* firstResponder(const QWidget* window);

    // Calls the visitor on each responder of the chain in order until it answers true.
    bool visitChain(const std::function<bool(Responder*)>& visitor) const;
    // The responder that would receive the action: the given target when it answers it, else
    // the first responder of the chain that does; none when none does.
    Responder* targetForAction(const QString& action, Responder* target = nullptr) const;
    // Sends the action to targetForAction(); false when nobody answered it.
    bool sendAction(const QString& action, Responder* target, const ActionSender& sender);
    // Sends an item's action after validating it; a disabled item beeps.
    bool sendItemAction(UserInterfaceItem& item);

    // Whether the item is enabled, by the rules of its kind (validation may also set its
    // state and title); validate() then enables or disables it.
    bool isItemValid(UserInterfaceItem& item);
    bool validate(UserInterfaceItem& item);
    void validateMenu(QMenu* menu);
    void validateToolbar(QToolBar* toolbar);

    // Validates the menu (and its submenus) whenever it is about to show.
    void attachMenu(QMenu* menu);
    // Validates the toolbar's items on the periodic update.
    void attachToolbar(QToolBar* toolbar);
    void setToolbarUpdateInterval(int milliseconds);

    // The key bindings: sends a key-down's selector ("deleteBackward:", "cancelOperation:") or
    // its text as "insertText:" (the sender's value) along the chain from `from`, then to the
    // application responders; false when nobody took it.
    bool interpretKeyEvent(const ToolEvent& keyDown, Responder* from);

private:
    WindowTracker* tracker() const;
    void updateToolbars();

    WindowTracker* m_tracker;
    std::vector<Responder::Ref> m_applicationResponders;
    QList<QPointer<QToolBar>> m_toolbars;
    QTimer m_toolbarTimer;
};
