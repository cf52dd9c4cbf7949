#include "platform/appkit/MenuItem.h"

#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"

MenuItem::MenuItem(const QString& title, const QString& action, QObject* parent)
    : QAction(title, parent)
    , m_action(action)
{
    connect(this, &QAction::triggered, this, &MenuItem::send);
}

void MenuItem::setState(int state)
{
    m_state = state;
    // Only an item that is on shows a mark; one that is off shows none, not an empty box.
    setCheckable(state == ControlState::On);
    setChecked(state == ControlState::On);
}

void MenuItem::send()
{
    if (isCheckable())
        setChecked(m_state == ControlState::On); // the state is the responder's to change
    ActionDispatcher& dispatcher
        = m_dispatcher ? *m_dispatcher : AppKitServices::actionDispatcher();
    dispatcher.sendItemAction(*this);
}
