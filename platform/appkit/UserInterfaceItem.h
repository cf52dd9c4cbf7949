#pragma once

#include <QString>
#include <QtGlobal>

class Responder;
class QObject;

// The on, off and mixed states of menu items and controls.
namespace ControlState {
inline constexpr int Mixed = -1;
inline constexpr int Off = 0;
inline constexpr int On = 1;
} // namespace ControlState

// Something that sends an action and is validated before it shows: a menu item, a toolbar
// item or a control. Validation reads its action, tag and identifier and may set its enabled
// state, its state, its title and (menu items) whether it is hidden.
class UserInterfaceItem {
public:
    enum class Kind { MenuItem, ToolbarItem, Control };

    virtual ~UserInterfaceItem() = default;

    virtual Kind itemKind() const = 0;
    // The selector it sends ("copy:"), empty for none.
    virtual QString action() const = 0;
    // The responder it sends to; none sends along the responder chain.
    virtual Responder* target() const { return nullptr; }
    virtual qint64 tag() const { return 0; }
    virtual QString identifier() const { return {}; }

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int state() const { return ControlState::Off; }
    virtual void setState(int) { }
    virtual QString title() const { return {}; }
    virtual void setTitle(const QString&) { }
    virtual bool isHidden() const { return false; }
    virtual void setHidden(bool) { }
    // A menu item shown in place of another while a modifier is held.
    virtual bool isAlternate() const { return false; }
    // The Qt object behind the item, if any.
    virtual QObject* itemObject() { return nullptr; }
};
