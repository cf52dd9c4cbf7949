#pragma once

#include "platform/appkit/MenuItem.h"
#include "platform/appkit/ToolbarItem.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ActionDispatcher;

// A toolbar item that validates itself through the responder chain and that, in the
// toolbar's text-only mode, shows as a plain menu item with its label, target and action.
// An item may carry a view (the zoom field) that the toolbar shows in its place.
class QLPToolbarItem : public ToolbarItem {
    Q_OBJECT

public:
    QLPToolbarItem(const QString& identifier, const QString& label, const QString& action,
        QObject* parent = nullptr);
    ~QLPToolbarItem() override;

    bool useCustomMenuFormRepresentation() const { return m_useCustomMenuForm; }
    void setUseCustomMenuFormRepresentation(bool use) { m_useCustomMenuForm = use; }

    // The menu item shown in text-only mode; none keeps the default (the item itself).
    MenuItem* menuFormRepresentation() const { return m_menuForm.get(); }
    void setMenuFormRepresentation(std::unique_ptr<MenuItem> item);
    // A menu item titled by the label with the item's target and action.
    void buildTextOnlyMenuForm();
    // After loading: the text-only form when the item uses its own.
    void awakeFromNib();

    QWidget* view() const { return m_view.data(); }
    void setView(QWidget* view) { m_view = view; }

    // Enables the item as its receiver answers; without an action or a receiver, as the
    // dispatcher's own validation does.
    void validate(ActionDispatcher& dispatcher);

private:
    bool m_useCustomMenuForm = true;
    std::unique_ptr<MenuItem> m_menuForm;
    QPointer<QWidget> m_view;
};

// A toolbar item with an on/off state, shown checked.
class QLPToggleToolbarItem : public QLPToolbarItem {
    Q_OBJECT

public:
    QLPToggleToolbarItem(const QString& identifier, const QString& label, const QString& action,
        QObject* parent = nullptr);

    bool isToggled() const { return m_toggled; }
    void setToggled(bool toggled);
    int state() const override;

private:
    bool m_toggled = false;
};
