/*
 * Builds the toolbar items' text-only menu form and settles their enabled and checked state.
 * Validation looks up the receiver of the item's action and lets it decide, while a toggle item
 * keeps its own on/off value apart from Qt's check mark.
 */
#include "app/view/QLPToolbarItem.h"

#include "platform/appkit/ActionDispatcher.h"

QLPToolbarItem::QLPToolbarItem(
    const QString& identifier, const QString& label, const QString& action, QObject* parent)
    : ToolbarItem(identifier, label, action, parent)
{
}

QLPToolbarItem::~QLPToolbarItem() = default;

void QLPToolbarItem::setMenuFormRepresentation(std::unique_ptr<MenuItem> item)
{
    m_menuForm = std::move(item);
}

void QLPToolbarItem::buildTextOnlyMenuForm()
{
    auto item = std::make_unique<MenuItem>(label(), action());
    item->setTarget(target());
    m_menuForm = std::move(item);
}

void QLPToolbarItem::awakeFromNib()
{
    // The flag starts true, so a menu form set before loading is replaced here unless the flag was
    // cleared first.
    if (m_useCustomMenuForm)
        buildTextOnlyMenuForm();
}

void QLPToolbarItem::validate(ActionDispatcher& dispatcher)
{
    Responder* receiver = action().isEmpty() ? nullptr : dispatcher.targetForAction(action(), target());
    if (!receiver) {
        dispatcher.validate(*this);
        return;
    }
    // The general answer wins over the toolbar one, and a receiver that gives neither leaves the
    // item enabled.
    if (std::optional<bool> answer = receiver->validateUserInterfaceItem(*this))
        setEnabled(*answer);
    else if (std::optional<bool> toolbarAnswer = receiver->validateToolbarItem(*this))
        setEnabled(*toolbarAnswer);
    else
        setEnabled(true);
}

QLPToggleToolbarItem::QLPToggleToolbarItem(
    const QString& identifier, const QString& label, const QString& action, QObject* parent)
    : QLPToolbarItem(identifier, label, action, parent)
{
    setCheckable(true);
    // Qt flips the check on a click; the shown state is the drawing's, set after the command.
    connect(this, &QAction::triggered, this, [this] { setChecked(m_toggled); });
}

void QLPToggleToolbarItem::setToggled(bool toggled)
{
    // Stored as well as shown, because the click handler restores the check from this value.
    m_toggled = toggled;
    setChecked(toggled);
}

int QLPToggleToolbarItem::state() const
{
    return m_toggled ? ControlState::On : ControlState::Off;
}
