/*
 * Forwards each trigger of the QAction to a dispatcher as one sendItemAction() call.
 */
#include "platform/appkit/ToolbarItem.h"

#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"

ToolbarItem::ToolbarItem(
    const QString& identifier, const QString& label, const QString& action, QObject* parent)
    : QAction(label, parent)
    , m_identifier(identifier)
    , m_action(action)
{
    connect(this, &QAction::triggered, this, &ToolbarItem::send);
}

void ToolbarItem::send()
{
    // Chosen at each send, so a dispatcher set after construction is used from the next trigger.
    ActionDispatcher& dispatcher
        = m_dispatcher ? *m_dispatcher : AppKitServices::actionDispatcher();
    dispatcher.sendItemAction(*this);
}
